/*
 * Adds each object that is not null and passes IsValidObject to the target collection, using
 * m_passed so that an object met more than once is added and counted once.
 */
#include "datamodel/objects/CopyEnumerator.h"

#include "datamodel/objects/BaseCollection.h"

namespace Orlun_MolecularDataModel {

CopyEnumerator::CopyEnumerator(BaseCollection& target, const Filter* filter) : Enumerator(filter), m_target(target) {}

CopyEnumerator::~CopyEnumerator() = default;

bool CopyEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (object != nullptr && IsValidObject(object))
        AddObject(object);
    return true;
}

void CopyEnumerator::AddObject(Object* object)
{
    // insert reports false in .second for an object already in the set, so a repeat returns before
    // Add and before the count goes up.
    if (object == nullptr || !m_passed.insert(object).second)
        return;
    m_target.Add(object);
    ++m_count;
}

} // namespace Orlun_MolecularDataModel
