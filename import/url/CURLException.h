#pragma once
// A failure of the URL layer: a code (a parse offset, a server status, or -1
// for a wrapped cause) and a message shown to the user.

#include "platform/CException.h"

#include <string>

class CURLException : public CException {
public:
    CURLException(int code, const char* message);
    // Code -1; the message, then a line feed and the cause's own message (cut
    // to 1022 characters) when the cause has one.
    CURLException(const CException* cause, const char* message);

    // Copies at most size - 1 characters and a zero; true even without a buffer.
    bool GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const override;
    std::string GetMessage() const override { return m_message; }

    int GetCode() const { return m_code; }

private:
    int m_code;
    std::string m_message;
};
