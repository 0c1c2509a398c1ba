/*
 * Reads fuzz bytes through the format registry as a molecule file with the sdf extension, with
 * flat-to-3D conversion switched on for the whole read. Each molecule found is then written on its
 * own and read back. The read-back must yield exactly one molecule with the same atom and bond
 * counts. The conversion switch is a library-wide setting, and a scope guard restores it when the
 * read ends, including on an early return.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// Collects the objects the iterator yields, in its visiting order; the static_cast relies on it
// yielding only objects of Molecule::classType.
std::vector<Molecule*> MoleculesBelow(const Object* root)
{
    std::vector<Molecule*> molecules;
    DescendentIterator walk(root, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        molecules.push_back(static_cast<Molecule*>(object));
    return molecules;
}

// What a molecule written alone reads back as: its atoms and bonds counted.
void RequireReadBack(Molecule& molecule)
{
    CMemFile file;
    ImportMOL handler;
    bool written = false;
    {
        CArchive ar(&file, CArchive::store);
        written = handler.ExportMol(ar, &molecule, 1);
    }
    if (!written)
        return; // more than 999 atoms or bonds, or coordinates too wide
    const std::vector<uint8_t> bytes = file.Detach();
    // The written bytes get a fresh memory file and load archive, so reading starts from the first
    // byte.
    CMemFile text(bytes.data(), bytes.size());
    CArchive ar(&text, CArchive::load);
    TreeRoot root;
    Require(handler.Import(ar, &root), "a written record does not read back");
    const std::vector<Molecule*> again = MoleculesBelow(&root);
    Require(again.size() == 1, "a written record reads back as another number of molecules");
    Require(again[0]->GetNumDescendents(Atom::classType) == molecule.GetNumDescendents(Atom::classType),
            "a written record reads back with other atoms");
    Require(again[0]->GetNumDescendents(Bond::classType) == molecule.GetNumDescendents(Bond::classType),
            "a written record reads back with other bonds");
}

// Flat records are converted to 3-D while the harness reads; the option is
// one library-wide record, put back afterwards.
class ConversionTo3d {
public:
    // Records the current setting before forcing it on, so the destructor puts back whatever was
    // there rather than a fixed false.
    ConversionTo3d() : m_was(Importer::GetConvert2DMoleculesTo3D()) { Importer::SetConvert2DMoleculesTo3D(true); }
    ~ConversionTo3d() { Importer::SetConvert2DMoleculesTo3D(m_was); }
    // Copying is deleted so that only one guard restores the setting.
    ConversionTo3d(const ConversionTo3d&) = delete;
    ConversionTo3d& operator=(const ConversionTo3d&) = delete;

private:
    bool m_was;
};

} // namespace

void ReadMolFile(const uint8_t* data, size_t size)
{
    // Declared first, so the setting is restored only after doc has been destroyed.
    const ConversionTo3d to3d;
    ChemDoc doc;
    // A rejected input ends the run with nothing more to check.
    if (!ReadThroughRegistry(new ImportMOL, "sdf", doc, data, size))
        return;
    for (Molecule* molecule : MoleculesBelow(doc.GetTreeRoot()))
        RequireReadBack(*molecule);
}

} // namespace ZylFuzz
