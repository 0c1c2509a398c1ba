/*
 * Compares and streams coloured points. VertexNormal appends its normal after the vertex fields.
 */
#include "core/Vertex.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

bool Vertex::operator==(const Vertex& v) const
{
    // A is left out of the comparison, matching the stored form, which drops it.
    return m_point == v.m_point && m_color.GetR() == v.m_color.GetR() && m_color.GetG() == v.m_color.GetG() &&
           m_color.GetB() == v.m_color.GetB();
}

void Vertex::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        uint32_t rgba;
        ar >> rgba >> m_point;
        m_color.SetRGB(rgba);
    } else {
        ar << static_cast<uint32_t>(m_color) << m_point;
    }
}

void VertexNormal::Serialize(CArchive& ar)
{
    // The colour and point come first, so a VertexNormal record is a Vertex record followed by the
    // normal.
    Vertex::Serialize(ar);
    if (ar.IsLoading())
        ar >> m_normal;
    else
        ar << m_normal;
}

} // namespace Orlun_MolecularDataModel
