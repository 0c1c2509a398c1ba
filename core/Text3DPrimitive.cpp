/*
 * Archives a 3-D text as the base text fields, then its position, z offset and a 32-bit annotation
 * flag. When loading, any non-zero flag counts as an annotation.
 */
#include "core/Text3DPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void Text3DPrimitive::Serialize(CArchive& ar)
{
    TextPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        int32_t isAnnotation;
        ar >> m_position >> m_zOffset >> isAnnotation;
        m_isAnnotation = isAnnotation != 0;
    } else {
        ar << m_position << m_zOffset << static_cast<int32_t>(m_isAnnotation ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
