/*
 * Implements the three-dimensional cell. It holds six parameters, a, b, c, alpha, beta and gamma,
 * checked for positive lengths and for angles that span a volume. Accepted changes go through
 * StoreGeometry or SetSingleGeometryParam, which recompute both matrices via MakeTransforms and
 * mark the cell dirty. Constructors load or take a Symmetry, and Initialize attaches it, with the
 * geometry and the parent, only when both are usable. Drawing emits the box edges as lines, or as
 * sticks with corner spheres, once per tile, with optional axis labels. Both load forms end in
 * FinishLoad, which validates, fixes the orientation, makes the matrices and builds with the
 * stored build settings.
 */
#include "datamodel/crystal/Cell3d.h"

#include "core/CylinderPrimitive.h"
#include "core/DisplayList3D.h"
#include "core/LinePrimitive.h"
#include "core/SpherePrimitive.h"
#include "core/Text3DPrimitive.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Cell3d, Cell)

namespace {

// Single-precision epsilon: the least length and angle, and the least margin
// of the angle sums, that a cell may have.
constexpr double epsilon = 1.1920929e-7;
// Pi over 180. The cosines in CheckAngles take radians.
constexpr double degreesToRadians = 0.017453292519943295;
// The smallest volume a cell may span, relative to a x b x c: below it the
// matrices are singular or not a number.
constexpr double leastVolume = 1e-9;

// The eight property keys: the display record, the build settings, three lengths and three angles.
// keyCount must match them.
const char perDisplayKey[] = "Cell3D PerDisplay";
const char buildInfoKey[] = "Cell3D BuildInfo";
const char* const lengthKeys[3] = {"Cell3d Length 0", "Cell3d Length 1", "Cell3d Length 2"};
const char* const angleKeys[3] = {"Cell3d Angle 0", "Cell3d Angle 1", "Cell3d Angle 2"};
constexpr int keyCount = 8;

// The display names of the exposed properties, matched without regard to case.
const char* const lengthNames[3] = {"Length A", "Length B", "Length C"};
const char* const angleNames[3] = {"Angle Alpha", "Angle Beta", "Angle Gamma"};
const char spaceGroupName[] = "Space Group";

constexpr int labelSize = 12;
constexpr int lineWidth = 3;

// Written so that a value that is not a number fails.
bool IsValidLength(double length)
{
    return length >= epsilon;
}

bool IsValidAngle(double angle)
{
    return angle > epsilon;
}

bool IsKnownOrientation(int32_t orientation)
{
    return orientation == CellUtil::DefaultOrientation || orientation == CellUtil::CAlongZ ||
           orientation == CellUtil::AAlongX;
}

// The legacy build flags of the display record as a packing hint.
Cell::SymBuildHint HintFromBuildFlags(int flags)
{
    // The flags map to a hint as follows: 0 gives SourceOnly, 4 gives WrapIntoCell, and any other
    // value, such as 1 or 2, gives DefaultPacking.
    if (flags == 0)
        return Cell::SourceOnly;
    return flags == 4 ? Cell::WrapIntoCell : Cell::DefaultPacking;
}

// The home cell is drawn whatever the count.
int TileCount(int count)
{
    // A tile count of 0 or less still draws one cell. With tile (0, 2, 1), the display draws 1 x 2
    // x 1 boxes.
    return std::max(count, 1);
}

// The corners of the unit box, bottom face then top face, and its edges.
const Point3d corners[8] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0), Point3d(0, 1, 0),
                            Point3d(0, 0, 1), Point3d(1, 0, 1), Point3d(1, 1, 1), Point3d(0, 1, 1)};
// Edges 0 to 3 run round the bottom face and 4 to 7 round the top face. Edges 8 to 11 join each
// bottom corner to the corner above it.
const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

// ---- BuildInfo

Cell3d::BuildInfo::BuildInfo(SymBuildHint hint, double sameTolerance, bool proximityBonding, LatticeOffset tile)
    : m_hint(hint), m_sameTol(sameTolerance), m_proximityBonding(proximityBonding), m_tile(tile)
{
}

bool Cell3d::BuildInfo::operator==(const BuildInfo& other) const
{
    // The tolerances are compared exactly, so settings differ as soon as a single bit of m_sameTol
    // differs.
    return m_hint == other.m_hint && m_sameTol == other.m_sameTol &&
           m_proximityBonding == other.m_proximityBonding && m_tile.IsSame(other.m_tile);
}

void Cell3d::BuildInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The flag is written as a 32-bit integer so that the read below takes back the same
        // width. The tile follows the three scalars.
        ar << static_cast<int32_t>(m_hint) << m_sameTol << static_cast<int32_t>(m_proximityBonding ? 1 : 0);
        m_tile.Serialize(ar);
        return;
    }
    int32_t hint = 0;
    double sameTol = 0;
    int32_t proximity = 0;
    LatticeOffset tile;
    ar >> hint >> sameTol >> proximity;
    tile.Serialize(ar);
    m_hint = static_cast<SymBuildHint>(hint);
    // A tolerance that is not finite falls back to the value of a default-constructed BuildInfo.
    // The hint is taken as read, without a range check.
    m_sameTol = std::isfinite(sameTol) ? sameTol : BuildInfo().m_sameTol;
    m_proximityBonding = proximity != 0;
    m_tile = tile;
}

// ---- PerDisplay

void Cell3d::PerDisplay::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Only the low 24 bits of the colour are written, so any higher byte of GetRGB is dropped.
        ar << (m_packColor.GetRGB() & 0x00FFFFFFu) << m_buildFlags;
        m_tiling.Serialize(ar);
        return;
    }
    uint32_t color = 0;
    int32_t flags = 0;
    LatticeOffset tiling;
    ar >> color >> flags;
    tiling.Serialize(ar);
    m_packColor = Color(color);
    m_buildFlags = flags;
    m_tiling = tiling;
}

// ---- Construction

Cell3d::Cell3d() : Cell(nullptr) {}

Cell3d::Cell3d(Object* parent) : Cell(parent) {}

Cell3d::Cell3d(const Cell3d& other) : Cell(other)
{
    CopyStaticData(other);
}

Cell3d::Cell3d(Object* parent, double* const angles, double* const lengths, Symmetry* symmetry) : Cell(nullptr)
{
    Initialize(parent, angles, lengths, symmetry);
}

Cell3d::Cell3d(Object* parent, double* const angles, double* const lengths, const char* const symbol,
               const char* const qualifier, int choice)
    : Cell(nullptr)
{
    // When the group is not found, Initialize receives null and the cell keeps its default
    // geometry, with no parent attached.
    auto symmetry = std::make_unique<Symmetry>();
    const bool found = symmetry->LoadSpaceGroup(symbol, qualifier, choice);
    Initialize(parent, angles, lengths, found ? symmetry.release() : nullptr);
}

Cell3d::Cell3d(Object* parent, double* const angles, double* const lengths, int number,
               const char* const qualifier, int choice)
    : Cell(nullptr)
{
    auto symmetry = std::make_unique<Symmetry>();
    const bool found = symmetry->LoadSpaceGroup(number, qualifier, choice);
    Initialize(parent, angles, lengths, found ? symmetry.release() : nullptr);
}

Cell3d::Cell3d(Object* parent, Point3d* const vectors, Symmetry* symmetry) : Cell(nullptr)
{
    Initialize(parent, vectors, symmetry);
}

Cell3d::Cell3d(Object* parent, Point3d* const vectors, int number, const char* const qualifier, int choice)
    : Cell(nullptr)
{
    auto symmetry = std::make_unique<Symmetry>();
    const bool found = symmetry->LoadSpaceGroup(number, qualifier, choice);
    Initialize(parent, vectors, found ? symmetry.release() : nullptr);
}

Cell3d::Cell3d(double* const angles, double* const lengths, const char* const symbol) : Cell(nullptr)
{
    auto symmetry = std::make_unique<Symmetry>();
    // This form loads the symbol with an empty qualifier and choice 1.
    const bool found = symmetry->LoadSpaceGroup(symbol, "", 1);
    Initialize(nullptr, angles, lengths, found ? symmetry.release() : nullptr);
}

void Cell3d::Initialize(Object* parent, const double* angles, const double* lengths, Symmetry* symmetry)
{
    // The symmetry is owned here, so it is deleted when the geometry is refused. With a null
    // symmetry, nothing is set: the cell stays as the base constructor left it.
    std::unique_ptr<Symmetry> owned(symmetry);
    if (owned == nullptr || !SetGeometry(lengths, angles))
        return;
    SetSymmetry(owned.release());
    if (parent != nullptr)
        SetParent(parent);
}

void Cell3d::Initialize(Object* parent, const Point3d* vectors, Symmetry* symmetry)
{
    double lengths[3];
    double angles[3];
    // Vectors that yield no valid parameters delete the symmetry and leave the cell unset, as a
    // refused geometry does.
    if (!CellUtil::CellParametersFromVectors(vectors, lengths, angles)) {
        delete symmetry;
        return;
    }
    Initialize(parent, angles, lengths, symmetry);
}

void Cell3d::CopyStaticData(const Cell3d& other)
{
    Cell::CopyStaticData(other);
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = other.m_lengths[i];
        m_angles[i] = other.m_angles[i];
    }
    m_buildInfo = other.m_buildInfo;
}

int Cell3d::GetDimensionality() const
{
    return 3;
}

// ---- Geometry

bool Cell3d::CheckAngles(double alpha, double beta, double gamma)
{
    // The three angles must satisfy the triangle rules of a trihedral, and their sum must stay
    // under 360. With alpha = beta = 60 and gamma = 120, alpha + beta - gamma is 0, so the check
    // fails.
    if (!(beta + gamma - alpha > epsilon && gamma + alpha - beta > epsilon && alpha + beta - gamma > epsilon &&
          alpha + beta + gamma < 360.0))
        return false;
    // Angles that pass by a hair span no volume once rounded.
    const double ca = std::cos(alpha * degreesToRadians);
    const double cb = std::cos(beta * degreesToRadians);
    const double cg = std::cos(gamma * degreesToRadians);
    // This value is V² / (abc)². For 90, 90, 90 it is 1. It must reach leastVolume squared, which
    // is 1e-18.
    const double squaredVolume = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
    return squaredVolume >= leastVolume * leastVolume;
}

bool Cell3d::CheckGeometry(const double* lengths, const double* angles)
{
    // All three lengths are checked before the angles. Any failure refuses the whole set.
    return IsValidLength(lengths[0]) && IsValidLength(lengths[1]) && IsValidLength(lengths[2]) &&
           CheckAngles(angles[0], angles[1], angles[2]);
}

void Cell3d::StoreGeometry(const double* lengths, const double* angles)
{
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = lengths[i];
        m_angles[i] = angles[i];
    }
    // The matrices are remade before the cell is marked dirty. Every geometry change passes
    // through here or through SetSingleGeometryParam.
    MakeTransforms();
    SetDirty(true);
}

void Cell3d::MakeTransforms()
{
    // Resolving the default lays a stored 0 out as AAlongX. After the transpose, the rows hold a,
    // b and c, which are what GetVectors and the drawing read.
    Matrix3x3 vectors = CellUtil::MakeCellMatrix(m_lengths[0], m_lengths[1], m_lengths[2], m_angles[0],
                                                 m_angles[1], m_angles[2], GetOrientation(true));
    vectors.Transpose();
    SetMatrices(vectors);
}

bool Cell3d::SetGeometry(const float* lengths, const float* angles)
{
    return SetGeometry(lengths[0], lengths[1], lengths[2], angles[0], angles[1], angles[2]);
}

bool Cell3d::SetGeometry(const double* lengths, const double* angles)
{
    return SetGeometry(lengths[0], lengths[1], lengths[2], angles[0], angles[1], angles[2]);
}

bool Cell3d::SetGeometry(double a, double b, double c, double alpha, double beta, double gamma)
{
    const double lengths[3] = {a, b, c};
    const double angles[3] = {alpha, beta, gamma};
    if (!CheckGeometry(lengths, angles))
        return false;
    StoreGeometry(lengths, angles);
    return true;
}

void Cell3d::GetGeometry(double* lengths, double* angles) const
{
    GetLengths(lengths);
    GetAngles(angles);
}

void Cell3d::GetGeometry(Point3d& lengths, Point3d& angles) const
{
    lengths.SetXYZ(m_lengths[0], m_lengths[1], m_lengths[2]);
    angles.SetXYZ(m_angles[0], m_angles[1], m_angles[2]);
}

void Cell3d::GetVectors(Point3d& a, Point3d& b, Point3d& c) const
{
    Point3d* rows[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        rows[i]->SetXYZ(m_fracToCart.Get(i, 0), m_fracToCart.Get(i, 1), m_fracToCart.Get(i, 2));
}

bool Cell3d::SetLengths(const float* lengths)
{
    return SetLengths(lengths[0], lengths[1], lengths[2]);
}

bool Cell3d::SetLengths(const double* lengths)
{
    return SetLengths(lengths[0], lengths[1], lengths[2]);
}

bool Cell3d::SetLengths(double a, double b, double c)
{
    const double lengths[3] = {a, b, c};
    // The angles are kept, and a single bad length refuses all three.
    if (!IsValidLength(a) || !IsValidLength(b) || !IsValidLength(c))
        return false;
    StoreGeometry(lengths, m_angles);
    return true;
}

void Cell3d::GetLengths(double* lengths) const
{
    for (int i = 0; i < 3; ++i)
        lengths[i] = m_lengths[i];
}

void Cell3d::GetLengths(float* a, float* b, float* c) const
{
    *a = static_cast<float>(m_lengths[0]);
    *b = static_cast<float>(m_lengths[1]);
    *c = static_cast<float>(m_lengths[2]);
}

void Cell3d::GetLengths(double* a, double* b, double* c) const
{
    *a = m_lengths[0];
    *b = m_lengths[1];
    *c = m_lengths[2];
}

bool Cell3d::SetSingleGeometryParam(double value, double* field)
{
    // The angle setters also come here, so an angle must pass the length floor (at least epsilon)
    // as well as CheckAngles.
    if (!IsValidLength(value))
        return false;
    *field = value;
    MakeTransforms();
    SetDirty(true);
    return true;
}

bool Cell3d::SetA(double a)
{
    return SetSingleGeometryParam(a, &m_lengths[0]);
}

double Cell3d::GetA() const
{
    return m_lengths[0];
}

bool Cell3d::SetB(double b)
{
    return SetSingleGeometryParam(b, &m_lengths[1]);
}

double Cell3d::GetB() const
{
    return m_lengths[1];
}

bool Cell3d::SetC(double c)
{
    return SetSingleGeometryParam(c, &m_lengths[2]);
}

double Cell3d::GetC() const
{
    return m_lengths[2];
}

void Cell3d::GetAngles(float* alpha, float* beta, float* gamma) const
{
    *alpha = static_cast<float>(m_angles[0]);
    *beta = static_cast<float>(m_angles[1]);
    *gamma = static_cast<float>(m_angles[2]);
}

void Cell3d::GetAngles(double* angles) const
{
    for (int i = 0; i < 3; ++i)
        angles[i] = m_angles[i];
}

void Cell3d::GetAngles(double* alpha, double* beta, double* gamma) const
{
    *alpha = m_angles[0];
    *beta = m_angles[1];
    *gamma = m_angles[2];
}

bool Cell3d::SetAngles(const float* angles)
{
    return SetAngles(angles[0], angles[1], angles[2]);
}

bool Cell3d::SetAngles(const double* angles)
{
    return SetAngles(angles[0], angles[1], angles[2]);
}

bool Cell3d::SetAngles(double alpha, double beta, double gamma)
{
    const double angles[3] = {alpha, beta, gamma};
    if (!IsValidAngle(alpha) || !IsValidAngle(beta) || !IsValidAngle(gamma) || !CheckAngles(alpha, beta, gamma))
        return false;
    StoreGeometry(m_lengths, angles);
    return true;
}

bool Cell3d::SetAlpha(double alpha)
{
    // The new angle is checked against the present two before it is stored, and a refusal leaves
    // all three unchanged.
    return CheckAngles(alpha, m_angles[1], m_angles[2]) && SetSingleGeometryParam(alpha, &m_angles[0]);
}

double Cell3d::GetAlpha() const
{
    return m_angles[0];
}

bool Cell3d::SetBeta(double beta)
{
    return CheckAngles(m_angles[0], beta, m_angles[2]) && SetSingleGeometryParam(beta, &m_angles[1]);
}

double Cell3d::GetBeta() const
{
    return m_angles[1];
}

bool Cell3d::SetGamma(double gamma)
{
    return CheckAngles(m_angles[0], m_angles[1], gamma) && SetSingleGeometryParam(gamma, &m_angles[2]);
}

double Cell3d::GetGamma() const
{
    return m_angles[2];
}

bool Cell3d::SetOrientation(CellUtil::CellOrientation orientation)
{
    // Other values define no layout: their matrices would be zero.
    if (!IsKnownOrientation(orientation))
        return false;
    // Changing the orientation remakes the matrices but, unlike the geometry setters, does not
    // mark the cell dirty.
    if (orientation != GetStoredOrientation()) {
        SetStoredOrientation(orientation);
        MakeTransforms();
    }
    return true;
}

CellUtil::CellOrientation Cell3d::GetOrientation(bool resolveDefault) const
{
    const auto stored = static_cast<CellUtil::CellOrientation>(GetStoredOrientation());
    return resolveDefault && stored == CellUtil::DefaultOrientation ? CellUtil::AAlongX : stored;
}

bool Cell3d::GetFixFractional() const
{
    return m_fixFractional;
}

bool Cell3d::SetFixFractional(bool fix)
{
    m_fixFractional = fix;
    return true;
}

void Cell3d::CalcStickRadius()
{
    // The stick radius is 1% of the shortest length, capped at 100 by the start value. For lengths
    // 5, 7 and 9, it is 0.05.
    double shortest = 10000.0;
    for (const double length : m_lengths)
        shortest = std::min(shortest, length);
    SetStickRadius(static_cast<float>(0.01 * shortest));
}

// ---- Space group and build settings

bool Cell3d::AttachSpaceGroup(std::string group, const std::string& setting)
{
    // A Symmetry is created when none is attached. It stays attached even when the load then
    // fails.
    if (GetSymmetry() == nullptr)
        SetSymmetry(new Symmetry);
    if (!GetSymmetry()->LoadSpaceGroup(group, setting))
        return false;
    SetDirty(true);
    return true;
}

bool Cell3d::IsSpecialPositionPossible() const
{
    const Symmetry* symmetry = GetSymmetry();
    // Special positions need at least two symmetry operations and at least one Atom descendant,
    // found through VisitDescendents.
    if (symmetry == nullptr || symmetry->GetNumSymmetryOps() < 2)
        return false;
    return VisitDescendents([](Object& object) { return object.IsA(Atom::classType); }) != nullptr;
}

Cell3d::PerDisplay Cell3d::GetPerDisplay() const
{
    return m_perDisplay;
}

void Cell3d::SetPerDisplay(PerDisplay& display)
{
    m_perDisplay = display;
}

bool Cell3d::SetTileSettings(LatticeOffset tile)
{
    // A negative component refuses the tile. Zero is accepted, and WithUsableTile then adjusts the
    // stored settings.
    if (tile.GetAt(0) < 0 || tile.GetAt(1) < 0 || tile.GetAt(2) < 0)
        return false;
    m_buildInfo.SetTile(tile);
    m_buildInfo = WithUsableTile(m_buildInfo);
    return true;
}

LatticeOffset Cell3d::GetTileSettings() const
{
    return m_buildInfo.GetTile();
}

void Cell3d::GetTileSettings(LatticeOffset& tile) const
{
    tile = m_buildInfo.GetTile();
}

bool Cell3d::IsTiled() const
{
    // Any tile other than (1, 1, 1) counts as tiled, including (0, 0, 0), which Display still
    // draws as a single box.
    return !m_buildInfo.GetTile().IsSame(LatticeOffset(1, 1, 1));
}

Cell3d::BuildInfo Cell3d::GetBuildInfo() const
{
    return m_buildInfo;
}

void Cell3d::Perceive()
{
    SetNetworkHint(7);
}

// ---- Properties

ObjectProperty Cell3d::GetPropertyAsObjectProperty(const std::string& name) const
{
    // The name is matched without case, and the returned property carries the canonical spelling.
    // These properties are readable only.
    for (const char* known : {lengthNames[0], lengthNames[1], lengthNames[2], angleNames[0], angleNames[1],
                              angleNames[2], spaceGroupName})
        if (EqualsNoCase(name, known))
            return ObjectProperty(known, GetPropertyAsString(name), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
    return Cell::GetPropertyAsObjectProperty(name);
}

int Cell3d::GetProperties(ObjectProperty::Array& properties) const
{
    Cell::GetProperties(properties);
    for (const char* name : {lengthNames[0], lengthNames[1], lengthNames[2], angleNames[0], angleNames[1],
                             angleNames[2], spaceGroupName})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

std::string Cell3d::GetPropertyAsString(const std::string& name) const
{
    for (int i = 0; i < 3; ++i) {
        // Lengths are formatted with four decimals and angles with two. The lookup walks the
        // lengths and angles together by index.
        if (EqualsNoCase(name, lengthNames[i]))
            return NumberText::Format("%.4f", m_lengths[i]);
        if (EqualsNoCase(name, angleNames[i]))
            return NumberText::Format("%.2f", m_angles[i]);
    }
    if (EqualsNoCase(name, spaceGroupName)) {
        const Symmetry* symmetry = GetSymmetry();
        // Without a symmetry, the space group reads as an empty string.
        if (symmetry == nullptr)
            return std::string();
        return NumberText::Format("%d   (%s %s)", symmetry->GetTableNumber(), symmetry->GetName().c_str(),
                                  symmetry->QualifierString(true).c_str());
    }
    return Cell::GetPropertyAsString(name);
}

bool Cell3d::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // The geometry and space-group names refuse a write here, so they never reach the base cell.
    // Any other name passes on.
    for (const char* known : {lengthNames[0], lengthNames[1], lengthNames[2], angleNames[0], angleNames[1],
                              angleNames[2], spaceGroupName})
        if (EqualsNoCase(name, known))
            return false;
    return Cell::SetPropertyFromString(name, value);
}

// ---- Drawing

void Cell3d::Display(DisplayList3D& list)
{
    // Nothing is drawn when the display style is 0, when the cell is inactive, or when it is
    // neither selected nor visible. Selection overrides the colour.
    if (GetDisplayStyle() == 0 || !IsActive() || !(IsSelected() || IsVisible()))
        return;
    const Color color = IsSelected() ? Color::Selected() : GetColor();
    // Bit 1 of the auxiliary display flags adds the O, A, B and C labels.
    if ((GetAuxDisplay() & 1) != 0)
        DisplayLabels(list);
    const LatticeOffset tile = GetTileSettings();
    const bool tiled = IsTiled();
    // Without tiling, only the home cell (0, 0, 0) is drawn. With tiling, one box is drawn per
    // cell index in the tile's ranges.
    const int counts[3] = {tiled ? TileCount(tile.GetAt(0)) : 1, tiled ? TileCount(tile.GetAt(1)) : 1,
                           tiled ? TileCount(tile.GetAt(2)) : 1};
    for (int i = 0; i < counts[0]; ++i)
        for (int j = 0; j < counts[1]; ++j)
            for (int k = 0; k < counts[2]; ++k)
                DisplayGeometry(list, LatticeOffset(i, j, k), color);
}

void Cell3d::DisplayLabels(DisplayList3D& list)
{
    Point3d a;
    Point3d b;
    Point3d c;
    GetVectors(a, b, c);
    const Point3d offset = GetLabelOffset();
    // The labels sit near the origin and at each vector's tip. Each is nudged 0.1 along its own
    // Cartesian axis and then moved by the label offset.
    const struct {
        const char* text;
        Point3d position;
        Color color;
    } labels[] = {
        {"O", offset, Color::White()},
        {"A", a + Point3d(0.1, 0, 0) + offset, Color::Red()},
        {"B", b + Point3d(0, 0.1, 0) + offset, Color::Yellow()},
        {"C", c + Point3d(0, 0, 0.1) + offset, Color::Green()},
    };
    for (const auto& label : labels)
        list.Add(Text3DPrimitive(label.text, label.position, 0.0, label.color, TextPrimitive::Helvetica, labelSize,
                                 GetOID()));
}

void Cell3d::DisplayGeometryInLines(DisplayList3D& list, const LatticeOffset& cell, const Color& color)
{
    const Point3d shift(cell.GetAt(0), cell.GetAt(1), cell.GetAt(2));
    // Each corner is shifted by the cell index in fractional units and then mapped to Cartesian as
    // a row vector times FracToCart.
    for (const auto& edge : edges)
        list.Add(LinePrimitive((corners[edge[0]] + shift) * m_fracToCart, (corners[edge[1]] + shift) * m_fracToCart,
                               color, lineWidth, GetOID()));
}

void Cell3d::DisplayGeometry(DisplayList3D& list, const LatticeOffset& cell, const Color& color)
{
    const int style = GetDisplayStyle();
    // Fast rendering always draws lines, and Normal rendering draws lines for style 1. Style 2 in
    // Normal mode draws sticks, and any other combination draws nothing.
    if (list.GetRenderMode() == DisplayList3D::Fast || (list.GetRenderMode() == DisplayList3D::Normal && style == 1)) {
        DisplayGeometryInLines(list, cell, color);
        return;
    }
    if (list.GetRenderMode() != DisplayList3D::Normal || style != 2)
        return;
    const Point3d shift(cell.GetAt(0), cell.GetAt(1), cell.GetAt(2));
    // The sticks and the corner spheres share the stick radius, so the spheres cover the joints of
    // the sticks.
    const double radius = GetStickRadius();
    for (const auto& edge : edges)
        list.Add(CylinderPrimitive((corners[edge[0]] + shift) * m_fracToCart, color,
                                   (corners[edge[1]] + shift) * m_fracToCart, color, radius, GetOID()));
    for (const Point3d& corner : corners)
        list.Add(SpherePrimitive((corner + shift) * m_fracToCart, radius, color, GetOID()));
}

void Cell3d::Print(std::ostream& os) const
{
    os << "3D Cell:\n";
    os << "A = \t" << m_lengths[0] << "\tAlpha = \t" << m_angles[0] << "\n";
    os << "B = \t" << m_lengths[1] << "\tBeta  = \t" << m_angles[1] << "\n";
    os << "C = \t" << m_lengths[2] << "\tGamma = \t" << m_angles[2] << "\n";
    Cell::Print(os);
}

// ---- Persistence

void Cell3d::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    // The read order is the archive layout: the base cell, the display record, the build settings
    // from schema 2 onward, and then the six parameters.
    Cell::Serialize(ar);
    PerDisplay display;
    display.Serialize(ar);
    // When no settings are stored, they are made from the display record's flags and tiling, with
    // tolerance 0.001 and proximity bonding on.
    BuildInfo settings(HintFromBuildFlags(display.GetBuildFlags()), 0.001, true, display.GetTiling());
    // Archives of the first schemas (and of none) carry no build settings.
    const uint32_t schema = ar.GetObjectSchema();
    if (schema != CArchive::schemaUnset && schema >= 2)
        settings.Serialize(ar);
    // The parameters are written to the fields unchecked. FinishLoad refuses them afterwards, by
    // throwing.
    ar >> m_lengths[0] >> m_lengths[1] >> m_lengths[2] >> m_angles[0] >> m_angles[1] >> m_angles[2];
    m_perDisplay = display;
    m_buildInfo = WithUsableTile(settings);
    FinishLoad(ar);
}

void Cell3d::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                    Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Cell::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive display;
        // The display record and the build settings are written as embedded archives, in the same
        // layout Serialize reads. The lengths and angles follow as separate keys.
        display.WriteEmbeddedArchive([this](CArchive& inner) { m_perDisplay.Serialize(inner); });
        Storage::WriteProperty(ar, index, perDisplayKey, display);
        PropertyStorageArchive settings;
        settings.WriteEmbeddedArchive([this](CArchive& inner) { m_buildInfo.Serialize(inner); });
        Storage::WriteProperty(ar, index, buildInfoKey, settings);
        for (int i = 0; i < 3; ++i)
            Storage::WriteProperty(ar, index, lengthKeys[i], Storage::DoubleStorage, m_lengths[i]);
        for (int i = 0; i < 3; ++i)
            Storage::WriteProperty(ar, index, angleKeys[i], Storage::DoubleStorage, m_angles[i]);
        return;
    }
    if (mode == modeValue) {
        // Each length or angle key stores its value unchecked and returns. The check waits for
        // FinishLoad in the pass after.
        for (int i = 0; i < 3; ++i) {
            if (key == lengthKeys[i]) {
                m_lengths[i] = storage->GetNumber<double>();
                return;
            }
            if (key == angleKeys[i]) {
                m_angles[i] = storage->GetNumber<double>();
                return;
            }
        }
        if (key == perDisplayKey) {
            PerDisplay display;
            storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { display.Serialize(inner); });
            m_perDisplay = display;
        } else if (key == buildInfoKey) {
            BuildInfo settings;
            storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { settings.Serialize(inner); });
            m_buildInfo = WithUsableTile(settings);
        } else {
            Cell::GetSetObjectProperties(ar, mode, index, key, storage);
        }
        return;
    }
    Cell::GetSetObjectProperties(ar, mode, index, key, storage);
    // The count grows by the eight keys written above. The pass after a keyed load finishes the
    // same way as the object form.
    if (mode == modeCount)
        index += keyCount;
    else if (mode == modeAfter && ar.IsLoading())
        FinishLoad(ar);
}

void Cell3d::FinishLoad(CArchive& ar)
{
    if (!CheckGeometry(m_lengths, m_angles))
        throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
    // An unknown stored orientation is reset before MakeTransforms, so that the matrices are laid
    // out by a known orientation.
    if (!IsKnownOrientation(GetStoredOrientation()))
        SetStoredOrientation(CellUtil::DefaultOrientation);
    MakeTransforms();
    // Build runs only after the matrices exist, and it uses the settings loaded with the cell.
    Build(m_buildInfo);
}

} // namespace Orlun_MolecularDataModel
