/*
 * Archives a sphere as its lit-primitive fields, then its centre vertex, then its float radius, in
 * one order for loading and storing.
 */
#include "core/SpherePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void SpherePrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    m_center.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_radius;
    else
        ar << m_radius;
}

} // namespace Orlun_MolecularDataModel
