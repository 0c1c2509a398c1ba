/*
 * A filterless enumerator that selects or unselects each object it receives.
 */
#include "datamodel/objects/SelectEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

// The one-argument form selects recursively.
SelectEnumerator::SelectEnumerator(bool select) : SelectEnumerator(select, true) {}

SelectEnumerator::SelectEnumerator(bool select, bool recurse)
    : Enumerator(nullptr), m_select(select), m_recurse(recurse)
{
}

SelectEnumerator::~SelectEnumerator() = default;

bool SelectEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (object == nullptr)
        return false;
    if (m_select)
        object->Select(m_recurse);
    else
        object->UnSelect(true);
    // Returning true keeps the walk going.
    return true;
}

} // namespace Orlun_MolecularDataModel
