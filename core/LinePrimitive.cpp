/*
 * Writes or reads a line as ID, both end vertices, width and second ID, in the same order both
 * ways.
 */
#include "core/LinePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void LinePrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    m_end1.Serialize(ar);
    m_end2.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_width >> m_ID2;
    else
        ar << m_width << m_ID2;
}

} // namespace Orlun_MolecularDataModel
