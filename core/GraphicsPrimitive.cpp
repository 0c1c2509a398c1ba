/*
 * Reads and writes the pick ID shared by all primitives, and the material and representation of
 * lit primitives; the representation is read only from object schema 7 on.
 */
#include "core/GraphicsPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

bool GraphicsPrimitive::HasSchema7(const CArchive& ar)
{
    const uint32_t schema = ar.GetObjectSchema();
    // Unlike the light and attribute readers, an unset schema fails this test, so such archives
    // skip the representation.
    return schema != CArchive::schemaUnset && schema >= 7;
}

void GraphicsPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> m_ID;
    else
        ar << m_ID;
}

void LitPrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        int32_t material;
        ar >> material;
        m_material = static_cast<Material>(material);
        if (HasSchema7(ar)) {
            int32_t representation;
            ar >> representation;
            m_representation = static_cast<Representation>(representation);
        }
    } else {
        ar << static_cast<int32_t>(m_material) << static_cast<int32_t>(m_representation);
    }
}

} // namespace Orlun_MolecularDataModel
