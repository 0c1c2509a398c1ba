/*
 * Measures the plane through a monitor's items: with exactly two it takes the plane through the
 * first at right angles to the line to the second, otherwise it fits the best plane through every
 * item's position. Calculate caches four corners, a normal and the centre, written as the
 * monitor's position; each getter recalculates first and SetXYZ is ignored. Drawing uses the
 * corners: a translucent two-sided quad, or in fast mode its edges and diagonals.
 */
#include "datamodel/monitors/PlaneMonitor.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(PlaneMonitor, GeometryMonitor)

namespace {

// The back face lies this far below the front one.
constexpr double backFaceOffset = 0.01;
constexpr unsigned char planeAlpha = 127;

} // namespace

PlaneMonitor::PlaneMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    OrdCollection list;
    ExtractObjects(selection, list, 0);
    for (int i = 0; i < list.GetSize(); ++i)
        AddMonitoredItem(list.GetAt(i));
}

PlaneMonitor::PlaneMonitor(Object* parent, Object* a, Object* b) : GeometryMonitor(parent)
{
    AddMonitoredItem(a);
    AddMonitoredItem(b);
}

// The corners are computed again by the copy.
PlaneMonitor::PlaneMonitor(const PlaneMonitor& other) : GeometryMonitor(other) {}

Base* PlaneMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new PlaneMonitor(*this) : nullptr;
}

bool PlaneMonitor::CanCreate(const OrdCollection& selection)
{
    OrdCollection list;
    ExtractObjects(selection, list, 0);
    return list.GetSize() > 2;
}

bool PlaneMonitor::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    OrdCollection list;
    ExtractObjects(selection, list, 0);
    // Fewer than three objects fail as in CanCreate; exactly three keep the text, more set it to
    // "0.5".
    if (list.GetSize() < 3)
        return false;
    if (list.GetSize() > 3)
        text = "0.5";
    return true;
}

Point3d PlaneMonitor::GetP0() const
{
    Recalculate();
    return m_corners[0];
}

Point3d PlaneMonitor::GetP1() const
{
    Recalculate();
    return m_corners[1];
}

Point3d PlaneMonitor::GetP2() const
{
    Recalculate();
    return m_corners[2];
}

Point3d PlaneMonitor::GetP3() const
{
    Recalculate();
    return m_corners[3];
}

Point3d PlaneMonitor::GetNormal() const
{
    Recalculate();
    return m_normal;
}

Point3d PlaneMonitor::GetCenter() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

Point3d PlaneMonitor::GetXYZ() const
{
    return GetCenter();
}

void PlaneMonitor::SetXYZ(const Point3d&) {}

void PlaneMonitor::Calculate()
{
    // Exactly two items get the perpendicular plane; any other count goes to the fit.
    if (GetNumItemsMonitoring() == 2) {
        CalculateTwoPointPlane();
    } else {
        Point3d::Array points;
        for (int i = 0; i < GetNumItemsMonitoring(); ++i)
            points.push_back(GetItemPosition(i));
        Matrix3x3::BestFittingPlane(points, m_corners);
        const Point3d c = (m_corners[0] + m_corners[1] + m_corners[2] + m_corners[3]) / 4.0;
        // The normal's sign follows the order in which BestFittingPlane returns the corners.
        m_normal = Normalize(CrossProduct(m_corners[0] - c, m_corners[1] - c));
        Geometric::SetXYZ(c);
    }
    SetNeedsRecalc(false);
}

void PlaneMonitor::CalculateTwoPointPlane()
{
    const Point3d q0 = GetItemPosition(0);
    const Point3d d = GetItemPosition(1) - q0;
    // Any direction across d spans the plane; the normal of q0 is the first
    // choice, and d's own when q0 lies along d.
    Point3d h = Normal(q0);
    const double along = DotProduct(d, h);
    // If h is a unit vector this asks whether the squared cosine between d and h is at least 1 −
    // 1e-6, where d × h would nearly vanish; coincident items make d zero and also pass.
    if (along * along >= (1.0 - 1e-6) * d.Length2())
        h = Normal(d);
    // The corners are u = d × h, w = d × u, −u and −w, each normalized and then moved by q0: a
    // square of half-diagonal 1 around q0, so the centre is q0.
    m_corners[0] = Normalize(CrossProduct(d, h));
    m_corners[1] = Normalize(CrossProduct(d, m_corners[0]));
    m_corners[2] = Normalize(CrossProduct(-d, h));
    m_corners[3] = Normalize(CrossProduct(-d, m_corners[0]));
    for (Point3d& corner : m_corners)
        corner += q0;
    m_normal = Normalize(d);
    Geometric::SetXYZ((m_corners[0] + m_corners[1] + m_corners[2] + m_corners[3]) / 4.0);
}

void PlaneMonitor::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    Color color = GetDrawColor();
    color.SetA(planeAlpha);
    // The back face is pulled 0.01 along −normal so the two faces do not share depth values.
    const Point3d back = -backFaceOffset * m_normal;
    TriangleMeshPrimitive::VertexArray vertices;
    for (const Point3d& corner : m_corners)
        vertices.emplace_back(corner, m_normal, color);
    for (const Point3d& corner : m_corners)
        vertices.emplace_back(corner + back, -m_normal, color);
    // The back triangles reverse the front winding (5,4,6 mirrors 0,1,2), so each face's winding
    // matches its own normal's side.
    const TriangleMeshPrimitive::TriangleArray triangles = {{0, 1, 2}, {2, 3, 0}, {5, 4, 6}, {7, 6, 4}};
    list.Add(TriangleMeshPrimitive(vertices, triangles, GetOID()));
}

void PlaneMonitor::FastDisplay(DisplayList3D& list)
{
    Recalculate();
    const Color color = GetDrawColor();
    const int edges[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
    for (const auto& edge : edges)
        list.Add(LinePrimitive(m_corners[edge[0]], m_corners[edge[1]], color, 1, GetOID()));
}

} // namespace Orlun_MolecularDataModel
