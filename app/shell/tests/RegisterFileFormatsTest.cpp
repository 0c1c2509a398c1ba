// The program's registry as start-up fills it: every built format is found
// by its extensions (and the MDL files by content), for reading and writing.

#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdImport.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

using namespace Orlun_MolecularDataModel;

// No test here reads files by name only; the extension checks also take the type from text in
// memory, with no name to go by.
TEST(RegisterFileFormats, EveryBuiltFormatIsFoundForReadingAndWriting)
{
    MoleculeIO io;
    RegisterFileFormats(io);
    // Each pair is a path and the type name DetermineFileType must return. ".ENT", ".SDF" and
    // ".FDAT" show that extension matching ignores case. Several extensions share one type: .sd,
    // .sdf and .mdl all give mol, and .LOG and .txt give ozc.
    const std::pair<const char*, const char*> types[] = {
        {"p.pdb", "pdb"}, {"q.ENT", "pdb"}, {"a.mol", "mol"},   {"b.SDF", "mol"},
        {"c.sd", "mol"},  {"d.mdl", "mol"}, {"e.mol2", "mol2"}, {"f.xyz", "xyz"},
        {"g.qrv", "qrv"}, {"h.QRL", "qrv"},
        {"i.qrt", "qrt"},
        {"i.qrf", "qrf"},
        {"i.CIF", "cif"},
        {"i.car", "car"}, {"j.csd", "csd"}, {"k.FDAT", "csd"}, {"l.dat", "csd"},
        {"j.grd", "grd"},
        {"m.skc", "skc"},
        {"s.ozc", "ozc"}, {"s.LOG", "ozc"}, {"s.txt", "ozc"}, {"c.ozs", "ozs"},
        {"m.cpd", "cpd"}, {"n.CHM", "chm"},
    };
    for (const auto& [path, type] : types)
        EXPECT_EQ(io.DetermineFileType(path), type) << path;
    // Export is asked by bare extension, aliases included: qrl, ent and sdf are accepted like qrv,
    // pdb and mol.
    for (const char* type : {"qrv", "qrl", "pdb", "ent", "mol", "sdf", "xyz", "smi", "cpd", "chm"})
        EXPECT_TRUE(io.IsSupportedExportType(type)) << type;
    EXPECT_TRUE(io.IsSupportedExportType("pov"));
    EXPECT_TRUE(io.IsSupportedExportType("wrl"));
    // mol2 resolves for reading above but is not writable, so the import and export registrations
    // are separate.
    EXPECT_FALSE(io.IsSupportedExportType("mol2"));
    // In the order of registration.
    EXPECT_EQ(io.GetMoleculeFilesFilter(),
              "Molecule Files |*.qrv;*.qrl;*.pdb;*.ent;*.mol;*.mdl;*.sd;*.sdf;*.car;*.csd;*.fdat;*.dat;*.qrf;*.mol2;*.qrt;*.cpd;*.chm;*.cif;*.xyz;*.skc;*.grd;*.ozc;*.log|");
    // The export filter lists one entry per writer, with all of that writer's extensions. It also
    // lists pov and wrl, which never appear in the reading filter above.
    EXPECT_EQ(io.GetExportFilter(),
              "Viewer (*.qrv) |*.qrv|Brookhaven PDB Files (*.pdb,*.ent) |*.pdb;*.ent|"
              "MDL MOL Files (*.mol,*.sdf,*.sd,*.mdl) |*.mol;*.sdf;*.sd;*.mdl|XYZ Coordinate (*.xyz) |*.xyz|"
              "Quendra Files (*.cpd) |*.cpd|Quendra Query Files (*.chm) |*.chm|"
              "VRML World Files (*.wrl) |*.wrl|POV-Ray Scene Files (*.pov) |*.pov|"
              "Smiles Files (*.smi) |*.smi|");
    // An MDL header with no file name: only its content can reveal the type.
    const std::string molfile = "name\n  Tessalyne         3D                             0\n\n";
    CMemFile file(molfile.data(), molfile.size());
    EXPECT_EQ(io.DetermineFileType(file), "mol");
    // By content: the program's own files, a query file to the query handler, a compound file to the compound
    // handler.
    for (const auto& [text, type] : {std::pair<std::string, const char*>{"# ORX Script\nrotate 0 1 0\n", "ozc"},
                                     {"# ORXStart\nhost 80 id\n", "ozs"},
                                     {"!Zelmar CHM format,\n!V\nQUERY q\n", "chm"},
                                     {"!Zelmar CHM format,\n!V\nCOMPOUND c\n", "cpd"}}) {
        // In the last two rows the first two lines match; only the QUERY or COMPOUND word on the
        // third line sends the file to chm or cpd.
        CMemFile content(text.data(), text.size());
        EXPECT_EQ(io.DetermineFileType(content), type) << text;
    }
}

// A PDB file read through the program's registry gets a group per SITE entry,
// holding the residues the entry lists.
TEST(RegisterFileFormats, PdbFilesGetTheirActiveSiteGroups)
{
    MoleculeIO io;
    RegisterFileFormats(io);
    ChemDoc doc;
    // ZYL_PDB_DIR expands to a string literal, joined here with the file name. loadMolecule reads
    // the file into doc, and a failed Do reports its error message.
    CmdImport import(io, ZYL_PDB_DIR "/1d66.pdb", CmdImport::loadMolecule);
    ASSERT_TRUE(import.Do(&doc)) << import.GetErrorMessage();
    std::map<std::string, int> sites;
    DescendentIterator walk(doc.GetTreeRoot(), NamedCollection::classType, false);
    // rfind with position 0 only looks at the start of the label, so this is a prefix test.
    while (const auto* group = static_cast<const NamedCollection*>(walk.GetNext()))
        if (group->GetLabel().rfind("Active Site ", 0) == 0)
            sites[group->GetLabel()] = group->GetSize();
    // Four SITE entries, each listing five residues.
    EXPECT_EQ(sites, (std::map<std::string, int>{
                         {"Active Site AC1", 5}, {"Active Site AC2", 5}, {"Active Site AC3", 5}, {"Active Site AC4", 5}}));
}
