/*
 * Reads one input as a CIF file through the registry and, when the read succeeds, aborts unless
 * atoms were built and each has a finite position.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportCIF.h"

#include <cmath>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadCifFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportCIF, "cif", doc, data, size))
        return;
    // The document's own molecule and at least one atom read; every atom placed.
    Require(doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType) > 1, "a read succeeded without atoms");
    // Walks every Atom3d below the root; the static_cast below relies on the iterator yielding
    // only that class.
    DescendentIterator atoms(doc.GetTreeRoot(), Atom3d::classType, false);
    for (Object* object = atoms.GetNext(); object != nullptr; object = atoms.GetNext()) {
        const Point3d position = static_cast<Atom3d*>(object)->GetXYZ();
        // A NaN or infinite value in any of the three coordinates aborts the run.
        Require(std::isfinite(position.GetX()) && std::isfinite(position.GetY()) && std::isfinite(position.GetZ()),
                "an atom read has no finite position");
    }
}

} // namespace ZylFuzz
