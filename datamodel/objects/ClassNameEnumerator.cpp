/*
 * Lists distinct class names. Initialize empties the caller's array and the map of names met,
 * Enumerate hands each valid object's class name to AddName, and Finalize trims the array to the
 * number added.
 */
#include "datamodel/objects/ClassNameEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

ClassNameEnumerator::ClassNameEnumerator(ClassNameArray* names, const Filter* filter)
    : Enumerator(filter), m_names(names)
{
}

ClassNameEnumerator::~ClassNameEnumerator() = default;

bool ClassNameEnumerator::Initialize()
{
    if (m_names == nullptr)
        return false;
    m_map.clear();
    m_names->clear();
    m_count = 0;
    return true;
}

bool ClassNameEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (IsValidObject(object))
        AddName(object->GetClassName(), object);
    return true;
}

void ClassNameEnumerator::Finalize()
{
    if (m_names != nullptr)
        m_names->resize(static_cast<size_t>(m_count));
}

void ClassNameEnumerator::AddName(const std::string& name, Object* object)
{
    // A failed emplace means the name was met before, so each name is appended once and the map
    // keeps its first object.
    if (m_names == nullptr || name.empty() || !m_map.emplace(name, object).second)
        return;
    m_names->push_back(name);
    ++m_count;
}

} // namespace Orlun_MolecularDataModel
