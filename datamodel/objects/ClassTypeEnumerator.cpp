/*
 * Lists distinct class types. Initialize empties the caller's array and the map of types met,
 * Enumerate hands each valid object's class type to AddType, and Finalize trims the array to the
 * number added.
 */
#include "datamodel/objects/ClassTypeEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

ClassTypeEnumerator::ClassTypeEnumerator(ClassTypeArray* types, const Filter* filter)
    : Enumerator(filter), m_types(types)
{
}

ClassTypeEnumerator::~ClassTypeEnumerator() = default;

bool ClassTypeEnumerator::Initialize()
{
    if (m_types == nullptr)
        return false;
    m_map.clear();
    m_types->clear();
    m_count = 0;
    return true;
}

bool ClassTypeEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (IsValidObject(object))
        AddType(object->GetClassType(), object);
    return true;
}

void ClassTypeEnumerator::Finalize()
{
    if (m_types != nullptr)
        m_types->resize(static_cast<size_t>(m_count));
}

void ClassTypeEnumerator::AddType(unsigned int type, Object* object)
{
    // Type 0 is dropped. A failed emplace means the type was met before, so each type is appended
    // once and the map keeps its first object.
    if (m_types == nullptr || type == 0 || !m_map.emplace(type, object).second)
        return;
    m_types->push_back(type);
    ++m_count;
}

} // namespace Orlun_MolecularDataModel
