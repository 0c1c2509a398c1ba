/*
 * Reads the input as a document the way the program opens one, then writes it in each written type
 * and reads those back. The first byte picks one of the sixteen read types by index, or none, and
 * the rest is the file. A failed read must leave the document without children and set an error
 * message. After a good read, every failed write must set a message, and each readBack type is
 * read again when the document has atoms, with its atom count checked as its AtomsBack says. Every
 * input shares one registry.
 */
#include "fuzz/FuzzTargets.h"

#include "app/shell/RegisterFileFormats.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <iterator>
#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// The document formats the program reads (scripts and connection files,
// which act rather than read, have harnesses of their own).
const char* const programReadTypes[] = {"qrv", "qrl", "pdb", "mol", "sdf", "car", "csd", "qrf", "mol2",
                                        "qrt", "cpd", "chm", "cif", "xyz", "skc", "grd"};

// What the program writes, and which atoms read must come back: the MOL
// writer adds a crystal's images as atoms, the pharmacophore formats write a
// molecule's topology or a query, and the scenes and SMILES are not read.
enum class AtomsBack { unchecked, same, atLeast };
// A written type: readBack false means the bytes are only written, and atoms says how the count
// read back must compare with the count first read.
struct WrittenType {
    const char* type;
    bool readBack;
    AtomsBack atoms;
};
const WrittenType programWrittenTypes[] = {
    {"qrv", true, AtomsBack::same},       {"pdb", true, AtomsBack::same},       {"mol", true, AtomsBack::atLeast},
    {"xyz", true, AtomsBack::same},       {"cpd", true, AtomsBack::unchecked},  {"chm", true, AtomsBack::unchecked},
    {"wrl", false, AtomsBack::unchecked}, {"pov", false, AtomsBack::unchecked}, {"smi", false, AtomsBack::unchecked},
};

// Built on the first call and never freed, so every input reuses it; two importers are removed
// once the program's formats are registered.
MoleculeIO& ProgramRegistry()
{
    static MoleculeIO* io = [] {
        auto* made = new MoleculeIO;
        RegisterFileFormats(*made);
        made->RemoveImporter("ozc");
        made->RemoveImporter("ozs");
        return made;
    }();
    return *io;
}

int CountAtoms(ChemDoc& doc)
{
    return doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType);
}

// An empty type reads from the memory file with no type named; any other type goes through a load
// archive.
bool Read(MoleculeIO& io, ChemDoc& doc, const std::string& type, const void* data, size_t size)
{
    CMemFile file(data, size);
    if (type.empty())
        return io.ImportMol(doc, file);
    CArchive ar(&file, CArchive::load);
    return io.ImportMol(doc, ar, type);
}

} // namespace

void ReadProgramFile(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    MoleculeIO& io = ProgramRegistry();
    // A first byte of 4 gives "sdf"; 16 or more gives an empty type.
    const std::string type = data[0] < std::size(programReadTypes) ? programReadTypes[data[0]] : "";
    ChemDoc doc;
    if (!Read(io, doc, type, data + 1, size - 1)) {
        Require(doc.GetTreeRoot()->GetNumChildren() == 0, "a failed read changed the document");
        Require(!io.GetErrorMessage().empty(), "a failed read gave no message");
        return;
    }
    const int atoms = CountAtoms(doc);

    for (const WrittenType& written : programWrittenTypes) {
        CMemFile out;
        bool wrote = false;
        {
            // The archive ends with this block, before Detach takes the bytes written.
            CArchive ar(&out, CArchive::store);
            wrote = io.ExportMol(doc, ar, written.type);
        }
        const std::vector<uint8_t> bytes = out.Detach();
        if (!wrote) {
            Require(!io.GetErrorMessage().empty(), "a failed write gave no message");
            continue;
        }
        if (!written.readBack || atoms == 0)
            continue;
        ChemDoc again;
        Require(Read(io, again, written.type, bytes.data(), bytes.size()), "a written file does not read back");
        const int atomsBack = CountAtoms(again);
        // With atLeast, 10 atoms read and 12 read back passes, while 9 fails.
        Require(written.atoms != AtomsBack::same || atomsBack == atoms, "a written file reads back with other atoms");
        Require(written.atoms != AtomsBack::atLeast || atomsBack >= atoms, "a written file reads back with fewer atoms");
    }
}

} // namespace ZylFuzz
