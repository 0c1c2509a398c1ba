/*
 * Turns a flat sketch into 3D coordinates before the inherited clean-up minimiser runs. SetApplyTo
 * rescales the sketch to a standard bond length, lifts atoms off the plane at wedged and crowded
 * centres, and may create hydrogens opposite wedges, recording them by object id and adding them
 * to the atoms that move. Clean minimises in three stages, then deletes those hydrogens; the next
 * SetApplyTo and the destructor do the same.
 */
#include "chemistry/Clean2dTo3d.h"

#include "chemistry/ForceFieldElements.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

// The bond length a sketch is scaled to; below minimumAverage its bonds count
// as of no length.
constexpr double sketchBond = 1.6;
constexpr double minimumAverage = 0.001;
// Only the first this-many atoms of the collection feed the average bond length.
constexpr int sampledAtoms = 10;
// The largest side of the square a degenerate sketch is scattered over.
constexpr int maximumScatter = 40;
// How far a wedge lifts, and the tetrahedral hint of a flat centre.
constexpr double wedgeLift = 1.0;
constexpr double tetrahedralHint = 0.3;

void SetZ(Bondable* atom, double z)
{
    const Point3d p = atom->GetXYZ();
    atom->SetXYZ(Point3d(p.GetX(), p.GetY(), z));
}

// The atoms of the collection, in order.
std::vector<Atom3d*> AtomsOf(const OrdCollection* atoms)
{
    std::vector<Atom3d*> found;
    if (atoms == nullptr)
        return found;
    for (int i = 0; i < atoms->GetSize(); ++i) {
        Object* object = atoms->GetAt(i);
        if (object != nullptr && object->IsA(Atom3d::classType))
            found.push_back(static_cast<Atom3d*>(object));
    }
    return found;
}

} // namespace

Clean2dTo3d::Clean2dTo3d() = default;

Clean2dTo3d::~Clean2dTo3d()
{
    DeleteCreatedHydrogens();
}

void Clean2dTo3d::DeleteCreatedHydrogens()
{
    // Ids are kept rather than pointers, and an id that no longer names an Atom3d is skipped.
    for (const uint32_t oid : m_createdHydrogens) {
        Base* made = Base::GetObject(oid);
        if (made != nullptr && made->IsA(Atom3d::classType))
            delete static_cast<Atom3d*>(made);
    }
    m_createdHydrogens.clear();
}

bool Clean2dTo3d::IsWithinReach(Object* object)
{
    if (object == nullptr)
        return true;
    double atoms = 0.0;
    double terms = 0.0;
    DescendentIterator walk(object, Atom::classType, false);
    while (Object* found = walk.GetNext()) {
        const auto* atom = static_cast<const Atom*>(found);
        const double bonds = atom->GetNumBonds();
        atoms += 1.0;
        // The angles at the atom, and the torsions about each bond it starts.
        terms += bonds * (bonds - 1.0) / 2.0;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            const Bond* bond = atom->GetBond(b);
            if (bond->GetAtom1() == atom && bond->GetAtom2() != nullptr)
                terms += (bonds - 1.0) * std::max(bond->GetAtom2()->GetNumBonds() - 1, 0);
        }
    }
    // Ethane gives 6 angles at each carbon plus 3 x 3 = 9 torsions about the C-C bond, while C-H
    // bonds add none: 21 terms over 8 atoms. The per-atom limit and the total-work limit must both
    // hold.
    return terms <= maxTermsPerAtom * atoms && terms + atomWork * atoms <= maxWork;
}

void Clean2dTo3d::SetApplyTo(Object* object)
{
    // Hydrogens made for an earlier set go before the atoms are collected.
    DeleteCreatedHydrogens();
    OrdCollection atoms;
    if (object != nullptr) {
        DescendentIterator walk(object, Atom::classType, false);
        while (Object* atom = walk.GetNext())
            atoms.Add(atom);
    }
    SetApplyTo(&atoms, nullptr);
}

void Clean2dTo3d::SetApplyTo(const OrdCollection* atoms, const OrdCollection* fixed)
{
    // Hydrogens made for an earlier set would stay in the document for good;
    // the collections may name them, so they are left out before they go.
    OrdCollection move;
    OrdCollection held;
    // The collections are filtered while the recorded hydrogens still exist, because their ids are
    // read from the objects themselves.
    KeepAllButCreatedHydrogens(atoms, move);
    KeepAllButCreatedHydrogens(fixed, held);
    DeleteCreatedHydrogens();
    // Scaling comes before the wedge lifts, which are in final units and would otherwise be scaled
    // with the sketch.
    CorrectScaling(&move);
    SproutHydrogensOnChiralAtoms(&move);
    for (const uint32_t oid : m_createdHydrogens)
        move.Add(static_cast<Object*>(Base::GetObject(oid)));
    CleanAtoms::SetApplyTo(&move, fixed != nullptr ? &held : nullptr);
}

void Clean2dTo3d::KeepAllButCreatedHydrogens(const OrdCollection* objects, OrdCollection& kept) const
{
    if (objects == nullptr)
        return;
    for (int i = 0; i < objects->GetSize(); ++i) {
        Object* object = objects->GetAt(i);
        if (object == nullptr || std::find(m_createdHydrogens.begin(), m_createdHydrogens.end(), object->GetOID()) ==
                                     m_createdHydrogens.end())
            kept.Add(object);
    }
}

void Clean2dTo3d::CorrectScaling(const OrdCollection* collection)
{
    const std::vector<Atom3d*> atoms = AtomsOf(collection);
    const int count = static_cast<int>(atoms.size());
    // Fewer than two atoms, or no bonded atom among those sampled, leave the sketch unscaled.
    if (count < 2)
        return;
    double sum = 0.0;
    int bonded = 0;
    for (int i = 0; i < std::min(count, sampledAtoms); ++i) {
        const Atom3d* atom = atoms[static_cast<size_t>(i)];
        if (atom->GetNumBonds() == 0)
            continue;
        // Each sampled atom contributes the length of its first bond only.
        sum += Distance(atom->GetXYZ(), atom->GetAttached(0)->GetXYZ());
        ++bonded;
    }
    if (bonded == 0)
        return;
    const double average = sum / bonded;
    if (average >= minimumAverage) {
        // Scaling is about the origin and includes z. Sketch bonds averaging 0.8 give a scale of
        // 2, doubling every coordinate of the collection's atoms.
        const double scale = sketchBond / average;
        for (Atom3d* atom : atoms) {
            const Point3d p = atom->GetXYZ();
            atom->SetXYZ(Point3d(p.GetX() * scale, p.GetY() * scale, p.GetZ() * scale));
        }
        return;
    }
    // Every bond of no length: the atoms are spread out for the minimiser.
    const double side = std::min(count, maximumScatter);
    const double maximum = m_random.GetMaximumValue();
    for (Atom3d* atom : atoms) {
        const double r1 = m_random();
        const double r2 = m_random();
        const Point3d p = atom->GetXYZ();
        atom->SetXYZ(Point3d(p.GetX() + r2 / maximum * side, p.GetY() + r1 / maximum * side, p.GetZ()));
    }
}

Atom3d* Clean2dTo3d::PartnerHydrogen(Atom3d* centre)
{
    // An atom needing exactly one hydrogen gets a new one in its parent, bonded singly. Its id is
    // recorded so that it can be deleted later, and a refused bond deletes it at once.
    if (centre->GetNumHydrogensToAdd() == 1) {
        Object* parent = centre->GetParent();
        if (parent == nullptr)
            return nullptr;
        auto* hydrogenAtom = new Atom3d(parent, "H");
        if (centre->MakeBond(hydrogenAtom, Bond::Single) == nullptr) {
            delete hydrogenAtom;
            return nullptr;
        }
        m_createdHydrogens.push_back(hydrogenAtom->GetOID());
        return hydrogenAtom;
    }
    // Otherwise a partner exists only for an atom with exactly one hydrogen neighbour.
    if (centre->GetNumHydrogens() == 1) {
        for (int b = 0; b < centre->GetNumBonds(); ++b) {
            Bondable* neighbour = centre->GetAttached(b);
            if (neighbour->IsA(Atom3d::classType) && IsAtomOf(neighbour, hydrogen))
                return static_cast<Atom3d*>(neighbour);
        }
    }
    return nullptr;
}

void Clean2dTo3d::SproutHydrogensOnChiralAtoms(const OrdCollection* collection)
{
    for (Atom3d* atom : AtomsOf(collection)) {
        // Flat means the atom and the far atom of every bond it starts lie at z 0.
        bool flat = atom->GetXYZ().GetZ() == 0.0;
        const Bond* wedged = nullptr;
        bool lastConsidered = false;
        // Only the bonds that start at the atom: a wedge points from its
        // first atom.
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            const Bond* bond = atom->GetBond(b);
            lastConsidered = bond->GetAtom1() == atom;
            if (!lastConsidered)
                continue;
            if (bond->GetAtom2()->GetXYZ().GetZ() != 0.0)
                flat = false;
            if (bond->GetWedge() != Bond::NoWedge) {
                wedged = bond;
                break;
            }
        }
        if (wedged == nullptr) {
            // An unwedged flat centre with at least four bonds, whose last listed bond starts at
            // it, gets a tetrahedral hint. Its first two neighbours rise 0.3 and the next two drop
            // 0.3.
            if (lastConsidered && flat && atom->GetNumBonds() >= 4) {
                for (int b = 0; b < 4; ++b) {
                    Bondable* neighbour = atom->GetAttached(b);
                    SetZ(neighbour, neighbour->GetXYZ().GetZ() + (b < 2 ? tetrahedralHint : -tetrahedralHint));
                }
            }
            continue;
        }

        // Hashed goes down; solid and "either" go up.
        const double lift = wedged->GetWedge() == Bond::HashedWedge ? -wedgeLift : wedgeLift;
        Bondable* end = wedged->GetAtom2();
        // An end that has already been lifted keeps its height.
        if (end->GetXYZ().GetZ() == 0.0)
            SetZ(end, lift);
        const Point3d here = atom->GetXYZ();
        Atom3d* partner = PartnerHydrogen(atom);
        if (partner != nullptr && partner != end) {
            // A solid wedge at a centre on z 0 puts its end at z 1 and the hydrogen straight
            // below, at z -1.
            partner->SetXYZ(Point3d(here.GetX(), here.GetY(), here.GetZ() - lift));
            continue;
        }
        // No hydrogen to put opposite: a terminal neighbour, else the last
        // chain member.
        Bondable* chosen = nullptr;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            Bondable* neighbour = atom->GetAttached(b);
            if (neighbour == end)
                continue;
            const int degree = HeavyDegree(neighbour);
            // The first terminal neighbour wins at once. Failing that, the last neighbour of
            // degree 2 is taken, and with neither nothing moves.
            if (degree == 1) {
                chosen = neighbour;
                break;
            }
            if (degree == 2)
                chosen = neighbour;
        }
        if (chosen != nullptr)
            SetZ(chosen, chosen->GetXYZ().GetZ() + here.GetZ() - lift);
    }
}

void Clean2dTo3d::PlaceLeftOutHydrogens(Atom3d* carbon)
{
    carbon->PlaceHydrogens();
}

bool Clean2dTo3d::Clean()
{
    // The first stage runs bonds and angles only, the second adds torsions and the third adds
    // non-bonded terms. Each stage runs stageCycles cycles from where the last left off, and both
    // flags stay on afterwards.
    SetDoTorsionEnergy(false);
    SetDoNonbondEnergy(false);
    SetNumCycles(stageCycles);
    CleanAtoms::Clean();
    SetDoTorsionEnergy(true);
    SetNumCycles(stageCycles);
    CleanAtoms::Clean();
    SetDoNonbondEnergy(true);
    SetNumCycles(stageCycles);
    CleanAtoms::Clean();
    if (!m_createdHydrogens.empty()) {
        DeleteCreatedHydrogens();
        // The working set named them.
        ClearArrays();
    }
    // The stages' results are not passed on, so true is returned in every case.
    return true;
}

} // namespace Orlun_MolecularDataModel
