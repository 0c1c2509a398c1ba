/*
 * Holds drawable primitives in one array per kind, with spheres, ellipsoids, cylinders and meshes
 * split into opaque and transparent arrays. Clear, Add of a whole list and TranslateOIDs call
 * Changed before touching the arrays. GetPickDots turns 3D primitives with non-zero IDs into dots
 * at points a picker can hit, and GetPickDots2D does the same for 2D items and annotation texts;
 * both return the number of dots. TranslateOIDs rewrites IDs through a map and leaves unmapped IDs
 * as they are.
 */
#include "core/DisplayList3D.h"

#include <algorithm>
#include <atomic>

namespace Orlun_MolecularDataModel {

namespace {

template <typename T>
void Free(std::vector<T>& v)
{
    // Swapping with an empty vector releases the memory, which clear would keep as capacity.
    std::vector<T>().swap(v);
}

template <typename T>
void AppendAll(std::vector<T>& to, const std::vector<T>& from)
{
    // list.Add(list) passes each array as both target and source. Inserting a vector's own range
    // into itself is not allowed, so that case doubles the array by index instead.
    if (&to != &from) {
        to.insert(to.end(), from.begin(), from.end());
        return;
    }
    // Doubling an array: with the room reserved first, the elements copied
    // stay where they are while the copies are appended.
    const size_t n = to.size();
    to.reserve(2 * n);
    for (size_t i = 0; i < n; ++i)
        to.push_back(to[i]);
}

bool HasVertexOIDs(const TriangleMeshPrimitive& mesh)
{
    // Per-vertex IDs are used only when there is one for every vertex. Four vertices with four or
    // more OIDs use them; with three or none, every vertex takes the mesh ID.
    return mesh.GetNumOIDs() >= mesh.GetNumVertices();
}

// A pick dot: colour 0, 0, 0, 0 and width 1.
void AddDot(DisplayList3D::DotArray& dots, const Point3d& p, uint32_t id)
{
    dots.emplace_back(p, Color(), 1, id);
}

void AddDot2D(DisplayList3D::DotArray& dots, double x, double y, uint32_t id)
{
    dots.emplace_back(Point3d(x, y, 0.0), Color(), 1, id);
}

bool InRange(const TriangleIndex& t, int numVertices)
{
    return t.a >= 0 && t.a < numVertices && t.b >= 0 && t.b < numVertices && t.c >= 0 && t.c < numVertices;
}

void AddMeshDots(DisplayList3D::DotArray& dots, const TriangleMeshPrimitive& mesh)
{
    const bool perVertex = HasVertexOIDs(mesh);
    const int numVertices = mesh.GetNumVertices();
    for (int i = 0; i < numVertices; ++i) {
        const uint32_t id = perVertex ? mesh.GetOIDAt(i) : mesh.GetID();
        if (id != 0)
            AddDot(dots, mesh.GetVertexAt(i).GetPoint(), id);
    }
    // Every triangle yields a dot, whatever its ID; one whose corners lie
    // outside the vertex array has no centroid and yields none.
    for (const TriangleIndex& t : mesh.GetTriangleArray()) {
        if (!InRange(t, numVertices))
            continue;
        // Corners (0,0,0), (3,0,0) and (0,3,0) give a dot at (1,1,0), carrying corner a's ID.
        const Point3d centroid = (mesh.GetVertexAt(t.a).GetPoint() + mesh.GetVertexAt(t.b).GetPoint() +
                                  mesh.GetVertexAt(t.c).GetPoint()) /
                                 3.0;
        AddDot(dots, centroid, perVertex ? mesh.GetOIDAt(t.a) : mesh.GetID());
    }
}

size_t MeshDotBound(const std::vector<TriangleMeshPrimitive>& meshes)
{
    size_t n = 0;
    for (const TriangleMeshPrimitive& mesh : meshes)
        n += static_cast<size_t>(mesh.GetNumVertices()) + static_cast<size_t>(mesh.GetNumTriangles());
    return n;
}

} // namespace

uint64_t DisplayList3D::NextVersion()
{
    // Shared by all lists and atomic, so concurrent calls get distinct values; the first call
    // returns 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

int DisplayList3D::Add(const TriangleMeshPrimitive& p)
{
    // The A of vertex 0 decides for the whole mesh, and an empty mesh counts as opaque.
    const bool transparent = p.GetNumVertices() > 0 && p.GetVertexAt(0).GetColor().GetA() != 0;
    return Append(transparent ? m_transparentMeshes : m_opaqueMeshes, p);
}

void DisplayList3D::Clear()
{
    Changed();
    Free(m_lines);
    Free(m_dashedLines);
    Free(m_opaqueSpheres);
    Free(m_transparentSpheres);
    Free(m_opaqueEllipsoids);
    Free(m_transparentEllipsoids);
    Free(m_opaqueCylinders);
    Free(m_transparentCylinders);
    Free(m_cones);
    Free(m_triangles);
    Free(m_opaqueMeshes);
    Free(m_transparentMeshes);
    Free(m_dots);
    Free(m_arcs);
    Free(m_texts3D);
    Free(m_rects2D);
    Free(m_lineSegments);
    Free(m_polylines);
    Free(m_rectangles);
    Free(m_ellipses);
    Free(m_textStrings);
    Free(m_textBoxes);
    Free(m_textCallouts);
}

void DisplayList3D::Add(const DisplayList3D& other)
{
    Changed();
    AppendAll(m_lines, other.m_lines);
    AppendAll(m_dashedLines, other.m_dashedLines);
    AppendAll(m_opaqueSpheres, other.m_opaqueSpheres);
    AppendAll(m_transparentSpheres, other.m_transparentSpheres);
    AppendAll(m_opaqueEllipsoids, other.m_opaqueEllipsoids);
    AppendAll(m_transparentEllipsoids, other.m_transparentEllipsoids);
    AppendAll(m_opaqueCylinders, other.m_opaqueCylinders);
    AppendAll(m_transparentCylinders, other.m_transparentCylinders);
    AppendAll(m_cones, other.m_cones);
    AppendAll(m_triangles, other.m_triangles);
    AppendAll(m_opaqueMeshes, other.m_opaqueMeshes);
    AppendAll(m_transparentMeshes, other.m_transparentMeshes);
    AppendAll(m_dots, other.m_dots);
    AppendAll(m_arcs, other.m_arcs);
    AppendAll(m_texts3D, other.m_texts3D);
    AppendAll(m_rects2D, other.m_rects2D);
    AppendAll(m_lineSegments, other.m_lineSegments);
    AppendAll(m_polylines, other.m_polylines);
    AppendAll(m_rectangles, other.m_rectangles);
    AppendAll(m_ellipses, other.m_ellipses);
    AppendAll(m_textStrings, other.m_textStrings);
    AppendAll(m_textBoxes, other.m_textBoxes);
    AppendAll(m_textCallouts, other.m_textCallouts);
}

int DisplayList3D::GetNumPrim() const
{
    size_t n = m_lines.size() + m_dashedLines.size() + m_opaqueSpheres.size() + m_transparentSpheres.size() +
               m_opaqueEllipsoids.size() + m_transparentEllipsoids.size() + m_opaqueCylinders.size() +
               m_transparentCylinders.size() + m_cones.size() + m_triangles.size() + m_dots.size() + m_arcs.size() +
               m_texts3D.size() + m_rects2D.size() + m_lineSegments.size() + m_polylines.size() +
               m_rectangles.size() + m_ellipses.size() + m_textStrings.size() + m_textBoxes.size() +
               m_textCallouts.size();
    // Meshes count by their vertices, not as one each: a 100-vertex mesh adds 100.
    for (const auto* meshes : {&m_opaqueMeshes, &m_transparentMeshes})
        for (const TriangleMeshPrimitive& mesh : *meshes)
            n += static_cast<size_t>(mesh.GetNumVertices());
    return static_cast<int>(n);
}

int DisplayList3D::GetPickDots(DotArray& dots) const
{
    // The bound's factors match the dots each kind yields below: two per line, three per dashed
    // line, cylinder and triangle, and one per arc point; cones yield none.
    dots.clear();
    // Room for every dot the arrays can yield, so that the array is
    // allocated once.
    size_t bound = 2 * m_lines.size() + 3 * m_dashedLines.size() + m_opaqueSpheres.size() +
                   m_transparentSpheres.size() + m_opaqueEllipsoids.size() + m_transparentEllipsoids.size() +
                   3 * (m_opaqueCylinders.size() + m_transparentCylinders.size()) + m_dots.size() +
                   3 * m_triangles.size() + MeshDotBound(m_opaqueMeshes) + MeshDotBound(m_transparentMeshes) +
                   m_texts3D.size() + m_rects2D.size();
    for (const ArcPrimitive& arc : m_arcs)
        bound += static_cast<size_t>(arc.GetNumPoints());
    dots.reserve(bound);

    for (const LinePrimitive& line : m_lines) {
        // The two ends are tested separately, so a line with only ID2 set yields a single dot at
        // end 2.
        if (line.GetID() != 0)
            AddDot(dots, line.GetEnd1(), line.GetID());
        if (line.GetID2() != 0)
            AddDot(dots, line.GetEnd2(), line.GetID2());
    }
    for (const DashedLinePrimitive& line : m_dashedLines) {
        if (line.GetID() == 0)
            continue;
        AddDot(dots, line.GetEnd1(), line.GetID());
        AddDot(dots, line.GetEnd2(), line.GetID());
        // A dashed line adds a third dot at its middle, and all three carry the one ID.
        AddDot(dots, MidPoint(line.GetEnd1(), line.GetEnd2()), line.GetID());
    }
    for (const auto* spheres : {&m_opaqueSpheres, &m_transparentSpheres})
        for (const SpherePrimitive& sphere : *spheres)
            if (sphere.GetID() != 0)
                AddDot(dots, sphere.GetCenter(), sphere.GetID());
    for (const auto* ellipsoids : {&m_opaqueEllipsoids, &m_transparentEllipsoids})
        for (const EllipsoidPrimitive& ellipsoid : *ellipsoids)
            if (ellipsoid.GetID() != 0)
                AddDot(dots, ellipsoid.GetCenter(), ellipsoid.GetID());
    for (const auto* cylinders : {&m_opaqueCylinders, &m_transparentCylinders}) {
        for (const CylinderPrimitive& cylinder : *cylinders) {
            // The middle ID alone decides. When it is 0, no dots are made even if the end IDs are
            // set; when it is set, the end dots carry the end IDs, even if they are 0.
            if (cylinder.GetID() == 0)
                continue;
            AddDot(dots, cylinder.GetEnd1(), cylinder.GetEnd1ID());
            AddDot(dots, MidPoint(cylinder.GetEnd1(), cylinder.GetEnd2()), cylinder.GetID());
            AddDot(dots, cylinder.GetEnd2(), cylinder.GetEnd2ID());
        }
    }
    for (const DotPrimitive& dot : m_dots)
        if (dot.GetID() != 0)
            AddDot(dots, dot.GetCoord(), dot.GetID());
    for (const TrianglePrimitive& triangle : m_triangles) {
        if (triangle.GetID() == 0)
            continue;
        AddDot(dots, triangle.GetEnd1(), triangle.GetID());
        AddDot(dots, triangle.GetEnd2(), triangle.GetID());
        AddDot(dots, triangle.GetEnd3(), triangle.GetID());
    }
    for (const auto* meshes : {&m_opaqueMeshes, &m_transparentMeshes})
        for (const TriangleMeshPrimitive& mesh : *meshes)
            AddMeshDots(dots, mesh);
    for (const ArcPrimitive& arc : m_arcs) {
        if (arc.GetID() == 0)
            continue;
        // Every computed point of the arc becomes a dot, so an arc with more segments gives more
        // dots.
        for (int i = 0; i < arc.GetNumPoints(); ++i)
            AddDot(dots, arc.GetPointAt(i), arc.GetID());
    }
    // Annotation texts are left to GetPickDots2D.
    for (const Text3DPrimitive& text : m_texts3D)
        if (text.GetID() != 0 && !text.GetIsAnnotation())
            AddDot(dots, text.GetPosition(), text.GetID());
    for (const Rect2DPrimitive& rect : m_rects2D)
        if (rect.GetID() != 0)
            AddDot(dots, rect.GetCoord(), rect.GetID());
    return static_cast<int>(dots.size());
}

int DisplayList3D::GetPickDots2D(DotArray& dots) const
{
    dots.clear();
    // Two dots per segment, four per rectangle and per ellipse, and one per polyline point and per
    // text.
    size_t bound = m_texts3D.size() + 2 * m_lineSegments.size() + 4 * (m_rectangles.size() + m_ellipses.size()) +
                   m_textStrings.size() + m_textBoxes.size() + m_textCallouts.size();
    for (const PolylinePrimitive& polyline : m_polylines)
        bound += polyline.GetPoints().size();
    dots.reserve(bound);

    // Annotation texts keep their full 3D position here, unlike the 2D items below, which get z =
    // 0.
    for (const Text3DPrimitive& text : m_texts3D)
        if (text.GetID() != 0 && text.GetIsAnnotation())
            AddDot(dots, text.GetPosition(), text.GetID());
    for (const LineSegmentPrimitive& segment : m_lineSegments) {
        if (segment.GetID() == 0)
            continue;
        // A segment whose points were never set has fewer than two.
        const Point2d::Array& points = segment.GetPoints();
        for (size_t i = 0; i < std::min<size_t>(2, points.size()); ++i)
            AddDot2D(dots, points[i].GetX(), points[i].GetY(), segment.GetID());
    }
    for (const PolylinePrimitive& polyline : m_polylines) {
        if (polyline.GetID() == 0)
            continue;
        for (const Point2d& p : polyline.GetPoints())
            AddDot2D(dots, p.GetX(), p.GetY(), polyline.GetID());
    }
    for (const RectanglePrimitive& rect : m_rectangles) {
        if (rect.GetID() == 0)
            continue;
        const Point2d& o = rect.GetOrigin();
        const Point2d& s = rect.GetSize();
        // The corners go in turn around the rectangle: origin, +x, +x+y, +y. A negative size puts
        // them on the other side of the origin.
        AddDot2D(dots, o.GetX(), o.GetY(), rect.GetID());
        AddDot2D(dots, o.GetX() + s.GetX(), o.GetY(), rect.GetID());
        AddDot2D(dots, o.GetX() + s.GetX(), o.GetY() + s.GetY(), rect.GetID());
        AddDot2D(dots, o.GetX(), o.GetY() + s.GetY(), rect.GetID());
    }
    for (const EllipsePrimitive& ellipse : m_ellipses) {
        if (ellipse.GetID() == 0)
            continue;
        const Point2d& o = ellipse.GetOrigin();
        const Point2d& s = ellipse.GetSize();
        // Here the origin acts as the centre and the size as half-widths: origin (5,5) and size
        // (2,1) give (7,6), (3,6), (3,4) and (7,4).
        AddDot2D(dots, o.GetX() + s.GetX(), o.GetY() + s.GetY(), ellipse.GetID());
        AddDot2D(dots, o.GetX() - s.GetX(), o.GetY() + s.GetY(), ellipse.GetID());
        AddDot2D(dots, o.GetX() - s.GetX(), o.GetY() - s.GetY(), ellipse.GetID());
        AddDot2D(dots, o.GetX() + s.GetX(), o.GetY() - s.GetY(), ellipse.GetID());
    }
    for (const TextStringPrimitive& text : m_textStrings)
        if (text.GetID() != 0)
            AddDot2D(dots, text.GetOrigin().GetX(), text.GetOrigin().GetY(), text.GetID());
    for (const TextBoxPrimitive& text : m_textBoxes)
        if (text.GetID() != 0)
            AddDot2D(dots, text.GetOrigin().GetX(), text.GetOrigin().GetY(), text.GetID());
    for (const TextCalloutPrimitive& text : m_textCallouts)
        if (text.GetID() != 0)
            AddDot2D(dots, text.GetOrigin().GetX(), text.GetOrigin().GetY(), text.GetID());
    return static_cast<int>(dots.size());
}

namespace {

uint32_t Translate(const DisplayList3D::OIDMap& map, uint32_t id)
{
    const auto found = map.find(id);
    // With the map {5 -> 9}, 5 becomes 9 and 7 stays 7; an ID of 0 changes only if the map holds
    // 0.
    return found != map.end() ? found->second : id;
}

template <typename T>
void TranslateIDs(std::vector<T>& primitives, const DisplayList3D::OIDMap& map)
{
    for (T& p : primitives)
        p.SetID(Translate(map, p.GetID()));
}

void TranslateMesh(TriangleMeshPrimitive& mesh, const DisplayList3D::OIDMap& map)
{
    // The mesh's own ID is always translated; the vertex IDs are translated only when there is one
    // per vertex.
    mesh.SetID(Translate(map, mesh.GetID()));
    if (!HasVertexOIDs(mesh))
        return;
    // SetOIDAt gives the mesh a private block at the first ID that changes,
    // so the meshes sharing the block keep theirs and a block shared within
    // the list is not translated twice.
    for (int i = 0; i < mesh.GetNumVertices(); ++i) {
        const uint32_t id = mesh.GetOIDAt(i);
        const uint32_t translated = Translate(map, id);
        // Unchanged IDs are skipped, so a mesh whose IDs the map leaves alone never gets a private
        // block.
        if (translated != id)
            mesh.SetOIDAt(i, translated);
    }
}

} // namespace

void DisplayList3D::TranslateOIDs(const OIDMap& map)
{
    Changed();
    // Lines carry a second ID for end 2, so both IDs are mapped.
    for (LinePrimitive& line : m_lines) {
        line.SetID2(Translate(map, line.GetID2()));
        line.SetID(Translate(map, line.GetID()));
    }
    TranslateIDs(m_dashedLines, map);
    TranslateIDs(m_opaqueSpheres, map);
    TranslateIDs(m_transparentSpheres, map);
    TranslateIDs(m_opaqueEllipsoids, map);
    TranslateIDs(m_transparentEllipsoids, map);
    for (auto* cylinders : {&m_opaqueCylinders, &m_transparentCylinders}) {
        for (CylinderPrimitive& cylinder : *cylinders) {
            // The end IDs are read before SetID, which overwrites them with the middle ID. The map
            // {1 -> 2} on a cylinder with ID 1 and ends 3 and 4 leaves 2, 3 and 4.
            const uint32_t end1ID = Translate(map, cylinder.GetEnd1ID());
            const uint32_t end2ID = Translate(map, cylinder.GetEnd2ID());
            cylinder.SetID(Translate(map, cylinder.GetID())); // sets the end IDs too
            cylinder.SetEnd1ID(end1ID);
            cylinder.SetEnd2ID(end2ID);
        }
    }
    TranslateIDs(m_triangles, map);
    for (auto* meshes : {&m_opaqueMeshes, &m_transparentMeshes})
        for (TriangleMeshPrimitive& mesh : *meshes)
            TranslateMesh(mesh, map);
    TranslateIDs(m_dots, map);
    TranslateIDs(m_arcs, map);
    TranslateIDs(m_texts3D, map);
    TranslateIDs(m_rects2D, map);
    TranslateIDs(m_lineSegments, map);
    TranslateIDs(m_polylines, map);
    TranslateIDs(m_rectangles, map);
    TranslateIDs(m_ellipses, map);
    TranslateIDs(m_textStrings, map);
    TranslateIDs(m_textBoxes, map);
    TranslateIDs(m_textCallouts, map);
}

} // namespace Orlun_MolecularDataModel
