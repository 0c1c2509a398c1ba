/*
 * Moves atom coordinates to change stereochemistry, acting on the first non-empty selection kind
 * among molecules, bonds and atoms. Molecules are mirrored in z through their centre. For a bond,
 * the smaller side is turned half a turn about the bond line. For an atom, some substituent
 * branches are turned half a turn about an axis through the atom, so that two branches trade
 * places. Ring flags are refreshed before bond and atom work because ring membership decides what
 * moves. A bridgehead atom is instead pushed through its neighbours and relaxed by
 * CleanAroundAtom, under the command's seed.
 */
#include "commands/CmdInvert.h"

#include "chemistry/CleanAtoms.h"
#include "commands/RingFlags.h"
#include "commands/SeededRandom.h"
#include "core/Matrix4x4.h"
#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/AtomIterator.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Atoms this many bonds from an inverted centre and nearer are relaxed; the
// next three shells are held fixed, so that every bond, angle and torsion
// term of a relaxed atom keeps its far end.
constexpr int relaxedDepth = 8;
constexpr int fixedShell = 3;

// Direction only: bond lengths do not weigh in the axis sums below.
Point3d UnitTowards(const Bondable* from, const Bondable* to)
{
    return Normalize(to->GetXYZ() - from->GetXYZ());
}

// Into fragment: the fragment of start that is not reached through centre.
void GetFragmentBeyond(const Bondable* start, Bondable* centre, SetCollection& fragment)
{
    // With centre in stop the walk cannot cross back through it, so the set is only the branch
    // hanging off start.
    SetCollection stop;
    stop.Add(centre);
    start->GetFragment(&fragment, nullptr, &stop, nullptr, false);
}

void AddAll(OrdCollection& to, const SetCollection& from)
{
    POSITION pos = from.GetStartPosition();
    while (pos != nullptr)
        to.Add(from.GetNext(pos));
}

// Appends the fragment of start that is not reached through centre.
void AddFragmentBeyond(OrdCollection& to, const Bondable* start, Bondable* centre)
{
    SetCollection fragment;
    GetFragmentBeyond(start, centre, fragment);
    AddAll(to, fragment);
}

// False for a null document, so the check methods can run without one.
bool AnySelected(const ChemDoc* doc, unsigned classType)
{
    return doc != nullptr &&
           doc->GetTreeRoot()->IsAnySelected(FilterType(classType, Filter::include));
}

// The first selected object of the class (any object for Object) in tree order.
Object* FirstSelected(const ChemDoc* doc, unsigned classType)
{
    return doc->GetTreeRoot()->VisitDescendents(
        [&](Object& object) { return object.IsSelected() && object.IsA(classType); });
}

std::vector<Object*> ObjectsOf(const OrdCollection& collection)
{
    std::vector<Object*> objects;
    for (int i = 0; i < collection.GetSize(); ++i)
        objects.push_back(collection[i]);
    return objects;
}

} // namespace

// The seed is fixed at construction so that copies and repeated runs share it.
CmdInvert::CmdInvert() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdInvert::~CmdInvert() = default;

Command* CmdInvert::Create(const char*)
{
    return new CmdInvert;
}

Command* CmdInvert::Copy() const
{
    return new CmdInvert(*this);
}

std::string CmdInvert::GetName() const
{
    return "Invert";
}

bool CmdInvert::IsSuitable(const ChemDoc* doc) const
{
    return CheckForAtoms(doc) || CheckForBonds(doc) || CheckForMolecules(doc);
}

std::string CmdInvert::GetMenuName(const ChemDoc* doc) const
{
    // The menu text follows the first check that passes, atoms tried first.
    if (CheckForAtoms(doc))
        return "&Invert Atom(s)";
    if (CheckForMolecules(doc))
        return "&Invert Molecule(s)";
    if (CheckForBonds(doc))
        return "&Invert Bond(s)";
    return "&Invert";
}

bool CmdInvert::CheckForMolecules(const ChemDoc* doc) const
{
    return AnySelected(doc, Molecule::classType);
}

bool CmdInvert::CheckForBonds(const ChemDoc* doc) const
{
    if (!AnySelected(doc, Bond::classType))
        return false;
    const auto* bond = static_cast<const Bond*>(FirstSelected(doc, Bond::classType));
    // Order strictly between 1.0 and 2.5 counts: an aromatic 1.5 passes outside a ring, while a
    // single 1.0 or a triple 3.0 fails.
    return bond != nullptr && bond->GetOrder() > 1.0 && bond->GetOrder() < 2.5 && !bond->IsInRing();
}

bool CmdInvert::CheckForAtoms(const ChemDoc* doc) const
{
    if (!AnySelected(doc, Atom::classType))
        return false;
    const Object* first = FirstSelected(doc, Object::classType);
    if (first == nullptr || !first->IsA(Atom::classType))
        return false;
    const auto* atom = static_cast<const Atom*>(first);
    // Heavy neighbours are bonds minus hydrogens: 4 bonds with 1 H gives 3 and passes, while 4
    // bonds with 2 H gives 2 and fails.
    return atom->GetHybridization() == Atom::Sp3 && atom->GetNumBonds() - atom->GetNumHydrogens() > 2;
}

bool CmdInvert::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    // Held for the whole of Do, so that every relaxation below runs with the command's seed.
    const SeededRandom random(m_seed);
    TreeRoot* root = doc->GetTreeRoot();
    OrdCollection selected;
    // Only the first non-empty kind is inverted; atoms selected beside a molecule are ignored. Do
    // returns true even when nothing matches.
    if (root->GetSelectionSet(selected, Molecule::classType, TreeRoot::allObjects) && selected.GetSize() > 0) {
        InvertSelectedMolecules(selected);
    } else if (root->GetSelectionSet(selected, Bond::classType, TreeRoot::allObjects) && selected.GetSize() > 0) {
        // Refreshed so that IsInRing in the inversion reflects the current bonds.
        RingFlags::Update(ObjectsOf(selected));
        InvertBond(selected);
    } else if (root->GetSelectionSet(selected, Atom3d::classType, TreeRoot::allObjects) && selected.GetSize() > 0) {
        RingFlags::Update(ObjectsOf(selected));
        InvertAtoms(selected);
    }
    return true;
}

void CmdInvert::InvertSelectedMolecules(const OrdCollection& molecules)
{
    for (int i = 0; i < molecules.GetSize(); ++i) {
        const auto* molecule = static_cast<const Molecule*>(molecules[i]);
        // Mirrors through z = centerZ, z' = 2c − z; with c = 1, z = 3 goes to −1, while x and y
        // stay.
        const double centerZ = molecule->CalculateCenter().GetZ();
        molecule->VisitDescendents([&](Object& object) {
            if (object.IsA(Atom3d::classType)) {
                auto& atom = static_cast<Atom3d&>(object);
                const Point3d p = atom.GetXYZ();
                atom.SetXYZ(Point3d(p.GetX(), p.GetY(), 2.0 * centerZ - p.GetZ()));
            }
            // Returning false keeps the visit going over every descendant.
            return false;
        });
    }
}

void CmdInvert::InvertBond(const OrdCollection& bonds)
{
    for (int i = 0; i < bonds.GetSize(); ++i) {
        auto* bond = static_cast<Bond*>(bonds[i]);
        if (bond->IsInRing() || bond->GetOrder() <= 1.0 || bond->GetOrder() > 2.5)
            continue;
        Bondable* first = bond->GetAtom1();
        Bondable* second = bond->GetAtom2();
        OrdCollection side1;
        OrdCollection side2;
        const int count1 = CollectAtoms(side1, first, second);
        // Each side is counted from its own end, blocked at the other end and that end's other
        // neighbours.
        const int count2 = CollectAtoms(side2, second, first);
        if (count1 == 0 || count2 == 0)
            return;
        const Point3d axis = second->GetXYZ() - first->GetXYZ();
        // The smaller side turns; with 2 atoms beyond first and 10 beyond second, the 2 move about
        // the line through first along the bond.
        TransformAtoms(count1 <= count2 ? side1 : side2, Matrix4x4(axis, first->GetXYZ(), 180.0));
    }
}

int CmdInvert::CollectAtoms(OrdCollection& atoms, Bondable* start, Bondable* far)
{
    if (!start->IsA(Atom::classType))
        return 0;
    // Blocking far and its other neighbours keeps the walk on start's side, even round a ring.
    SetCollection stop;
    stop.Add(far);
    for (int i = 0; i < far->GetNumBonds(); ++i)
        if (Bondable* neighbour = far->GetAttached(i); neighbour != start)
            stop.Add(neighbour);
    AtomIterator walk(static_cast<Atom*>(start), GraphIterator::BreadthFirst, &stop, false);
    int count = 0;
    while (Object* atom = walk.GetNext()) {
        // start lies on the rotation axis, so moving it would change nothing.
        if (atom == start)
            continue;
        atoms.Add(atom);
        ++count;
    }
    return count;
}

void CmdInvert::TransformAtoms(const OrdCollection& atoms, const Matrix4x4& matrix)
{
    for (int i = 0; i < atoms.GetSize(); ++i) {
        auto* atom = static_cast<Geometric*>(atoms[i]);
        atom->SetXYZ(matrix.Transform(atom->GetXYZ()));
    }
}

void CmdInvert::InvertAtoms(const OrdCollection& atoms)
{
    for (int i = 0; i < atoms.GetSize(); ++i)
        InvertOneAtom(static_cast<Atom*>(atoms[i]));
}

void CmdInvert::InvertOneAtom(Atom* atom)
{
    const int numBonds = atom->GetNumBonds();
    // Fewer than three bonds cannot be inverted here.
    if (numBonds < 3)
        return;
    const Point3d p = atom->GetXYZ();
    int ringBonds = 0;
    Bondable* lastOutsideRing = nullptr;
    // lastOutsideRing ends as the highest-index neighbour reached through a non-ring bond.
    for (int i = 0; i < numBonds; ++i) {
        if (atom->GetBond(i)->IsInRing())
            ++ringBonds;
        else
            lastOutsideRing = atom->GetAttached(i);
    }
    // With three ring bonds no branch pair can be swapped freely, so the atom itself is pushed
    // through below.
    const bool bridgehead = atom->GetHybridization() == Atom::Sp3 && ringBonds == 3;
    if (!bridgehead) {
        // stop is the first ring or double bond; that branch is the pivot.
        int stop = -1;
        for (int i = 0; i < numBonds && stop < 0; ++i)
            if (atom->GetBond(i)->IsInRing() || atom->GetBond(i)->GetType() == Bond::Double)
                stop = i;
        Point3d axis;
        OrdCollection move;
        if (stop < 0) {
            // Turning branches 2 and 3 half a turn about the bisector of branches 0 and 1
            // exchanges the places of 2 and 3 while 0 and 1 stay.
            axis = Normalize(UnitTowards(atom, atom->GetAttached(0)) + UnitTowards(atom, atom->GetAttached(1)));
            AddFragmentBeyond(move, atom->GetAttached(2), atom);
            if (numBonds > 3)
                AddFragmentBeyond(move, atom->GetAttached(3), atom);
        } else if (!atom->GetBond(stop)->IsInRing()) {
            axis = UnitTowards(atom, atom->GetAttached(stop));
            for (int i = 0; i < numBonds; ++i)
                if (i != stop)
                    AddFragmentBeyond(move, atom->GetAttached(i), atom);
        } else {
            // ringPart is everything reached through the ring neighbour; a second neighbour inside
            // it closes the ring, and more than one such neighbour aborts.
            Bondable* ring = atom->GetAttached(stop);
            SetCollection ringPart;
            GetFragmentBeyond(ring, atom, ringPart);
            Bondable* inRing = nullptr;
            bool ambiguous = false;
            for (int i = 0; i < numBonds; ++i) {
                Bondable* neighbour = atom->GetAttached(i);
                if (i == stop)
                    continue;
                if (!ringPart.IsMember(neighbour))
                    AddFragmentBeyond(move, neighbour, atom);
                else if (inRing == nullptr)
                    inRing = neighbour;
                else
                    ambiguous = true;
            }
            if (inRing == nullptr || ambiguous)
                return;
            axis = Normalize(UnitTowards(atom, ring) + UnitTowards(atom, inRing));
            // If the ring part has fewer atoms than the outside branches, the ring part moves
            // instead.
            if (ringPart.GetSize() < move.GetSize()) {
                move.RemoveAll();
                AddAll(move, ringPart);
            }
        }
        if (move.GetSize() > 0)
            TransformAtoms(move, Matrix4x4(axis, p, 180.0));
        return;
    }
    if (numBonds == 3) {
        // The sum of unit bond vectors points into the neighbours' side, and the atom moves one
        // unit along it. The temporary carbon, 2.6 units out on that line, is bonded while the
        // cleaning runs and then deleted.
        Point3d sum;
        for (int i = 0; i < 3; ++i)
            sum += UnitTowards(atom, atom->GetAttached(i));
        const Point3d s = Normalize(sum);
        atom->SetXYZ(p + s);
        auto* helper = new Atom3d(atom->GetParent(), "C");
        helper->SetXYZ(p + s + 1.6 * s);
        atom->MakeBond(helper, Bond::Single);
        CleanAroundAtom(atom);
        delete helper;
    } else if (numBonds == 4 && lastOutsideRing != nullptr) {
        const Point3d d = UnitTowards(lastOutsideRing, atom);
        OrdCollection fragment;
        AddFragmentBeyond(fragment, lastOutsideRing, atom);
        for (int i = 0; i < fragment.GetSize(); ++i) {
            auto* moved = static_cast<Geometric*>(fragment[i]);
            // Each fragment atom is reflected through p and shifted by d: with p at the origin, an
            // atom at (1.5, 0, 0) and d = (−1, 0, 0), it lands at (−2.5, 0, 0).
            moved->SetXYZ(2.0 * p - moved->GetXYZ() + d);
        }
        CleanAroundAtom(atom);
    }
}

void CmdInvert::CleanAroundAtom(Atom* atom)
{
    // The atom is fixed; depths 1 to 8 are relaxed, and depths 9 to 11 are added to move but held
    // fixed; the walk stops past 11.
    OrdCollection move;
    OrdCollection fixed;
    fixed.Add(atom);
    AtomIterator walk(atom, GraphIterator::BreadthFirst, nullptr, false);
    while (Object* reached = walk.GetNext()) {
        const int depth = walk.GetDepth();
        if (depth > relaxedDepth + fixedShell)
            break;
        move.Add(reached);
        if (depth > relaxedDepth)
            fixed.Add(reached);
    }
    // Three short passes without nonbonded terms settle the bonded geometry first; a longer pass
    // with them follows.
    CleanAtoms clean;
    clean.SetApplyTo(&move, &fixed);
    clean.SetNumCycles(100);
    clean.SetDoNonbondEnergy(false);
    for (int pass = 0; pass < 3; ++pass)
        clean.Clean();
    clean.SetNumCycles(500);
    clean.SetDoNonbondEnergy(true);
    clean.Clean();
}
