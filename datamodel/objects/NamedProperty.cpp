/*
 * Parses and evaluates one selection condition. Parse splits the text into name, mode and value,
 * CreateFilter turns those parts into a FilterProperty, and CheckObject runs that filter on an
 * object. The built filter is cached in m_filter. Copies and assignment take a copy of the
 * source's filter, or build one when the source has none.
 */
#include "datamodel/objects/NamedProperty.h"

#include "core/RegExpression.h"
#include "core/RegNumber.h"
#include "datamodel/objects/FilterProperty.h"

namespace Orlun_MolecularDataModel {

namespace {

// Strips spaces, tabs and line ends from both ends, so "  a b \n" gives "a b". A text that is all
// blanks gives an empty string instead of failing on npos.
std::string Trimmed(const std::string& text)
{
    const char* space = " \t\n\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool IsQuoted(const std::string& text)
{
    // Needs at least two characters, so a lone '"' does not count as quoted.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

} // namespace

NamedProperty::NamedProperty() = default;

NamedProperty::NamedProperty(const std::string& text)
{
    Parse(text);
}

NamedProperty::NamedProperty(const std::string& name, const std::string& value, bool notEqualTest)
    : m_name(name), m_mode(notEqualTest ? modeNotEqual : modeEqual), m_value(value)
{
}

NamedProperty::NamedProperty(const NamedProperty& other)
    : m_name(other.m_name), m_mode(other.m_mode), m_value(other.m_value),
      m_filter(other.m_filter ? other.m_filter->Copy() : other.CreateFilter())
{
}

NamedProperty& NamedProperty::operator=(const NamedProperty& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_mode = other.m_mode;
        m_value = other.m_value;
        m_filter.reset(other.m_filter ? other.m_filter->Copy() : other.CreateFilter());
    }
    return *this;
}

NamedProperty& NamedProperty::operator=(const std::string& text)
{
    Parse(text);
    return *this;
}

NamedProperty::~NamedProperty() = default;

void NamedProperty::Parse(const std::string& text)
{
    if (text.empty())
        return;
    const size_t equals = text.find('=');
    if (equals != std::string::npos && equals > 0) {
        // A '!' just before the first '=' makes the test not-equal. For "a!=b", equals is 2, the
        // name is "a" and the value is "b".
        const bool negated = text[equals - 1] == '!';
        m_name = Trimmed(text.substr(0, negated ? equals - 1 : equals));
        m_mode = negated ? modeNotEqual : modeEqual;
        m_value = Trimmed(text.substr(equals + 1));
    }
    // The filter is rebuilt for every non-empty text, even when the parts are unchanged, so the
    // cache always matches them.
    m_filter.reset(CreateFilter());
}

Filter* NamedProperty::CreateFilter() const
{
    const Filter::FilterMode mode = m_mode == modeEqual ? Filter::include : Filter::exclude;
    if (!IsQuoted(m_value))
        return new FilterProperty(m_name, m_value, mode);
    // With the quotes dropped, the inner text is tried as a number range before a regular
    // expression, so a text that both accept becomes a number range.
    const std::string inner = m_value.substr(1, m_value.size() - 2);
    if (RegNumber::IsRegNumber(inner))
        return new FilterProperty(m_name, RegNumber(inner), mode);
    if (RegExpression::IsRegExpression(inner))
        return new FilterProperty(m_name, RegExpression(inner, true), mode);
    return new FilterProperty(m_name, inner, mode);
}

bool NamedProperty::CheckObject(const Object* object) const
{
    // The default and three-argument constructors leave no cached filter, so in that case a
    // temporary filter is built and dropped on each call.
    if (m_filter)
        return (*m_filter)(object);
    std::unique_ptr<Filter> filter(CreateFilter());
    return (*filter)(object);
}

} // namespace Orlun_MolecularDataModel
