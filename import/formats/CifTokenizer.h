#pragma once
// The tokens of a CIF file, one at a time: tags, values, the loop_ and data_
// words. A value is a bare word, a word quoted with ' or " (closed by the
// same quote followed by white space or the line's end, so O5' and 'O5''
// both read O5'), or a text field: the lines between a line that begins with
// ';' and the next one that does. A '#' that begins a word comments out the
// rest of its line. Only bare words are tags or reserved words: a quoted
// "_x" or "loop_" is a value.

#include <string>
#include <string_view>

namespace Orlun_MolecularDataModel {

class CTextArchiveParser;

class CifTokenizer {
public:
    enum class Kind {
        End,
        Tag,
        Value,
        Loop,
        // data_ followed by the block's name (the token's text).
        Data,
        // global_, save_ and stop_: frames this reader does not use.
        Other,
    };
    struct Token {
        Kind kind = Kind::End;
        // Valid until the next call of Next.
        std::string_view text;
        // A quoted word or a text field: a value even when it reads "?" or ".".
        bool quoted = false;
        int line = 0;
    };

    explicit CifTokenizer(CTextArchiveParser& parser) : m_parser(parser) {}

    // The next token; Kind::End at the end of the text. Throws CStrException,
    // naming the line, on a quote or a text field that is not closed.
    Token Next();

    // Whether a value is one of CIF's two null values, "?" (unknown) and "."
    // (not applicable): only when written bare.
    static bool IsNull(const Token& token)
    {
        return !token.quoted && token.text.size() == 1 && (token.text[0] == '?' || token.text[0] == '.');
    }

private:
    bool NextLine();
    Token TextField();

    CTextArchiveParser& m_parser;
    std::string m_line;
    size_t m_position = 0;
    int m_lineNumber = 0;
    std::string m_field;
};

} // namespace Orlun_MolecularDataModel
