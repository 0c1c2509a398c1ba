/*
 * Reads an input through a registry that holds only the given importer, into a document that
 * already holds a molecule. A failed read can then be checked against the document's stored form
 * taken before it.
 */
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "fuzz/FuzzTargets.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

ArchiveBytes::Bytes StoredForm(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

} // namespace

bool ReadThroughRegistry(Importer* handler, const std::string& type, ChemDoc& doc, const uint8_t* data, size_t size)
{
    MoleculeIO io;
    io.RegisterImporter(handler);
    // The molecule labelled "kept", with one carbon at (1, 2, 3), leaves the document non-empty,
    // so a failed read that removed or added anything changes the stored form.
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

} // namespace ZylFuzz
