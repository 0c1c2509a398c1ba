/*
 * Passes each non-null object that passes the filter to DisplayObject, which draws it with its
 * subtree into the stored display list; the walk always goes on.
 */
#include "datamodel/objects/DisplayEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

DisplayEnumerator::DisplayEnumerator(DisplayList3D& list, bool selectedOnly, const Filter* filter)
    : Enumerator(filter), m_list(list), m_selectedOnly(selectedOnly)
{
}

DisplayEnumerator::~DisplayEnumerator() = default;

bool DisplayEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (object != nullptr && IsValidObject(object))
        DisplayObject(object);
    return true;
}

void DisplayEnumerator::DisplayObject(Object* object)
{
    object->DisplayAll(m_list, m_selectedOnly);
}

} // namespace Orlun_MolecularDataModel
