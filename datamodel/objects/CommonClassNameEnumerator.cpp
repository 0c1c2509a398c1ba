/*
 * Feeds each valid object's common name, not its class name, to the inherited AddName, which drops
 * empty and repeated names; Initialize and Finalize are inherited unchanged.
 */
#include "datamodel/objects/CommonClassNameEnumerator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

CommonClassNameEnumerator::CommonClassNameEnumerator(ClassNameArray* names, const Filter* filter)
    : ClassNameEnumerator(names, filter)
{
}

CommonClassNameEnumerator::~CommonClassNameEnumerator() = default;

bool CommonClassNameEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (IsValidObject(object))
        AddName(object->GetCommonName(), object);
    return true;
}

} // namespace Orlun_MolecularDataModel
