#pragma once
// The tokenizer of the pharmacophore text format: words, numbers, quoted
// texts and single-character punctuation, with "!" comments to the end of the
// line and one level of push-back. Lines are read 1021 characters at a time
// (the rest of a longer line comes back as the next line); a token keeps at
// most 1023 characters. A number is a word written whole as a finite decimal
// in the C locale: "nan", "inf", hexadecimal and overflowing words are words.

#include "import/formats/ImportQuendra.h"

#include <string>

namespace Orlun_MolecularDataModel {

class CTextArchiveParser;

class CPDTokenizer {
public:
    // The reader is not owned.
    explicit CPDTokenizer(CTextArchiveParser& reader) : m_reader(&reader) {}

    // The next token's type; 0 at the end of input, which loses a word or
    // quoted text that it cuts.
    ImportQuendra::CPDTokenType GetToken();
    // The next GetToken answers the current token again.
    void UngetToken() { m_pushedBack = true; }
    std::string GetTokenText() const { return m_text; }
    // The value of a number token; 0 for any other token.
    double GetTokenNumber() const { return m_number; }
    // Lines read so far.
    int GetLineNumber() const { return m_lineNumber; }

    // The value of text when it is a finite C-locale decimal written whole.
    static bool ToNumber(const std::string& text, double& value);

private:
    static constexpr int lineLimit = 1022;
    static constexpr size_t tokenLimit = 1023;

    // The next character, reading lines as needed; -1 at the end of input.
    int NextCharacter();
    void Append(char c);

    CTextArchiveParser* m_reader;
    std::string m_line;
    size_t m_position = 0;
    int m_lineNumber = 0;
    ImportQuendra::CPDTokenType m_type = ImportQuendra::tokenEnd;
    std::string m_text;
    double m_number = 0;
    bool m_pushedBack = false;
};

} // namespace Orlun_MolecularDataModel
