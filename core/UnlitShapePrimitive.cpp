/*
 * Streams the fields shared by overlay shapes after the base fields. Derived forms such as
 * TextStringPrimitive call this first, so the order here fixes where their own fields begin.
 */
#include "core/UnlitShapePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void UnlitShapePrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        ar >> m_origin;
        m_foreground.Serialize(ar);
        m_background.Serialize(ar);
        int32_t isOutlined, isFilled;
        ar >> isOutlined >> m_outlineWidth >> isFilled;
        // Any nonzero value reads as true, while storing writes only 0 or 1.
        m_isOutlined = isOutlined != 0;
        m_isFilled = isFilled != 0;
    } else {
        ar << m_origin;
        m_foreground.Serialize(ar);
        m_background.Serialize(ar);
        ar << static_cast<int32_t>(m_isOutlined ? 1 : 0) << m_outlineWidth << static_cast<int32_t>(m_isFilled ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
