/*
 * Loading and saving walk the fields in one order, so a new field must go at the same place in
 * both branches.
 */
#include "core/ConePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void ConePrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    if (ar.IsLoading())
        ar >> m_base >> m_tip;
    else
        ar << m_base << m_tip;
    m_color.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_radius;
    else
        ar << m_radius;
}

} // namespace Orlun_MolecularDataModel
