/*
 * Saves or loads an ellipsoid; one call serves both directions.
 */
#include "core/EllipsoidPrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void EllipsoidPrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    m_center.Serialize(ar);
    // Size then matrix, in both directions alike.
    if (ar.IsLoading())
        ar >> m_size >> m_matrix;
    else
        ar << m_size << m_matrix;
}

} // namespace Orlun_MolecularDataModel
