/*
 * Stores label patterns, then BuildFlagArray strips the quotes of exact ones in place. It records
 * each flag at the same index of m_exact, so the two vectors keep the same length. DoTest reads
 * the label once and returns on the first pattern that matches, either by equality or by prefix.
 */
#include "datamodel/objects/FilterLabel.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterLabel::FilterLabel(FilterMode mode) : Filter(mode) {}

FilterLabel::FilterLabel(const std::string& pattern, FilterMode mode) : Filter(mode), m_patterns{pattern}
{
    BuildFlagArray();
}

FilterLabel::FilterLabel(const Filter& sub, const std::string& pattern, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_patterns{pattern}
{
    BuildFlagArray();
}

FilterLabel::FilterLabel(const std::vector<std::string>& patterns, FilterMode mode) : Filter(mode), m_patterns(patterns)
{
    BuildFlagArray();
}

FilterLabel::FilterLabel(const Filter& sub, const std::vector<std::string>& patterns, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_patterns(patterns)
{
    BuildFlagArray();
}

// m_exact is copied instead of rebuilt because the patterns are already stripped. A second
// BuildFlagArray would strip again: a pattern written as ""x"" is stored as "x" and would become
// x.
FilterLabel::FilterLabel(const FilterLabel& other)
    : Filter(other), m_sub(CopyOf(other.m_sub.get())), m_patterns(other.m_patterns), m_exact(other.m_exact)
{
}

FilterLabel& FilterLabel::operator=(const FilterLabel& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
        m_patterns = other.m_patterns;
        m_exact = other.m_exact;
    }
    return *this;
}

FilterLabel::~FilterLabel() = default;

Filter* FilterLabel::Copy() const
{
    return new FilterLabel(*this);
}

bool FilterLabel::CheckExactMatch(const std::string& pattern)
{
    // A lone '"' is not a quoted pattern: it needs a quote at each end.
    return pattern.size() >= 2 && pattern.front() == '"' && pattern.back() == '"';
}

void FilterLabel::BuildFlagArray()
{
    m_exact.assign(m_patterns.size(), false);
    for (size_t i = 0; i < m_patterns.size(); ++i) {
        if (CheckExactMatch(m_patterns[i])) {
            // Example: CA written in quotes is stored as CA and flagged, and two quotes alone
            // become the empty string, which matches only an empty label.
            m_patterns[i] = m_patterns[i].substr(1, m_patterns[i].size() - 2);
            m_exact[i] = true;
        }
    }
}

bool FilterLabel::CheckMatchingString(const std::string& pattern, const std::string& label) const
{
    // This is a prefix test: pattern C matches labels CA and C1. A label shorter than the pattern
    // compares unequal, and an unquoted empty pattern matches every label.
    return label.compare(0, pattern.size(), pattern) == 0;
}

bool FilterLabel::CheckExactMatchingString(const std::string& pattern, const std::string& label) const
{
    return pattern == label;
}

bool FilterLabel::DoTest(const Object* object) const
{
    if (object == nullptr || (m_sub && !(*m_sub)(object)))
        return false;
    if (m_patterns.empty())
        return true;
    const std::string label = object->GetLabel();
    for (size_t i = 0; i < m_patterns.size(); ++i) {
        bool match = m_exact[i] ? CheckExactMatchingString(m_patterns[i], label)
                                : CheckMatchingString(m_patterns[i], label);
        if (match)
            return true;
    }
    return false;
}

} // namespace Orlun_MolecularDataModel
