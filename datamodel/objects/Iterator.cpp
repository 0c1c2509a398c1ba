/*
 * Supplies the out-of-line destructor and the Enumerate loop that every iterator inherits.
 */
#include "datamodel/objects/Iterator.h"

#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

Iterator::~Iterator() = default;

bool Iterator::Enumerate(Enumerator& enumerator)
{
    if (!enumerator.Initialize())
        return false;
    // Stays false when GetNext yields nothing at once; Finalize runs after any loop.
    bool result = false;
    int index = 0;
    for (Object* object = GetNext(); object != nullptr; object = GetNext()) {
        result = enumerator.Enumerate(object, index++);
        if (!result)
            break;
    }
    enumerator.Finalize();
    return result;
}

} // namespace Orlun_MolecularDataModel
