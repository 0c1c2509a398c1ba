// The bonding members of the residue pool: the walk over the chains that a
// reader built, the links between residues, hydrogens, the distance fallback
// and the disulfide bridges. The bond methods of the templates are in
// ResidueBondMethods.cpp.

#include "datamodel/molecule/ResiduePool.h"

#include "core/NeighborList.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/FilterType.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr double hydrogenReach = 1.2;
constexpr double disulfideReach = 3.0;
// Up to this many candidate pairs a plain double loop is cheaper than filing
// the points in a neighbour list.
constexpr size_t plainLoopPairs = 1024;
// The neighbour list files positions relative to a centre, rounded to float:
// candidates are searched a little beyond the reach and then measured exactly.
constexpr double searchMargin = 0.01;

// The first atom child with that label, as FindChild finds it.
Atom3d* FindAtom(const Object* parent, const char* label)
{
    const int children = parent->GetNumChildren();
    for (int i = 0; i < children; ++i) {
        Atom3d* atom = ResiduePool::AtomChild(*parent, i);
        if (atom != nullptr && atom->GetLabel() == label)
            return atom;
    }
    return nullptr;
}

const Object* FindMolecule(const Object* object)
{
    return object->FindAncestor(FilterType(Molecule::classType, Filter::include));
}

// Calls visit(i, j) for each probe i and each target j whose squared distance
// is at most reach squared, j ascending for each i: the pairs, and the order,
// of a double loop over probes and targets. Large sets go through a neighbour
// list, so that the work grows with the pairs found rather than with the
// product of the sizes.
template <typename Visit>
void ForEachPairWithin(const Point3d::Array& probes, const Point3d::Array& targets, double reach, Visit visit)
{
    const double reach2 = reach * reach;
    if (probes.size() * targets.size() <= plainLoopPairs) {
        for (size_t i = 0; i < probes.size(); ++i)
            for (size_t j = 0; j < targets.size(); ++j)
                if (Distance2(probes[i], targets[j]) <= reach2)
                    visit(i, j);
        return;
    }

    // The grid of the list spans 645 cells each way from its origin: centred on
    // the targets' box, with cells wide enough that the box fits.
    Point3d high = Point3d::minimum;
    Point3d low = Point3d::maximum;
    for (const Point3d& p : targets) {
        if (std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ())) {
            high.Maximum(p);
            low.Minimum(p);
        }
    }
    if (low.GetX() > high.GetX())
        return; // no target has a position that can be near anything
    const Point3d centre = low.MidPoint(high);
    const Point3d size = high - low;
    const double halfExtent = std::max({size.GetX(), size.GetY(), size.GetZ()}) / 2;
    const double search = reach + searchMargin;
    NeighborList neighbours(std::max(search, halfExtent / 640), static_cast<int>(targets.size()));
    for (const Point3d& p : targets)
        neighbours.Add(p - centre);
    std::vector<int> near;
    for (size_t i = 0; i < probes.size(); ++i) {
        near.clear();
        neighbours.GetNeighbors(probes[i] - centre, search, near);
        std::sort(near.begin(), near.end());
        for (int id : near) {
            const auto j = static_cast<size_t>(id);
            if (Distance2(probes[i], targets[j]) <= reach2)
                visit(i, j);
        }
    }
}

Point3d::Array Positions(const std::vector<Atom3d*>& atoms)
{
    Point3d::Array positions;
    positions.reserve(atoms.size());
    for (const Atom3d* atom : atoms)
        positions.push_back(atom->GetXYZ());
    return positions;
}

// Whether at least two atoms lie below object.
bool HasTwoAtoms(const Object* object)
{
    int atoms = 0;
    return object->VisitDescendents([&](const Object& o) { return o.IsA(Atom::classType) && ++atoms == 2; }) !=
           nullptr;
}

// The descendants of root of that class, depth first with the children in
// order. Nothing below root may change meanwhile.
template <typename Class>
std::vector<Class*> CollectDescendents(const Object* root)
{
    static_assert(!std::is_base_of_v<Class, Atom3d> && !std::is_base_of_v<Class, Bond>);
    std::vector<Class*> found;
    root->VisitDescendents([&](Object& o) {
        // Most nodes are atoms and bonds: one call tells them, where IsA
        // would walk up their class chain.
        const unsigned type = o.GetClassType();
        if (type != Atom3d::classType && type != Bond::classType && o.IsA(Class::classType))
            found.push_back(static_cast<Class*>(&o));
        return false;
    });
    return found;
}

} // namespace

bool ResiduePool::ConstructResidueBonds(Object* root) const
{
    if (root == nullptr)
        return true;
    // Collected first: the bonds made below become children of what is walked.
    const std::vector<Chain*> chains = CollectDescendents<Chain>(root);

    // The previous residue is carried from chain to chain, but never into
    // another molecule: the last residue of one model is no neighbour of the
    // first of the next.
    Residue* previous = nullptr;
    const Object* molecule = nullptr;
    bool disulfidesSearched = false;
    std::vector<Residue*> residues;
    for (Chain* chain : chains) {
        const Object* chainMolecule = FindMolecule(chain);
        if (chainMolecule != molecule) {
            molecule = chainMolecule;
            previous = nullptr;
        }
        if (chain->GetLabel() == "Water") {
            BondByDistance(chain);
            continue;
        }
        residues.clear();
        for (int i = 0; i < chain->GetNumChildren(); ++i) {
            Object* child = chain->GetChild(i);
            if (child != nullptr && child->IsA(Residue::classType))
                residues.push_back(static_cast<Residue*>(child));
        }
        for (Residue* residue : residues) {
            const int bonded = residue->GetBondMethod()(residue);
            if (residue->GetType() == ResidueStuff::Cysteine && !disulfidesSearched) {
                FindDisulfides(root);
                disulfidesSearched = true;
            }
            if (bonded == 0 || !CheckAtoms(residue))
                BondByDistance(residue);
            if (previous != nullptr)
                BondBetweenResidues(residue, previous);
            previous = residue;
        }
    }
    return true;
}

bool ResiduePool::BondBetweenResidues(Residue* residue, Residue* previous) const
{
    if (residue == nullptr || previous == nullptr)
        return false;
    Atom3d* c = FindAtom(previous, "C");
    Atom3d* n = FindAtom(residue, "N");
    if (n == nullptr)
        n = FindAtom(residue, "O");
    if (c == nullptr) {
        if (n != nullptr)
            return false;
        c = FindAtom(previous, "O3'");
        if (c == nullptr)
            c = FindAtom(previous, "O3*");
        n = FindAtom(residue, "P");
        if (c == nullptr)
            return false;
    }
    if (n == nullptr)
        return false;
    if (c->IsBonded(n))
        return true;
    const float reach = c->GetElement()->GetBondingRadius() + n->GetElement()->GetBondingRadius();
    if (!(Distance2(c->GetXYZ(), n->GetXYZ()) <= static_cast<double>(reach) * reach))
        return false;
    return c->MakeBond(n, Bond::Single) != nullptr;
}

bool ResiduePool::BondHydrogens(Residue* residue) const
{
    if (residue == nullptr)
        return true;
    const auto isHydrogen = [](const Atom3d* atom) {
        return atom != nullptr && atom->GetElementType() == ElementType(1);
    };
    // Most files have no hydrogens: those residues cost one look at each child.
    const int children = residue->GetNumChildren();
    bool anyHydrogen = false;
    for (int i = 0; i < children && !anyHydrogen; ++i)
        anyHydrogen = isHydrogen(AtomChild(*residue, i));
    if (!anyHydrogen)
        return true;
    std::vector<Atom3d*> hydrogens;
    std::vector<Atom3d*> heavyAtoms;
    for (int i = 0; i < children; ++i) {
        Atom3d* atom = AtomChild(*residue, i);
        if (atom == nullptr)
            continue;
        (isHydrogen(atom) ? hydrogens : heavyAtoms).push_back(atom);
    }
    if (heavyAtoms.empty())
        return true;
    ForEachPairWithin(Positions(hydrogens), Positions(heavyAtoms), hydrogenReach, [&](size_t h, size_t a) {
        if (!hydrogens[h]->IsBonded(heavyAtoms[a]))
            hydrogens[h]->MakeBond(heavyAtoms[a], Bond::Single);
    });
    return true;
}

bool ResiduePool::BondByDistance(Object* object) const
{
    // A single atom (an ion, a water given as its oxygen) has nothing to bond
    // to, but a water with its hydrogens, alone in its chain, has.
    if (object != nullptr && HasTwoAtoms(object))
        Atom::ConstructBonds(object);
    return true;
}

bool ResiduePool::FindDisulfides(Object* root) const
{
    if (root == nullptr)
        return true;
    // One walk finds the molecules and the cysteines, in tree order. A
    // molecule handed in itself is searched as well as those below it:
    // bonding one molecule bridges its own cysteines.
    std::vector<Molecule*> molecules;
    std::vector<Residue*> cysteines;
    if (root->IsA(Molecule::classType))
        molecules.push_back(static_cast<Molecule*>(root));
    root->VisitDescendents([&](Object& o) {
        const unsigned type = o.GetClassType();
        if (type == Atom3d::classType || type == Bond::classType)
            return false;
        if (o.IsA(Molecule::classType))
            molecules.push_back(static_cast<Molecule*>(&o));
        else if (o.IsA(Residue::classType) && static_cast<Residue&>(o).GetType() == ResidueStuff::Cysteine)
            cysteines.push_back(static_cast<Residue*>(&o));
        return false;
    });

    // Each sulfur joins every molecule above it, up to root.
    std::unordered_map<const TreeNode*, size_t> moleculeIndex;
    for (size_t i = 0; i < molecules.size(); ++i)
        moleculeIndex.emplace(molecules[i], i);
    std::vector<std::vector<Atom3d*>> sulfurs(molecules.size());
    for (Residue* cysteine : cysteines) {
        Atom3d* sulfur = FindAtom(cysteine, "SG");
        if (sulfur == nullptr)
            continue;
        for (const TreeNode* node = cysteine->GetParent(); node != nullptr; node = node->GetParent()) {
            if (const auto found = moleculeIndex.find(node); found != moleculeIndex.end())
                sulfurs[found->second].push_back(sulfur);
            if (node == root)
                break;
        }
    }

    for (const std::vector<Atom3d*>& inMolecule : sulfurs) {
        if (inMolecule.size() < 2)
            continue;
        const Point3d::Array positions = Positions(inMolecule);
        ForEachPairWithin(positions, positions, disulfideReach, [&](size_t i, size_t j) {
            if (j > i && !inMolecule[i]->IsBonded(inMolecule[j]))
                inMolecule[i]->MakeBond(inMolecule[j], Bond::Single);
        });
    }
    return true;
}

bool ResiduePool::MakeBond(Residue* residue, const char* name1, const char* name2, Bond::BondType type) const
{
    if (residue == nullptr || name1 == nullptr || name2 == nullptr)
        return false;
    return MakeBond(residue, FindAtom(residue, name1), FindAtom(residue, name2), type);
}

bool ResiduePool::MakeBond(Residue* residue, Atom3d* atom1, Atom3d* atom2, Bond::BondType type) const
{
    if (atom1 == nullptr || atom2 == nullptr)
        return false;
    return atom1->MakeBond(residue, atom2, type) != nullptr;
}

Atom3d* ResiduePool::AtomChild(const Object& parent, int index)
{
    TreeNode* child = parent.TreeNode::GetChild(index);
    if (child == nullptr)
        return nullptr;
    // Most children of a residue are atoms and, once bonded, bonds: their
    // class tells them at once, where IsA would walk up the class chain.
    const unsigned type = child->GetClassType();
    if (type == Atom3d::classType)
        return static_cast<Atom3d*>(child);
    if (type == Bond::classType)
        return nullptr;
    Object* object = parent.GetChild(index);
    return object != nullptr && object->IsA(Atom3d::classType) ? static_cast<Atom3d*>(object) : nullptr;
}

bool ResiduePool::CheckAtoms(Residue* residue) const
{
    const int children = residue->GetNumChildren();
    for (int i = 0; i < children; ++i) {
        const Atom3d* atom = AtomChild(*residue, i);
        if (atom != nullptr && atom->GetNumBonds() == 0)
            return false;
    }
    return true;
}

} // namespace Orlun_MolecularDataModel
