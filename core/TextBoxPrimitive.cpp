/*
 * Archives a text box after its text-string fields as the box width and a 32-bit handles flag
 * written as 1 or 0. When loading, a stored 2 or -1 reads as hidden.
 */
#include "core/TextBoxPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void TextBoxPrimitive::Serialize(CArchive& ar)
{
    TextStringPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        int32_t showHandles;
        ar >> m_boxWidth >> showHandles;
        m_showHandles = showHandles == 1;
    } else {
        ar << m_boxWidth << static_cast<int32_t>(m_showHandles ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
