#pragma once
// The failure that ends a script replay: one message text, copied to callers
// through GetErrorMessage like any exception's.

#include "platform/CException.h"

#include <string>

class CScriptError : public CException {
public:
    explicit CScriptError(std::string message) : m_message(std::move(message)) {}

    std::string GetMessage() const override { return m_message; }

private:
    std::string m_message;
};
