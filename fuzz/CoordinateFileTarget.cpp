#include "fuzz/FuzzTargets.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportTripos.h"
#include "import/formats/ImportXYZ.h"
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

// Reads the input through a registry holding only handler, into a document
// that holds a molecule already: a failed read must say why and leave the
// document as it was. Answers whether the read succeeded.
bool ReadThroughRegistry(Importer* handler, const std::string& type, ChemDoc& doc, const uint8_t* data,
                         size_t size)
{
    MoleculeIO io;
    io.RegisterImporter(handler);
    auto* kept = new Molecule(doc.GetTreeRoot());
    kept->SetLabel("kept");
    (new Atom3d(kept, "C"))->SetXYZ(Point3d(1, 2, 3));
    const ArchiveBytes::Bytes before = StoredForm(doc);

    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    if (io.ImportMol(doc, ar, type))
        return true;
    Require(!io.GetErrorMessage().empty(), "a failed read says nothing");
    Require(StoredForm(doc) == before, "a failed read changed the document");
    return false;
}

} // namespace

void ReadXyzFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportXYZ, "xyz", doc, data, size))
        return;
    // What was read writes and reads back with the same atoms.
    ImportXYZ handler;
    CMemFile written;
    {
        CArchive ar(&written, CArchive::store);
        handler.Export(ar, doc.GetTreeRoot());
    }
    const std::vector<uint8_t> bytes = written.Detach();
    CMemFile text(bytes.data(), bytes.size());
    CArchive ar(&text, CArchive::load);
    TreeRoot again;
    Require(handler.Import(ar, &again), "a written file does not read back");
    Require(again.GetNumDescendents(Atom3d::classType) == doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType),
            "a written file reads back with other atoms");
}

void ReadMol2File(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    ReadThroughRegistry(new ImportTripos, "mol2", doc, data, size);
}

} // namespace ZylFuzz
