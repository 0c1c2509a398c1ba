// Building a crystal cell: the symmetry images of the source atoms with the
// special positions and duplicates sorted out, their bonds, bonds across the
// faces, packing into the cell and tiling. Every image is a ReplicateAtom
// under the atom it images.

#include "datamodel/crystal/Cell3d.h"

#include "core/NeighborList.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/crystal/SymmetryOp.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// Range that UsableSameTol clamps the same-position tolerance into; a stored 2.0 is used as 0.5,
// and a stored 0 is used as 0.0001.
constexpr double leastSameTol = 0.0001;
constexpr double mostSameTol = 0.5;
// Bucket count given to the NeighborList that every CellIndex builds.
constexpr int hashSize = 1003;
// Bond identifiers of symmetry bonds: the cell's identifier times this plus
// the list index of the source atom.
constexpr int32_t bondIdsPerCell = 1000;

// The 26 neighbouring cells, x then y then z each running -1, 0, 1, and the
// home cell last.
struct ProximityOffsets {
    // Filled so that offsets[26] is always (0, 0, 0); DoProximityBonds uses index 26 to tell the
    // home cell apart when it skips an atom meeting itself.
    LatticeOffset offsets[27];
    ProximityOffsets()
    {
        int n = 0;
        for (int z = -1; z <= 1; ++z)
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (x != 0 || y != 0 || z != 0)
                        offsets[n++] = LatticeOffset(x, y, z);
        offsets[26] = LatticeOffset(0, 0, 0);
    }
};
// One table, built at static initialization and only read afterwards.
const ProximityOffsets proximity;

Point3d ToPoint(const LatticeOffset& offset)
{
    return Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2));
}

// Subtracts each coordinate's floor to bring it into [0, 1): -0.25 becomes 0.75 and 1.0 becomes
// 0.0.
Point3d Wrap(const Point3d& f)
{
    return Point3d(f.GetX() - std::floor(f.GetX()), f.GetY() - std::floor(f.GetY()),
                   f.GetZ() - std::floor(f.GetZ()));
}

// Rounds each coordinate to the nearest integer with halves going up: 0.5 gives 1, -0.5 gives 0,
// -1.6 gives -2.
LatticeOffset Rounded(const Point3d& p)
{
    return LatticeOffset(static_cast<int>(std::floor(p.GetX() + 0.5)), static_cast<int>(std::floor(p.GetY() + 0.5)),
                         static_cast<int>(std::floor(p.GetZ() + 0.5)));
}

Point3d Transform(const SymmetryOp* op, const Point3d& f)
{
    Point3d out;
    op->Transform(f, out);
    return out;
}

// Null on either side does nothing, so callers can pass MakeBond's result straight in, as
// DerivePeriodicBondedAtom does.
void CopyBondProperties(Bond* bond, const Bond* original)
{
    if (bond == nullptr || original == nullptr)
        return;
    bond->SetType(original->GetType());
    bond->SetOrder(original->GetOrder());
    bond->SetDisplayStyle(original->GetDisplayStyle());
    bond->SetIsInRing(original->IsInRing());
}

// Replicates are the images made by a build; source atoms are neither symmetric nor periodic.
bool IsReplicate(const Atom* atom)
{
    return atom->IsSymmetric() || atom->IsPeriodic();
}

// A neighbour list for points of one cell and its neighbours. Points are filed
// from the cell's centre, with voxels wide enough for the search radius and
// for the grid to span the cell three times over, so that no point of a large
// cell falls outside the grid.
class CellIndex {
public:
    // m_centre is the Cartesian point of fractional (0.5, 0.5, 0.5); Add and Find both subtract
    // it, so stored points and queries share one frame centred on the cell.
    CellIndex(const Matrix3x3& fracToCart, double radius)
        : m_centre(Point3d(0.5, 0.5, 0.5) * fracToCart), m_list(VoxelSize(fracToCart, radius), hashSize)
    {
    }

    // Callers treat the returned numbers and the hits from Find as positions in the order the
    // points were added: DoTranslationalOverSpecified maps them through owner, and
    // DoProximityBonds uses them as list indexes.
    int Add(const Point3d& cartesian) { return m_list.Add(cartesian - m_centre); }
    void Clear() { m_list.Clear(); }
    void Find(const Point3d& cartesian, double radius, std::vector<int>& hits) const
    {
        // Cleared first, so a reused vector never keeps the results of an earlier search.
        hits.clear();
        m_list.GetNeighbors(cartesian - m_centre, radius, hits);
    }

private:
    // Takes the bounding box of the eight cell corners and uses its widest side. A 10 Å cube with
    // radius 0.05 gives max(1, 0.05, 0.025) = 1; a 1000 Å cube gives 3 x 1000 / 1200 = 2.5.
    static double VoxelSize(const Matrix3x3& fracToCart, double radius)
    {
        Point3d low = Point3d(0, 0, 0);
        Point3d high = low;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose 0 or 1 on each axis, so i covers all eight corners;
            // corner 0 is the origin, which low and high already hold.
            const Point3d corner = Point3d(i & 1, (i >> 1) & 1, (i >> 2) & 1) * fracToCart;
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], corner[axis]);
                high[axis] = std::max(high[axis], corner[axis]);
            }
        }
        const double extent =
            std::max({high.GetX() - low.GetX(), high.GetY() - low.GetY(), high.GetZ() - low.GetZ()});
        // Half the grid's 1290 cells per axis must reach a cell and a half.
        return std::max({1.0, radius, 3.0 * extent / 1200.0});
    }

    Point3d m_centre;
    NeighborList m_list;
};

// The copies of a wrapped fractional point across the near faces (itself
// included): per axis shifts {0, +1} near 0, {-1, 0} near 1, else {0}.
template <typename Visit>
void ForEachFaceCopy(const Point3d& w, double fractionalTol, Visit visit)
{
    int low[3];
    int high[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Example with tolerance 0.05 and w = (0.02, 0.5, 0.99): x takes shifts 0 and +1, y only
        // 0, z -1 and 0. That gives four copies, w among them.
        low[axis] = w[axis] > 1.0 - fractionalTol ? -1 : 0;
        high[axis] = w[axis] < fractionalTol ? 1 : 0;
    }
    for (int x = low[0]; x <= high[0]; ++x)
        for (int y = low[1]; y <= high[1]; ++y)
            for (int z = low[2]; z <= high[2]; ++z)
                visit(w + Point3d(x, y, z));
}

// Finds a wrapped fractional point, or its copies across the near faces, in
// an index of wrapped Cartesian points.
void FindWrapped(const CellIndex& index, const Point3d& w, double fractionalTol, double tol,
                 const Matrix3x3& fracToCart, std::vector<int>& hits)
{
    // found is refilled for each copy, while hits gathers across all copies, so one stored point
    // can appear in hits more than once.
    std::vector<int> found;
    hits.clear();
    ForEachFaceCopy(w, fractionalTol, [&](const Point3d& copy) {
        index.Find(copy * fracToCart, tol, found);
        hits.insert(hits.end(), found.begin(), found.end());
    });
}

// The same over the few images of one atom, searched one by one: the first
// found, or -1.
int FindFirstWrapped(const std::vector<Point3d>& points, const Point3d& w, double fractionalTol, double tol,
                     const Matrix3x3& fracToCart)
{
    // The loop bound stops each scan at the best index found so far, so across all copies the
    // lowest matching index wins.
    int first = -1;
    // Squared distances are compared, so no square root is taken per point.
    const double tol2 = tol * tol;
    ForEachFaceCopy(w, fractionalTol, [&](const Point3d& copy) {
        const Point3d p = copy * fracToCart;
        for (int i = 0; i < static_cast<int>(points.size()) && (first < 0 || i < first); ++i)
            if (Distance2(p, points[i]) < tol2)
                first = i;
    });
    return first;
}

} // namespace

// ---- Settings

double Cell3d::UsableSameTol() const
{
    const double tol = m_buildInfo.GetSameTol();
    // NaN or infinity falls back to the tolerance of a fresh BuildInfo, 0.05; finite values are
    // clamped to leastSameTol..mostSameTol.
    if (!std::isfinite(tol))
        return BuildInfo().GetSameTol();
    return std::clamp(tol, leastSameTol, mostSameTol);
}

Cell3d::BuildInfo Cell3d::WithUsableTile(BuildInfo settings)
{
    const LatticeOffset tile = settings.GetTile();
    // A negative count becomes 0 and a count above mostTiles becomes mostTiles: (-1, 4, 12)
    // becomes (0, 4, 9).
    settings.SetTile(LatticeOffset(std::clamp(tile.GetAt(0), 0, mostTiles), std::clamp(tile.GetAt(1), 0, mostTiles),
                                   std::clamp(tile.GetAt(2), 0, mostTiles)));
    return settings;
}

void Cell3d::FillBuildList(std::vector<AtomData>& atoms, bool withImages) const
{
    // Cleared first, so every call lists the cell's atoms as they are now. With withImages, the
    // symmetry images follow the sources.
    atoms.clear();
    SetupBuilderAtoms(SourceAtoms, atoms, false);
    if (withImages)
        SetupBuilderAtoms(SymmetryImages, atoms, true);
}

// ---- Build

bool Cell3d::Build(BuildInfo settings)
{
    // Clamped before the comparison, so a request that differs only beyond the limits compares
    // equal to the stored settings.
    settings = WithUsableTile(settings);
    const bool dirty = IsDirty();
    if (settings == m_buildInfo && !dirty)
        return false;
    // Only a dirty cell, a change of the proximity flag or a change of the tolerance remakes the
    // images. A change of packing or tile alone goes straight to BuildDisplay. The raw tolerances
    // are compared, so 0.6 and 0.7 still rebuild even though both are used as 0.5.
    const bool rebuild = dirty || settings.GetProximityBonding() != m_buildInfo.GetProximityBonding() ||
                         settings.GetSameTol() != m_buildInfo.GetSameTol();
    m_buildInfo = settings;
    // Set before the steps, which read it back through GetSpecialPositionTol.
    SetSpecialPositionTol(UsableSameTol());
    if (rebuild) {
        Unbuild();
        std::vector<AtomData> atoms;
        FillBuildList(atoms, false);
        // Returns before BuildDisplay and SetDirty(false), after Unbuild has already removed the
        // images.
        if (atoms.empty())
            return false;
        // This step deletes duplicate sources and nulls their entries; the refill leaves only the
        // survivors for DoSymmetry.
        if (DoTranslationalOverSpecified(atoms))
            FillBuildList(atoms, false);
        DoSymmetry(atoms);
        // Indexing here lets DerivePeriodicAtom in the bonding steps reuse the periodic images
        // DoSymmetry made, instead of adding second ones at the same base and offset.
        IndexPeriodicImages();
        // Refilled with the images, because both bonding steps walk the images' fractional
        // positions as well as the sources'.
        FillBuildList(atoms, true);
        if (DoSymmetryBonds(atoms))
            FillBuildList(atoms, true);
        if (m_buildInfo.GetProximityBonding() && DoProximityBonds(atoms))
            FillBuildList(atoms, true);
    }
    BuildDisplay(settings);
    SetDirty(false);
    return true;
}

bool Cell3d::ImageKey::operator==(const ImageKey& other) const
{
    return base == other.base && offset[0] == other.offset[0] && offset[1] == other.offset[1] &&
           offset[2] == other.offset[2];
}

// Starts from the base pointer's hash and folds in each offset component by multiply and xor, so
// equal keys as defined by operator== hash alike.
size_t Cell3d::ImageKeyHash::operator()(const ImageKey& key) const
{
    size_t hash = std::hash<const Atom*>()(key.base);
    for (const int v : key.offset)
        hash = hash * 1000003u ^ std::hash<int>()(v);
    return hash;
}

void Cell3d::IndexPeriodicImages()
{
    m_periodicImages.clear();
    // Only periodic ReplicateAtoms whose parent is an Atom are keyed, by that parent and their
    // lattice offset. If two share a key, emplace keeps the first one visited.
    VisitDescendents([&](Object& object) {
        if (!object.IsA(ReplicateAtom::classType))
            return false;
        auto& image = static_cast<ReplicateAtom&>(object);
        const auto* base = static_cast<const Object*>(image.GetParent());
        if (image.IsPeriodic() && base != nullptr && base->IsA(Atom::classType)) {
            const LatticeOffset offset = image.GetLatticeOffset();
            m_periodicImages.emplace(
                ImageKey{static_cast<const Atom*>(base), {offset.GetAt(0), offset.GetAt(1), offset.GetAt(2)}},
                &image);
        }
        return false;
    });
}

// Every periodic image is clipped first and every other atom unclipped. Pack and Tile then unclip
// the images the current settings need, so images left over from other settings stay in the tree
// but hidden.
bool Cell3d::BuildDisplay(BuildInfo settings)
{
    m_buildInfo = WithUsableTile(settings);
    IndexPeriodicImages();
    std::vector<AtomData> atoms;
    SetupBuilderAtoms(AllAtoms, atoms, false);
    for (const AtomData& data : atoms)
        data.atom->SetClipped(data.atom->IsPeriodic());
    SetupDisplayAtoms(AllAtoms, atoms, false);
    // Refilled after Pack, so Tile also repeats the images that Pack just unclipped.
    if (Pack(atoms))
        SetupDisplayAtoms(AllAtoms, atoms, false);
    Tile(atoms);
    // The index lives only for this call; it is emptied before returning.
    m_periodicImages.clear();
    SetDirty(false);
    return true;
}

bool Cell3d::Unbuild()
{
    // Resets the clip to (1, 1, 1) before the images go.
    Point3d clip(1.0, 1.0, 1.0);
    SetClip(clip);
    const bool removed = RemoveReplicateAtoms(0);
    std::vector<AtomData> atoms;
    SetupBuilderAtoms(AllAtoms, atoms, false);
    // Only non-replicates are unclipped; the images have already been removed by
    // RemoveReplicateAtoms.
    for (const AtomData& data : atoms)
        if (!IsReplicate(data.atom))
            data.atom->SetClipped(false);
    ClearReplicateHint(AllHints);
    return removed;
}

// ---- Steps

double Cell3d::FractionalReach(double distance) const
{
    // A fractional coordinate changes by at most the distance times the
    // length of its column of CartToFrac.
    double reach = 0.0;
    // Example: a 10 Å cubic cell has CartToFrac columns of length 0.1, so a distance of 0.05 gives
    // a reach of 0.005.
    for (int axis = 0; axis < 3; ++axis) {
        const Point3d column(m_cartToFrac.Get(0, axis), m_cartToFrac.Get(1, axis), m_cartToFrac.Get(2, axis));
        reach = std::max(reach, distance * std::sqrt(Distance2(column, Point3d(0, 0, 0))));
    }
    return reach;
}

// Deletes source atoms that sit on an earlier source up to a lattice translation: atoms at
// fractional x = 0.0 and x = 1.0 wrap to the same point, and the later one goes. It answers true
// when any atom went.
bool Cell3d::DoTranslationalOverSpecified(std::vector<AtomData>& atoms)
{
    const double tol = GetSpecialPositionTol();
    const int n = static_cast<int>(atoms.size());
    const double fractionalTol = FractionalReach(tol);
    CellIndex index(m_fracToCart, tol);
    std::vector<Point3d> wrapped(atoms.size());
    // The atom each point of the index belongs to: the atoms, then the copies
    // of those near a face, the only copies another wrapped atom can meet.
    std::vector<int> owner;
    for (int i = 0; i < n; ++i) {
        wrapped[i] = Wrap(atoms[i].fractional);
        // The wrapped atoms go in first, so index positions 0..n-1 are the atom indexes and
        // owner[i] == i for them.
        index.Add(wrapped[i] * m_fracToCart);
        owner.push_back(i);
    }
    for (int i = 0; i < n; ++i)
        ForEachFaceCopy(wrapped[i], fractionalTol, [&](const Point3d& copy) {
            // The zero shift is the atom itself, which is already in the index.
            if (copy == wrapped[i])
                return;
            index.Add(copy * m_fracToCart);
            owner.push_back(i);
        });
    bool removed = false;
    std::vector<int> hits;
    for (int r = 0; r < n; ++r) {
        // The atom's own point is always among its hits, with owner r, which never counts as
        // earlier. Deleted atoms stay in the index, so a third atom that matches only a deleted
        // one is deleted too.
        index.Find(wrapped[r] * m_fracToCart, tol, hits);
        const bool earlier = std::any_of(hits.begin(), hits.end(), [&](int hit) { return owner[hit] < r; });
        if (earlier) {
            delete atoms[r].atom;
            atoms[r].atom = nullptr;
            removed = true;
        }
    }
    return removed;
}

// For each surviving source, in list order, each operator's image is either a new symmetric image
// or, when it lands on an earlier image of the same atom, a periodic image of that earlier one.
// Example with inversion: an atom at x = 0.5 maps to -0.5, which wraps onto itself (first = 0), so
// a periodic image at offset Rounded(-0.5 - 0.5) = -1 is made. An atom at 0 maps exactly onto
// itself and gets no image.
bool Cell3d::DoSymmetry(std::vector<AtomData>& atoms)
{
    const Symmetry* symmetry = GetSymmetry();
    const int ops = symmetry != nullptr ? symmetry->GetNumSymmetryOps() : 0;
    const double tol = GetSpecialPositionTol();
    // The tolerance turned into a fraction by dividing by the longest edge.
    const double fractionalTol = tol / std::max({m_lengths[0], m_lengths[1], m_lengths[2]});
    // The images of one atom, and those of every atom kept so far: a later
    // atom found among the latter is a duplicate of an earlier one.
    CellIndex made(m_fracToCart, tol);
    std::vector<int> hits;
    std::vector<Point3d> images(static_cast<size_t>(ops));
    std::vector<Point3d> own;
    for (AtomData& data : atoms) {
        if (data.atom == nullptr)
            continue;
        const Point3d f = data.fractional;
        // Searched before this atom's own images are added, so hits come only from earlier atoms;
        // a source that lands on any of their images is deleted as a duplicate.
        FindWrapped(made, Wrap(f), fractionalTol, tol, m_fracToCart, hits);
        if (!hits.empty()) {
            delete data.atom;
            data.atom = nullptr;
            continue;
        }
        auto* atom = static_cast<Atom3d*>(data.atom);
        own.clear();
        // Entry 0 stands for the atom itself: it is never tested, and first == 0 later picks the
        // atom as the base.
        for (int g = 0; g < ops; ++g) {
            images[g] = Transform(symmetry->GetSymmetryOp(g), f);
            Point3d cartesian = images[g] * m_fracToCart;
            const Point3d w = Wrap(images[g]);
            if (g > 0) {
                const int first = FindFirstWrapped(own, w, fractionalTol, tol, m_fracToCart);
                if (first < 0) {
                    DeriveSymmetryAtom(atom, g, cartesian);
                } else {
                    // The lattice offset between this image and the coinciding one, taken from
                    // their unwrapped positions.
                    const LatticeOffset offset = Rounded(images[g] - images[first]);
                    // Null when operator first made no symmetric image because it too coincided;
                    // nothing is then made.
                    Atom* base = first > 0 ? ReplicateAtom::FindSymmetryAtom(atom, static_cast<short>(first))
                                           : static_cast<Atom*>(atom);
                    const bool same = first == 0 && offset.IsSame(0);
                    // No periodic image is made when one already sits at this Cartesian point.
                    if (base != nullptr && !same && ReplicateAtom::FindReplicateAtom(atom, cartesian) == nullptr) {
                        auto* image = new ReplicateAtom;
                        if (!image->MakePeriodic(base, offset, this, cartesian))
                            delete image;
                    }
                }
            }
            // Every operator's wrapped position is recorded, those that coincided included, so
            // later atoms are tested against all of them.
            own.push_back(w * m_fracToCart);
            made.Add(w * m_fracToCart);
        }
    }
    return true;
}

// For each bond a-b of each source, and each operator after the first, the images of a and b under
// that operator are bonded. When either image is periodic, the periodic parent is also bonded to
// the partner's image at the relative offset. Example: a2 periodic at (1, 0, 0) and b2 symmetric
// give d = (-1, 0, 0), so parentA is bonded to parentB's image at (-1, 0, 0). Equal offsets on
// both give d = 0, and no extra bond is made.
bool Cell3d::DoSymmetryBonds(std::vector<AtomData>& atoms)
{
    const Symmetry* symmetry = GetSymmetry();
    if (symmetry == nullptr || symmetry->GetNumSymmetryOps() < 2)
        return false;
    const double tol = GetSpecialPositionTol();
    const int32_t idBase = GetID() * bondIdsPerCell;
    bool bonded = false;
    auto bond = [&](Atom* a, Atom* b, int32_t id, const Bond* original, bool& copied) {
        // Null ends, a self bond and an existing bond are all skipped; bonded records that at
        // least one bond was made.
        if (a == nullptr || b == nullptr || a == b || a->IsBonded(b))
            return;
        Bond* made = a->MakeBond(b, Bond::Single);
        if (made == nullptr)
            return;
        bonded = true;
        made->SetID(id);
        if (!copied)
            CopyBondProperties(made, original);
        copied = true;
    };
    auto imageAt = [&](Atom* atom, Point3d& cartesian) -> Atom* {
        // An operator that maps the atom onto its own position gives the atom itself; otherwise
        // the replicate at that position, or null when none exists.
        if (atom->GetXYZ().Compare(cartesian, tol))
            return atom;
        return ReplicateAtom::FindReplicateAtom(atom, cartesian);
    };
    for (size_t j = 0; j < atoms.size(); ++j) {
        Atom* a = atoms[j].atom;
        if (a == nullptr || IsReplicate(a))
            continue;
        const int32_t id = idBase + static_cast<int32_t>(j);
        // The bonds are read first: bonding the images adds none to a.
        for (int n = 0; n < a->GetNumBonds(); ++n) {
            Bondable* attached = a->GetAttached(n);
            if (attached == nullptr || !attached->IsA(Atom::classType))
                continue;
            auto* b = static_cast<Atom*>(attached);
            const Bond* original = a->GetBond(n);
            // b's fractional position comes from its Cartesian one, while a's is taken from the
            // list.
            const Point3d fb = b->GetXYZ() * m_cartToFrac;
            for (int p = 1; p < symmetry->GetNumSymmetryOps(); ++p) {
                const SymmetryOp* op = symmetry->GetSymmetryOp(p);
                Point3d imgA = Transform(op, atoms[j].fractional) * m_fracToCart;
                Point3d imgB = Transform(op, fb) * m_fracToCart;
                Atom* a2 = imageAt(a, imgA);
                Atom* b2 = imageAt(b, imgB);
                if (a2 == nullptr || b2 == nullptr)
                    continue;
                bool copied = false;
                bond(a2, b2, id, original, copied);
                // A non-periodic image counts as offset zero.
                const LatticeOffset oA = a2->IsPeriodic() ? a2->GetLatticeOffset() : LatticeOffset();
                const LatticeOffset oB = b2->IsPeriodic() ? b2->GetLatticeOffset() : LatticeOffset();
                Atom* parentA = a2->IsPeriodic() ? static_cast<ReplicateAtom*>(a2)->GetPeriodicParent() : a2;
                Atom* parentB = b2->IsPeriodic() ? static_cast<ReplicateAtom*>(b2)->GetPeriodicParent() : b2;
                const LatticeOffset d = oB - oA;
                bool skip = false;
                if (a2->IsPeriodic()) {
                    if (!d.IsSame(0))
                        bond(parentA, DerivePeriodicAtom(parentB, d), id, original, copied);
                    else
                        skip = true;
                }
                if (b2->IsPeriodic() && !skip) {
                    LatticeOffset back = d;
                    back.Negate();
                    bond(parentB, DerivePeriodicAtom(parentA, back), id, original, copied);
                }
            }
        }
    }
    return bonded;
}

bool Cell3d::DoProximityBonds(std::vector<AtomData>& atoms)
{
    // reach is the largest bonding radius among the non-symmetric atoms; it widens both the index
    // voxels and every search radius.
    double reach = 0.0;
    for (const AtomData& data : atoms)
        if (data.atom != nullptr && !data.atom->IsSymmetric())
            reach = std::max(reach, static_cast<double>(data.atom->GetBondingRadius()));
    // Atoms that bond nothing (a bonding radius of 0) have no partners.
    if (!(reach > 0.0))
        return false;
    CellIndex index(m_fracToCart, 2.0 * reach);
    std::vector<Point3d> wrapped(atoms.size());
    std::vector<LatticeOffset> shift(atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Point3d& f = atoms[i].fractional;
        // q is the whole-cell shift that brings the atom into the home cell. It is adjusted by
        // InsideCell's cellIndex when that places the wrapped point in another cell, so both use
        // the same face rule.
        LatticeOffset q(-static_cast<int>(std::floor(f.GetX())), -static_cast<int>(std::floor(f.GetY())),
                        -static_cast<int>(std::floor(f.GetZ())));
        Point3d w = f + ToPoint(q);
        LatticeOffset cellIndex;
        if (!InsideCell(w, cellIndex, true, false)) {
            q -= cellIndex;
            w = f + ToPoint(q);
        }
        wrapped[i] = w * m_fracToCart;
        shift[i] = q;
        index.Add(wrapped[i]);
    }
    Point3d low = Point3d(0, 0, 0) * m_fracToCart;
    Point3d high = low;
    for (int i = 1; i < 8; ++i) {
        const Point3d corner = Point3d(i & 1, (i >> 1) & 1, (i >> 2) & 1) * m_fracToCart;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], corner[axis]);
            high[axis] = std::max(high[axis], corner[axis]);
        }
    }
    // The cell's bounding box grown by twice the reach; shifted points beyond it cannot meet any
    // indexed point.
    low -= 2.0 * reach;
    high += 2.0 * reach;
    std::vector<int> hits;
    for (size_t d = 0; d < atoms.size(); ++d) {
        Atom* atom = atoms[d].atom;
        if (atom == nullptr)
            continue;
        const double radius = atom->GetBondingRadius() + reach;
        for (int k = 0; k < 27; ++k) {
            const Point3d p = wrapped[d] + ToPoint(proximity.offsets[k]) * m_fracToCart;
            const bool outside = p.GetX() < low.GetX() || p.GetY() < low.GetY() || p.GetZ() < low.GetZ() ||
                                 p.GetX() > high.GetX() || p.GetY() > high.GetY() || p.GetZ() > high.GetZ();
            if (outside)
                continue;
            index.Find(p, radius, hits);
            for (const int s : hits) {
                // Only an atom meeting itself in the home cell is skipped; an atom may still bond
                // to its own image in a neighbouring cell.
                if (k == 26 && static_cast<size_t>(s) == d)
                    continue;
                // The image of s whose position lies next to d. Example: d at x = 1.02 (shift -1)
                // and s at 0.98 (shift 0) meet through offset (+1, 0, 0), and 0 - 1 - (-1) = 0
                // gives s itself, 0.04 away.
                Atom* image = DerivePeriodicAtom(atoms[s].atom, shift[s] - proximity.offsets[k] - shift[d]);
                if (image != nullptr && image != atom)
                    atom->ConditionalBondAtoms(image);
            }
        }
    }
    return true;
}

bool Cell3d::Pack(std::vector<AtomData>& atoms)
{
    // SourceOnly hides every replicate. WrapIntoCell hides each non-periodic atom outside the cell
    // and shows a bonded periodic image inside it. Any other hint returns false.
    switch (m_buildInfo.GetSymMethod()) {
    case SourceOnly:
        for (const AtomData& data : atoms)
            data.atom->SetClipped(IsReplicate(data.atom));
        return true;
    case WrapIntoCell:
        for (AtomData& data : atoms) {
            LatticeOffset offset;
            if (data.atom->IsPeriodic() || InsideCell(data.fractional, offset, true, false))
                continue;
            NormalizeOffset(offset, false);
            data.atom->SetClipped(true);
            DerivePeriodicBondedAtom(data.atom, offset, data.fractional);
        }
        return true;
    case DefaultPacking: return PackDefault(atoms);
    }
    return false;
}

bool Cell3d::PackDefault(std::vector<AtomData>& atoms)
{
    const int n = static_cast<int>(atoms.size());
    if (n == 0)
        return false;
    // Bucket count from NextPrime: for 10 atoms, 3 x 10 / 2 = 15, which gives 17.
    std::unordered_map<const Atom*, int> indexOf(static_cast<size_t>(NextPrime(3 * n / 2)));
    for (int i = 0; i < n; ++i)
        indexOf.emplace(atoms[i].atom, i);
    // label is each atom's fragment, offset its lattice offset in that fragment's frame, and
    // infinite the axes on which a bond loop closes with a different offset.
    std::vector<int> label(n, -1);
    std::vector<LatticeOffset> offset(n);
    std::vector<LatticeOffset> infinite(n);
    // The atoms of each fragment, so that two fragments that meet merge the
    // smaller into the larger.
    std::vector<std::vector<int>> members;

    for (int i = 0; i < n; ++i) {
        bool fresh = false;
        if (label[i] < 0) {
            label[i] = static_cast<int>(members.size());
            members.push_back({i});
            fresh = true;
        }
        Atom* atom = atoms[i].atom;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            Bondable* attached = atom->GetAttached(b);
            if (attached == nullptr || !attached->IsA(Atom::classType))
                continue;
            auto* neighbour = static_cast<Atom*>(attached);
            const Atom* parent = neighbour;
            LatticeOffset step;
            if (neighbour->IsPeriodic()) {
                parent = static_cast<ReplicateAtom*>(neighbour)->GetPeriodicParent();
                step = neighbour->GetLatticeOffset();
            }
            const auto found = parent != nullptr ? indexOf.find(parent) : indexOf.end();
            // Clipped parents are not listed.
            if (found == indexOf.end())
                continue;
            const int k = found->second;
            if (label[k] < 0) {
                label[k] = label[i];
                offset[k] = offset[i] + step;
                members[label[i]].push_back(k);
            } else if (label[k] == label[i]) {
                const LatticeOffset expected = offset[i] + step;
                for (int axis = 0; axis < 3; ++axis)
                    if (offset[k].GetAt(axis) != expected.GetAt(axis))
                        infinite[i].SetAt(axis, 1);
            } else if (fresh) {
                // i's fresh fragment holds only i and is the last one in members, so it is dropped
                // and i joins k's fragment.
                members.pop_back();
                label[i] = label[k];
                offset[i] = offset[k] - step;
                members[label[k]].push_back(i);
            } else {
                int into = label[i];
                int from = label[k];
                // Shifts the smaller fragment so the bond agrees. Example: offset[i] = 0,
                // offset[k] = (1, 0, 0), step (0, 0, 1) gives delta (-1, 0, 1), which puts k at
                // (0, 0, 1) = offset[i] + step.
                LatticeOffset delta = offset[i] + step - offset[k];
                if (members[from].size() > members[into].size()) {
                    std::swap(into, from);
                    delta.Negate();
                }
                for (const int m : members[from]) {
                    label[m] = into;
                    offset[m] += delta;
                }
                members[into].insert(members[into].end(), members[from].begin(), members[from].end());
                members[from].clear();
            }
            fresh = false;
        }
    }

    // A fraction of the cell, as in DoSymmetry, but from the clamped tolerance.
    const double fractionalTol = UsableSameTol() / std::max({m_lengths[0], m_lengths[1], m_lengths[2]});
    const size_t fragments = members.size();
    std::vector<LatticeOffset> fragmentShift(fragments);
    std::vector<LatticeOffset> fragmentNear(fragments);
    std::vector<LatticeOffset> fragmentInfinite(fragments);
    for (size_t f = 0; f < fragments; ++f) {
        if (members[f].empty())
            continue;
        double sum[3] = {0, 0, 0};
        for (const int m : members[f]) {
            const Point3d p = atoms[m].fractional + ToPoint(offset[m]);
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += p[axis];
            for (int axis = 0; axis < 3; ++axis)
                if (infinite[m].GetAt(axis) != 0)
                    fragmentInfinite[f].SetAt(axis, 1);
        }
        const double count = static_cast<double>(members[f].size());
        Point3d centroid(sum[0] / count, sum[1] / count, sum[2] / count);
        // The centroid of the fragment, in its own frame, decides one shift for the whole
        // fragment, so a molecule stays whole when packed; the near values from InsideCell add
        // copies along the axes where the centroid lies near a face.
        InsideCell(centroid, fragmentShift[f], fragmentNear[f], fractionalTol, true, false);
        NormalizeOffset(fragmentShift[f], false);
    }

    for (int i = 0; i < n; ++i) {
        LatticeOffset ownShift;
        LatticeOffset ownNear;
        InsideCell(atoms[i].fractional, ownShift, ownNear, fractionalTol, true, false);
        NormalizeOffset(ownShift, false);
        const int f = label[i];
        const LatticeOffset fromFragment = offset[i] + fragmentShift[f];
        int start[3];
        int count[3];
        for (int axis = 0; axis < 3; ++axis) {
            const bool own = fragmentInfinite[f].GetAt(axis) != 0;
            // Along an axis on which the fragment repeats, each atom is placed by its own position
            // instead.
            start[axis] = own ? ownShift.GetAt(axis) : fromFragment.GetAt(axis);
            count[axis] = own ? ownNear.GetAt(axis) : fragmentNear[f].GetAt(axis);
        }
        Atom* atom = atoms[i].atom;
        // Hidden unless the zero offset is among its placements; every other placement becomes a
        // bonded periodic image.
        atom->SetClipped(true);
        for (int x = 0; x <= count[0]; ++x)
            for (int y = 0; y <= count[1]; ++y)
                for (int z = 0; z <= count[2]; ++z) {
                    const LatticeOffset s(start[0] + x, start[1] + y, start[2] + z);
                    if (s.IsSame(0))
                        atom->SetClipped(false);
                    else
                        DerivePeriodicBondedAtom(atom, s, atoms[i].fractional);
                }
    }
    return true;
}

bool Cell3d::Tile(std::vector<AtomData>& atoms)
{
    // Each listed atom gets an image at every (i, j, k) with 0 <= i < tile a and so on, the zero
    // offset excepted: a tile of (2, 1, 3) gives 5 per atom. A count of 0 gives none.
    const LatticeOffset tile = m_buildInfo.GetTile();
    if (atoms.empty() || tile.IsSame(LatticeOffset(1, 1, 1)))
        return false;
    for (AtomData& data : atoms)
        for (int i = 0; i < tile.GetAt(0); ++i)
            for (int j = 0; j < tile.GetAt(1); ++j)
                for (int k = 0; k < tile.GetAt(2); ++k)
                    if (i != 0 || j != 0 || k != 0)
                        DerivePeriodicBondedAtom(data.atom, LatticeOffset(i, j, k), data.fractional);
    return true;
}

// ---- Image makers

Atom* Cell3d::DeriveSymmetryAtom(Atom3d* atom, int op, Point3d& cartesian)
{
    // An existing image for this operator is returned as it is; a new one gets a zero lattice
    // offset.
    if (ReplicateAtom* existing = ReplicateAtom::FindSymmetryAtom(atom, static_cast<short>(op)))
        return existing;
    auto* image = new ReplicateAtom;
    if (!image->MakeSymmetric(atom, op, this, cartesian, LatticeOffset())) {
        delete image;
        return nullptr;
    }
    return image;
}

Atom* Cell3d::DerivePeriodicAtom(Atom* atom, LatticeOffset offset, bool* made)
{
    if (atom == nullptr)
        return nullptr;
    // The fractional position comes from the atom's current Cartesian one.
    Point3d fractional = atom->GetXYZ() * m_cartToFrac;
    return DerivePeriodicAtom(atom, offset, fractional, made);
}

Atom* Cell3d::DerivePeriodicAtom(Atom* atom, LatticeOffset offset, Point3d& fractional, bool* made)
{
    if (made != nullptr)
        *made = false;
    if (atom == nullptr)
        return nullptr;
    Atom* base = atom;
    LatticeOffset total = offset;
    // An image of an image is taken from its base. An image at (1, 0, 0) asked for (0, -1, 0)
    // gives the base's image at (1, -1, 0); asked for (-1, 0, 0), it gives the base itself.
    if (atom->IsPeriodic()) {
        base = static_cast<ReplicateAtom*>(atom)->GetPeriodicParent();
        if (base == nullptr)
            return nullptr;
        total += atom->GetLatticeOffset();
    }
    if (total.IsSame(0))
        return base;
    const ImageKey key{base, {total.GetAt(0), total.GetAt(1), total.GetAt(2)}};
    // Only the index is searched, and it is filled by IndexPeriodicImages and by this method; once
    // BuildDisplay has cleared it, every call makes a new image.
    if (const auto found = m_periodicImages.find(key); found != m_periodicImages.end())
        return found->second;
    auto* image = new ReplicateAtom;
    // offset, not total, is added here, because fractional is the given atom's own position, which
    // already carries its offset.
    if (!image->MakePeriodic(base, total, this, (fractional + ToPoint(offset)) * m_fracToCart)) {
        delete image;
        return nullptr;
    }
    m_periodicImages.emplace(key, image);
    if (made != nullptr)
        *made = true;
    return image;
}

Atom* Cell3d::DerivePeriodicBondedAtom(Atom* atom, LatticeOffset offset, Point3d& fractional)
{
    Atom* image = DerivePeriodicAtom(atom, offset, fractional);
    if (image == nullptr)
        return nullptr;
    image->SetClipped(false);
    // An image with as many bonds as the atom is taken as already bonded and left as it is.
    if (image == atom || image->GetNumBonds() == atom->GetNumBonds())
        return image;
    for (int b = 0; b < atom->GetNumBonds(); ++b) {
        Bondable* attached = atom->GetAttached(b);
        if (attached == nullptr || !attached->IsA(Atom::classType))
            continue;
        auto* neighbour = static_cast<Atom*>(attached);
        Atom* parent = neighbour;
        LatticeOffset at = offset;
        if (neighbour->IsPeriodic()) {
            parent = static_cast<ReplicateAtom*>(neighbour)->GetPeriodicParent();
            at += neighbour->GetLatticeOffset();
        }
        bool made = false;
        // The neighbour's image at this offset plus its own offset: a neighbour that is itself an
        // image at (0, 1, 0), asked for (1, 0, 0), gives its parent's image at (1, 1, 0).
        Atom* partner = DerivePeriodicAtom(parent, at, &made);
        if (partner == nullptr || partner == image || image->IsBonded(partner))
            continue;
        // A partner made only for this bond stays hidden until something unclips it.
        if (made)
            partner->SetClipped(true);
        CopyBondProperties(image->MakeBond(partner, Bond::Single), atom->GetBond(b));
    }
    return image;
}

// ---- Helpers offered to callers

void Cell3d::ConstructBonds()
{
    std::vector<AtomData> atoms;
    SetupBuilderAtoms(AllAtoms, atoms, false);
    // Symmetric images are rebonded in the first pass and periodic ones in the second.
    for (const bool periodic : {false, true})
        for (const AtomData& data : atoms) {
            if (!IsReplicate(data.atom) || data.atom->IsPeriodic() != periodic)
                continue;
            auto* image = static_cast<ReplicateAtom*>(data.atom);
            auto* parent = static_cast<Object*>(image->GetParent());
            if (parent != nullptr && parent->IsA(Atom::classType))
                image->ConstructBonds(static_cast<Atom*>(parent));
        }
}

Point3d Cell3d::GetCentroid(const std::vector<AtomData>& atoms, bool cartesian) const
{
    // An empty list gives the origin. Positions are not wrapped, so atoms at 0.1 and 0.9 average
    // to 0.5.
    if (atoms.empty())
        return Point3d(0, 0, 0);
    double sum[3] = {0, 0, 0};
    for (const AtomData& data : atoms)
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += data.fractional[axis];
    const double n = static_cast<double>(atoms.size());
    const Point3d centroid(sum[0] / n, sum[1] / n, sum[2] / n);
    return cartesian ? centroid * m_fracToCart : centroid;
}

bool Cell3d::IsPrime(int x)
{
    // Everything below 4 counts as prime; larger numbers are tried against 2 and then odd divisors
    // up to the square root.
    if (x < 4)
        return true;
    if (x % 2 == 0)
        return false;
    const int last = static_cast<int>(std::sqrt(static_cast<double>(x)));
    for (int d = 3; d <= last; d += 2)
        if (x % d == 0)
            return false;
    return true;
}

int Cell3d::NextPrime(int a)
{
    // The odd number just above the largest even number not over a: 10 and 11 both give 11, and 15
    // gives 15, which is not prime, so the result is 17.
    int candidate = (a / 2) * 2 + 1;
    while (!IsPrime(candidate))
        candidate += 2;
    return candidate;
}

} // namespace Orlun_MolecularDataModel
