/*
 * Returning true lets the walk pass objects that IsValidObject rejects. The first accepted object
 * is stored, and returning false stops the walk.
 */
#include "datamodel/objects/SearchEnumerator.h"

namespace Orlun_MolecularDataModel {

SearchEnumerator::SearchEnumerator(const Filter* filter) : Enumerator(filter) {}

SearchEnumerator::~SearchEnumerator() = default;

bool SearchEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (!IsValidObject(object))
        return true;
    m_object = object;
    return false;
}

} // namespace Orlun_MolecularDataModel
