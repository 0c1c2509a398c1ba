/*
 * Reads the input as a SMILES file. If that succeeds, it writes each molecule under the tree root
 * back as SMILES and parses the written line again. Molecules whose export fails, or that have no
 * heavy atoms, are skipped. For the rest, the parse must succeed and give the same counts of heavy
 * atoms and heavy-to-heavy bonds as the molecule.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportSMI.h"
#include "import/formats/SmilesParser.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// The atomic number that marks an atom as hydrogen in both counts.
constexpr int hydrogen = 1;

// Heavy atoms and the bonds between them: hydrogens come and go as [H]
// atoms and bracket counts.
struct Counts {
    int atoms = 0;
    int bonds = 0;
    bool operator==(const Counts&) const = default;
};

// Walks every descendent of the molecule; a bond counts only when both ends are Atom objects and
// neither is hydrogen. For ethanol with all its hydrogens as atoms, this gives 3 atoms and 2
// bonds.
Counts CountsOf(const Molecule& molecule)
{
    Counts counts;
    DescendentIterator walk(&molecule, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        if (object->IsA(Atom3d::classType)) {
            counts.atoms += static_cast<Atom3d*>(object)->GetAtomicNumber() != hydrogen ? 1 : 0;
        } else if (object->IsA(Bond::classType)) {
            const auto* a = dynamic_cast<const Atom*>(static_cast<Bond*>(object)->GetAtom1());
            const auto* b = dynamic_cast<const Atom*>(static_cast<Bond*>(object)->GetAtom2());
            counts.bonds += a != nullptr && b != nullptr && a->GetAtomicNumber() != hydrogen &&
                                    b->GetAtomicNumber() != hydrogen
                                ? 1
                                : 0;
        }
    }
    return counts;
}

// Counts the parsed graph the same way, also leaving out bonds of type NoBond and bonds missing
// either end.
Counts CountsOf(const SmilesGraph& graph)
{
    Counts counts;
    for (const auto& atom : graph.atoms)
        counts.atoms += atom->element != hydrogen ? 1 : 0;
    for (const auto& bond : graph.bonds)
        counts.bonds += bond->type != SmilesBond::NoBond && bond->first != nullptr && bond->second != nullptr &&
                                bond->first->element != hydrogen && bond->second->element != hydrogen
                            ? 1
                            : 0;
    return counts;
}

} // namespace

void ReadSmilesFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportSMI, "smi", doc, data, size))
        return;
    // Each molecule read writes a line that parses again to as many atoms and bonds.
    ImportSMI handler;
    DescendentIterator walk(doc.GetTreeRoot(), Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        auto* molecule = static_cast<Molecule*>(object);
        CMemFile written;
        {
            CArchive ar(&written, CArchive::store);
            if (!handler.Export(ar, molecule))
                continue;
        }
        const std::vector<uint8_t> bytes = written.Detach();
        const std::string line(bytes.begin(), bytes.end());
        // The "kept" molecule placed before the read has one heavy atom, so it is written and
        // checked too.
        if (CountsOf(*molecule).atoms == 0)
            continue;
        const std::unique_ptr<SmilesGraph> graph = parseSmiles(line, 100);
        Require(graph != nullptr, "a written SMILES does not parse");
        Require(CountsOf(*graph) == CountsOf(*molecule), "a written SMILES parses to other atoms or bonds");
    }
}

} // namespace ZylFuzz
