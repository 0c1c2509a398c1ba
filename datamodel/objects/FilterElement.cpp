/*
 * Tests whether an atom's element type appears in a stored list, searched linearly. A null object
 * or a non-atom fails the test before the list is read.
 */
#include "datamodel/objects/FilterElement.h"

#include "datamodel/molecule/Atom.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

FilterElement::FilterElement(FilterMode mode) : Filter(mode) {}

FilterElement::FilterElement(ElementType type, FilterMode mode) : Filter(mode), m_types{type} {}

FilterElement::FilterElement(const ElementType* types, int count, FilterMode mode) : Filter(mode)
{
    // A null pointer or a count of zero or less leaves the list empty, which passes every atom.
    if (types != nullptr && count > 0)
        m_types.assign(types, types + count);
}

FilterElement::~FilterElement() = default;

Filter* FilterElement::Copy() const
{
    return new FilterElement(*this);
}

bool FilterElement::IsValidObject(const Object* object) const
{
    return object != nullptr && object->IsA(Atom::classType);
}

bool FilterElement::DoTest(const Object* object) const
{
    if (!IsValidObject(object))
        return false;
    // For the types carbon and oxygen, a nitrogen atom fails the test, and in exclude mode it then
    // passes the filter.
    return m_types.empty() ||
           std::find(m_types.begin(), m_types.end(), static_cast<const Atom*>(object)->GetElementType()) !=
               m_types.end();
}

} // namespace Orlun_MolecularDataModel
