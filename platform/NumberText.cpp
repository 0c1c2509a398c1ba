/*
 * Formats and parses numbers in the "C" locale, so '.' is the decimal point whatever the user's
 * locale is. Format switches only the calling thread's locale for the duration of the call,
 * through uselocale. The parsers pass the shared locale object to the _l functions, and FromDouble
 * uses to_chars, which ignores locales.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    // Made once, on first use, and never freed.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches this thread to the "C" locale for the lifetime of the object.
class ScopedCLocale {
public:
    ScopedCLocale() : m_previous(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_previous); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

} // namespace

namespace NumberText {

std::string Format(const char* format, ...)
{
    ScopedCLocale scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the copy feeds the second pass when the text is too
    // long.
    va_copy(copy, args);
    char small[128];
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (needed < 0) {
        va_end(copy);
        return out;
    }
    // needed excludes the terminator: a 200-character result resizes to 201, is written again,
    // then is cut to 200.
    if (static_cast<size_t>(needed) < sizeof small) {
        out.assign(small, static_cast<size_t>(needed));
    } else {
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, copy);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    return out;
}

double ToDouble(const char* text, char** end)
{
    return strtod_l(text, end, CLocale());
}

long ToLong(const char* text, char** end, int base)
{
    return strtol_l(text, end, base, CLocale());
}

std::string FromDouble(double value)
{
    char buffer[64];
    // Shortest round-trip output is at most about 24 characters, well within 64.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace NumberText
