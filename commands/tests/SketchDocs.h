#pragma once
// Test support for the sketching commands: small molecules built atom by atom
// in a document, and a document as text with what sketching changes (elements,
// charges, bonds with their types and ring flags) beside what DocumentText
// already holds.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/DocumentText.h"

#include <string>
#include <vector>

namespace SketchDocs {

using namespace Orlun_MolecularDataModel;

inline Atom3d* AddAtom(Object* parent, const char* symbol, const Point3d& position)
{
    auto* atom = new Atom3d(parent, symbol);
    atom->SetXYZ(position);
    return atom;
}

// Atoms of a zig-zag chain of carbons 1.54 apart under parent, bonded singly.
inline std::vector<Atom3d*> AddChain(Object* parent, int n, const Point3d& origin)
{
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < n; ++i) {
        atoms.push_back(AddAtom(parent, "C", origin + Point3d(1.26 * i, i % 2 == 0 ? 0.0 : 0.89, 0.0)));
        if (i > 0)
            atoms[i - 1]->MakeBond(atoms[i], Bond::Single);
    }
    return atoms;
}

inline std::vector<Atom*> Hydrogens(const Atom& atom)
{
    std::vector<Atom*> hydrogens;
    for (int i = 0; i < atom.GetNumBonds(); ++i)
        if (auto* neighbour = dynamic_cast<Atom*>(atom.GetAttached(i)); neighbour && neighbour->GetAtomicNumber() == 1)
            hydrogens.push_back(neighbour);
    return hydrogens;
}

inline int CountOf(const TreeRoot& root, unsigned classType)
{
    int count = 0;
    DescendentIterator walk(&root, classType, false);
    while (walk.GetNext() != nullptr)
        ++count;
    return count;
}

// DocumentText's description, then every atom's element, charge and
// hybridization and every bond's ends, type and ring flag.
inline std::string Describe(ChemDoc& doc)
{
    std::string text = DocumentText::Describe(doc) + "\n";
    DescendentIterator walk(doc.GetTreeRoot(), false);
    while (Object* object = walk.GetNext()) {
        if (object->IsA(Atom::classType)) {
            const auto* atom = static_cast<const Atom*>(object);
            text += object->GetInvariant() + " " + atom->GetElementSymbol() + " charge=" +
                    std::to_string(atom->GetFormalCharge().GetNumerator()) + "/" +
                    std::to_string(atom->GetFormalCharge().GetDenominator()) +
                    " hybridization=" + std::to_string(atom->GetHybridization()) + "\n";
        } else if (object->IsA(Bond::classType)) {
            const auto* bond = static_cast<const Bond*>(object);
            text += object->GetInvariant() + " " + bond->GetAtom1()->GetInvariant() + "-" +
                    bond->GetAtom2()->GetInvariant() + " type=" + std::to_string(bond->GetType()) +
                    (bond->IsInRing() ? " ring" : "") + "\n";
        }
    }
    return text;
}

// The objects selected, by tree path.
inline std::vector<std::string> Selected(const TreeRoot& root)
{
    std::vector<std::string> paths;
    DescendentIterator walk(&root, false);
    while (Object* object = walk.GetNext())
        if (object->IsSelected())
            paths.push_back(object->GetInvariant());
    return paths;
}

} // namespace SketchDocs
