/*
 * Saves or loads a dot through one call, so both directions share one field order.
 */
#include "core/DotPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void DotPrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    m_vertex.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_width;
    else
        ar << m_width;
}

} // namespace Orlun_MolecularDataModel
