/*
 * Builds, colours, stores and draws a triangle mesh surface around the atoms a Surface monitors.
 * Changes to the probe radius, display style or colour scheme only raise the regenerate or
 * recolour flags. ServePending acts on those flags lazily from drawing, copying, property reads
 * and storing: it first rebuilds the mesh for style 1, 2 or 3 and then recolours its vertices.
 * Mapped vertex colours live in m_mappedColors and are copied into the mesh before storing, so a
 * loaded mesh's vertex colours restore them. For open surfaces, foreign atoms near the surface are
 * found once, watched for destruction and used to cut away the triangles they reach.
 */
#include "datamodel/graphics/SolidSurface.h"

#include "core/ColorMap.h"
#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "core/NeighborList.h"
#include "core/Text3DPrimitive.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/graphics/SurfaceMeshBuilders.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(SolidSurface, Surface)

namespace {

// The seven keys of the keyed form, matching the 7 added to the count in GetSetObjectProperties.
const char probeRadiusKey[] = "SolidSurface Probe Radius";
const char mappedColorsKey[] = "SolidSurface Mapped Colors";
const char colorSchemeKey[] = "SolidSurface Color Scheme";
const char volumeKey[] = "SolidSurface Volume";
const char areaKey[] = "SolidSurface Area";
const char meshKey[] = "SolidSurface TriangleMesh";
const char openModeKey[] = "SolidSurface Open Mode";

// Names of the string property interface; Volume and Surface Area are read-only.
const char volumeName[] = "Volume";
const char areaName[] = "Surface Area";
const char probeRadiusName[] = "Probe Radius";

// Custom is not offered by GetColorSchemes and is matched case-sensitively. Selecting it drops the
// mapped colours, so the surface is drawn in its own colour.
const char customScheme[] = "Custom";
const char parentColorScheme[] = "Parent Color";
const char potentialScheme[] = "Electrostatic Potential";
const char chargeScheme[] = "Atom Charge";
const char atomColorScheme[] = "Atom Color";

// How far a vertex looks for the atom that colours it, and for the charges
// of the potential.
constexpr double nearestAtomReach = 4.0;
constexpr double potentialReach = 7.0;
// A vertex on an atom centre (a moved mesh) sees the charge from this far.
constexpr double minPotentialDistance2 = 0.01;
// A charge range narrower than this is widened by half of it at both ends.
constexpr double minChargeRange = 0.1;
// Alpha for transparent solid display; wire and opaque display use 0.
constexpr unsigned char transparentAlpha = 127;

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

// The builders take the radius in single precision.
bool IsValidProbeRadius(double radius)
{
    // NaN fails both tests, and infinity fails the upper bound.
    return radius > 0.0 && radius <= FLT_MAX;
}

unsigned OpenModeBit(int style)
{
    // Styles 1, 2 and 3 map to bits 1, 2 and 4; for example, style 3 gives 4. Any other style
    // gives 0, so it can never be enabled.
    return style >= 1 && style <= 3 ? 1u << (style - 1) : 0u;
}

// The atom's charge, with those of its hidden hydrogens; 0 for a charge that
// is no number.
double ChargeWithHiddenHydrogens(const Atom& atom)
{
    double charge = atom.GetCharge();
    // Attached atoms are scanned only when the atom counts hydrogens at all.
    if (atom.GetNumHydrogens() > 0) {
        for (int i = 0; i < atom.GetNumAttached(); ++i) {
            const Bondable* attached = atom.GetAttached(i);
            if (attached == nullptr || !attached->IsA(Atom::classType))
                continue;
            const auto* hydrogen = static_cast<const Atom*>(attached);
            // Only hidden hydrogens add their charge; shown ones keep their own.
            if (!hydrogen->IsVisible() && hydrogen->GetAtomicNumber() == 1)
                charge += hydrogen->GetCharge();
        }
    }
    // A NaN or infinite sum counts as neutral.
    return std::isfinite(charge) ? charge : 0.0;
}

// Points binned in cubic cells no smaller than the reach, so that a search
// visits only the 27 cells around its point. Faster than a neighbour list for
// the many vertex searches of a recolouring: no lists of neighbours are made.
class PointCells {
public:
    PointCells(const std::vector<Point3d>& points, double reach) : m_reach2(reach * reach)
    {
        // An empty set leaves a box at the origin with one cell and no points.
        Point3d low = points.empty() ? Point3d() : points.front();
        Point3d high = low;
        for (const Point3d& p : points) {
            low = Point3d(std::min(low.GetX(), p.GetX()), std::min(low.GetY(), p.GetY()),
                          std::min(low.GetZ(), p.GetZ()));
            high = Point3d(std::max(high.GetX(), p.GetX()), std::max(high.GetY(), p.GetY()),
                           std::max(high.GetZ(), p.GetZ()));
        }
        // Atoms spread far apart get larger cells rather than a huge table.
        const Point3d extent = high - low;
        // The cell size doubles from the reach until the cell count is at most 8n+64. For example,
        // with 10 points in a 20-unit cube and reach 4: 6³ = 216 > 144, so the size becomes 8,
        // giving 3.5³ ≈ 43. That yields 3 cells per axis.
        const double maxCells = 8.0 * static_cast<double>(points.size()) + 64.0;
        m_size = reach;
        while ((extent.GetX() / m_size + 1) * (extent.GetY() / m_size + 1) * (extent.GetZ() / m_size + 1) > maxCells)
            m_size *= 2;
        m_low = low;
        for (int axis = 0; axis < 3; ++axis)
            m_count[axis] = static_cast<int>(extent[axis] / m_size) + 1;
        std::vector<int> cellOf(points.size());
        // Counting sort: each point's cell count goes into the slot after its cell, then prefix
        // sums turn counts into start offsets. For example, counts 2, 0, 1 give starts 0, 2, 2, 3,
        // where the last entry is the total.
        m_start.assign(static_cast<size_t>(m_count[0]) * m_count[1] * m_count[2] + 1, 0);
        for (size_t i = 0; i < points.size(); ++i) {
            cellOf[i] = Cell(CellCoordinate(points[i], 0), CellCoordinate(points[i], 1), CellCoordinate(points[i], 2));
            ++m_start[static_cast<size_t>(cellOf[i]) + 1];
        }
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        // Write cursors, one per cell, starting at each cell's start offset.
        std::vector<int> next(m_start.begin(), m_start.end() - 1);
        m_points.resize(points.size());
        m_ids.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const int slot = next[static_cast<size_t>(cellOf[i])]++;
            // Coordinates are kept as floats in cell order, and m_ids maps each slot back to the
            // caller's index.
            m_points[static_cast<size_t>(slot)] = {points[i][0], points[i][1], points[i][2]};
            m_ids[static_cast<size_t>(slot)] = static_cast<int>(i);
        }
    }

    // Calls visit(id, d²) for every point closer than the reach to p.
    template <typename Visit>
    void ForEachNear(const Point3d& p, Visit visit) const
    {
        if (!IsFinite(p) || m_points.empty())
            return;
        int low[3], high[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Clamped before the cast: a far point visits no cell.
            const double c = std::clamp(std::floor((p[axis] - m_low[axis]) / m_size), -2.0, m_count[axis] + 1.0);
            low[axis] = std::max(static_cast<int>(c) - 1, 0);
            high[axis] = std::min(static_cast<int>(c) + 1, m_count[axis] - 1);
        }
        const double px = p[0], py = p[1], pz = p[2];
        for (int x = low[0]; x <= high[0]; ++x)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int z = low[2]; z <= high[2]; ++z) {
                    const int cell = Cell(x, y, z);
                    for (int slot = m_start[static_cast<size_t>(cell)]; slot < m_start[static_cast<size_t>(cell) + 1];
                         ++slot) {
                        // Inline arithmetic: the point class's operations are calls.
                        const Coordinates& q = m_points[static_cast<size_t>(slot)];
                        const double dx = q.x - px, dy = q.y - py, dz = q.z - pz;
                        const double d2 = dx * dx + dy * dy + dz * dz;
                        // Strictly closer than the reach: a point exactly at the reach is not
                        // visited.
                        if (d2 < m_reach2)
                            visit(m_ids[static_cast<size_t>(slot)], d2);
                    }
                }
    }

    // The nearest point closer than the reach, or -1.
    int Nearest(const Point3d& p) const
    {
        int nearest = -1;
        double best = 0.0;
        ForEachNear(p, [&](int id, double d2) {
            // Ties go to the lower id, so the result does not depend on the order in which cells
            // are visited.
            if (nearest < 0 || d2 < best || (d2 == best && id < nearest)) {
                nearest = id;
                best = d2;
            }
        });
        return nearest;
    }

private:
    struct Coordinates {
        float x, y, z;
    };

    int CellCoordinate(const Point3d& p, int axis) const
    {
        // Points on the far face of the box would fall one cell past the end, so they are kept in
        // the last cell.
        return std::min(static_cast<int>((p[axis] - m_low[axis]) / m_size), m_count[axis] - 1);
    }
    int Cell(int x, int y, int z) const { return (x * m_count[1] + y) * m_count[2] + z; }

    double m_reach2;
    double m_size = 1.0;
    Point3d m_low;
    int m_count[3] = {1, 1, 1};
    std::vector<int> m_start;
    std::vector<Coordinates> m_points;
    std::vector<int> m_ids;
};
} // namespace

SolidSurface::SolidSurface()
{
    // Style 2 is set through Object directly, so the constructor raises no regenerate flag.
    Object::SetDisplayStyle(2);
}

SolidSurface::SolidSurface(Object* parent, const OrdCollection& atoms) : Surface(parent, atoms)
{
    Object::SetDisplayStyle(2);
}

// Every member is copied except m_neighboringAtoms, which starts empty, so the copy holds none of
// the original's event registrations.
SolidSurface::SolidSurface(const SolidSurface& other)
    : Surface(other), m_probeRadius(other.m_probeRadius), m_mesh(other.m_mesh),
      m_mappedColors(other.m_mappedColors), m_hasMappedColors(other.m_hasMappedColors),
      m_colorScheme(other.m_colorScheme), m_volume(other.m_volume), m_area(other.m_area),
      m_openMode(other.m_openMode), m_probeRadiusRefused(other.m_probeRadiusRefused)
{
}

SolidSurface::~SolidSurface()
{
    // Unregisters from each neighbour still alive, so no destroyed-atom event reaches this object
    // after it is gone.
    ClearNeighboringAtoms();
}

Base* SolidSurface::ShallowCopy() const
{
    // The copy takes the mesh as it would be drawn now.
    const_cast<SolidSurface*>(this)->ServePending();
    return new SolidSurface(*this);
}

void SolidSurface::SetProbeRadius(double radius)
{
    // An invalid or unchanged radius is ignored. A new one clears the neighbours because the
    // search distance of open surfaces changed.
    if (!IsValidProbeRadius(radius) || radius == m_probeRadius)
        return;
    m_probeRadius = radius;
    ClearNeighboringAtoms();
    SetRegenerate(true);
}

void SolidSurface::SetDisplayStyle(int style)
{
    // Setting the same style again does not force a rebuild.
    if (style == GetDisplayStyle())
        return;
    Surface::SetDisplayStyle(style);
    SetRegenerate(true);
}

void SolidSurface::SetDisplayStyle(int style, unsigned classType, bool recurse, bool selectedOnly)
{
    // This form always forces a rebuild, whatever the style was.
    Surface::SetDisplayStyle(style, classType, recurse, selectedOnly);
    SetRegenerate(true);
}

void SolidSurface::SetColorScheme(const std::string& name)
{
    if (name == m_colorScheme)
        return;
    m_colorScheme = name;
    SetRecolor(true);
}

int SolidSurface::GetColorSchemes(std::vector<std::string>& schemes) const
{
    // Appends to whatever the array already holds and returns the full size, so the result exceeds
    // four when entries were already present.
    for (const char* scheme : {parentColorScheme, potentialScheme, chargeScheme, atomColorScheme})
        schemes.push_back(scheme);
    return static_cast<int>(schemes.size());
}

bool SolidSurface::CheckOpenSurface(int style) const
{
    return (m_openMode & OpenModeBit(style)) != 0;
}

void SolidSurface::EnableOpenSurface(int style)
{
    m_openMode |= OpenModeBit(style);
}

void SolidSurface::DisableOpenSurface(int style)
{
    m_openMode &= ~OpenModeBit(style);
}

void SolidSurface::ServePending()
{
    // The mesh is served before the colours because a rebuild raises the recolour flag.
    const NoModifyScope noModify;
    if (GetRegenerate())
        RegenerateMesh();
    if (GetRecolor())
        RecolorMesh();
}

void SolidSurface::RegenerateMesh()
{
    const NoModifyScope noModify;
    // The mesh and totals are cleared before the checks. A hidden surface, style 0 or nothing
    // monitored ends with an empty mesh, and the regenerate flag stays set, so the build is tried
    // again later.
    m_mesh.Clear();
    m_volume = 0.0f;
    m_area = 0.0f;
    m_probeRadiusRefused = false;
    const int style = GetDisplayStyle();
    if (!IsVisible() || style == 0 || GetNumItemsMonitoring() == 0)
        return;

    const std::vector<const Atom*> atoms = MonitoredAtoms();
    // The solvent surface rolls the probe; an open surface searches that far
    // from every atom and every vertex for the atoms that cut it.
    const bool open = CheckOpenSurface(style);
    // When the probe work estimate is too large, nothing is built. Regenerate is cleared so the
    // build is not retried at each draw, and DisplaySurface shows the refusal text instead.
    if ((style == 1 || open) && !IsProbeRadiusWithinReach(m_probeRadius)) {
        m_probeRadiusRefused = true;
        SetRegenerate(false);
        return;
    }

    // Neighbours are searched once and kept until a radius change or destruction clears them.
    if (open && m_neighboringAtoms.empty())
        FindNeighboringAtoms(atoms);
    // Style 1 rolls the probe and style 2 builds the soft surface; any other style reaching here
    // builds the shape surface.
    if (style == 1)
        BuildSolventSurfaceMesh(atoms, static_cast<float>(m_probeRadius), m_mesh, m_volume, m_area);
    else if (style == 2)
        BuildSoftSurfaceMesh(atoms, m_mesh, m_volume, m_area);
    else
        BuildShapeSurfaceMesh(atoms, m_mesh, m_volume, m_area);
    if (open && !m_neighboringAtoms.empty())
        OpenSurface();
    m_mesh.SetID(GetOID());
    SetRegenerate(false);
    // A new mesh has no valid colours yet, so recolouring is requested.
    SetRecolor(true);
}

std::vector<const Atom*> SolidSurface::MonitoredAtoms() const
{
    std::vector<const Atom*> atoms;
    for (int i = 0; i < GetNumItemsMonitoring(); ++i)
        if (const Object* item = GetItem(i); item != nullptr && item->IsA(Atom::classType))
            atoms.push_back(static_cast<const Atom*>(item));
    return atoms;
}

bool SolidSurface::IsProbeRadiusWithinReach(double radius) const
{
    return EstimateSolventSurfaceWork(MonitoredAtoms(), static_cast<float>(radius)) <= maxSolventSurfaceWork;
}

void SolidSurface::FindNeighboringAtoms(const std::vector<const Atom*>& atoms)
{
    // The monitored atoms with finite positions are indexed; any other atom in the tree is a
    // neighbour when one of them lies within the probe radius. A negative GetNeighbors result is
    // taken as none in reach.
    NeighborList surfaceAtoms(m_probeRadius, static_cast<int>(atoms.size()));
    std::unordered_set<const Object*> own;
    for (const Atom* atom : atoms) {
        own.insert(atom);
        if (const Point3d p = atom->GetXYZ(); IsFinite(p))
            surfaceAtoms.Add(p);
    }
    std::vector<int> near;
    // Every atom under the root is visited; the own atoms are skipped through the set.
    DescendentIterator walk(GetRoot(), Atom::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        if (own.contains(object))
            continue;
        const Point3d p = static_cast<const Atom*>(object)->GetXYZ();
        near.clear();
        if (!IsFinite(p) || surfaceAtoms.GetNeighbors(p, m_probeRadius, near) < 0)
            continue;
        m_neighboringAtoms.push_back(object->GetOID());
        // Each neighbour is watched so that its destruction removes its id from the list.
        object->RegisterEvent(TreeNode::classType, eventDestroyed, NeighborDestroyed, false, this);
    }
}

void SolidSurface::NeighborDestroyed(Event& event)
{
    auto* surface = static_cast<SolidSurface*>(event.GetData());
    // Removes every copy of the destroyed atom's id.
    std::erase(surface->m_neighboringAtoms, event.GetTreeNodeOID());
}

void SolidSurface::ClearNeighboringAtoms()
{
    // Ids whose objects no longer exist are simply dropped.
    for (const uint32_t oid : m_neighboringAtoms)
        if (Object* atom = Object::GetObject(oid))
            atom->UnregisterEvent(TreeNode::classType, eventDestroyed, NeighborDestroyed, false, this);
    m_neighboringAtoms.clear();
}

void SolidSurface::OpenSurface()
{
    NeighborList neighbors(m_probeRadius, static_cast<int>(m_neighboringAtoms.size()));
    for (const uint32_t oid : m_neighboringAtoms)
        if (const Object* atom = Object::GetObject(oid); atom != nullptr && atom->IsA(Atom::classType))
            if (const Point3d p = static_cast<const Atom*>(atom)->GetXYZ(); IsFinite(p))
                neighbors.Add(p);

    const int count = m_mesh.GetNumVertices();
    std::vector<char> touched(static_cast<size_t>(count), 0);
    std::vector<int> near;
    for (int i = 0; i < count; ++i) {
        near.clear();
        const Point3d& p = m_mesh.GetVertexAt(i).GetPoint();
        // A vertex is touched when a neighbouring atom lies within the probe radius of it.
        touched[static_cast<size_t>(i)] = neighbors.GetNeighbors(p, m_probeRadius, near) >= 0;
    }
    // Every triangle with at least one touched vertex is removed; the vertices themselves stay, so
    // colours and vertex counts are unchanged.
    std::erase_if(m_mesh.GetTriangleArray(), [&touched](const TriangleIndex& t) {
        return touched[static_cast<size_t>(t.a)] || touched[static_cast<size_t>(t.b)] ||
               touched[static_cast<size_t>(t.c)];
    });
}

void SolidSurface::RecolorMesh()
{
    const NoModifyScope noModify;
    // Custom drops the mapped colours, and the recolour flag is left as it was.
    if (m_colorScheme == customScheme) {
        m_hasMappedColors = false;
        m_mappedColors.clear();
        return;
    }
    // Nothing is coloured while hidden, at style 0 or with nothing monitored; the recolour flag
    // stays set for a later try.
    if (!IsVisible() || GetDisplayStyle() == 0 || GetNumItemsMonitoring() == 0)
        return;
    m_hasMappedColors = true;

    std::vector<const Atom*> atoms;
    for (int i = 0; i < GetNumItemsMonitoring(); ++i)
        if (const Object* item = GetItem(i); item != nullptr && item->IsA(Atom::classType))
            if (const auto* atom = static_cast<const Atom*>(item); IsFinite(atom->GetXYZ()))
                atoms.push_back(atom);

    const bool potential = EqualsNoCase(m_colorScheme, potentialScheme);
    const bool charge = EqualsNoCase(m_colorScheme, chargeScheme);
    const bool parentColor = EqualsNoCase(m_colorScheme, parentColorScheme);
    const bool atomColor = EqualsNoCase(m_colorScheme, atomColorScheme);
    VertexNormal* vertices = m_mesh.GetVertices();
    const int count = m_mesh.GetNumVertices();
    std::vector<Point3d> positions;
    for (const Atom* atom : atoms)
        positions.push_back(atom->GetXYZ());

    if (potential || charge) {
        const PointCells cells(positions, potential ? potentialReach : nearestAtomReach);
        std::vector<double> charges;
        for (const Atom* atom : atoms)
            charges.push_back(ChargeWithHiddenHydrogens(*atom));
        // A vertex with no atom in reach of its charge stays white.
        std::vector<double> values(static_cast<size_t>(count), 0.0);
        std::vector<char> valued(static_cast<size_t>(count), 0);
        double low = 0.0, high = 0.0;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const Point3d& p = vertices[i].GetPoint();
            double value = 0.0;
            bool reached = false;
            if (potential) {
                cells.ForEachNear(p, [&](int id, double d2) {
                    // Sums charge over squared distance, with the square floored. For example,
                    // charge 0.5 at d² = 0.004 adds 0.5 / 0.01 = 50.
                    value += charges[static_cast<size_t>(id)] / std::max(d2, minPotentialDistance2);
                    reached = true;
                });
            } else if (const int nearest = cells.Nearest(p); nearest >= 0) {
                value = charges[static_cast<size_t>(nearest)];
                reached = true;
            }
            if (!reached)
                continue;
            values[static_cast<size_t>(i)] = value;
            valued[static_cast<size_t>(i)] = 1;
            // Low and high span only the vertices that some atom reached.
            low = any ? std::min(low, value) : value;
            high = any ? std::max(high, value) : value;
            any = true;
        }
        // The range is made symmetric about zero. For example, -0.2..0.6 becomes -0.6..0.6, so
        // zero always falls in the middle of the ramp.
        if (std::fabs(low) != std::fabs(high)) {
            const double extent = std::max(std::fabs(low), std::fabs(high));
            low = -extent;
            high = extent;
        }
        // For example, low = high = 0 becomes -0.05..0.05.
        if (high - low < minChargeRange) {
            low -= minChargeRange / 2;
            high += minChargeRange / 2;
        }
        ColorMap map;
        map.SetBeginEnd(-1.0, 1.0);
        map.Ramp(Color::Red(), Color::White(), Color::Blue(), true);
        // The ramp is laid out over -1..1, then its ends are moved to the range found above.
        map.SetBeginEnd(low, high);
        for (int i = 0; i < count; ++i)
            vertices[i].SetColor(valued[static_cast<size_t>(i)] ? map.ColorAtValue(values[static_cast<size_t>(i)])
                                                                 : Color::White());
    } else if (parentColor || atomColor) {
        const PointCells cells(positions, nearestAtomReach);
        std::vector<Color> colors;
        for (const Atom* atom : atoms) {
            const Object* parent = atom->GetParent();
            // A parentless atom uses its own colour under the Parent Color scheme too.
            colors.push_back(parentColor && parent != nullptr ? parent->GetColor() : atom->GetColor());
        }
        for (int i = 0; i < count; ++i) {
            const int nearest = cells.Nearest(vertices[i].GetPoint());
            vertices[i].SetColor(nearest >= 0 ? colors[static_cast<size_t>(nearest)] : Color::White());
        }
    }

    // The vertex colours are copied out whatever the scheme. For an unknown scheme, the current
    // vertex colours become the mapped ones.
    m_mappedColors.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_mappedColors[static_cast<size_t>(i)] = vertices[i].GetColor();
    SetRecolor(false);
}

void SolidSurface::DisplaySurface(DisplayList3D& list)
{
    const NoModifyScope noModify;
    // The mesh is tagged with the own id before serving, since a rebuild replaces it.
    m_mesh.SetID(GetOID());
    Color color = IsSelected() ? Color::Selected() : GetColor();
    ServePending();
    // The fast render mode always draws a wire mesh.
    const bool wire = GetDisplayAsWireMesh() || list.GetRenderMode() == DisplayList3D::Fast;
    // Mapped colours are used only while unselected and only when there is one per vertex;
    // otherwise every vertex takes the own or selection colour.
    const bool mapped = !IsSelected() && m_hasMappedColors && !m_mappedColors.empty() &&
                        m_mappedColors.size() == static_cast<size_t>(m_mesh.GetNumVertices());
    const unsigned char alpha = GetTransparent() && !wire ? transparentAlpha : 0;
    color.SetA(alpha);
    VertexNormal* vertices = m_mesh.GetVertices();
    for (int i = 0; i < m_mesh.GetNumVertices(); ++i) {
        Color vertexColor = mapped ? m_mappedColors[static_cast<size_t>(i)] : color;
        // The shared alpha overrides the alpha of mapped colours too.
        vertexColor.SetA(alpha);
        vertices[i].SetColor(vertexColor);
    }
    m_mesh.SetRepresentation(wire ? LitPrimitive::Wire : LitPrimitive::Solid);
    list.Add(m_mesh);
    // Shown only after a refused build, at the first monitored atom or at the surface's own
    // position when there is none.
    if (m_probeRadiusRefused) {
        // At the first atom, where the surface would be.
        const std::vector<const Atom*> atoms = MonitoredAtoms();
        const Point3d at = atoms.empty() ? Surface::GetXYZ() : atoms.front()->GetXYZ();
        list.Add(Text3DPrimitive(probeRadiusTooLargeMessage, at, color, GetOID()));
    }
}

void SolidSurface::NormalDisplay(DisplayList3D& list)
{
    const int style = GetDisplayStyle();
    // Styles outside 1 to 3 draw nothing.
    if (style >= 1 && style <= 3)
        DisplaySurface(list);
}

void SolidSurface::FastDisplay(DisplayList3D& list)
{
    NormalDisplay(list);
}

void SolidSurface::Translate(const Point3d& delta)
{
    m_mesh.UnlinkData();
    for (VertexNormal& vertex : m_mesh.GetVertexArray())
        vertex.SetPoint(vertex.GetPoint() + delta);
    DoNotify(Geometric::classType, eventMoved);
}

void SolidSurface::Transform(const Matrix4x4& m)
{
    m_mesh.UnlinkData();
    for (VertexNormal& vertex : m_mesh.GetVertexArray()) {
        const Point3d p = vertex.GetPoint();
        const Point3d moved = p * m;
        // The normal becomes the moved tip minus the moved point, so a pure translation leaves it
        // as it was. For example, a shift by (1,0,0) keeps the normal (0,0,1).
        vertex.SetNormal((p + vertex.GetNormal()) * m - moved);
        vertex.SetPoint(moved);
    }
    DoNotify(Geometric::classType, eventMoved);
}

Point3d SolidSurface::GetXYZ() const
{
    // The first vertex stands for the surface's position; an empty mesh falls back to the base
    // position.
    return m_mesh.GetNumVertices() > 0 ? m_mesh.GetVertexAt(0).GetPoint() : Surface::GetXYZ();
}

Point3d SolidSurface::GetAnnotationXYZ() const
{
    return GetXYZ();
}

int SolidSurface::GetProperties(ObjectProperty::Array& properties) const
{
    Surface::GetProperties(properties);
    // The three surface properties are appended after the base's.
    for (const char* name : {volumeName, areaName, probeRadiusName})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

ObjectProperty SolidSurface::GetPropertyAsObjectProperty(const std::string& name) const
{
    for (const char* readOnly : {volumeName, areaName})
        if (EqualsNoCase(name, readOnly))
            return ObjectProperty(readOnly, GetPropertyAsString(name), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, probeRadiusName))
        return ObjectProperty(probeRadiusName, GetPropertyAsString(name),
                              ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::PlainProperty);
    return Surface::GetPropertyAsObjectProperty(name);
}

std::string SolidSurface::GetPropertyAsString(const std::string& name) const
{
    const bool volume = EqualsNoCase(name, volumeName);
    if (volume || EqualsNoCase(name, areaName)) {
        // Both exist only once the mesh is built, drawn or not.
        const_cast<SolidSurface*>(this)->ServePending();
        return NumberText::Format("%f", static_cast<double>(volume ? m_volume : m_area));
    }
    if (EqualsNoCase(name, probeRadiusName))
        return NumberText::Format("%.2f", m_probeRadius);
    return Surface::GetPropertyAsString(name);
}

bool SolidSurface::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Volume and area are refused as read-only.
    if (EqualsNoCase(name, volumeName) || EqualsNoCase(name, areaName))
        return false;
    if (EqualsNoCase(name, probeRadiusName)) {
        // A radius that is out of reach is refused before anything changes.
        if (!GetPropertyRefusal(name, value).empty())
            return false;
        float radius = 0.0f;
        const bool taken = ObjectProperty::ScanFloat(value, radius);
        if (taken)
            SetProbeRadius(radius);
        // A rebuild is requested even when the text was not taken or the radius did not change.
        SetRegenerate(true);
        return taken;
    }
    return Surface::SetPropertyFromString(name, value);
}

std::string SolidSurface::GetPropertyRefusal(const std::string& name, const std::string& value) const
{
    if (!EqualsNoCase(name, probeRadiusName))
        return Surface::GetPropertyRefusal(name, value);
    float radius = 0.0f;
    // Only a parsable, valid radius whose work estimate is too large is refused. Unparsable or
    // invalid text yields no refusal, and SetProbeRadius then ignores an invalid value.
    if (ObjectProperty::ScanFloat(value, radius) && IsValidProbeRadius(radius) && !IsProbeRadiusWithinReach(radius))
        return probeRadiusRefusedMessage;
    return {};
}

void SolidSurface::PrepareForStoring()
{
    // A surface stored before it was drawn (a script's) is stored built.
    ServePending();
    // Mapped colours are copied into the vertices only when there is exactly one per vertex.
    if (!m_hasMappedColors || m_mappedColors.size() != static_cast<size_t>(m_mesh.GetNumVertices()))
        return;
    // The mapped colours travel as the vertex colours: a selected surface
    // holds the selection colour there.
    VertexNormal* vertices = m_mesh.GetVertices();
    for (int i = 0; i < m_mesh.GetNumVertices(); ++i)
        vertices[i].SetColor(m_mappedColors[static_cast<size_t>(i)]);
}

void SolidSurface::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        PrepareForStoring();
    Surface::Serialize(ar);
    if (ar.IsStoring()) {
        // The load branch reads these fields in this order, followed by the mesh.
        ar << m_probeRadius << static_cast<uint8_t>(m_hasMappedColors) << m_colorScheme << m_volume << m_area;
        m_mesh.Serialize(ar);
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    // Schema 1 or unset archives hold the style and the radius only, before the mesh.
    const bool oldLayout = schema == 1 || schema == CArchive::schemaUnset;
    double probeRadius = defaultProbeRadius;
    uint8_t mapped = 0;
    // Each field is read into a local and assigned only after the mesh has been read, so an
    // archive exception leaves this class's own members as they were.
    std::string scheme = m_colorScheme;
    float volume = 0.0f, area = 0.0f;
    int32_t style = GetDisplayStyle();
    if (oldLayout)
        ar >> style >> probeRadius;
    else
        ar >> probeRadius >> mapped >> scheme >> volume >> area;
    TriangleMeshPrimitive mesh = m_mesh;
    mesh.Serialize(ar);

    // Applied through the own SetDisplayStyle, which raises regenerate when the style changes.
    if (oldLayout)
        SetDisplayStyle(style);
    // An invalid stored radius falls back to the default.
    m_probeRadius = IsValidProbeRadius(probeRadius) ? probeRadius : defaultProbeRadius;
    m_hasMappedColors = mapped != 0;
    m_colorScheme = scheme;
    m_volume = volume;
    m_area = area;
    m_mesh = mesh;
    // PostProcess rebuilds the mapped colours from the loaded vertex colours.
    PostProcess(false);
    // Old-layout surfaces are always rebuilt.
    if (oldLayout)
        SetRegenerate(true);
}

void SolidSurface::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeCount) {
        Surface::GetSetObjectProperties(ar, mode, index, key, storage);
        // Seven keys, one per WriteProperty call below.
        index += 7;
    } else if (mode == modeValue && ar.IsStoring()) {
        // Mapped colours go into the vertices before anything is written, so the stored mesh
        // carries them.
        PrepareForStoring();
        Surface::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, probeRadiusKey, Storage::DoubleStorage, m_probeRadius);
        Storage::WriteProperty(ar, index, mappedColorsKey, Storage::BoolStorage, m_hasMappedColors);
        PropertyStorageString scheme(m_colorScheme);
        Storage::WriteProperty(ar, index, colorSchemeKey, scheme);
        Storage::WriteProperty(ar, index, volumeKey, Storage::FloatStorage, m_volume);
        Storage::WriteProperty(ar, index, areaKey, Storage::FloatStorage, m_area);
        PropertyStorageArchive mesh = PrimitiveBlock::Write(m_mesh);
        Storage::WriteProperty(ar, index, meshKey, mesh);
        Storage::WriteProperty(ar, index, openModeKey, Storage::UnsignedIntStorage, static_cast<uint32_t>(m_openMode));
    } else if (mode == modeValue && EqualsNoCase(key, probeRadiusKey)) {
        const double radius = storage->GetNumber<double>();
        m_probeRadius = IsValidProbeRadius(radius) ? radius : defaultProbeRadius;
    } else if (mode == modeValue && EqualsNoCase(key, mappedColorsKey)) {
        m_hasMappedColors = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, colorSchemeKey)) {
        m_colorScheme = storage->GetText();
    } else if (mode == modeValue && EqualsNoCase(key, volumeKey)) {
        m_volume = storage->GetNumber<float>();
    } else if (mode == modeValue && EqualsNoCase(key, areaKey)) {
        m_area = storage->GetNumber<float>();
    } else if (mode == modeValue && EqualsNoCase(key, meshKey)) {
        // On a damaged block, the read throws and the current mesh stays.
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_mesh);
    } else if (mode == modeValue && EqualsNoCase(key, openModeKey)) {
        // Only the three bits for styles 1 to 3 are kept.
        m_openMode = storage->GetNumber<uint32_t>() & 7u;
    } else {
        Surface::GetSetObjectProperties(ar, mode, index, key, storage);
        // After every key is read, the after pass rebuilds the derived state once.
        if (mode == modeAfter)
            PostProcess(ar.IsStoring());
    }
}

void SolidSurface::PostProcess(bool storing)
{
    m_mesh.SetID(GetOID());
    if (storing)
        return;
    const int style = GetDisplayStyle();
    // An empty mesh that should show something was stored unbuilt or hidden.
    SetRegenerate(m_mesh.GetNumVertices() == 0 && GetNumItemsMonitoring() > 0 && style >= 1 && style <= 3);
    // The stored vertices carry the mapped colours.
    m_mappedColors.clear();
    if (m_hasMappedColors)
        for (const VertexNormal& vertex : m_mesh.GetVertexArray())
            m_mappedColors.push_back(vertex.GetColor());
    // The loaded colours are used as they are, with no recolour pass.
    SetRecolor(false);
}

} // namespace Orlun_MolecularDataModel
