/*
 * Storing writes the string tag and then the text; loading reads only the text.
 */
#include "datamodel/objects/PropertyStorageString.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void PropertyStorageString::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WritePropertyType(StringStorage, ar);
        ar << m_data;
    } else {
        ar >> m_data;
    }
}

} // namespace Orlun_MolecularDataModel
