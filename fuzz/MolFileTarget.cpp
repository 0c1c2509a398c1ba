#include "fuzz/FuzzTargets.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

ArchiveBytes::Bytes StoredForm(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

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

} // namespace

void ReadMolFile(const uint8_t* data, size_t size)
{
    MoleculeIO io;
    io.RegisterImporter(new ImportMOL);
    ChemDoc doc;
    auto* kept = new Molecule(doc.GetTreeRoot());
    kept->SetLabel("kept");
    (new Atom3d(kept, "C"))->SetXYZ(Point3d(1, 2, 3));
    const ArchiveBytes::Bytes before = StoredForm(doc);

    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    if (!io.ImportMol(doc, ar, "sdf")) {
        Require(!io.GetErrorMessage().empty(), "a failed read says nothing");
        Require(StoredForm(doc) == before, "a failed read changed the document");
        return;
    }
    for (Molecule* molecule : MoleculesBelow(doc.GetTreeRoot()))
        RequireReadBack(*molecule);
}

} // namespace ZylFuzz
