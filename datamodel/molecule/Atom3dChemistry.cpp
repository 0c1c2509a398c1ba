// The chemistry of Atom3d: valence and hydrogens, lone pairs, donor and
// acceptor roles, the directions of free valences, and the R/S configuration.

#include "datamodel/molecule/Atom3d.h"

#include "core/Matrix3x3.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/PriorityTree.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/NoModifyScope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Element types.
constexpr int hydrogen = 1;
constexpr int carbon = 6;
constexpr int nitrogen = 7;
constexpr int oxygen = 8;
constexpr int fluorine = 9;
constexpr int phosphorus = 15;
constexpr int sulfur = 16;
constexpr int chlorine = 17;
constexpr int bromine = 35;
constexpr int iodine = 53;

// The ranking gives up on substituents whose trees grow past this many
// nodes, and on those it cannot tell apart within this many levels.
constexpr int maxTreeNodes = 255;
constexpr int maxTreeLevels = 40;
// A centre whose three highest-ranked substituents span less than this
// fraction of the volume of a right-angled corner is taken as flat.
constexpr double flatCentre = 1e-4;
// The tetrahedral angle that the two free directions of an sp3 atom with
// two neighbours open to.
constexpr double tetrahedralAngle = 109.5;

// The directions of a free atom, one set per hybridization.
const std::array<Point3d, 2> spSet = {Point3d(1, 0, 0), Point3d(-1, 0, 0)};
const std::array<Point3d, 3> sp2Set = {Point3d(1, 0, 0), Point3d(-0.5, 0.866, 0), Point3d(-0.5, -0.866, 0)};
const std::array<Point3d, 4> sp3Set = {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0),
                                       Point3d(-0.3338, -0.4713, 0.8164), Point3d(-0.3338, -0.4713, -0.8164)};

bool IsHydrogen(const Bondable* object)
{
    return object->IsA(Atom::classType) && static_cast<const Atom*>(object)->GetElementType() == hydrogen;
}

// A hydrogen that UpdateHydrogens and RemoveHydrogens may delete.
bool IsConcreteHydrogen(const Bondable* object)
{
    return object->IsA(Atom3d::classType) && static_cast<const Atom3d*>(object)->GetElementType() == hydrogen;
}

// A sum of bond orders as a count: anything a file may hold stays within int.
int ToCount(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = std::numeric_limits<int>::max() / 4;
    return static_cast<int>(std::clamp(value, -limit, limit));
}


// a . (b x c), without the fallback of Point3d::Cross for parallel vectors.
double TripleProduct(const Point3d& a, const Point3d& b, const Point3d& c)
{
    return a.GetX() * (b.GetY() * c.GetZ() - b.GetZ() * c.GetY()) +
           a.GetY() * (b.GetZ() * c.GetX() - b.GetX() * c.GetZ()) +
           a.GetZ() * (b.GetX() * c.GetY() - b.GetY() * c.GetX());
}

// The normalised reverse of the sum of the unit vectors. When they nearly
// cancel out (opposite bonds; three bonds at 120 degrees, as in a flat
// drawing), a perpendicular: to the first bond, or to the plane of the three.
Point3d AwayFrom(const Point3d* vectors, int count)
{
    constexpr double nearlyCancelled = 0.1;
    Point3d units[3];
    Point3d sum;
    for (int i = 0; i < count; ++i)
        sum += units[i] = Normalize(vectors[i]);
    if (sum.Length() >= nearlyCancelled)
        return Normalize(-sum);
    if (count < 3)
        return units[0].Normal();
    Point3d normal = (units[1] - units[0]).Cross(units[2] - units[0]).Normalize();
    return normal.Dot(sum) > 0.0 ? -normal : normal;
}

// Stores a value computed while it is read: no event, no modified mark.
class QuietScope {
public:
    QuietScope() { TreeNode::SetEventNotify(false); }
    ~QuietScope() { TreeNode::SetEventNotify(m_notify); }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    NoModifyScope m_noModify;
    bool m_notify = TreeNode::GetEventNotify();
};

} // namespace

int Atom3d::GetNumHydrogens() const
{
    int count = 0;
    for (int i = 0; i < GetNumBonds(); ++i)
        if (IsHydrogen(GetAttached(i)))
            ++count;
    return count;
}

int Atom3d::GetHydrogens(BaseCollection& hydrogens) const
{
    int count = 0;
    for (int i = 0; i < GetNumBonds(); ++i) {
        if (Bondable* neighbour = GetAttached(i); IsHydrogen(neighbour)) {
            hydrogens.Add(neighbour);
            ++count;
        }
    }
    return count;
}

bool Atom3d::IsHeteroatom() const
{
    switch (static_cast<int>(GetElementType())) {
    case nitrogen:
    case oxygen:
    case phosphorus:
    case sulfur:
        return true;
    default:
        return false;
    }
}

bool Atom3d::IsHBondAcceptor() const
{
    if (GetNumBonds() == 0)
        return false;
    switch (static_cast<int>(GetElementType())) {
    case fluorine:
    case chlorine:
    case bromine:
    case iodine:
        return true;
    case nitrogen:
    case oxygen:
    case phosphorus:
    case sulfur:
        return GetNumLonePairs() >= 1;
    default:
        return false;
    }
}

bool Atom3d::IsHBondDonor() const
{
    if (GetElementType() == hydrogen) {
        if (GetNumBonds() == 0 || !GetAttached(0)->IsA(Atom::classType))
            return false;
        return static_cast<const Atom*>(GetAttached(0))->IsHeteroatom() && IsActive();
    }
    if (!IsHeteroatom())
        return false;
    if (GetNumHydrogensToAdd() > 0)
        return true;
    // A hidden, deactivated hydrogen lends its role to the heavy atom.
    for (int i = 0; i < GetNumBonds(); ++i)
        if (const Bondable* neighbour = GetAttached(i); IsHydrogen(neighbour))
            return !neighbour->IsActive();
    return false;
}

int Atom3d::GetNumLonePairs() const
{
    const int64_t charge = GetFormalCharge().GetNumerator();
    if (GetElementType() == carbon)
        return charge < 0 ? 1 : 0;
    float pairs = 0.0f;
    for (int i = 0; i < GetNumBonds(); ++i) {
        switch (GetBond(i)->GetType()) {
        case Bond::PartialDouble:
        case Bond::Aromatic:
            pairs += 1.5f;
            break;
        case Bond::Double:
            pairs += 2.0f;
            break;
        default:
            pairs += 1.0f;
            break;
        }
    }
    const int64_t lonePairs = 4 - static_cast<int64_t>(pairs + 0.5f) - charge;
    return static_cast<int>(std::clamp<int64_t>(lonePairs, 0, std::numeric_limits<int>::max()));
}

double Atom3d::BondValenceSum() const
{
    double used = 0.0;
    for (int i = 0; i < GetNumBonds(); ++i)
        used += GetBond(i)->GetValenceContribution(this);
    return used;
}

int Atom3d::GetValenceUsed() const
{
    return ToCount(std::trunc(BondValenceSum() + 0.9));
}

int Atom3d::ChargedValence() const
{
    return m_element->GetValenceForCharge(std::clamp(GetFormalCharge().GetNumerator(), -2, 2));
}

bool Atom3d::HasValenceRule() const
{
    return m_element->GetAtomicNumber() > 0 && !m_element->IsTransitionMetal();
}

int Atom3d::RingShareMark() const
{
    // Most atoms hold no user property: no key to make and look for then.
    return GetUserPropertyTable() != nullptr && HasProperty("nLP") ? 1 : 0;
}

int Atom3d::GetValence() const
{
    int valence = ChargedValence();
    if (GetElementType() != nitrogen && RingShareMark() == 0) {
        if (m_hybridization == Sp)
            valence -= 2;
        else if (m_hybridization == Sp2)
            valence -= 1;
    }
    return std::max(0, valence);
}

bool Atom3d::IsValenceSatisfied() const
{
    return GetNumHydrogensToDelete() == 0 && GetNumHydrogensToAdd() == 0;
}

int Atom3d::GetNumHydrogensToAdd() const
{
    if (!HasValenceRule())
        return 0;
    return std::max(0, ChargedValence() - (GetValenceUsed() - RingShareMark()));
}

int Atom3d::GetNumHydrogensToDelete() const
{
    if (!HasValenceRule())
        return 0;
    // A ring-fusion carbon's three aromatic bonds use 4.5: no hydrogen in excess.
    const int used = ToCount(std::trunc(BondValenceSum()));
    return std::max(0, used - RingShareMark() - ChargedValence());
}

int Atom3d::GetNumHydrogensToSprout() const
{
    Point3d::Array directions;
    return HydrogensToSprout(GetValenceSproutVectors(directions));
}

int Atom3d::HydrogensToSprout(int directions) const
{
    if (directions == 0 || GetElementType() == hydrogen)
        return 0;
    return std::max(0, std::min(GetNumHydrogensToAdd(), 4 - GetValenceUsed()));
}

int Atom3d::GetValenceSproutVectors(Point3d::Array& directions) const
{
    int count = 0;
    GetValenceVectors(directions, count, true);
    return count;
}

void Atom3d::GetValenceVectors(Point3d::Array& out, int& n, bool sprout) const
{
    out.clear();
    n = 0;
    const Point3d* fixed = nullptr;
    int size = 0;
    switch (m_hybridization) {
    case Sp:
        fixed = spSet.data();
        size = static_cast<int>(spSet.size());
        break;
    case Sp2:
        fixed = sp2Set.data();
        size = static_cast<int>(sp2Set.size());
        break;
    case Sp3:
        fixed = sp3Set.data();
        size = static_cast<int>(sp3Set.size());
        break;
    default:
        return;
    }

    const Point3d here = GetXYZ();
    const Bondable* firstTaken = nullptr;
    for (int i = 0; i < std::min(GetNumBonds(), size); ++i) {
        const Bondable* neighbour = GetAttached(i);
        if (sprout && IsHydrogen(neighbour))
            continue;
        if (firstTaken == nullptr)
            firstTaken = neighbour;
        out.push_back(neighbour->GetXYZ() - here);
    }
    const int taken = static_cast<int>(out.size());
    const int m = sprout ? taken : GetNumBonds();

    if (m == 0) {
        out.assign(fixed, fixed + size);
    } else if (m == 1 && size == 2) {
        out.push_back(-Normalize(out[0]));
    } else if (m == 1) {
        // Turn the fixed set so that its first direction points at the
        // neighbour, then about that direction so that the second lies anti
        // to the neighbour's own first other neighbour.
        std::vector<Point3d> set(fixed, fixed + size);
        const Point3d v = here - firstTaken->GetXYZ();
        const double theta = Angle(v, Point3d::origin, set[0]);
        Point3d axis(0, 0, 1);
        if (theta > 0.00001 && theta < 179.99999)
            axis = Normalize(v.Cross(set[0]));
        Matrix3x3 turn;
        turn.SetRotation(axis, 180.0 - theta);
        for (Point3d& direction : set)
            direction = direction * turn;
        if (firstTaken->GetNumBonds() > 1) {
            const Bondable* beyond = firstTaken->GetAttached(0);
            if (beyond == this)
                beyond = firstTaken->GetAttached(1);
            const Point3d w = beyond->GetXYZ() - firstTaken->GetXYZ();
            Matrix3x3 spin;
            spin.SetRotation(set[0], 180.0 - Dihedral(w, Point3d::origin, set[0], set[1]));
            for (size_t k = 1; k < set.size(); ++k)
                set[k] = set[k] * spin;
        }
        for (size_t k = 1; k < set.size(); ++k)
            out.push_back(Normalize(set[k]));
    } else if (m == 2 && size == 3) {
        out.push_back(AwayFrom(out.data(), 2));
    } else if (m == 2 && size == 4) {
        // Two directions in the plane across the bonds, opened to the
        // tetrahedral angle.
        const Point3d bisector = AwayFrom(out.data(), 2);
        Matrix3x3 quarter;
        quarter.SetRotation(bisector, 90.0);
        Point3d first = -(Normalize(out[0]) * quarter);
        Point3d second = -(Normalize(out[1]) * quarter);
        const double half = (tetrahedralAngle - Angle(first, Point3d::origin, second)) / 2.0;
        const Point3d k = first.Cross(second);
        Matrix3x3 open;
        open.SetRotation(-k, half);
        first = first * open;
        open.SetRotation(k, half);
        second = second * open;
        out.push_back(Normalize(first));
        out.push_back(Normalize(second));
    } else if (m == 3 && size == 4) {
        out.push_back(AwayFrom(out.data(), 3));
    }
    n = static_cast<int>(out.size());
}

int Atom3d::UpdateHydrogens(HydrogenSet set, bool add)
{
    const bool isCarbon = GetElementType() == carbon;
    if ((set == AllButCarbon && isCarbon) || (set == CarbonOnly && !isCarbon))
        return 0;
    const uint32_t oid = GetOID();
    auto alive = [this, oid] { return GetObject(oid) == this; };

    // Hydrogens in excess go, the last bonded first, never more than the
    // excess and never below the valence of the stored hybridization.
    const int excess = GetNumHydrogensToDelete();
    int deleted = 0;
    for (int i = GetNumBonds() - 1; i >= 0 && deleted < excess; i = std::min(i, GetNumBonds()) - 1) {
        if (GetNumBonds() == GetValence())
            break;
        Bondable* neighbour = GetAttached(i);
        if (!IsConcreteHydrogen(neighbour) || neighbour->GetNumBonds() != 1 || HasAncestor(neighbour))
            continue;
        delete neighbour;
        ++deleted;
        if (!alive())
            return -excess;
    }
    if (GetElementType() == hydrogen)
        return 0;

    Point3d::Array directions;
    if (GetValenceSproutVectors(directions) == 0)
        return 0;

    const int wanted = add ? HydrogensToSprout(static_cast<int>(directions.size())) : 0;
    // A hydrogen needs a parent in this atom's tree to be bonded in.
    Object* parent = GetParent();
    int added = 0;
    while (parent != nullptr && added < wanted) {
        auto* h = new Atom3d(parent, "H");
        h->SetDisplayStyle(GetDisplayStyle());
        if (MakeBond(h, Bond::Single) == nullptr) {
            delete h;
            break;
        }
        ++added;
        if (!alive())
            return excess > 0 ? -excess : added;
    }

    PlaceHydrogensAlong(directions);
    return excess > 0 ? -excess : added;
}

void Atom3d::PlaceHydrogens()
{
    if (GetElementType() == hydrogen)
        return;
    Point3d::Array directions;
    if (GetValenceSproutVectors(directions) > 0)
        PlaceHydrogensAlong(directions);
}

void Atom3d::PlaceHydrogensAlong(const Point3d::Array& directions)
{
    // The directions after the bonds to heavy atoms are free.
    const uint32_t oid = GetOID();
    const Point3d here = GetXYZ();
    const int firstFree = GetNumBonds() - GetNumHydrogens();
    int k = 0;
    for (int i = 0; i < GetNumBonds(); ++i) {
        Bondable* neighbour = GetAttached(i);
        if (!IsHydrogen(neighbour))
            continue;
        const auto free = static_cast<size_t>(firstFree + k++);
        if (free >= directions.size())
            break;
        neighbour->SetXYZ(here + directions[free]);
        // A listener of the move may delete this atom.
        if (GetObject(oid) != this)
            break;
    }
}

void Atom3d::RemoveHydrogens(HydrogenSet)
{
    const uint32_t oid = GetOID();
    for (int i = GetNumBonds() - 1; i >= 0; i = std::min(i, GetNumBonds()) - 1) {
        Bondable* neighbour = GetAttached(i);
        // An ancestor would take this atom with it.
        if (!IsConcreteHydrogen(neighbour) || HasAncestor(neighbour))
            continue;
        delete neighbour;
        if (GetObject(oid) != this)
            return;
    }
}

Atom::Chirality Atom3d::GetChirality(bool recalculate)
{
    if (GetNumBonds() != 4 || GetNumHydrogens() > 1)
        return NotStereocentre;
    int32_t stored = Undetermined;
    GetProperty("Chirality", stored);
    if (recalculate) {
        const Chirality calculated = CalculateChirality();
        if (calculated != stored) {
            // Reading a configuration is no edit of the document.
            QuietScope quiet;
            SetChirality(calculated);
        }
        return calculated;
    }
    return stored != Undetermined ? static_cast<Chirality>(stored) : CalculateChirality();
}

void Atom3d::SetChirality(Chirality chirality)
{
    if (chirality == MarkStar || chirality == MarkQuestion)
        SetChiralityExt(chirality);
    else
        SetProperty("Chirality", static_cast<int32_t>(chirality), 0);
}

void Atom3d::SetChiralityExt(Chirality chirality)
{
    if (chirality == MarkStar || chirality == MarkQuestion)
        SetProperty("ChiralityPlus", static_cast<int32_t>(chirality), 0);
}

Atom::Chirality Atom3d::CalculateChirality()
{
    constexpr int substituents = 4;
    if (GetNumBonds() < substituents)
        return NotStereocentre;
    std::vector<PriorityTree> trees;
    trees.reserve(substituents);
    for (int i = 0; i < substituents; ++i)
        trees.emplace_back(this, GetAttached(i));
    bool exhausted[substituents] = {false, false, false, false};

    bool separated = false;
    for (int level = 1; level < maxTreeLevels && !separated; ++level) {
        for (int t = 0; t < substituents; ++t) {
            if (exhausted[t])
                continue;
            if (trees[static_cast<size_t>(t)].GetNumNodes() > maxTreeNodes)
                return Undetermined;
            exhausted[t] = !trees[static_cast<size_t>(t)].Expand(level);
            if (trees[static_cast<size_t>(t)].IsOverflowed())
                return Undetermined;
        }
        separated = true;
        for (int a = 0; a < substituents && separated; ++a) {
            for (int b = a + 1; b < substituents; ++b) {
                if (trees[static_cast<size_t>(a)].IsIdentical(trees[static_cast<size_t>(b)])) {
                    if (exhausted[a] && exhausted[b])
                        return NotStereocentre;
                    separated = false;
                    break;
                }
            }
        }
    }
    if (!separated)
        return Undetermined;

    std::stable_sort(trees.begin(), trees.end(),
                     [](const PriorityTree& a, const PriorityTree& b) { return a.RanksAbove(b); });
    const Point3d here = GetXYZ();
    const Point3d a = trees[0].GetSubstituent()->GetXYZ() - here;
    const Point3d b = trees[1].GetSubstituent()->GetXYZ() - here;
    const Point3d c = trees[2].GetSubstituent()->GetXYZ() - here;
    const double triple = TripleProduct(a, b, c);
    // A flat or degenerate centre (a 2-D drawing, coincident atoms) has no
    // configuration; written so that a position that is not a number has none.
    if (!(std::fabs(triple) > flatCentre * a.Length() * b.Length() * c.Length()))
        return Undetermined;
    return triple >= 0.0 ? S : R;
}

} // namespace Orlun_MolecularDataModel
