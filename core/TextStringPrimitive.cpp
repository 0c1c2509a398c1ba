/*
 * Maps a face name to a font family and streams a screen-space text after its shape fields.
 */
#include "core/TextStringPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void TextStringPrimitive::SetFontFamily(const std::string& face)
{
    if (face == "Times")
        m_fontFamily = TextPrimitive::Times;
    else if (face == "Courier")
        m_fontFamily = TextPrimitive::Courier;
    else
        m_fontFamily = TextPrimitive::Helvetica;
}

void TextStringPrimitive::Serialize(CArchive& ar)
{
    UnlitShapePrimitive::Serialize(ar);
    // Loading reads the fields in the order storing writes them, so a change to one branch must be
    // made in the other.
    if (ar.IsLoading()) {
        int32_t family, showCursor;
        ar >> m_text >> family >> m_fontSize >> m_cursorPosition >> showCursor;
        m_fontFamily = static_cast<FontFamily>(family);
        m_showCursor = showCursor == 1;
    } else {
        // The cursor flag is written as 0 or 1.
        ar << m_text << static_cast<int32_t>(m_fontFamily) << m_fontSize << m_cursorPosition
           << static_cast<int32_t>(m_showCursor ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
