#pragma once
// Number formatting and parsing that ignore the user's locale: the decimal
// point is always '.', whatever LC_NUMERIC says.

#include <ios>
#include <locale>
#include <string>

namespace NumberText {

// printf-style formatting in the "C" locale.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod and strtol in the "C" locale (same acceptance and end pointer).
double ToDouble(const char* text, char** end);
long ToLong(const char* text, char** end, int base = 10);

// The shortest text that reads back to the same double.
std::string FromDouble(double value);

// Puts the classic locale on a stream for the scope of one text form, whatever
// the stream is imbued with.
class ClassicLocaleScope {
public:
    explicit ClassicLocaleScope(std::ios& stream) : m_stream(stream), m_saved(stream.imbue(std::locale::classic())) {}
    ~ClassicLocaleScope() { m_stream.imbue(m_saved); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    std::ios& m_stream;
    std::locale m_saved;
};

} // namespace NumberText
