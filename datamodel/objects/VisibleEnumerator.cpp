/*
 * Applies one visibility, fixed at construction, to each object the enumeration hands it, calling
 * SetVisible(true) or SetInvisible(true). A null object returns false to end the enumeration.
 */
#include "datamodel/objects/VisibleEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

VisibleEnumerator::VisibleEnumerator(bool visible) : Enumerator(nullptr), m_visible(visible) {}

VisibleEnumerator::~VisibleEnumerator() = default;

bool VisibleEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (object == nullptr)
        return false;
    if (m_visible)
        object->SetVisible(true);
    else
        object->SetInvisible(true);
    return true;
}

} // namespace Orlun_MolecularDataModel
