#pragma once
// Fills the "%s" and "%d" places of a message, in order, with given texts;
// the texts themselves are never read as formats.

#include <initializer_list>
#include <string>

namespace URLText {

inline std::string Fill(const std::string& format, std::initializer_list<std::string> values)
{
    std::string text;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')
            && value != values.end()) {
            text += *value++;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// A URL part sent to a server must not carry control characters, which could
// end a request line and start another.
inline bool HasControlCharacters(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

// Throws the malformed-URL exception of the parser.
[[noreturn]] void ThrowMalformed(const std::string& url);

} // namespace URLText
