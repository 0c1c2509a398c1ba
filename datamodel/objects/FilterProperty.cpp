/*
 * Compares one named property of an object, as text, against one of two things. With a stored
 * pattern it uses that pattern's own match flag; otherwise it compares a stored value by ASCII
 * case-insensitive equality. Each constructor fills only one of the two, and copies duplicate the
 * pattern through its Copy. There is no sub-filter here.
 */
#include "datamodel/objects/FilterProperty.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

namespace {

// ASCII letters only, whatever the locale.
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Length is checked first, so ca matches CA but not "CA " with a trailing space.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace

FilterProperty::FilterProperty(FilterMode mode) : Filter(mode) {}

FilterProperty::FilterProperty(const std::string& name, const std::string& value, FilterMode mode)
    : Filter(mode), m_name(name), m_value(value)
{
}

FilterProperty::FilterProperty(const std::string& name, const Pattern<std::string>& pattern, FilterMode mode)
    : Filter(mode), m_name(name), m_pattern(pattern.Copy())
{
}

FilterProperty::FilterProperty(const FilterProperty& other)
    : Filter(other), m_name(other.m_name), m_value(other.m_value),
      m_pattern(other.m_pattern ? other.m_pattern->Copy() : nullptr)
{
}

FilterProperty& FilterProperty::operator=(const FilterProperty& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_name = other.m_name;
        m_value = other.m_value;
        m_pattern.reset(other.m_pattern ? other.m_pattern->Copy() : nullptr);
    }
    return *this;
}

FilterProperty::~FilterProperty() = default;

Filter* FilterProperty::Copy() const
{
    return new FilterProperty(*this);
}

bool FilterProperty::DoTest(const Object* object) const
{
    if (object == nullptr)
        return false;
    if (m_name.empty())
        return true;
    const std::string text = object->GetPropertyAsString(m_name);
    // A pattern, when present, decides alone, and m_value is then not looked at.
    if (m_pattern)
        return m_pattern->Match(text, m_pattern->GetMatchFlag());
    return EqualsIgnoringCase(text, m_value);
}

} // namespace Orlun_MolecularDataModel
