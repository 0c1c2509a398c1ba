/*
 * Streams a flat triangle as three vertex records and a normal, each vertex carrying the
 * triangle's colour.
 */
#include "core/TrianglePrimitive.h"

#include "core/Vertex.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void TrianglePrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    // The pointers let one loop handle the corners in the order end1, end2, end3.
    Point3d* const corners[3] = {&m_end1, &m_end2, &m_end3};
    if (ar.IsLoading()) {
        for (int i = 0; i < 3; ++i) {
            Vertex v;
            v.Serialize(ar);
            *corners[i] = v.GetPoint();
            // All three stored vertices carry the same colour, so the first one's is enough.
            if (i == 0)
                m_color = v.GetColor();
        }
        ar >> m_normal;
    } else {
        for (Point3d* corner : corners) {
            Vertex v(*corner, m_color);
            v.Serialize(ar);
        }
        ar << m_normal;
    }
}

} // namespace Orlun_MolecularDataModel
