/*
 * Reads the input as a sketch file through the single-importer registry. When the read succeeds,
 * it walks every atom and bond under the tree root, including the molecule put there before the
 * read. Each atom must sit at finite coordinates, and each bond must join two distinct atoms.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportSketch.h"

#include <cmath>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadSketchFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportSketch, "skc", doc, data, size))
        return;
    DescendentIterator atoms(doc.GetTreeRoot(), Atom3d::classType, false);
    while (Object* atom = atoms.GetNext()) {
        const Point3d position = static_cast<Atom3d*>(atom)->GetXYZ();
        Require(std::isfinite(position.GetX()) && std::isfinite(position.GetY()) && std::isfinite(position.GetZ()),
                "a sketch read places an atom nowhere");
    }
    DescendentIterator bonds(doc.GetTreeRoot(), Bond::classType, false);
    while (Object* object = bonds.GetNext()) {
        // The iterator yields only Bond objects, so the cast holds.
        const auto* bond = static_cast<Bond*>(object);
        Require(bond->GetAtom1() != nullptr && bond->GetAtom2() != nullptr && bond->GetAtom1() != bond->GetAtom2(),
                "a sketch read bonds other than two atoms");
    }
}

} // namespace ZylFuzz
