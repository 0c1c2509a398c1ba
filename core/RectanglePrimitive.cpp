/*
 * Saves or loads a rectangle: base shape fields first, then the size, in matching order.
 */
#include "core/RectanglePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void RectanglePrimitive::Serialize(CArchive& ar)
{
    UnlitShapePrimitive::Serialize(ar);
    if (ar.IsLoading())
        ar >> m_size;
    else
        ar << m_size;
}

} // namespace Orlun_MolecularDataModel
