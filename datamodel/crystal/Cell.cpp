/*
 * A crystal cell keeps the fractional-to-Cartesian matrix and its inverse, clip extents, display
 * settings and a Symmetry it owns, whose back-pointer it keeps set to itself. Point queries
 * convert to fractional coordinates through the inverse matrix and test only the periodic axes
 * against 0 and an upper bound, which is 1 or the clip extent. Atoms are walked as source Atom3d
 * nodes, skipping ReplicateAtom subtrees, so that their images can be moved, rebuilt, removed or
 * collected. Serialize only reads the older object form; the keyed property form is written and
 * read through GetSetObjectProperties, where a symmetry that was read is held until PostProcess
 * adopts it.
 */
#include "datamodel/crystal/Cell.h"

#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Cell, Object)

namespace {

const char commonName[] = "Cell";

const char specialTolKey[] = "Special Tol";
const char offsetKey[] = "Cell Offset";
const char stickRadiusKey[] = "Cell Stick Radius";
const char replicateHintKey[] = "Cell Replicate Hint";
const char auxDisplayKey[] = "Cell AuxDisplay";
const char networkHintKey[] = "Cell Network Hint";
const char orientationKey[] = "Cell Orientation";
const char periodicityKey[] = "Cell Periodicity";
const char symmetryKey[] = "Cell Symmetry";
// The count this class adds in modeCount: the nine keys above.
constexpr int keyCount = 9;

// Defaults taken when a stored value is not finite.
constexpr double defaultSpecialTol = 0.001;
constexpr float defaultStickRadius = 0.2f;

// Single-precision epsilon, 2^-23: how far outside its faces a point still
// counts as in the cell or on a face.
constexpr double epsilon = 1.1920929e-7;

// floor(v) as a cell index; a value that is not a number or does not fit an
// int gives 0 or the nearest int.
int CellIndex(double v)
{
    if (std::isnan(v))
        return 0;
    // Examples: -0.5 floors to -1 and 2.3 to 2, while 1e12 clamps to the largest int.
    const double index = std::floor(v);
    return static_cast<int>(std::clamp(index, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// A stored number that is not finite takes the default.
template <typename T>
T FiniteOr(T value, T fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Kinds 0 to 4 mean any image, symmetric, periodic, periodic packed and periodic tiled; other
// values match nothing. ReplicateAtomsExist and RemoveReplicateAtoms use the same numbering.
bool IsReplicateOfKind(const ReplicateAtom& replicate, int kind)
{
    switch (kind) {
    case 0: return true;
    case 1: return replicate.IsSymmetric();
    case 2: return replicate.IsPeriodic();
    case 3: return replicate.IsPeriodicPacked();
    case 4: return replicate.IsPeriodicTiled();
    default: return false;
    }
}

} // namespace

Cell::Cell() : Cell(nullptr) {}

Cell::Cell(Object* parent) : Object(parent)
{
    SetColor(Color::Grey());
    auto* symmetry = new Symmetry;
    // Every new cell starts with space group 1 (P1 in the read path below), so m_symmetry is not
    // null after construction.
    symmetry->LoadSpaceGroup(1, "", 0);
    SetSymmetry(symmetry);
}

// Copies the value fields, then deep-copies the symmetry, so the copy owns a symmetry of its own.
Cell::Cell(const Cell& other) : Object(other)
{
    CopyStaticData(other);
    CopySymmetryData(other);
}

// The cell owns its symmetry; GetSymmetry only lends the pointer.
Cell::~Cell()
{
    delete m_symmetry;
}

std::string Cell::GetCommonName() const
{
    return commonName;
}

// The symmetry is left to CopySymmetryData, and the read-time fields m_storedSymmetry and
// m_symmetryFromRead are not copied.
void Cell::CopyStaticData(const Cell& other)
{
    m_replicateHint = other.m_replicateHint;
    m_orientation = other.m_orientation;
    m_labelOffset = other.m_labelOffset;
    m_clip = other.m_clip;
    m_cartToFrac = other.m_cartToFrac;
    m_fracToCart = other.m_fracToCart;
    m_auxDisplay = other.m_auxDisplay;
    m_stickRadius = other.m_stickRadius;
    m_periodicity = other.m_periodicity;
    m_specialTol = other.m_specialTol;
    m_dirty = other.m_dirty;
    m_networkHint = other.m_networkHint;
}

void Cell::CopySymmetryData(const Cell& other)
{
    // A null source symmetry leaves this cell's own symmetry unchanged instead of deleting it.
    if (other.m_symmetry == nullptr)
        return;
    if (m_symmetry == nullptr)
        m_symmetry = new Symmetry;
    *m_symmetry = *other.m_symmetry;
    // The assignment leaves the back-pointer: a copy's symmetry refers to the copy.
    m_symmetry->SetCell(this);
}

// ---- Fields

void Cell::SetSpecialPositionTol(double tol)
{
    m_specialTol = tol;
}

double Cell::GetSpecialPositionTol() const
{
    return m_specialTol;
}

void Cell::SetPeriodicity(DimensionType periodicity)
{
    m_periodicity = periodicity;
}

Cell::DimensionType Cell::GetPeriodicity() const
{
    return static_cast<DimensionType>(m_periodicity);
}

void Cell::SetSymmetry(Symmetry* symmetry)
{
    // Passing the current pointer does nothing, so the symmetry is not deleted while it is still
    // in use; any other pointer replaces and deletes the old one, and the cell takes ownership.
    if (symmetry == m_symmetry)
        return;
    delete m_symmetry;
    m_symmetry = symmetry;
    if (m_symmetry != nullptr)
        m_symmetry->SetCell(this);
}

Symmetry* Cell::GetSymmetry() const
{
    return m_symmetry;
}

void Cell::GetFracToCart(Matrix3x3& m) const
{
    m = m_fracToCart;
}

Matrix3x3 Cell::GetFracToCart() const
{
    return m_fracToCart;
}

void Cell::GetCartToFrac(Matrix3x3& m) const
{
    m = m_cartToFrac;
}

Matrix3x3 Cell::GetCartToFrac() const
{
    return m_cartToFrac;
}

// Stores the matrix and its inverse; a singular matrix, or one that Invert rejects, leaves the
// inverse nulled.
void Cell::SetMatrices(const Matrix3x3& fracToCart)
{
    m_fracToCart = fracToCart;
    m_cartToFrac = fracToCart;
    if (IsSingular(fracToCart) || !m_cartToFrac.Invert())
        m_cartToFrac.SetNull();
}

// Takes the absolute determinant as the cell volume and compares it with the product of the row
// lengths. A unit cube gives volume 1 and scale 1, and all-zero rows give 0 against 0, which
// counts as singular, as does a NaN volume.
bool Cell::IsSingular(const Matrix3x3& m)
{
    const Point3d a(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2));
    const Point3d b(m.Get(1, 0), m.Get(1, 1), m.Get(1, 2));
    const Point3d c(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
    const double volume = std::fabs(m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
                                    m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
                                    m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0)));
    // Relative to the edge lengths, so that the test does not depend on units.
    const double scale = a.Length() * b.Length() * c.Length();
    return !(volume > 1e-9 * scale);
}

void Cell::SetClip(LatticeOffset& clip)
{
    SetClip(clip.GetAt(0), clip.GetAt(1), clip.GetAt(2));
}

void Cell::SetClip(Point3d& clip)
{
    SetClip(clip.GetX(), clip.GetY(), clip.GetZ());
}

void Cell::SetClip(double x, double y, double z)
{
    // Only positive extents change the clip: 0, negative and NaN values leave that axis as it was,
    // and the others are narrowed to float.
    const double extents[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
        if (extents[axis] > 0.0)
            m_clip[axis] = static_cast<float>(extents[axis]);
}

Point3d Cell::GetClip() const
{
    return m_clip;
}

double Cell::GetClipX() const
{
    return m_clip.GetX();
}

double Cell::GetClipY() const
{
    return m_clip.GetY();
}

double Cell::GetClipZ() const
{
    return m_clip.GetZ();
}

int Cell::GetDimensionality() const
{
    // No periodic axes at this level; GetPeriodicAxes clamps this value to 0..3 and the axis loops
    // use it as their count.
    return 0;
}

void Cell::SetAuxDisplay(int flags)
{
    m_auxDisplay = flags;
}

int Cell::GetAuxDisplay() const
{
    return m_auxDisplay;
}

void Cell::SetStickRadius(float radius)
{
    m_stickRadius = radius;
}

float Cell::GetStickRadius() const
{
    return m_stickRadius;
}

void Cell::SetReplicateHint(ReplicateHint bits)
{
    // Adds bits to the hint; only ClearReplicateHint removes them, so hints build up across calls.
    m_replicateHint |= bits;
}

void Cell::ClearReplicateHint(ReplicateHint bits)
{
    m_replicateHint &= ~bits;
}

Cell::ReplicateHint Cell::GetReplicateHint() const
{
    return static_cast<ReplicateHint>(m_replicateHint);
}

void Cell::SetDirty(bool dirty)
{
    m_dirty = dirty;
}

bool Cell::IsDirty() const
{
    return m_dirty;
}

void Cell::SetNetworkHint(int hint)
{
    m_networkHint = hint;
}

int Cell::GetNetworkHint() const
{
    return m_networkHint;
}

// ---- Places

Point3d Cell::ToFractional(const Point3d& p, bool fractional) const
{
    // Row vector times matrix: Cartesian points go through m_cartToFrac, and fractional ones pass
    // through unchanged.
    return fractional ? p : p * m_cartToFrac;
}

int Cell::GetPeriodicAxes() const
{
    // Kept within 0..3 so that indexing a point by axis stays in range.
    return std::clamp(GetDimensionality(), 0, 3);
}

double Cell::GetBound(int axis, bool useClip) const
{
    // The upper face on an axis is 1 for the unit cell, or the clip extent for a clipped display.
    return useClip ? m_clip[axis] : 1.0;
}

int Cell::CountOnEdge(const Point3d& fractional) const
{
    // Counts the periodic axes whose coordinate lies within epsilon of face 0 or face 1; with
    // three periodic axes, (0, 1, 0.5) counts 2.
    int count = 0;
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = fractional[axis];
        if (std::fabs(1.0 - v) < epsilon || std::fabs(v) < epsilon)
            ++count;
    }
    return count;
}

int Cell::OnCellEdge(Point3d& p, std::vector<LatticeOffset>&) const
{
    // The offset list is not used, and p is taken as already fractional.
    return CountOnEdge(p);
}

int Cell::OnCellEdge(Point3d& p, bool fractional) const
{
    return CountOnEdge(ToFractional(p, fractional));
}

int Cell::OnCellEdge(Point3d& p, LatticeOffset& offset, bool fractional) const
{
    // The lattice offset is added to the fractional point before the faces are tested.
    return CountOnEdge(ToFractional(p, fractional) + Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2)));
}

bool Cell::InsideCell(Point3d& p, LatticeOffset& cellIndex, LatticeOffset& nearFace, double tol, bool fractional,
                      bool useClip) const
{
    // Fills cellIndex with the floor of each out-of-range coordinate and sets nearFace to 1 where
    // a coordinate lies within tol of its cell's lower face. Both start cleared, so untouched axes
    // read 0.
    cellIndex.Clear();
    nearFace.Clear();
    const Point3d f = ToFractional(p, fractional);
    bool inside = true;
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = f[axis];
        // tol is added, not subtracted: with tol 1e-7, v = -5e-8 counts as inside, while v = 1 -
        // 5e-8 is pushed out into cell 1.
        const double shifted = v + tol;
        // Written so that a coordinate that is not a number is outside.
        if (!(shifted <= GetBound(axis, useClip) && shifted >= 0.0)) {
            inside = false;
            cellIndex.SetAt(axis, CellIndex(shifted));
        }
        // Measured from the lower face of the cell the point falls in: for v = 1.5, index 1 gives
        // 0.5, so the point is not near a face.
        const double fromFace = v - cellIndex.GetAt(axis);
        if (-tol < fromFace && fromFace < tol)
            nearFace.SetAt(axis, 1);
    }
    return inside;
}

bool Cell::InsideCell(Point3d& p, LatticeOffset& cellIndex, bool fractional, bool useClip) const
{
    LatticeOffset nearFace;
    // Uses epsilon as the tolerance and discards the near-face flags.
    return InsideCell(p, cellIndex, nearFace, epsilon, fractional, useClip);
}

bool Cell::InsideCell(Point3d& p, bool fractional, bool useClip) const
{
    // Unlike the overload above, accepts points within epsilon on either side of both faces and
    // reports nothing but the answer.
    const Point3d f = ToFractional(p, fractional);
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = f[axis];
        // The negated form also rejects NaN coordinates.
        if (!(GetBound(axis, useClip) >= v - epsilon && v + epsilon >= 0.0))
            return false;
    }
    return true;
}

void Cell::NormalizeOffset(LatticeOffset& offset, bool useClip) const
{
    // Without clipping, or with fewer than two cells on an axis, the shift is -rc, back to 0; with
    // n clip cells it lands an out-of-range rc in [0, n). For n = 3 and rc = -4, (-4 % 3 + 3) % 3
    // = 2, so the shift is 6.
    for (int axis = 0; axis < 3; ++axis) {
        const int rc = offset.GetAt(axis);
        // Clip extents are truncated, so 2.5 counts as 2 cells.
        const int n = static_cast<int>(m_clip[axis]);
        if (!useClip || n <= 1) {
            offset.SetAt(axis, -rc);
        } else if (rc < 0 || rc >= n) {
            // The shift that lands rc in [0, n), however far outside it is.
            const int landed = ((rc % n) + n) % n;
            offset.SetAt(axis, landed - rc);
        }
    }
}

// Pulls the end point back along the segment to the face it lies beyond. t starts past the end at
// 1.1 and drops to the parameter of each such face: going from 0.5 to 1.5 with bound 1 gives d =
// 1, t = 0.5 and a result of 1.0.
Point3d Cell::ClipVector(Point3d& from, Point3d& to, bool fractional)
{
    const Point3d f1 = ToFractional(from, fractional);
    Point3d f2 = ToFractional(to, fractional);
    Point3d result = f2;
    // f2 is already fractional, so InsideCell is told not to convert it again and to use the clip
    // bounds.
    if (!InsideCell(f2, true, true)) {
        const Point3d d = f2 - f1;
        double t = 1.1;
        for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
            // A segment parallel to the faces of an axis never crosses them.
            if (d[axis] == 0.0f)
                continue;
            const double bound = GetBound(axis, true);
            if (f2[axis] - epsilon > bound)
                t = std::min(t, (bound - f1[axis]) / d[axis]);
            else if (f2[axis] + epsilon < 0.0)
                t = std::min(t, -double(f1[axis]) / d[axis]);
        }
        result = f1 + d * t;
    }
    // Converted back to Cartesian only when the inputs were Cartesian.
    return fractional ? result : result * m_fracToCart;
}

// ---- Images

template <typename Visit>
void Cell::VisitSourceAtoms(Visit visit) const
{
    // The images below an atom hold no source atoms: the walk does not enter
    // them, which matters when every atom has several.
    std::vector<TreeNode*> pending;
    // Children are pushed last-first, so popping visits them in order, depth first.
    for (int i = GetNumChildren() - 1; i >= 0; --i)
        pending.push_back(TreeNode::GetChild(i));
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr || node->IsA(ReplicateAtom::classType))
            continue;
        // Atoms are still descended into after the visit, so source atoms nested below other nodes
        // are reached too.
        if (node->IsA(Atom3d::classType))
            visit(*static_cast<Atom3d*>(node));
        for (int i = node->GetNumChildren() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
}

// Moves every source atom with the cell: each position goes to fractional through the previous
// inverse and back through the new matrix, so fractional coordinates are kept.
void Cell::UpdateASU(Matrix3x3& previousCartToFrac)
{
    // Zero matrices (a cell not given a geometry yet) would put every atom at
    // the origin.
    if (IsSingular(m_fracToCart) || IsSingular(previousCartToFrac))
        return;
    // Checked once before the walk, so images are recomputed only when some exist.
    const bool images = ReplicateAtomsExist(0);
    // Row-vector order, p * previousCartToFrac * m_fracToCart, combined into one matrix once.
    const Matrix3x3 move = previousCartToFrac * m_fracToCart;
    VisitSourceAtoms([&](Atom3d& atom) {
        atom.SetXYZ(atom.GetXYZ() * move);
        if (images)
            ReplicateAtom::UpdateCoords(&atom, this, m_fracToCart, m_cartToFrac, m_symmetry);
    });
}

bool Cell::ReplicateAtomsExist(int kind) const
{
    // Kinds outside 0..4 never match; otherwise a non-null result from the walk means a matching
    // image was found.
    if (kind < 0 || kind > 4)
        return false;
    return VisitDescendents([kind](Object& object) {
               return object.IsA(ReplicateAtom::classType) &&
                      IsReplicateOfKind(static_cast<ReplicateAtom&>(object), kind);
           }) != nullptr;
}

bool Cell::ReplicateAtomsExist(ReplicateHint bits) const
{
    // Reads only the hint bits without walking the tree, so it reports what SetReplicateHint
    // recorded rather than what is present.
    return (m_replicateHint & bits) != 0;
}

bool Cell::RemoveReplicateAtoms(int kind)
{
    // Kinds 0 and 1 work from the source atoms, removing their symmetry children and, for kind 0,
    // their periodic children too; kinds 3 and 4 delete matching images directly.
    const unsigned walked = kind == 0 || kind == 1 ? Atom3d::classType : ReplicateAtom::classType;
    // IDs are gathered first and looked up one by one, since removing children changes the tree
    // and can delete an object listed later.
    std::vector<uint32_t> ids;
    VisitDescendents([&](Object& object) {
        if (object.IsA(walked))
            ids.push_back(object.GetOID());
        // false keeps the walk going through the whole tree.
        return false;
    });
    if (ids.empty())
        return false;
    bool removed = false;
    for (const uint32_t id : ids) {
        Base* object = Base::GetObject(id);
        // An object that is gone, or whose ID now names some other kind of object, is passed over.
        if (object == nullptr || !object->IsA(walked))
            continue;
        if (kind == 0 || kind == 1) {
            auto* atom = static_cast<Atom3d*>(object);
            removed |= ReplicateAtom::RemoveAllSymmetryChildren(atom);
            if (kind == 0)
                removed |= ReplicateAtom::RemoveAllPeriodicChildren(atom);
        } else if (kind == 3 || kind == 4) {
            auto* replicate = static_cast<ReplicateAtom*>(object);
            if (IsReplicateOfKind(*replicate, kind)) {
                delete replicate;
                removed = true;
            }
        }
    }
    // The bits of what went.
    switch (kind) {
    case 0: ClearReplicateHint(AllHints); break;
    case 1: ClearReplicateHint(SymmetryHint); break;
    case 3: ClearReplicateHint(PeriodicClippedHint); break;
    case 4: ClearReplicateHint(PeriodicShownHint); break;
    default: break;
    }
    return removed;
}

void Cell::Refresh(bool rebuild)
{
    // Does nothing without a symmetry or when no images exist, so it never creates the first
    // images.
    if (m_symmetry == nullptr || !ReplicateAtomsExist(0))
        return;
    if (!rebuild) {
        // Without a rebuild, only moves the existing images to match their atoms.
        VisitSourceAtoms([&](Atom3d& atom) {
            ReplicateAtom::UpdateCoords(&atom, this, m_fracToCart, m_cartToFrac, m_symmetry);
        });
        return;
    }
    // Collected first: the rebuild changes the children being walked.
    std::vector<Atom3d*> atoms;
    VisitSourceAtoms([&](Atom3d& atom) { atoms.push_back(&atom); });
    for (Atom3d* atom : atoms) {
        ReplicateAtom::RemoveAllSymmetryChildren(atom);
        ReplicateAtom::ConstructSymmetryAtoms(atom, this, m_fracToCart, m_cartToFrac, m_symmetry);
    }
}

// Gathers matching atoms in tree order, with their fractional positions, from index first on: with
// append the earlier entries stay, and without it the list is replaced. When nothing is found for
// a builder (skipClipped false), the list is left untouched and 0 is returned; for display, an
// empty result still truncates the list.
int Cell::CollectAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append, bool skipClipped) const
{
    const size_t first = append ? atoms.size() : 0;
    std::vector<AtomData> found;
    VisitDescendents([&](Object& object) {
        bool take = false;
        switch (mode) {
        case SourceAtoms: take = object.IsA(Atom3d::classType); break;
        case AllAtoms: take = object.IsA(Atom::classType); break;
        case SymmetryImages:
            // Symmetry images only; periodic images are left out.
            take = object.IsA(ReplicateAtom::classType) && !static_cast<ReplicateAtom&>(object).IsPeriodic();
            break;
        }
        if (take && !(skipClipped && object.IsClipped())) {
            auto& atom = static_cast<Atom&>(object);
            // Fractional positions come from the current inverse matrix.
            found.push_back({&atom, atom.GetXYZ() * m_cartToFrac});
        }
        return false;
    });
    if (found.empty() && !skipClipped)
        return 0;
    atoms.resize(first);
    atoms.insert(atoms.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

int Cell::SetupBuilderAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append) const
{
    return CollectAtoms(mode, atoms, append, false);
}

int Cell::SetupDisplayAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append) const
{
    return CollectAtoms(mode, atoms, append, true);
}

void Cell::Print(std::ostream& os) const
{
    if (m_symmetry != nullptr)
        m_symmetry->Print(os);
    os << "FracToCart Matrix: ";
    m_fracToCart.Print(os);
    os << "CartToFrac Matrix: ";
    m_cartToFrac.Print(os);
    os << std::string(20, '=') << "\n";
    if (!ReplicateAtomsExist(0))
        return;
    os << "Replicate Atoms in Cell ... \n";
    VisitDescendents([&](Object& object) {
        if (object.IsA(ReplicateAtom::classType))
            static_cast<ReplicateAtom&>(object).Print(os);
        return false;
    });
}

// ---- Persistence

void Cell::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    // The base reads first, and the fields below must follow in this order.
    Object::Serialize(ar);
    // Read into locals and assigned only after every read has succeeded, so an archive exception
    // leaves this class's fields as they were.
    double specialTol = 0;
    Point3d labelOffset;
    float stickRadius = 0;
    int32_t replicateHint = 0;
    int32_t auxDisplay = 0;
    int32_t networkHint = 0;
    int32_t orientation = 0;
    int32_t periodicity = 0;
    int32_t hasSymmetry = 0;
    ar >> specialTol >> labelOffset >> stickRadius >> replicateHint >> auxDisplay;
    // Archives of the first schemas carry no network hint.
    const uint32_t schema = ar.GetObjectSchema();
    // Schema 1 and an unset schema both skip it, and networkHint then stays 0.
    if (schema != CArchive::schemaUnset && schema != 1)
        ar >> networkHint;
    ar >> orientation >> periodicity >> hasSymmetry;
    if (hasSymmetry != 0) {
        // Held in a unique_ptr, so a failed read deletes it; the cell takes it only once it has
        // been read whole.
        auto symmetry = std::make_unique<Symmetry>();
        symmetry->Serialize(ar);
        SetSymmetry(symmetry.release());
    }
    m_specialTol = FiniteOr(specialTol, defaultSpecialTol);
    m_labelOffset = labelOffset;
    m_stickRadius = FiniteOr(stickRadius, defaultStickRadius);
    m_replicateHint = replicateHint;
    m_auxDisplay = auxDisplay;
    m_networkHint = networkHint;
    m_orientation = orientation;
    m_periodicity = periodicity;
}

void Cell::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    // When storing in modeValue, writes the base properties and then this class's nine keys; when
    // reading, assigns the one property named by key; other modes go to the base first.
    if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, specialTolKey, Storage::DoubleStorage, m_specialTol);
        PropertyStorageArchive offset;
        // The label offset goes inside an embedded archive of its own.
        offset.WriteEmbeddedArchive([this](CArchive& inner) { inner << m_labelOffset; });
        Storage::WriteProperty(ar, index, offsetKey, offset);
        Storage::WriteProperty(ar, index, stickRadiusKey, Storage::FloatStorage, m_stickRadius);
        // Written as an unsigned value and read back the same way.
        Storage::WriteProperty(ar, index, replicateHintKey, Storage::UnsignedIntStorage,
                               static_cast<uint32_t>(m_replicateHint));
        Storage::WriteProperty(ar, index, auxDisplayKey, Storage::LongStorage, m_auxDisplay);
        Storage::WriteProperty(ar, index, networkHintKey, Storage::LongStorage, m_networkHint);
        Storage::WriteProperty(ar, index, orientationKey, Storage::IntStorage, m_orientation);
        Storage::WriteProperty(ar, index, periodicityKey, Storage::IntStorage, m_periodicity);
        // Stored as an object reference, which a read gives back through m_storedSymmetry.
        PropertyStorageObject symmetry(m_symmetry);
        Storage::WriteProperty(ar, index, symmetryKey, symmetry);
        return;
    }
    if (mode == modeValue) {
        if (key == specialTolKey) {
            // A stored number that is not finite falls back to the default, as in Serialize.
            m_specialTol = FiniteOr(storage->GetNumber<double>(), defaultSpecialTol);
        } else if (key == offsetKey) {
            Point3d offset;
            storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { inner >> offset; });
            m_labelOffset = offset;
        } else if (key == stickRadiusKey) {
            m_stickRadius = FiniteOr(storage->GetNumber<float>(), defaultStickRadius);
        } else if (key == replicateHintKey) {
            m_replicateHint = static_cast<int32_t>(storage->GetNumber<uint32_t>());
        } else if (key == auxDisplayKey) {
            m_auxDisplay = storage->GetNumber<int32_t>();
        } else if (key == networkHintKey) {
            m_networkHint = storage->GetNumber<int32_t>();
        } else if (key == orientationKey) {
            m_orientation = storage->GetNumber<int32_t>();
        } else if (key == periodicityKey) {
            m_periodicity = storage->GetNumber<int32_t>();
        } else if (key == symmetryKey) {
            // Anything but a symmetry fails the read, and so does a second
            // one, which nothing would own; none keeps P1.
            if (m_storedSymmetry != nullptr)
                throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
            // Held rather than adopted; PostProcess installs it once the whole read is done.
            m_storedSymmetry = storage->GetObjectAs<Symmetry>();
        } else {
            // Keys this class does not know go to the base.
            Object::GetSetObjectProperties(ar, mode, index, key, storage);
        }
        return;
    }
    Object::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // Adds this class's keys to the count the base already added.
        index += keyCount;
        break;
    case modeBefore:
        PreProcess(ar.IsStoring());
        break;
    case modeAfter:
        PostProcess(ar.IsStoring());
        break;
    case modeDropLinks:
        // A symmetry from the read belongs to the read, which deletes it.
        m_storedSymmetry = nullptr;
        // Only a symmetry adopted from a read is let go; one the cell made itself stays its own
        // and is deleted by the destructor.
        if (m_symmetryFromRead)
            m_symmetry = nullptr;
        break;
    default:
        break;
    }
}

void Cell::PreProcess(bool storing)
{
    // A read starts with no symmetry pending, so one left over from an earlier read is never
    // adopted.
    if (!storing)
        m_storedSymmetry = nullptr;
}

void Cell::PostProcess(bool storing)
{
    // After a read, adopts the pending symmetry, which replaces and deletes the current one, and
    // marks it as coming from the read so that modeDropLinks releases it without deleting it.
    if (storing || m_storedSymmetry == nullptr)
        return;
    Symmetry* stored = m_storedSymmetry;
    // Cleared before the check, so a throw does not leave it pending.
    m_storedSymmetry = nullptr;
    // A symmetry belongs to one cell.
    if (stored->GetCell() != nullptr && stored->GetCell() != this)
        throw CArchiveException(CArchiveException::badIndex);
    SetSymmetry(stored);
    m_symmetryFromRead = true;
}

} // namespace Orlun_MolecularDataModel
