/*
 * Streams a 3-D text after its base fields, in one fixed order for both directions: colour, text,
 * font family as a 32-bit int, then size.
 */
#include "core/TextPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void TextPrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    m_color.Serialize(ar);
    if (ar.IsLoading()) {
        int32_t family;
        ar >> m_text >> family >> m_size;
        m_fontFamily = static_cast<FontFamily>(family);
    } else {
        ar << m_text << static_cast<int32_t>(m_fontFamily) << m_size;
    }
}

} // namespace Orlun_MolecularDataModel
