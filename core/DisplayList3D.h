#pragma once
// The contract between the model and whatever shows or measures it: model
// objects add primitives, the renderer and the scene exporters walk the
// arrays, picking and extents turn the list into pick dots.
//
// Other libraries reach the arrays through the inline accessors below, so
// their order (lines, dashed lines, opaque and transparent spheres, opaque
// and transparent ellipsoids, opaque and transparent cylinders, cones,
// triangles, opaque and transparent meshes, dots, arcs, 3-D texts, 2-D
// rectangles, then the screen-space overlay: line segments, polylines,
// rectangles, ellipses, text strings, text boxes, text callouts), their
// element types and the routing by transparency are an interface.
//
// A list is filled, drawn, queried and cleared in place; it is never copied.
// Its version tells whoever keeps work built from it (the renderer's vertex
// arrays) whether the primitives changed since.

#include "core/ArcPrimitive.h"
#include "core/ConePrimitive.h"
#include "core/CylinderPrimitive.h"
#include "core/DashedLinePrimitive.h"
#include "core/DotPrimitive.h"
#include "core/EllipsePrimitive.h"
#include "core/EllipsoidPrimitive.h"
#include "core/LinePrimitive.h"
#include "core/LineSegmentPrimitive.h"
#include "core/PolylinePrimitive.h"
#include "core/Rect2DPrimitive.h"
#include "core/RectanglePrimitive.h"
#include "core/SpherePrimitive.h"
#include "core/Text3DPrimitive.h"
#include "core/TextBoxPrimitive.h"
#include "core/TextCalloutPrimitive.h"
#include "core/TextStringPrimitive.h"
#include "core/TrianglePrimitive.h"
#include "core/TriangleMeshPrimitive.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class DisplayList3D {
public:
    enum RenderMode : int32_t {
        // The full lit picture.
        Normal = 1,
        // The light picture drawn while the view moves, and the throw-away
        // list that measures extents.
        Fast = 2,
    };
    using DotArray = std::vector<DotPrimitive>;
    using OIDMap = std::unordered_map<uint32_t, uint32_t>;

    DisplayList3D() : m_version(NextVersion()) {}
    DisplayList3D(const DisplayList3D&) = delete;
    DisplayList3D& operator=(const DisplayList3D&) = delete;

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }

    // A stamp that every change of the primitives renews, unique in the
    // process: two lists, or one list before and after a change, never share
    // one. The render mode and a callout's screen location (which drawing
    // stores) are not changes of the primitives.
    uint64_t GetVersion() const { return m_version; }

    // Element getters do not check the index. Every Add appends a copy and
    // returns its index in the array that received it.
    int GetNumLines() const { return Size(m_lines); }
    const LinePrimitive& GetLine(int i) const { return m_lines[i]; }
    int Add(const LinePrimitive& p) { return Append(m_lines, p); }

    int GetNumDashedLines() const { return Size(m_dashedLines); }
    const DashedLinePrimitive& GetDashedLine(int i) const { return m_dashedLines[i]; }
    int Add(const DashedLinePrimitive& p) { return Append(m_dashedLines, p); }

    // Transparent when the colour's A is non-zero.
    int GetNumOpaqueSpheres() const { return Size(m_opaqueSpheres); }
    int GetNumTransparentSpheres() const { return Size(m_transparentSpheres); }
    const SpherePrimitive& GetOpaqueSphere(int i) const { return m_opaqueSpheres[i]; }
    const SpherePrimitive& GetTransparentSphere(int i) const { return m_transparentSpheres[i]; }
    int Add(const SpherePrimitive& p)
    {
        return Append(p.GetColor().GetA() != 0 ? m_transparentSpheres : m_opaqueSpheres, p);
    }

    // Transparent when the colour's A is non-zero.
    int GetNumOpaqueEllipsoids() const { return Size(m_opaqueEllipsoids); }
    int GetNumTransparentEllipsoids() const { return Size(m_transparentEllipsoids); }
    const EllipsoidPrimitive& GetOpaqueEllipsoid(int i) const { return m_opaqueEllipsoids[i]; }
    const EllipsoidPrimitive& GetTransparentEllipsoid(int i) const { return m_transparentEllipsoids[i]; }
    int Add(const EllipsoidPrimitive& p)
    {
        return Append(p.GetColor().GetA() != 0 ? m_transparentEllipsoids : m_opaqueEllipsoids, p);
    }

    // Transparent when the A of end 1's colour is non-zero.
    int GetNumOpaqueCylinders() const { return Size(m_opaqueCylinders); }
    int GetNumTransparentCylinders() const { return Size(m_transparentCylinders); }
    const CylinderPrimitive& GetOpaqueCylinder(int i) const { return m_opaqueCylinders[i]; }
    const CylinderPrimitive& GetTransparentCylinder(int i) const { return m_transparentCylinders[i]; }
    int Add(const CylinderPrimitive& p)
    {
        return Append(p.GetColor1().GetA() != 0 ? m_transparentCylinders : m_opaqueCylinders, p);
    }

    // Cones and triangles have one array whatever their colour.
    int GetNumCones() const { return Size(m_cones); }
    const ConePrimitive& GetCone(int i) const { return m_cones[i]; }
    int Add(const ConePrimitive& p) { return Append(m_cones, p); }

    int GetNumTriangles() const { return Size(m_triangles); }
    const TrianglePrimitive& GetTriangle(int i) const { return m_triangles[i]; }
    int Add(const TrianglePrimitive& p) { return Append(m_triangles, p); }

    // Transparent when the mesh has a vertex and its first vertex's A is
    // non-zero. The copy shares the mesh's block.
    int GetNumOpaqueTriangleMeshes() const { return Size(m_opaqueMeshes); }
    int GetNumTransparentTriangleMeshes() const { return Size(m_transparentMeshes); }
    const TriangleMeshPrimitive& GetOpaqueTriangleMesh(int i) const { return m_opaqueMeshes[i]; }
    const TriangleMeshPrimitive& GetTransparentTriangleMesh(int i) const { return m_transparentMeshes[i]; }
    int Add(const TriangleMeshPrimitive& p);

    int GetNumDots() const { return Size(m_dots); }
    const DotPrimitive& GetDot(int i) const { return m_dots[i]; }
    int Add(const DotPrimitive& p) { return Append(m_dots, p); }

    int GetNumArcs() const { return Size(m_arcs); }
    const ArcPrimitive& GetArc(int i) const { return m_arcs[i]; }
    int Add(const ArcPrimitive& p) { return Append(m_arcs, p); }

    int GetNumText3D() const { return Size(m_texts3D); }
    const Text3DPrimitive& GetText3D(int i) const { return m_texts3D[i]; }
    int Add(const Text3DPrimitive& p) { return Append(m_texts3D, p); }

    int GetNumRect2D() const { return Size(m_rects2D); }
    const Rect2DPrimitive& GetRect2D(int i) const { return m_rects2D[i]; }
    int Add(const Rect2DPrimitive& p) { return Append(m_rects2D, p); }

    int GetNumLineSegments() const { return Size(m_lineSegments); }
    const LineSegmentPrimitive& GetLineSegment(int i) const { return m_lineSegments[i]; }
    int Add(const LineSegmentPrimitive& p) { return Append(m_lineSegments, p); }

    int GetNumPolylines() const { return Size(m_polylines); }
    const PolylinePrimitive& GetPolyline(int i) const { return m_polylines[i]; }
    int Add(const PolylinePrimitive& p) { return Append(m_polylines, p); }

    int GetNumRectangles() const { return Size(m_rectangles); }
    const RectanglePrimitive& GetRectangle(int i) const { return m_rectangles[i]; }
    int Add(const RectanglePrimitive& p) { return Append(m_rectangles, p); }

    int GetNumEllipses() const { return Size(m_ellipses); }
    const EllipsePrimitive& GetEllipse(int i) const { return m_ellipses[i]; }
    int Add(const EllipsePrimitive& p) { return Append(m_ellipses, p); }

    int GetNumTextStrings() const { return Size(m_textStrings); }
    const TextStringPrimitive& GetTextString(int i) const { return m_textStrings[i]; }
    int Add(const TextStringPrimitive& p) { return Append(m_textStrings, p); }

    int GetNumTextBoxes() const { return Size(m_textBoxes); }
    const TextBoxPrimitive& GetTextBox(int i) const { return m_textBoxes[i]; }
    int Add(const TextBoxPrimitive& p) { return Append(m_textBoxes, p); }

    // The renderer stores each callout's screen location through
    // SetLocation2d while it draws.
    int GetNumTextCallouts() const { return Size(m_textCallouts); }
    const TextCalloutPrimitive& GetTextCallout(int i) const { return m_textCallouts[i]; }
    TextCalloutPrimitive& GetTextCallout(int i) { return m_textCallouts[i]; }
    int Add(const TextCalloutPrimitive& p) { return Append(m_textCallouts, p); }

    // Empties every array and frees its storage; the render mode stays.
    void Clear();
    // Appends every array of other to the array of the same number; other
    // may be this list. The render mode stays.
    void Add(const DisplayList3D& other);
    bool IsEmpty() const { return GetNumPrim() == 0; }

    // Fills dots (emptied first) with the 3-D pick dots: model points with
    // the pick IDs that hitting them returns. Returns their number.
    int GetPickDots(DotArray& dots) const;
    // The same for the screen-space primitives, as (x, y, 0).
    int GetPickDots2D(DotArray& dots) const;

    // Replaces every pick ID that map has a key for, each once from its own
    // stored value. Cones keep their IDs. Meshes whose per-vertex IDs change
    // are given a private block first, so the meshes of the model that share
    // it keep theirs.
    void TranslateOIDs(const OIDMap& map);

protected:
    // Every primitive counts once, except meshes, which count their vertices.
    int GetNumPrim() const;

private:
    template <typename T>
    static int Size(const std::vector<T>& v)
    {
        return static_cast<int>(v.size());
    }
    template <typename T>
    int Append(std::vector<T>& v, const T& p)
    {
        v.push_back(p);
        Changed();
        return static_cast<int>(v.size()) - 1;
    }
    static uint64_t NextVersion();
    void Changed() { m_version = NextVersion(); }

    uint64_t m_version;
    RenderMode m_renderMode = Normal;
    std::vector<LinePrimitive> m_lines;
    std::vector<DashedLinePrimitive> m_dashedLines;
    std::vector<SpherePrimitive> m_opaqueSpheres;
    std::vector<SpherePrimitive> m_transparentSpheres;
    std::vector<EllipsoidPrimitive> m_opaqueEllipsoids;
    std::vector<EllipsoidPrimitive> m_transparentEllipsoids;
    std::vector<CylinderPrimitive> m_opaqueCylinders;
    std::vector<CylinderPrimitive> m_transparentCylinders;
    std::vector<ConePrimitive> m_cones;
    std::vector<TrianglePrimitive> m_triangles;
    std::vector<TriangleMeshPrimitive> m_opaqueMeshes;
    std::vector<TriangleMeshPrimitive> m_transparentMeshes;
    std::vector<DotPrimitive> m_dots;
    std::vector<ArcPrimitive> m_arcs;
    std::vector<Text3DPrimitive> m_texts3D;
    std::vector<Rect2DPrimitive> m_rects2D;
    std::vector<LineSegmentPrimitive> m_lineSegments;
    std::vector<PolylinePrimitive> m_polylines;
    std::vector<RectanglePrimitive> m_rectangles;
    std::vector<EllipsePrimitive> m_ellipses;
    std::vector<TextStringPrimitive> m_textStrings;
    std::vector<TextBoxPrimitive> m_textBoxes;
    std::vector<TextCalloutPrimitive> m_textCallouts;
};

} // namespace Orlun_MolecularDataModel
