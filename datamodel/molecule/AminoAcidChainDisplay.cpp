// The pictures of a protein chain: line, flat and solid ribbons over five
// spline rows through the backbone, C-alpha traces with their disulfide
// bridges, the smooth tube through the C-alphas and the schematic cartoon.
// Drawing reads the model only: the secondary structure it may need is
// predicted without marking anything modified, and no atom moves.

#include "datamodel/molecule/AminoAcidChain.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "core/Spline.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/molecule/ChainMeshBuilders.h"
#include "datamodel/molecule/SchematicSegments.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <initializer_list>

namespace Orlun_MolecularDataModel {

namespace {

// Rows across a ribbon: 0 and 4 its edges, 2 its middle.
constexpr int ribbonRows = 5;
// Samples per segment of the ribbon spline; the first and the last half
// segment belong to the residues at the two ends.
constexpr int ribbonGranularity = 6;
// Samples 0 to 2 belong to the first contributing residue, and the last three to the collection's
// last residue.
constexpr int halfGranularity = ribbonGranularity / 2;
// Ribbon widths, times the residue's ribbon size and the display size.
constexpr double wideRibbonWidth = 2.6;   // helix and sheet
constexpr double narrowRibbonWidth = 1.5; // turn and coil
// The coil is 15% of the narrow width. With ribbon size 1 and display size 1, the half widths are
// 1.3 for helix and sheet, 0.75 for turn and 0.1125 for coil.
constexpr double coilWidthShare = 0.15;
// Shifts of the guide points along the peptide normal, not scaled.
constexpr double helixShift = 2.0;
// The sign of a turn's shift follows the previous residue's chain direction (see GenerateSplines).
constexpr double turnShift = 1.2;
constexpr double flatRibbonThickness = 0.1;
constexpr double solidRibbonHalfThickness = 0.2;

// Times the display size.
constexpr double cAlphaRadius = 0.5;
constexpr double tubeRadius = 0.6;
// A bridge is two thirds as thick as the trace.
constexpr double bridgeRadiusShare = 0.6666667;
constexpr int tubeSamples = 5;
constexpr int tubeSides = 6;
constexpr double tubeTangentScale = 2.0;
constexpr int tubeLineWidth = 4;

// The cartoon, not scaled.
constexpr double helixRise = 1.5;
// The helix cylinder's radius; its axis points lie helixRise apart before the fit.
constexpr double helixRadius = 1.96;
constexpr double helixStartCone = 0.6;
constexpr double helixEndCone = 1.2;
constexpr int coilSamples = 4;
constexpr int coilSides = 6;
constexpr double coilRadius = 0.4;
constexpr double coilTangentScale = 2.0;
constexpr int coilPasses = 3;
constexpr double strandTangent = 3.8;
constexpr double strandHeadHalfWidth = 1.9;
constexpr double strandBodyHalfWidth = 1.3;
constexpr double strandHalfThickness = 0.3;
constexpr int strandSamples = 4;
constexpr int strandPasses = 3;

// One B-spline shared by every chain.
Spline& RibbonSpline()
{
    // Built on first use and shared by every chain; each row's samples come from this one spline.
    static Spline spline(Spline::BSpline);
    return spline;
}

AminoAcid* AsAminoAcid(Object* object)
{
    return object != nullptr && object->IsA(AminoAcid::classType) ? static_cast<AminoAcid*>(object) : nullptr;
}

bool IsShown(const Object& object)
{
    return object.IsVisible() && !object.IsClipped();
}

Color DisplayColor(const Object& object)
{
    return object.IsSelected() ? Color::Selected() : object.GetColor();
}

// The entry of the list of contributing residues that spline sample j of
// `samples` belongs to; lastEntry is the collection's last residue.
int SampleEntry(int j, int samples, int lastEntry)
{
    if (j < halfGranularity)
        return 0;
    if (j >= samples - halfGranularity)
        return lastEntry;
    return j / ribbonGranularity + 1;
}

// The first atom child carrying the label, found by FindChild; null when there is none.
const Atom* AtomLabelled(const Object& residue, const char* label)
{
    return static_cast<const Atom*>(residue.FindChild(label, Atom::classType));
}

bool IsSulfurGamma(const Bondable* atom)
{
    // The label must be exactly "SG".
    return atom != nullptr && atom->GetLabel() == "SG";
}

// The bridges whose residues are both of one of the styles, visible and not
// clipped, between the residues' C-alphas.
void DrawBridges(DisplayList3D& list, const std::vector<const Bond*>& bridges, std::initializer_list<int> styles,
                 bool cylinders, double radius)
{
    // The style is the first residue's; a bridge is drawn only when both residues share it, it is
    // one of the given styles, and both have a C-alpha.
    for (const Bond* bond : bridges) {
        const Object* first = bond->GetAtom1()->GetParent();
        const Object* second = bond->GetAtom2()->GetParent();
        if (first == nullptr || second == nullptr || !IsShown(*first) || !IsShown(*second))
            continue;
        const int style = first->GetDisplayStyle();
        if (second->GetDisplayStyle() != style || std::find(styles.begin(), styles.end(), style) == styles.end())
            continue;
        const Atom* from = AtomLabelled(*first, "CA");
        const Atom* to = AtomLabelled(*second, "CA");
        if (from == nullptr || to == nullptr)
            continue;
        // The colour follows the first residue's selection, else the first atom's colour.
        const Color color = first->IsSelected() ? Color::Selected() : bond->GetAtom1()->GetColor();
        if (cylinders)
            list.Add(CylinderPrimitive(from->GetXYZ(), color, to->GetXYZ(), color, radius, 0));
        else
            list.Add(LinePrimitive(from->GetXYZ(), to->GetXYZ(), color, 1, 0));
    }
}

} // namespace

void AminoAcidChain::NormalDisplay(DisplayList3D& list)
{
    // The cartoon is drawn only when the chain itself is visible and unclipped; residues' own
    // styles and visibility are not consulted.
    if (GetDisplayStyle() == Schematic) {
        if (IsShown(*this)) {
            GenerateSplines();
            DisplaySchematic(list);
        }
        return;
    }
    DisplayAminoAcidsNormally(list);
    // The runs have overwritten the chain's spline cache.
    m_geometryDirty = true;
}

void AminoAcidChain::FastDisplay(DisplayList3D& list)
{
    if (GetDisplayStyle() == Schematic) {
        // The light cartoon is a wire trace of every amino acid descendant in tree order, whereas
        // the full cartoon uses only the chain's direct children.
        if (IsShown(*this)) {
            GenerateSplines();
            OrdCollection residues;
            VisitDescendents([&residues](Object& object) {
                if (object.IsA(AminoAcid::classType))
                    residues.Add(&object);
                return false;
            });
            DisplayCAlpha(list, Wire, residues);
        }
        return;
    }
    DisplayAminoAcidsQuickly(list);
    // Run splines have replaced the cache here too.
    m_geometryDirty = true;
}

void AminoAcidChain::DisplayAminoAcidsNormally(DisplayList3D& list)
{
    DisplayRuns(list, false);
}

void AminoAcidChain::DisplayAminoAcidsQuickly(DisplayList3D& list)
{
    DisplayRuns(list, true);
}

void AminoAcidChain::DisplayRuns(DisplayList3D& list, bool quickly)
{
    std::vector<Object*> residues;
    // Every amino acid descendant in tree order, including ones below intermediate groups.
    VisitDescendents([&residues](Object& object) {
        if (object.IsA(AminoAcid::classType))
            residues.push_back(&object);
        return false;
    });
    // Once for all runs: hidden residues may cut the chain into many.
    const std::vector<const Bond*> bridges = FindDisulfideBonds();
    OrdCollection run;
    int style = NoChainStyle;
    const auto drawRun = [&] {
        if (run.GetSize() >= 3)
            DisplayRun(list, style, run, bridges, quickly);
        run.RemoveAll();
    };
    // A hidden residue or a change of style closes the current run, and runs of fewer than three
    // are dropped. Visible styles 2, 2, 4, 4, 4 give a run of two that is skipped, then a run of
    // three drawn as a C-alpha stick trace.
    for (Object* residue : residues) {
        if (!IsShown(*residue)) {
            drawRun();
            continue;
        }
        if (!run.IsEmpty() && residue->GetDisplayStyle() != style)
            drawRun();
        if (run.IsEmpty())
            style = residue->GetDisplayStyle();
        run.Add(residue);
    }
    drawRun();
}

void AminoAcidChain::DisplayRun(DisplayList3D& list, int style, OrdCollection& run,
                                const std::vector<const Bond*>& bridges, bool quickly)
{
    switch (style) {
    case RibbonLine:
    case RibbonFlat:
    case RibbonTube:
        GenerateSplines(run);
        // The quick pass turns every ribbon into a line ribbon; tubes choose lines or a mesh by
        // the list's render mode instead.
        if (quickly || style == RibbonLine)
            DisplayLineRibbon(list);
        else if (style == RibbonFlat)
            DisplayFlatRibbon(list);
        else
            DisplayTubeRibbon(list);
        break;
    case CAlphaStick:
        DrawCAlphaTrace(list, quickly ? Wire : Stick, run, bridges);
        break;
    case Tube:
        DrawTube(list, run, bridges);
        break;
    case CAlphaWire:
        DrawCAlphaTrace(list, Wire, run, bridges);
        break;
    default:
        // Style 6 draws the whole chain at once; 0 draws nothing.
        break;
    }
}

// Only the chain's direct amino acid children count here; the flag is cleared only after the
// rebuild.
void AminoAcidChain::GenerateSplines()
{
    if (!m_geometryDirty)
        return;
    OrdCollection residues;
    for (int i = 0; i < GetNumChildren(); ++i)
        if (AminoAcid* residue = AsAminoAcid(GetChild(i)))
            residues.Add(residue);
    GenerateSplines(residues);
    m_geometryDirty = false;
}

void AminoAcidChain::GenerateSplines(const OrdCollection& residues)
{
    const auto clear = [this] {
        for (int row = 0; row < ribbonRows; ++row) {
            m_guidePoints[row].clear();
            m_splinePoints[row].clear();
            m_splineNormals[row].clear();
        }
        m_sampleResidues.clear();
    };
    // The rows are cleared first, so every early return leaves an empty cache that the drawers
    // skip.
    clear();
    const int count = residues.GetSize();
    if (count < 3)
        return;
    // Without assigned secondary structure every residue would be drawn as coil; predicting here
    // is not counted as an edit.
    if (!m_hasSecondaryStructure) {
        NoModifyScope drawing;
        CalcSecondaryStructure();
    }

    const double size = m_displaySize;
    // The chain direction and the across vector of the previous contributing
    // residue.
    Point3d lastAlong;
    Point3d lastAcross;
    for (int i = 0; i + 1 < count; ++i) {
        const AminoAcid* residue = AsAminoAcid(residues.GetAt(i));
        const AminoAcid* next = AsAminoAcid(residues.GetAt(i + 1));
        const Atom3d* alpha = residue != nullptr ? residue->GetCAlpha() : nullptr;
        const Atom3d* nextAlpha = next != nullptr ? next->GetCAlpha() : nullptr;
        const Atom3d* oxygen = residue != nullptr ? residue->GetAmideOxygen() : nullptr;
        if (alpha == nullptr || nextAlpha == nullptr || oxygen == nullptr)
            continue;
        const bool first = m_sampleResidues.empty();
        // along runs from this C-alpha to the next; normal is perpendicular to it and to the
        // C-alpha-to-oxygen vector; across lies in the peptide plane, perpendicular to along, and
        // gets scaled to the half width below.
        const Point3d along = nextAlpha->GetXYZ() - alpha->GetXYZ();
        // The peptide plane's normal, and the direction across the chain in it.
        const Point3d normal = Normalize(along.Cross(oxygen->GetXYZ() - alpha->GetXYZ()));
        Point3d across = Normalize(normal.Cross(along));
        Point3d middle = MidPoint(alpha->GetXYZ(), nextAlpha->GetXYZ());
        const double ribbon = residue->GetRibbonSize() * size;
        // The coil width by default; helix and sheet widen it, and a turn uses the full narrow
        // width. ribbon is the residue's ribbon size times the display size.
        double halfWidth = ribbon * narrowRibbonWidth * 0.5 * coilWidthShare;
        switch (residue->GetEnvironment()) {
        case AminoAcid::Helix:
            middle += helixShift * normal;
            halfWidth = ribbon * wideRibbonWidth * 0.5;
            break;
        case AminoAcid::Sheet:
            halfWidth = ribbon * wideRibbonWidth * 0.5;
            break;
        case AminoAcid::Turn:
            // The turn is pushed to the side of the peptide normal that points along the previous
            // chain direction, the other way when the two point against each other.
            middle += (normal.Dot(lastAlong) >= 0.0 ? turnShift : -turnShift) * normal;
            halfWidth = ribbon * narrowRibbonWidth * 0.5;
            break;
        default:
            break;
        }
        across *= halfWidth;
        // Rows keep their side: a ribbon that turned over by half a turn would
        // twist between two residues.
        const bool flip = !first && across.Dot(lastAcross) < 0.0;
        for (int k = 0; k < ribbonRows; ++k) {
            // Row k lies at middle + (k/2 - 1) * across: with half width 1.3, rows 0 to 4 sit at
            // -1.3, -0.65, 0, 0.65 and 1.3.
            const Point3d guide = middle - across + (0.5 * k) * across;
            if (first)
                m_guidePoints[k].push_back(guide - along / 2.0);
            m_guidePoints[k].push_back(flip ? middle - across + (0.5 * (ribbonRows - 1 - k)) * across : guide);
        }
        // The stored across vector is the one actually used, flipped or not, so the next residue
        // is compared against the side the rows kept.
        lastAcross = flip ? -across : across;
        lastAlong = along;
        m_sampleResidues.push_back(residue->GetOID());
    }
    const int contributing = static_cast<int>(m_sampleResidues.size());
    // A spline needs at least two contributing residues; fewer leave the cache empty.
    if (contributing < 2) {
        clear();
        return;
    }
    const Object* last = residues.GetAt(count - 1);
    // The last residue gets an entry even though it adds no guide point (it has no next C-alpha);
    // a missing object is recorded as 0, which GetSampleColors then cannot resolve.
    m_sampleResidues.push_back(last != nullptr ? last->GetOID() : 0);
    for (int k = 0; k < ribbonRows; ++k) {
        // One point half a step past the last, so each row has its contributing count plus two
        // guide points: four contributing residues give six.
        m_guidePoints[k].push_back(m_guidePoints[k].back() + lastAlong / 2.0);
        RibbonSpline().GetCubicSpline(m_guidePoints[k], m_splinePoints[k]);
    }
    GenerateNormals();
}

void AminoAcidChain::GenerateNormals()
{
    // The sample count of row 0 serves for all rows; every row has the same number of guide
    // points.
    const int samples = static_cast<int>(m_splinePoints[0].size());
    for (int row = 0; row < ribbonRows; ++row) {
        // Row 4's neighbour lies on its other side.
        const bool lastRow = row == ribbonRows - 1;
        const Point3d::Array& s = m_splinePoints[row];
        const Point3d::Array& beside = m_splinePoints[lastRow ? row - 1 : row + 1];
        Point3d::Array& normals = m_splineNormals[row];
        normals.resize(static_cast<size_t>(samples));
        // The normal is the cross product of the vector to the neighbouring row and the vector to
        // the next sample along the row.
        for (int j = 0; j + 1 < samples; ++j)
            normals[j] = Normalize((beside[j] - s[j]).Cross(s[j + 1] - s[j]));
        if (samples >= 2) {
            const int j = samples - 1;
            // The last sample has no next one, so it uses the previous one with the factors
            // swapped, keeping the same orientation.
            normals[j] = Normalize((s[j - 1] - s[j]).Cross(beside[j] - s[j]));
        }
        if (lastRow)
            for (Point3d& normal : normals)
                normal = -normal;
    }
}

bool AminoAcidChain::GetSampleColors(std::vector<Color>& colors) const
{
    colors.clear();
    // A residue deleted since the splines were built makes the whole ribbon skip drawing.
    for (uint32_t oid : m_sampleResidues) {
        const Object* residue = Object::GetObject(oid);
        if (residue == nullptr)
            return false;
        colors.push_back(DisplayColor(*residue));
    }
    return true;
}

void AminoAcidChain::DisplayLineRibbon(DisplayList3D& list)
{
    const int samples = static_cast<int>(m_splinePoints[0].size());
    std::vector<Color> colors;
    if (samples == 0 || !GetSampleColors(colors))
        return;
    // Every segment of all five rows takes the colour and the pick identifier of its sample's
    // residue.
    const int lastEntry = static_cast<int>(m_sampleResidues.size()) - 1;
    for (const Point3d::Array& s : m_splinePoints) {
        for (int j = 0; j + 1 < samples; ++j) {
            const int entry = SampleEntry(j, samples, lastEntry);
            list.Add(LinePrimitive(s[j], s[j + 1], colors[entry], 1, m_sampleResidues[entry]));
        }
    }
}

void AminoAcidChain::DisplayFlatRibbon(DisplayList3D& list)
{
    if (BuildRibbonMesh(false))
        list.Add(TriangleMeshPrimitive(m_vertexScratch, m_triangleScratch, m_idScratch));
}

void AminoAcidChain::DisplayTubeRibbon(DisplayList3D& list)
{
    if (BuildRibbonMesh(true))
        list.Add(TriangleMeshPrimitive(m_vertexScratch, m_triangleScratch, m_idScratch));
}

bool AminoAcidChain::BuildRibbonMesh(bool solid)
{
    const int samples = static_cast<int>(m_splinePoints[0].size());
    std::vector<Color> colors;
    if (samples == 0 || !GetSampleColors(colors))
        return false;
    // Vertex blocks of k: the top of edges 0 and 4, then their bottom.
    const int k = samples;
    // A flat ribbon lies at the edge splines and extends 0.1 down the normal; a solid one reaches
    // 0.2 to each side.
    const double topOffset = solid ? solidRibbonHalfThickness : 0.0;
    const double bottomOffset = solid ? solidRibbonHalfThickness : flatRibbonThickness;
    // Only rows 0 and 4 are used: ten samples give forty vertices and 36 triangles flat, 72 solid.
    const size_t vertexCount = 4 * static_cast<size_t>(samples);
    m_vertexScratch.resize(vertexCount);
    m_idScratch.resize(vertexCount);
    m_triangleScratch.resize((solid ? 8 : 4) * static_cast<size_t>(samples - 1));
    const Point3d::Array& edge0 = m_splinePoints[0];
    const Point3d::Array& edge4 = m_splinePoints[ribbonRows - 1];
    const Point3d::Array& normal0 = m_splineNormals[0];
    const Point3d::Array& normal4 = m_splineNormals[ribbonRows - 1];
    const int lastEntry = static_cast<int>(m_sampleResidues.size()) - 1;
    for (int j = 0; j < samples; ++j) {
        const int entry = SampleEntry(j, samples, lastEntry);
        const Color color = colors[entry];
        // A solid ribbon's corners are lit half sideways, out of its edge.
        const Point3d out0 = solid ? Normalize(edge0[j] - edge4[j]) : Point3d();
        const Point3d out4 = solid ? Normalize(edge4[j] - edge0[j]) : Point3d();
        // In a flat ribbon out is zero, so the top takes the row normal and the bottom its
        // opposite.
        m_vertexScratch[j] = VertexNormal(edge0[j] + topOffset * normal0[j], Normalize(out0 + normal0[j]), color);
        m_vertexScratch[k + j] =
            VertexNormal(edge4[j] + topOffset * normal4[j], Normalize(out4 + normal4[j]), color);
        m_vertexScratch[2 * k + j] =
            VertexNormal(edge0[j] - bottomOffset * normal0[j], Normalize(out0 - normal0[j]), color);
        m_vertexScratch[3 * k + j] =
            VertexNormal(edge4[j] - bottomOffset * normal4[j], Normalize(out4 - normal4[j]), color);
        // All four vertices of a sample pick the same residue.
        for (int block = 0; block < 4; ++block)
            m_idScratch[block * k + j] = m_sampleResidues[entry];
    }
    size_t t = 0;
    for (int j = 0; j + 1 < samples; ++j) {
        // Two triangles per sample step on the top between the edges; the bottom pair lists the
        // same corners in the opposite order, so it faces the other way.
        m_triangleScratch[t++] = TriangleIndex(j, k + j, k + j + 1);
        m_triangleScratch[t++] = TriangleIndex(j, k + j + 1, j + 1);
        m_triangleScratch[t++] = TriangleIndex(2 * k + j, 3 * k + j + 1, 3 * k + j);
        m_triangleScratch[t++] = TriangleIndex(2 * k + j, 2 * k + j + 1, 3 * k + j + 1);
        if (!solid)
            continue;
        // Walls along the two edges; the ends stay open.
        m_triangleScratch[t++] = TriangleIndex(j, 2 * k + 1 + j, 2 * k + j);
        m_triangleScratch[t++] = TriangleIndex(j, j + 1, 2 * k + 1 + j);
        m_triangleScratch[t++] = TriangleIndex(k + j, 3 * k + j, 3 * k + 1 + j);
        m_triangleScratch[t++] = TriangleIndex(k + j, 3 * k + 1 + j, k + 1 + j);
    }
    return true;
}

void AminoAcidChain::DisplayCAlpha(DisplayList3D& list, RepresentationType representation, OrdCollection& residues)
{
    DrawCAlphaTrace(list, representation, residues, FindDisulfideBonds());
}

void AminoAcidChain::DrawCAlphaTrace(DisplayList3D& list, RepresentationType representation,
                                     const OrdCollection& residues, const std::vector<const Bond*>& bridges)
{
    const double radius = cAlphaRadius * m_displaySize;
    // Residues without a C-alpha are skipped and the trace joins across them: residues 1, 2 (no
    // C-alpha), 3 give one link from 1 to 3.
    bool joined = false;
    Point3d previous;
    for (int i = 0; i < residues.GetSize(); ++i) {
        const AminoAcid* residue = AsAminoAcid(residues.GetAt(i));
        const Atom3d* alpha = residue != nullptr ? residue->GetCAlpha() : nullptr;
        if (alpha == nullptr)
            continue;
        const Point3d position = alpha->GetXYZ();
        const Color color = DisplayColor(*residue);
        const unsigned int id = residue->GetOID();
        if (representation == Stick) {
            // A link takes the later residue's colour and identifier 0; only the sphere or dot
            // carries the residue's identifier.
            if (joined)
                list.Add(CylinderPrimitive(previous, color, position, color, radius, 0));
            list.Add(SpherePrimitive(position, radius, color, id));
        } else {
            if (joined)
                list.Add(LinePrimitive(previous, position, color, 1, 0));
            list.Add(DotPrimitive(position, color, 1, id));
        }
        previous = position;
        joined = true;
    }
    // Bridges are drawn only between residues that are both of style 4 or both of style 7, as
    // cylinders in the stick form and as lines otherwise.
    DrawBridges(list, bridges, {CAlphaStick, CAlphaWire}, representation == Stick, radius * bridgeRadiusShare);
}

void AminoAcidChain::DisplayTube(DisplayList3D& list, OrdCollection& residues)
{
    DrawTube(list, residues, FindDisulfideBonds());
}

void AminoAcidChain::DrawTube(DisplayList3D& list, const OrdCollection& residues,
                              const std::vector<const Bond*>& bridges)
{
    Point3d::Array points;
    std::vector<Color> colors;
    OIDArray ids;
    for (int i = 0; i < residues.GetSize(); ++i) {
        const AminoAcid* residue = AsAminoAcid(residues.GetAt(i));
        const Atom3d* alpha = residue != nullptr ? residue->GetCAlpha() : nullptr;
        if (alpha == nullptr)
            continue;
        points.push_back(alpha->GetXYZ());
        colors.push_back(DisplayColor(*residue));
        ids.push_back(residue->GetOID());
    }
    const int count = static_cast<int>(points.size());
    // Only normal rendering builds the smooth mesh; the lines below join the C-alphas directly,
    // four wide.
    if (list.GetRenderMode() == DisplayList3D::Normal) {
        AddSplineTube(points, colors, count, nullptr, nullptr, tubeSamples, tubeSides, tubeRadius * m_displaySize,
                      tubeTangentScale, 0, GetOID(), ids, list);
    } else {
        // Each half of a link in its residue's colour.
        for (int i = 0; i + 1 < count; ++i) {
            const Point3d middle = MidPoint(points[i], points[i + 1]);
            list.Add(LinePrimitive(points[i], middle, colors[i], tubeLineWidth, GetOID()));
            list.Add(LinePrimitive(points[i + 1], middle, colors[i + 1], tubeLineWidth, GetOID()));
        }
    }
    // Tube bridges are always cylinders, sized from the C-alpha radius rather than the tube
    // radius.
    DrawBridges(list, bridges, {Tube}, true, cAlphaRadius * m_displaySize * bridgeRadiusShare);
}

std::vector<const Bond*> AminoAcidChain::FindDisulfideBonds() const
{
    std::vector<const Bond*> bonds;
    // Only bonds that are direct children of the holder are looked at; bonds deeper in the tree
    // are not found.
    const auto collect = [&bonds](const Object& holder) {
        for (int i = 0; i < holder.GetNumChildren(); ++i) {
            const Object* child = holder.GetChild(i);
            if (child == nullptr || !child->IsA(Bond::classType))
                continue;
            const auto* bond = static_cast<const Bond*>(child);
            if (IsSulfurGamma(bond->GetAtom1()) && IsSulfurGamma(bond->GetAtom2()))
                bonds.push_back(bond);
        }
    };
    collect(*this);
    if (const Object* parent = GetParent())
        collect(*parent);
    return bonds;
}

void AminoAcidChain::DisplaySchematic(DisplayList3D& list)
{
    // Only direct children count; fewer than three amino acids draw no cartoon.
    std::vector<const AminoAcid*> residues;
    for (int i = 0; i < GetNumChildren(); ++i)
        if (const AminoAcid* residue = AsAminoAcid(GetChild(i)))
            residues.push_back(residue);
    const int count = static_cast<int>(residues.size());
    if (count < 3)
        return;
    std::vector<int> structures(static_cast<size_t>(count));
    // The C-alpha positions, of which the helices move their ends onto their
    // axes; the atoms stay where they are.
    Point3d::Array positions(static_cast<size_t>(count));
    // A residue without a C-alpha keeps a default position, flagged false, and is left out of
    // every point list.
    std::vector<bool> hasAlpha(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        structures[i] = residues[i]->GetEnvironment();
        if (const Atom3d* alpha = residues[i]->GetCAlpha()) {
            positions[i] = alpha->GetXYZ();
            hasAlpha[i] = true;
        }
    }
    // Each segment carries its kind and its first and last residue indices; the passes below read
    // only these.
    const std::vector<SchematicSegment> segments = SegmentSchematic(structures);
    const unsigned int id = GetOID();
    const bool selected = IsSelected();
    const auto colorOf = [&](const SchematicSegment& segment) {
        // The residue in the middle of the segment gives the colour: first 4 and last 9 give
        // residue 6.
        return selected ? Color::Selected() : residues[(segment.first + segment.last) / 2]->GetColor();
    };
    const auto pointsOf = [&](const SchematicSegment& segment) {
        Point3d::Array points;
        for (int i = segment.first; i <= segment.last; ++i)
            if (hasAlpha[i])
                points.push_back(positions[i]);
        return points;
    };

    for (const SchematicSegment& segment : segments) {
        if (segment.kind != AminoAcid::Helix)
            continue;
        const Point3d::Array alphas = pointsOf(segment);
        const int n = static_cast<int>(alphas.size());
        // The axis and the cones need a direction.
        if (n < 2)
            continue;
        Point3d::Array ideal(static_cast<size_t>(n));
        // A straight line of points 1.5 apart, one per C-alpha; RMSBestFit fits it to the C-alphas
        // and writes the fitted line into axis, whose ends then carry the cylinder.
        for (int k = 0; k < n; ++k)
            ideal[k] = Point3d(helixRise * k, 0.0, 0.0);
        Point3d::Array axis = ideal;
        RMSBestFit(ideal, alphas, axis);
        const Point3d start = axis[0];
        const Point3d end = axis[n - 1];
        const Point3d startDirection = Normalize(axis[1] - start);
        const Point3d endDirection = Normalize(end - axis[n - 2]);
        const Color color = colorOf(segment);
        CylinderPrimitive cylinder(start, color, end, color, helixRadius, id);
        // Uncapped, because the cones cover the two ends.
        cylinder.SetIsCapped(false);
        list.Add(cylinder);
        list.Add(ConePrimitive(start, start + helixStartCone * startDirection, color, helixRadius, 0));
        list.Add(ConePrimitive(end, end + helixEndCone * endDirection, color, helixRadius, 0));
        // The coils drawn next attach to the axis.
        if (hasAlpha[segment.first])
            positions[segment.first] = start + helixStartCone * startDirection;
        if (hasAlpha[segment.last])
            positions[segment.last] = end;
    }

    const OIDArray noIDs;
    for (size_t s = 0; s < segments.size(); ++s) {
        const SchematicSegment& segment = segments[s];
        Point3d::Array points = pointsOf(segment);
        const int n = static_cast<int>(points.size());
        // The helix pass has already run, so a neighbouring helix's end residue now lies on its
        // axis and the tube heads there.
        if (segment.kind == AminoAcid::Coil || segment.kind == AminoAcid::Turn) {
            // The tube leaves towards where the segment before began and
            // arrives from where the segment after ends.
            const int before = s > 0 ? segments[s - 1].first : -1;
            const int after = s + 1 < segments.size() ? segments[s + 1].last : -1;
            const Point3d* startTarget = before >= 0 && hasAlpha[before] ? &positions[before] : nullptr;
            const Point3d* endTarget = after >= 0 && hasAlpha[after] ? &positions[after] : nullptr;
            AddSplineTube(points, std::vector<Color>(points.size(), colorOf(segment)), n, startTarget, endTarget,
                          coilSamples, coilSides, coilRadius, coilTangentScale, coilPasses, id, noIDs, list);
        } else if (segment.kind == AminoAcid::Sheet && n > 2) {
            AddStrandArrow(points, n, strandTangent, strandHeadHalfWidth, strandBodyHalfWidth, strandHalfThickness,
                           strandSamples, strandPasses, colorOf(segment), id, list);
        }
    }
}

} // namespace Orlun_MolecularDataModel
