/*
 * Holds a list of class type codes and passes a non-null object when IsA holds for any of them.
 * The types are tried in list order, stopping at the first hit.
 */
#include "datamodel/objects/FilterType.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterType::FilterType(FilterMode mode) : Filter(mode) {}

FilterType::FilterType(unsigned int type, FilterMode mode) : Filter(mode), m_types{type} {}

FilterType::FilterType(const unsigned int* types, int count, FilterMode mode) : Filter(mode)
{
    // Otherwise the list stays empty and every object passes.
    if (types != nullptr && count > 0)
        m_types.assign(types, types + count);
}

FilterType::FilterType(const ClassTypeArray& types, FilterMode mode) : Filter(mode), m_types(types) {}

FilterType& FilterType::operator=(const ClassTypeArray& types)
{
    m_types = types;
    return *this;
}

FilterType::~FilterType() = default;

Filter* FilterType::Copy() const
{
    return new FilterType(*this);
}

bool FilterType::DoTest(const Object* object) const
{
    // A null object fails even when the list is empty.
    if (object == nullptr)
        return false;
    if (m_types.empty())
        return true;
    for (unsigned int type : m_types)
        if (object->IsA(type))
            return true;
    return false;
}

} // namespace Orlun_MolecularDataModel
