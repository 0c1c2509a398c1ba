#pragma once
// A resource (bitmap, string, template) that could not be loaded.

#include "platform/CException.h"

#include <string>

class CResourceException : public CException {
public:
    std::string GetMessage() const override { return "A required resource was unavailable."; }
};
