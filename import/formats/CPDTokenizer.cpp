/*
 * Splits text that m_reader supplies line by line into tokens: quoted strings, one-character
 * punctuation, upper-case keywords known to FindKeyword, numbers and other words, with '!'
 * starting a comment to the line's end. NextCharacter appends a newline to each line it reads, so
 * a word ends inside its line, and a quoted string may run on over several lines. GetToken leaves
 * the token's text in m_text and its value in m_number, and hands back the last type once more
 * when m_pushedBack is set.
 */
#include "import/formats/CPDTokenizer.h"

#include "import/formats/CTextArchiveParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Orlun_MolecularDataModel {

bool CPDTokenizer::ToNumber(const std::string& text, double& value)
{
    // Decimal digits, signs, point and exponent only: strtod would also take
    // "nan", "inf" and hexadecimal.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    // from_chars reads in the C locale whatever the process's is, and fast.
    const char* begin = text.data();
    const char* const end = text.data() + text.size();
    // from_chars takes no leading '+', so one is skipped, but only before something other than a
    // sign: "+" and "+-1" keep it and are refused.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    double number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // The whole text must be read: "1.5e" stops before the 'e' and is refused, as is "1e999",
    // which is out of range.
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

int CPDTokenizer::NextCharacter()
{
    if (m_position >= m_line.size()) {
        // Each line is read up to lineLimit; -1 marks the end of input.
        if (!m_reader->ReadString(m_line, lineLimit))
            return -1;
        m_line += '\n';
        m_position = 0;
        ++m_lineNumber;
    }
    // Read as unsigned, so bytes from 0x80 upwards cannot be confused with the -1 that marks the
    // end.
    return static_cast<unsigned char>(m_line[m_position++]);
}

void CPDTokenizer::Append(char c)
{
    // Characters beyond tokenLimit are dropped, while reading still goes on to the token's end.
    if (m_text.size() < tokenLimit)
        m_text += c;
}

ImportQuendra::CPDTokenType CPDTokenizer::GetToken()
{
    // Hands back the previous type; m_text and m_number still hold that token.
    if (m_pushedBack) {
        m_pushedBack = false;
        return m_type;
    }
    m_text.clear();
    m_number = 0;
    m_type = ImportQuendra::tokenEnd;
    for (;;) {
        int c = NextCharacter();
        if (c < 0)
            return m_type = ImportQuendra::tokenEnd;
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if (c == '!') {
            // Skips the rest of the line, newline included, so the next character comes from the
            // next line.
            m_position = m_line.size();
            continue;
        }
        if (c == '"') {
            // A quoted string may span lines, keeping their newlines; a string still open at the
            // end of input gives tokenEnd with empty text.
            while ((c = NextCharacter()) != '"') {
                if (c < 0) {
                    m_text.clear();
                    return m_type = ImportQuendra::tokenEnd;
                }
                Append(static_cast<char>(c));
            }
            return m_type = ImportQuendra::tokenQuoted;
        }
        // strchr also matches the string's terminating NUL, hence the check that c is not 0; the
        // position in ",:;{}()" indexes `types`.
        if (const char* punctuation = std::strchr(",:;{}()", c); punctuation != nullptr && c != 0) {
            static constexpr ImportQuendra::CPDTokenType types[] = {
                ImportQuendra::tokenComma,      ImportQuendra::tokenColon,      ImportQuendra::tokenSemicolon,
                ImportQuendra::tokenOpenBrace,  ImportQuendra::tokenCloseBrace, ImportQuendra::tokenOpenParen,
                ImportQuendra::tokenCloseParen,
            };
            m_text = static_cast<char>(c);
            return m_type = types[punctuation - ",:;{}()"];
        }
        // Every line ends with its newline, so a word ends within its line.
        const size_t start = m_position - 1;
        size_t end = m_position;
        // Only whitespace ends a word, so "a,b" or 'x"y' is one word.
        while (!std::isspace(static_cast<unsigned char>(m_line[end])))
            ++end;
        // A word longer than tokenLimit is cut short; the rest of it is still skipped.
        m_text.assign(m_line, start, std::min(end - start, tokenLimit));
        // Moves past the whitespace character that ended the word.
        m_position = end + 1;
        // Keywords are upper-case words.
        if (c >= 'A' && c <= 'Z') {
            const ImportQuendra::CPDTokenType keyword = ImportQuendra::FindKeyword(m_text);
            if (keyword != ImportQuendra::tokenNotKeyword)
                return m_type = keyword;
        }
        // Any other word is a number if ToNumber accepts all of it: "12" and "-3.5e2" are numbers,
        // while "1e" and "nan" are words.
        return m_type = ToNumber(m_text, m_number) ? ImportQuendra::tokenNumber : ImportQuendra::tokenWord;
    }
}

} // namespace Orlun_MolecularDataModel
