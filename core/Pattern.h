#pragma once
// A pattern that values are matched against: the base of the text patterns
// and the integer ranges of the property filters.

namespace Orlun_MolecularDataModel {

template <class T>
class Pattern {
public:
    virtual ~Pattern() = default;

    // A new heap copy; the caller deletes it.
    virtual Pattern* Copy() const = 0;
    virtual bool Match(const T& value, bool flag) = 0;

    // The flag that owners of the pattern pass to Match.
    bool GetMatchFlag() const { return m_matchFlag; }

protected:
    explicit Pattern(bool matchFlag) : m_matchFlag(matchFlag) {}
    Pattern(const Pattern&) = default;
    Pattern& operator=(const Pattern&) = default;

    bool m_matchFlag;
};

} // namespace Orlun_MolecularDataModel
