#pragma once
// A text pattern in the classic regular-expression syntax: literals and
// backslash escapes, ".", sets "[...]" and "[^...]", the anchors "^" and "$",
// the word anchors "\<" and "\>", up to nine groups "(...)", the repetitions
// "*", "+" and "?", and alternatives separated by "|" or a newline.
//
// Matching is backtracking with leftmost-first priority: alternatives in
// order, repetitions as long as they can. Patterns come from users, scripts
// and the remote connection, so the matcher runs on an explicit stack and
// within a fixed budget of work and memory; a match that would exceed it
// fails. A malformed pattern matches nothing.

#include "core/Pattern.h"

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class RegExpression : public Pattern<std::string> {
public:
    // text is trimmed; a leading '*' gets '.' put in front, so that it stands
    // for any beginning. The pattern is compiled at the first Match.
    RegExpression(const std::string& text, bool matchWhole);
    // Copies keep the sub-match texts and compile their own program.
    RegExpression(const RegExpression& other);
    RegExpression& operator=(const RegExpression& other);
    ~RegExpression() override;

    Pattern<std::string>* Copy() const override;
    // True when a non-empty match starts at the first character of text, and,
    // with whole, spans all of it. An empty text matches only the pattern
    // ".*".
    bool Match(const std::string& text, bool whole) override;
    // The sub-match texts of the last Match: 0 the whole match, then the
    // groups in order up to the first that matched nothing or an empty text.
    virtual std::string GetSubstring(int i) const;
    virtual int GetSubstringCount() const;

    // True when text holds any of the characters * + \ . ^ [ ] $ & ( ).
    static bool IsRegExpression(const std::string& text);

private:
    struct Program;

    std::string m_text;
    std::vector<std::string> m_substrings;
    std::unique_ptr<Program> m_program;
};

} // namespace Orlun_MolecularDataModel
