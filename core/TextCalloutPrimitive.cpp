/*
 * Archives a callout as its text-box fields followed by m_location and then m_location2d, in the
 * same order for loading and storing.
 */
#include "core/TextCalloutPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void TextCalloutPrimitive::Serialize(CArchive& ar)
{
    TextBoxPrimitive::Serialize(ar);
    if (ar.IsLoading())
        ar >> m_location >> m_location2d;
    else
        ar << m_location << m_location2d;
}

} // namespace Orlun_MolecularDataModel
