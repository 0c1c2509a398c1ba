/*
 * Combines two owned sub-filters with And or Or. Each sub-filter applies its own mode before they
 * are combined, and the expression's mode is then applied to the combined result.
 */
#include "datamodel/objects/FilterExpression.h"

namespace Orlun_MolecularDataModel {

FilterExpression::FilterExpression(const Filter& first, Operator op, const Filter& second, FilterMode mode)
    : Filter(mode), m_first(first.Copy()), m_operator(op), m_second(second.Copy())
{
}

// Both sub-filters are deep-copied, so the copy owns its own pair.
FilterExpression::FilterExpression(const FilterExpression& other)
    : Filter(other), m_first(CopyOf(other.m_first.get())), m_operator(other.m_operator),
      m_second(CopyOf(other.m_second.get()))
{
}

FilterExpression& FilterExpression::operator=(const FilterExpression& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_first = CopyOf(other.m_first.get());
        m_operator = other.m_operator;
        m_second = CopyOf(other.m_second.get());
    }
    return *this;
}

FilterExpression::~FilterExpression() = default;

Filter* FilterExpression::Copy() const
{
    return new FilterExpression(*this);
}

bool FilterExpression::DoTest(const Object* object) const
{
    // A null object fails the test without consulting either sub-filter.
    if (object == nullptr)
        return false;
    switch (m_operator) {
    case And:
        // When the first filter fails, the second is not evaluated; with Or below, a first pass
        // likewise skips the second.
        return (*m_first)(object) && (*m_second)(object);
    case Or:
        return (*m_first)(object) || (*m_second)(object);
    }
    // Reached only for an operator value outside the enum, which fails the test.
    return false;
}

} // namespace Orlun_MolecularDataModel
