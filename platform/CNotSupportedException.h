#pragma once
// An operation that the object does not support.

#include "platform/CException.h"

#include <string>

class CNotSupportedException : public CException {
public:
    std::string GetMessage() const override { return "The operation is not supported."; }
};
