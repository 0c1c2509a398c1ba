/*
 * Builds the URL layer's exception from a code and a message, which may be extended by a wrapped
 * cause's message. The message is copied out in the platform's char-buffer form.
 */
#include "import/url/CURLException.h"

CURLException::CURLException(int code, const char* message) : m_code(code), m_message(message)
{
}

CURLException::CURLException(const CException* cause, const char* message) : m_code(-1), m_message(message)
{
    if (cause == nullptr)
        return;
    const std::string reason = cause->GetMessage();
    if (!reason.empty())
        m_message += "\n" + reason.substr(0, 1022);
}

bool CURLException::GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext) const
{
    if (helpContext != nullptr)
        *helpContext = 0;
    // A buffer of size 0 has no room even for the zero.
    CopyMessage(m_message, buffer, size);
    return true;
}
