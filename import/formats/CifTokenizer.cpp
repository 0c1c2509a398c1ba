/*
 * Splits CIF text into tokens. NextLine pulls whole lines from the text parser and counts them.
 * Next skips blanks and comments and classifies the word at m_position. TextField collects a field
 * when a freshly read line starts with ';'. Token texts view m_line or m_field, so reading the
 * next line or field invalidates them.
 */
#include "import/formats/CifTokenizer.h"

#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"

namespace Orlun_MolecularDataModel {

namespace {

bool IsBlank(char c)
{
    // No '\n' here, since lines arrive without their ends; Trimmed also strips it for joined text
    // fields.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether word begins with prefix (lower case) without regard to case.
bool StartsNoCase(std::string_view word, std::string_view prefix)
{
    // Only word is lowered, so prefix must be given in lower case: "DATA_x" matches "data_".
    if (word.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(word[i]) != prefix[i])
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool CifTokenizer::NextLine()
{
    if (!m_parser.ReadString(m_line))
        return false;
    ++m_lineNumber;
    m_position = 0;
    return true;
}

CifTokenizer::Token CifTokenizer::TextField()
{
    Token token;
    token.kind = Kind::Value;
    token.quoted = true;
    token.line = m_lineNumber;
    // The rest of the opening line starts the field, and later lines join with '\n': ';', "abc",
    // "def", ';' gives "\nabc\ndef", trimmed to "abc\ndef".
    m_field.assign(m_line, 1);
    for (;;) {
        if (!NextLine())
            throw CStrException("Line " + std::to_string(token.line) + ": the text field is not closed.");
        if (!m_line.empty() && m_line[0] == ';')
            break;
        m_field += '\n';
        m_field += m_line;
    }
    // The closing ';' is passed; the rest of its line holds more tokens.
    m_position = 1;
    token.text = Trimmed(m_field);
    return token;
}

CifTokenizer::Token CifTokenizer::Next()
{
    for (;;) {
        while (m_position < m_line.size() && IsBlank(m_line[m_position]))
            ++m_position;
        // A '#' only comments when it starts a word, so "a#b" is one word.
        if (m_position >= m_line.size() || m_line[m_position] == '#') {
            if (!NextLine())
                return {};
            // Text fields are looked for only at the start of a freshly read line.
            if (!m_line.empty() && m_line[0] == ';')
                return TextField();
            continue;
        }
        break;
    }

    Token token;
    token.line = m_lineNumber;
    const std::string_view line = m_line;
    const size_t start = m_position;
    const char first = line[start];
    if (first == '\'' || first == '"') {
        // Closed by the same quote before white space or the line's end.
        size_t close = start + 1;
        // For the word 'O5'' the quote at index 3 is followed by another quote, so the scan goes
        // on to index 4, the line's end, giving O5'.
        while (close < line.size() && !(line[close] == first && (close + 1 == line.size() || IsBlank(line[close + 1]))))
            ++close;
        if (close >= line.size())
            throw CStrException("Line " + std::to_string(m_lineNumber) + ": a quoted value is not closed.");
        token.kind = Kind::Value;
        token.quoted = true;
        token.text = line.substr(start + 1, close - start - 1);
        m_position = close + 1;
        return token;
    }

    size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    m_position = end;
    token.text = line.substr(start, end - start);
    token.kind = Kind::Value;
    if (first == '_') {
        token.kind = Kind::Tag;
    } else if (StartsNoCase(token.text, "data_")) {
        token.kind = Kind::Data;
        token.text.remove_prefix(5);
    } else if (token.text.size() == 5 && StartsNoCase(token.text, "loop_")) {
        token.kind = Kind::Loop;
    } else if (StartsNoCase(token.text, "save_") || (token.text.size() == 7 && StartsNoCase(token.text, "global_")) ||
               (token.text.size() == 5 && StartsNoCase(token.text, "stop_"))) {
        token.kind = Kind::Other;
    }
    return token;
}

} // namespace Orlun_MolecularDataModel
