// Reading PDB files: the handler's answers, the records and their columns,
// the faults of files written by other programs, and clean failures.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/NamedCollection.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/PdbTestFiles.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace Orlun_MolecularDataModel {

namespace {

using namespace PdbTestFiles;

// An ATOM record in its columns; name is columns 13-16 as written.
std::string PdbAtomLine(int serial, const char* name, const char* residue, char chain, int number,
                     double x, double y = 0.0, double z = 0.0, char alternate = ' ', const char* element = "",
                     char insertion = ' ', const char* record = "ATOM  ")
{
    // Lays out an ATOM or HETATM record: the 6-column record name, serial in 7-11, name
    // left-justified in 13-16 (so " N" becomes " N  "), the alternate letter in 17, residue 18-20,
    // chain 22, number 23-26, insertion code 27, three 8.3f coordinates in 31-54, fixed occupancy
    // 1.00 and B-factor 10.00, and the element right-justified in 77-78 (blank for "").
    return NumberText::Format("%s%5d %-4s%c%-3s %c%4d%c   %8.3f%8.3f%8.3f  1.00 10.00          %2s\n", record,
                              serial, name, alternate, residue, chain, number, insertion, x, y, z, element);
}

// The records of these tests lie in the plane z = 0: read with the
// conversion of flat molecules to 3-D (on by default) their atoms would move.
class FlatRecordsKept {
public:
    // Saves the library-wide flag, turns it off for this object's lifetime and restores it in the
    // destructor, even when an ASSERT returns early. Copying is deleted so the flag is restored
    // exactly once.
    FlatRecordsKept() : m_was(Importer::GetConvert2DMoleculesTo3D()) { Importer::SetConvert2DMoleculesTo3D(false); }
    ~FlatRecordsKept() { Importer::SetConvert2DMoleculesTo3D(m_was); }
    FlatRecordsKept(const FlatRecordsKept&) = delete;
    FlatRecordsKept& operator=(const FlatRecordsKept&) = delete;

private:
    bool m_was;
};

// Returns the first atom under root, in All<Atom3d> order, whose label matches, or null if there
// is none.
Atom3d* AtomNamed(const Object* root, const std::string& name)
{
    for (Atom3d* atom : All<Atom3d>(root))
        if (atom->GetLabel() == name)
            return atom;
    return nullptr;
}

TEST(ImportPDB, AnswersAsAHandler)
{
    ImportPDB handler;
    EXPECT_EQ(handler.GetFileType(), "pdb");
    EXPECT_TRUE(handler.IsFileType("pdb"));
    EXPECT_TRUE(handler.IsFileType("ent"));
    // File types match case-sensitively: "PDB" is refused.
    EXPECT_FALSE(handler.IsFileType("PDB"));
    EXPECT_EQ(handler.GetFilterString(), "Brookhaven PDB Files (*.pdb,*.ent) |*.pdb;*.ent|");
    EXPECT_TRUE(handler.IsExporter());
    EXPECT_FALSE(handler.IsBinary());
    std::vector<std::string> types;
    handler.AppendFileTypeFilter(types);
    EXPECT_EQ(types, (std::vector<std::string>{"pdb", "ent"}));

    handler.SetReadAltLocations(true);
    handler.SetCollectSITEs(true);
    // Copy must carry the option flags set above. CollectHETATMs was never set and stays false.
    // The static_cast relies on Copy of an ImportPDB returning an ImportPDB.
    std::unique_ptr<Importer> copy(handler.Copy());
    const auto* pdb = static_cast<const ImportPDB*>(copy.get());
    EXPECT_TRUE(pdb->GetReadAltLocations());
    EXPECT_TRUE(pdb->GetCollectSITEs());
    EXPECT_FALSE(pdb->GetCollectHETATMs());
}

TEST(ImportPDB, TestLooksForARecordInTheFirst25Lines)
{
    const auto passes = [](const std::string& text) {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        ImportPDB handler;
        return handler.Test(ar);
    };
    std::string filler;
    for (int i = 0; i < 24; ++i)
        filler += "some text\n";
    EXPECT_TRUE(passes(filler + "CRYST1   10.000\n"));
    EXPECT_FALSE(passes(filler + "x\nATOM      1\n"));
    EXPECT_FALSE(passes(""));
    EXPECT_TRUE(passes(FileText("helix_amber.pdb")));
}

TEST(ImportPDB, RegistryReadsAndWritesThroughTheHandler)
{
    MoleculeIO registry;
    registry.RegisterImporter(new ImportPDB);
    registry.RegisterExporter(new ImportPDB);
    // The registry builds its combined filter from the file types of the registered handler.
    EXPECT_EQ(registry.GetMoleculeFilesFilter(), "Molecule Files |*.pdb;*.ent|");

    ChemDoc doc;
    const std::string text = FileText("1orc.pdb");
    CMemFile file(text.data(), text.size());
    ASSERT_TRUE(registry.ImportMol(doc, file));
    EXPECT_EQ(All<Atom3d>(doc.GetTreeRoot()).size(), 553u);

    // The archive lives in its own scope, so it is gone before out's length is read.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ASSERT_TRUE(registry.ExportMol(doc, ar, "PDB"));
    }
    // Writing the 553 atoms read must produce more than 80 bytes per atom, one 80-column record
    // each.
    EXPECT_GT(out.GetLength(), 553u * 80u);
}

TEST(ImportPDB, NamesTheMoleculeFromTheFile)
{
    ChemDoc doc;
    ImportPDB handler;
    const std::string text = "COMPND    LYSOZYME   \n" + PdbAtomLine(1, " N", "ALA", 'A', 1, 1.0);
    // With a path, the label comes from the file name: "pdb1ABC.ent" becomes "1abc", taking
    // precedence over the COMPND name.
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot(), "/some/where/pdb1ABC.ent"));
    EXPECT_EQ(All<Molecule>(doc.GetTreeRoot()).front()->GetLabel(), "1abc");

    ChemDoc unnamed;
    ASSERT_TRUE(ReadPdb(handler, text, unnamed.GetTreeRoot(), ""));
    // With no path, the COMPND name is used, with its trailing blanks trimmed.
    EXPECT_EQ(All<Molecule>(unnamed.GetTreeRoot()).front()->GetLabel(), "LYSOZYME");
}

TEST(ImportPDB, BuildsChainsResiduesAndWaterOfEachModel)
{
    const FlatRecordsKept flat;
    // Both models hold the same records. The water HOH 101 sits between GLY 2 and SER 3 of chain
    // A, and a second water ends chain B.
    const std::string model = PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0) + PdbAtomLine(2, " CA", "ALA", 'A', 1, 1.45) +
                              PdbAtomLine(3, " N", "GLY", 'A', 2, 3.0) + PdbAtomLine(4, " O", "HOH", 'A', 101, 9.0) +
                              PdbAtomLine(5, " N", "SER", 'A', 3, 5.0) + "TER\n" +
                              PdbAtomLine(6, " N", "ALA", 'B', 1, 20.0) + PdbAtomLine(7, " O", "HOH", 'B', 102, 30.0);
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, "MODEL        4\n" + model + "ENDMDL\nMODEL        7\n" + model + "ENDMDL\n",
                     doc.GetTreeRoot()));
    const std::vector<Molecule*> molecules = All<Molecule>(doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 2u);
    // Molecule IDs are the MODEL numbers 4 and 7, not the model count.
    EXPECT_EQ(molecules[0]->GetID(), 4);
    EXPECT_EQ(molecules[1]->GetID(), 7);
    for (Molecule* molecule : molecules) {
        // The water splits chain A; both waters share one chain.
        std::vector<std::string> chains;
        for (Chain* chain : All<Chain>(molecule))
            chains.push_back(chain->GetLabel());
        EXPECT_EQ(chains, (std::vector<std::string>{"A", "Water", "A", "B"}));
        const std::vector<Residue*> residues = All<Residue>(molecule);
        // In tree order the six residues are ALA1 and GLY2 (chain A), HOH101 and HOH102 (Water),
        // SER3 (the second chain A) and ALA1 (chain B). The original chain of each water is kept
        // in its "Chain ID" property.
        ASSERT_EQ(residues.size(), 6u);
        EXPECT_EQ(residues[0]->GetLabel(), "ALA1");
        EXPECT_EQ(residues[0]->GetID(), 1);
        EXPECT_EQ(residues[2]->GetLabel(), "HOH101");
        EXPECT_EQ(residues[2]->GetPropertyAsString("Chain ID"), "A");
        EXPECT_EQ(residues[3]->GetPropertyAsString("Chain ID"), "B");
        // Each model's own groups.
        const auto* backbone = static_cast<NamedCollection*>(molecule->FindChild("Backbone", NamedCollection::classType));
        ASSERT_NE(backbone, nullptr);
        // Five backbone atoms: the N and CA of ALA1, the N of GLY2, SER3 and chain B's ALA1. The
        // water oxygens are left out.
        EXPECT_EQ(backbone->GetSize(), 5);
        EXPECT_EQ(molecule->FindChild("Hetatm", NamedCollection::classType), nullptr);
    }
    const Atom3d* ca = AtomNamed(molecules[0], "CA");
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->GetID(), 2);
    EXPECT_FLOAT_EQ(ca->GetXYZ().GetX(), 1.45f);
    float bFactor = 0.0f;
    EXPECT_TRUE(ca->GetProperty("B-factor", bFactor));
    EXPECT_FLOAT_EQ(bFactor, 10.0f);
    // The occupancy column reads 1.00, yet no "Occupancy" property is stored, while the B-factor
    // of 10.00 is.
    EXPECT_FALSE(ca->HasProperty("Occupancy"));
}

// An amino acid's atoms join the backbone group (N, CA, C and O) or the
// side-chain group (the others); the atoms of other residues join neither.
// (A residue of unknown name in an amino acid's chain is an amino acid: the
// ligand has a chain of its own.)
TEST(ImportPDB, BackboneAndSidechainGroupsHoldTheAtomsOfAminoAcidsOnly)
{
    struct Case {
        const char* name;
        const char* residue;
        char chain;
        bool backbone, sidechain;
    };
    const Case cases[] = {
        {" N", "ALA", 'A', true, false},   {" CA", "ALA", 'A', true, false},  {" C", "ALA", 'A', true, false},
        {" O", "ALA", 'A', true, false},   {" CB", "ALA", 'A', false, true},  {" OXT", "ALA", 'A', false, true},
        {" N", "LIG", 'B', false, false},  {" CA", "LIG", 'B', false, false}, {" O", "HOH", 'B', false, false},
        {" CA", "GLY", 'C', true, false},  {"1HA", "GLY", 'C', false, true},
    };
    // Serial i + 1 and x = i give every atom its own ID and place. All atoms are residue 1, so the
    // chain letter keeps the ALA, LIG and GLY residues apart.
    std::string text;
    for (size_t i = 0; i < std::size(cases); ++i)
        text += PdbAtomLine(static_cast<int>(i) + 1, cases[i].name, cases[i].residue, cases[i].chain, 1,
                         static_cast<double>(i));
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const std::vector<Molecule*> molecules = All<Molecule>(doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 1u);
    const auto* backbone = static_cast<NamedCollection*>(molecules[0]->FindChild("Backbone", NamedCollection::classType));
    const auto* sidechain = static_cast<NamedCollection*>(molecules[0]->FindChild("Sidechain", NamedCollection::classType));
    ASSERT_NE(backbone, nullptr);
    ASSERT_NE(sidechain, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].name) + " of " + cases[i].residue);
        const Atom3d* atom = nullptr;
        // Found by ID rather than name, because names such as N and CA occur in more than one
        // case.
        for (Atom3d* candidate : All<Atom3d>(doc.GetTreeRoot()))
            if (candidate->GetID() == static_cast<int>(i) + 1)
                atom = candidate;
        ASSERT_NE(atom, nullptr);
        EXPECT_EQ(backbone->IsMember(atom), cases[i].backbone);
        EXPECT_EQ(sidechain->IsMember(atom), cases[i].sidechain);
    }
}

// Residue number 0 in two chains gives two HOH0 residues of one atom each; the second water is not
// merged into the first.
TEST(ImportPDB, WatersNumberedZeroAreResiduesOfTheirOwn)
{
    const std::string text = PdbAtomLine(1, " O", "HOH", 'A', 0, 0.0, 0, 0, ' ', "O", ' ', "HETATM") +
                             PdbAtomLine(2, " O", "HOH", 'B', 0, 5.0, 0, 0, ' ', "O", ' ', "HETATM");
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const std::vector<Residue*> residues = All<Residue>(doc.GetTreeRoot());
    ASSERT_EQ(residues.size(), 2u);
    for (const Residue* residue : residues) {
        EXPECT_EQ(residue->GetLabel(), "HOH0");
        EXPECT_EQ(residue->GetNumChildren(Atom3d::classType), 1);
    }
}

TEST(ImportPDB, ElementsComeFromTheElementColumnsElseFromTheName)
{
    struct Case {
        const char* name;
        const char* residue;
        const char* element;
        int expected;
        const char* record;
    };
    // With columns 77-78 blank the element comes from the name. "HG21", "1HG1" and the like are
    // hydrogen. "CA" is calcium (20) in a HETATM CA residue but carbon (6) in ALA, even written
    // from column 13. A filled element column wins: " CA" in LIG with "CA" is calcium, and "HG21"
    // with "HG" is mercury (80). "18" names no element, so " N" falls back to nitrogen (7).
    const Case cases[] = {
        {"HG21", "THR", "", 1, "ATOM  "},  {"HE21", "GLN", "", 1, "ATOM  "},  {"HD11", "LEU", "", 1, "ATOM  "},
        {"1HG1", "VAL", "", 1, "ATOM  "},  {" CA", "ALA", "", 6, "ATOM  "},   {"CA", "CA", "", 20, "HETATM"},
        {"CA", "ALA", "", 6, "ATOM  "},    {"FE", "HEM", "", 26, "HETATM"},  {"C10B", "LIG", "", 6, "HETATM"},
        {" OXT", "ALA", "", 8, "ATOM  "},  {"HG", "HG", "", 80, "HETATM"},   {" CA", "LIG", "CA", 20, "HETATM"},
        {"HG21", "LIG", "HG", 80, "HETATM"}, {" N", "ALA", "18", 7, "ATOM  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc doc;
        ImportPDB handler;
        ASSERT_TRUE(ReadPdb(handler, PdbAtomLine(1, c.name, c.residue, 'A', 1, 1.0, 2.0, 3.0, ' ', c.element, ' ', c.record),
                         doc.GetTreeRoot()));
        const std::vector<Atom3d*> atoms = All<Atom3d>(doc.GetTreeRoot());
        ASSERT_EQ(atoms.size(), 1u);
        EXPECT_EQ(atoms[0]->GetAtomicNumber(), c.expected);
    }
}

// A read remembers the element of each spelling of columns 77-78 it meets, up
// to a few: with more spellings than that, repeated, and ones that name no
// element, every atom still gets the element it gets in a file of its own,
// read after read of one handler.
TEST(ImportPDB, ElementColumnsOfManySpellingsReadAsInAFileOfTheirOwn)
{
    const FlatRecordsKept flat;
    struct Spelling {
        const char* element;
        const char* name;
        int expected;
    };
    // 22 spellings: mixed case ("Fe"), blank, and ones that name no element ("XX", "18"), which
    // fall back to the name (" O1" is 8, " S2" is 16).
    const Spelling spellings[] = {
        {"FE", "FE1", 26}, {"ZN", "ZN1", 30}, {"MG", "MG1", 12}, {"CA", "CA1", 20}, {"NA", "NA1", 11},
        {" K", "K1", 19},  {"CL", "CL1", 17}, {" S", "S1", 16},  {" P", "P1", 15},  {"", " N1", 7},
        {"XX", " O1", 8},  {"18", " C1", 6},  {" H", "H1", 1},   {"CU", "CU1", 29}, {"MN", "MN1", 25},
        {"CO", "CO1", 27}, {"NI", "NI1", 28}, {"SE", "SE1", 34}, {"BR", "BR1", 35}, {" I", "I1", 53},
        {"Fe", "FE2", 26}, {"XX", " S2", 16},
    };
    std::string text;
    int serial = 0;
    // The whole list is written twice, so each spelling comes back after the others; serial
    // doubles as x to keep the atoms apart.
    for (int round = 0; round < 2; ++round) {
        for (const Spelling& spelling : spellings) {
            ++serial;
            text += PdbAtomLine(serial, spelling.name, "LIG", 'A', 1, serial, 0.0, 0.0, ' ', spelling.element, ' ',
                             "HETATM");
        }
    }
    ImportPDB handler;
    // Two reads with one handler: whatever the first read remembered about spellings must not
    // change the elements of the second.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE("read " + std::to_string(read + 1));
        ChemDoc doc;
        ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
        const std::vector<Atom3d*> atoms = All<Atom3d>(doc.GetTreeRoot());
        ASSERT_EQ(atoms.size(), 2 * std::size(spellings));
        for (size_t i = 0; i < atoms.size(); ++i) {
            // Atoms come back in record order, so atom i has spelling i modulo the list size.
            const Spelling& spelling = spellings[i % std::size(spellings)];
            EXPECT_EQ(atoms[i]->GetAtomicNumber(), spelling.expected) << "\"" << spelling.element << "\" " << i;
        }
    }
}

TEST(ImportPDB, AtomNamesMoveALeadingDigitToTheEnd)
{
    const FlatRecordsKept flat;
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler,
                     PdbAtomLine(1, "1HG1", "VAL", 'A', 1, 0.0) + PdbAtomLine(2, "HG21", "VAL", 'A', 1, 1.0) +
                         PdbAtomLine(3, " CG1", "VAL", 'A', 1, 2.0),
                     doc.GetTreeRoot()));
    std::vector<std::string> names;
    for (Atom3d* atom : All<Atom3d>(doc.GetTreeRoot()))
        names.push_back(atom->GetLabel());
    // "1HG1" becomes "HG11", "HG21" is unchanged, and the leading blank of " CG1" is dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"HG11", "HG21", "CG1"}));
}

TEST(ImportPDB, SerialsJoinedToTheRecordNameStillBondTheRightAtoms)
{
    // As 1aon.pdb writes its magnesium ions: the serial fills columns 7-11.
    const std::string text = "HETATM58695 MG    MG A 550     -10.000   0.000   0.000  1.00 20.00          MG  \n"
                             "HETATM58696  O1  LIG A 551       0.000   0.000   0.000  1.00 20.00           O  \n"
                             "HETATM58697  C1  LIG A 551       1.400   0.000   0.000  1.00 20.00           C  \n"
                             "HETATM58698  C2  LIG A 551       5.000   0.000   0.000  1.00 20.00           C  \n"
                             "CONECT5869658697\n"
                             "CONECT5869558698\n";
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const Atom3d* o1 = AtomNamed(doc.GetTreeRoot(), "O1");
    const Atom3d* c1 = AtomNamed(doc.GetTreeRoot(), "C1");
    ASSERT_NE(o1, nullptr);
    EXPECT_EQ(o1->GetID(), 58696);
    EXPECT_TRUE(o1->IsBonded(c1));
    // The second CONECT names MG (58695) and C2 (58698), yet MG ends with no bonds.
    EXPECT_EQ(AtomNamed(doc.GetTreeRoot(), "MG")->GetNumBonds(), 0);
}

// Serials out of order and repeated: CONECT finds the last atom read with
// each serial, also for atoms that come after a CONECT record. Each atom is
// its own residue, so that only CONECT bonds them, and only the pairs meant
// are close enough to bond.
TEST(ImportPDB, ConectFindsTheLastAtomOfASerialInAnyOrder)
{
    struct Placed {
        int serial;
        const char* name;
        double x, y, z;
    };
    // Serials 3 and 9 repeat. CONECT 5 9 3 resolves to A and the later D and E, each 1.5 from A.
    // Had it picked the earlier B, the CONECT 7 3 record would bond F to B, 1.5 apart; picking E,
    // 11.5 from F, leaves F with no bonds.
    const Placed first[] = {{5, "A", 0.0, 0.0, 0.0},   {3, "B", 10.0, 0.0, 0.0}, {9, "C", 20.0, 0.0, 0.0},
                            {9, "D", 1.5, 0.0, 0.0},   {3, "E", 0.0, 1.5, 0.0},  {7, "F", 11.5, 0.0, 0.0}};
    // G (serial 2) is read after the first CONECT records, and CONECT 2 5 must still join it to A,
    // giving A three bonds.
    const Placed later[] = {{2, "G", 0.0, 0.0, 1.5}, {4, "H", 30.0, 0.0, 0.0}};
    std::string text;
    int residue = 0;
    const auto add = [&](const Placed& atom) {
        // ++residue gives each atom a residue of its own, numbered 1 through 8.
        text += PdbAtomLine(atom.serial, atom.name, "LIG", 'A', ++residue, atom.x, atom.y, atom.z, ' ', " C", ' ',
                         "HETATM");
    };
    for (const Placed& atom : first)
        add(atom);
    text += "CONECT    5    9    3\nCONECT    7    3\n";
    for (const Placed& atom : later)
        add(atom);
    text += "CONECT    2    5\n";
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const auto atom = [&](const char* name) { return AtomNamed(doc.GetTreeRoot(), name); };
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"})
        ASSERT_NE(atom(name), nullptr) << name;
    EXPECT_TRUE(atom("A")->IsBonded(atom("D")));
    EXPECT_TRUE(atom("A")->IsBonded(atom("E")));
    EXPECT_TRUE(atom("A")->IsBonded(atom("G")));
    EXPECT_EQ(atom("A")->GetNumBonds(), 3);
    for (const char* name : {"B", "C", "F", "H"})
        EXPECT_EQ(atom(name)->GetNumBonds(), 0) << name;
}

TEST(ImportPDB, ShortLinesReadNothingPastTheirEnd)
{
    // A long line first, then one that ends after the coordinates.
    std::string text = PdbAtomLine(1, " N", "ALA", 'A', 1, 1.0);
    // The std::string(str, 0, 54) constructor keeps the first 54 characters, ending the line right
    // after z, so occupancy and B-factor are absent rather than read from beyond the line.
    text += std::string(PdbAtomLine(2, " CA", "ALA", 'A', 1, 2.0), 0, 54) + "\n";
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const Atom3d* ca = AtomNamed(doc.GetTreeRoot(), "CA");
    ASSERT_NE(ca, nullptr);
    EXPECT_FALSE(ca->HasProperty("B-factor"));
    EXPECT_FALSE(ca->HasProperty("Occupancy"));

    // 65 columns, coordinates a column to the left, names from column 13.
    ChemDoc amber;
    ASSERT_TRUE(ReadPdb(handler, FileText("helix_amber.pdb"), amber.GetTreeRoot()));
    const std::vector<Atom3d*> atoms = All<Atom3d>(amber.GetTreeRoot());
    // 392 atoms. The first is named from column 13 ("HH31") with x taken one column to the left of
    // the usual place.
    ASSERT_EQ(atoms.size(), 392u);
    EXPECT_EQ(atoms[0]->GetLabel(), "HH31");
    EXPECT_FLOAT_EQ(atoms[0]->GetXYZ().GetX(), -4.164f);
    EXPECT_EQ(atoms[8]->GetLabel(), "CA");
    EXPECT_EQ(atoms[8]->GetAtomicNumber(), 6);
}

TEST(ImportPDB, BadInputFailsNamingTheLineAndLeavesTheParentAlone)
{
    const std::string good = PdbAtomLine(1, " N", "ALA", 'A', 1, 1.0);
    struct Case {
        std::string text;
        const char* message;
    };
    // Each case fails, with a message that names the 1-based line where that applies: a cut-off
    // coordinate, nan, text inside a number, no atom records, empty input, and control characters.
    const Case cases[] = {
        {good + "ATOM      2  CA  ALA A   1       1.000   2.0\n", "Line 2: "},
        {good + "ATOM      2  CA  ALA A   1       1.000     nan   3.000\n", "Line 2: "},
        {good + "ATOM      2  CA  ALA A   1       1.000garbage!   3.000\n", "Line 2: "},
        {"HEADER    NOTHING\nREMARK   1\n", "The file holds no ATOM or HETATM record."},
        {"", "The file holds no ATOM or HETATM record."},
        {good + std::string("\x03\x01\x02 junk\n"), "Unexpected control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ChemDoc doc;
        // A molecule that is already there: after a failed read the root must still hold only this
        // one, and it must still be empty.
        auto* kept = new Molecule(doc.GetTreeRoot());
        ImportPDB handler;
        EXPECT_FALSE(ReadPdb(handler, c.text, doc.GetTreeRoot()));
        EXPECT_NE(handler.GetErrorMessage().find(c.message), std::string::npos) << handler.GetErrorMessage();
        ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
        EXPECT_EQ(doc.GetTreeRoot()->GetChild(0), kept);
        EXPECT_EQ(kept->GetNumChildren(), 0);
    }
}

TEST(ImportPDB, AFailedReadLeavesNothingForTheNext)
{
    ImportPDB handler;
    ChemDoc failed;
    const std::string text = PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0) + PdbAtomLine(2, " CA", "ALA", 'A', 1, 1.45) +
                             "ATOM      3  C   ALA A   1       x\n";
    // The third record's coordinate is not a number, so the read fails after two atoms were built.
    EXPECT_FALSE(ReadPdb(handler, text, failed.GetTreeRoot()));
    // The serials of the failed read must not reach its deleted atoms.
    ChemDoc doc;
    // CONECT 1 2 names only serials from the failed read. The new file's single atom has serial 7,
    // so the read must not bond or add anything beyond it.
    ASSERT_TRUE(ReadPdb(handler, PdbAtomLine(7, " O", "HOH", ' ', 1, 5.0) + "CONECT    1    2\n", doc.GetTreeRoot()));
    EXPECT_EQ(All<Atom3d>(doc.GetTreeRoot()).size(), 1u);
}

// A pass after reading that throws: a standard exception or anything else.
class ThrowingPDB : public ImportPDB {
public:
    // standard chooses between throwing std::bad_alloc and throwing an int, so both kinds of
    // exception reach the reader.
    explicit ThrowingPDB(bool standard) : m_standard(standard) {}
    void PostProcess(Object*) override
    {
        if (m_standard)
            throw std::bad_alloc();
        throw 42;
    }

private:
    bool m_standard;
};

TEST(ImportPDB, WhateverAPassThrowsFailsTheReadAndLeavesTheParentAlone)
{
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "standard" : "other");
        ChemDoc doc;
        auto* kept = new Molecule(doc.GetTreeRoot());
        ThrowingPDB handler(standard);
        // The read must turn either exception into a false return with an error message, and leave
        // only the molecule that was there before.
        EXPECT_FALSE(ReadPdb(handler, PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0) + PdbAtomLine(2, " CA", "ALA", 'A', 1, 1.45),
                          doc.GetTreeRoot()));
        EXPECT_FALSE(handler.GetErrorMessage().empty());
        ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
        EXPECT_EQ(doc.GetTreeRoot()->GetChild(0), kept);
    }
}

TEST(ImportPDB, PassesAfterReadingLeaveOtherObjectsOfTheParentAlone)
{
    ChemDoc doc;
    // A plain chain of two amino acids and an empty group, not this import's.
    auto* theirs = new Molecule(doc.GetTreeRoot());
    auto* chain = new Chain(theirs);
    new AminoAcid(chain);
    new AminoAcid(chain);
    auto* group = new NamedCollection(theirs, "Empty");
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler,
                     "CRYST1   20.000   20.000   20.000  90.00  90.00  90.00 P 1\n" +
                         PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0),
                     doc.GetTreeRoot()));
    EXPECT_EQ(theirs->GetChild(0), chain);
    EXPECT_EQ(theirs->GetChild(1), group);
    EXPECT_EQ(theirs->GetParent(), doc.GetTreeRoot());
    const std::vector<Cell3d*> cells = All<Cell3d>(doc.GetTreeRoot());
    ASSERT_EQ(cells.size(), 1u);
    // The CRYST1 record gives a cell under the root holding only the newly read molecule.
    EXPECT_EQ(cells[0]->GetNumChildren(Molecule::classType), 1);
}

TEST(ImportPDB, CrystalCellsHoldTheMoleculesOrStayAway)
{
    struct Case {
        const char* record;
        bool cell;
    };
    // Only the first record makes a cell. The 1.0 cube in P 1 is taken as no cell. The geometry
    // cases and a record cut off after two lengths leave the molecule directly under the root.
    const Case cases[] = {
        {"CRYST1   52.000   58.600   62.900  90.00 102.50  90.00 C 1 2 1       4", true},
        {"CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P 1           1", false},
        // A geometry the cell refuses: the molecule stays under the parent.
        {"CRYST1   10.000   10.000   10.000  10.00  10.00 170.00 P 1", false},
        {"CRYST1   10.000   10.000   10.000  90.00   0.00  90.00 P 1", false},
        {"CRYST1   10.000   10.000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ChemDoc doc;
        ImportPDB handler;
        ASSERT_TRUE(ReadPdb(handler, std::string(c.record) + "\n" + PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0),
                         doc.GetTreeRoot()));
        const std::vector<Molecule*> molecules = All<Molecule>(doc.GetTreeRoot());
        ASSERT_EQ(molecules.size(), 1u);
        const auto* parent = static_cast<const Object*>(molecules[0]->GetParent());
        EXPECT_EQ(parent->IsA(Cell3d::classType), c.cell);
        EXPECT_EQ(All<Cell3d>(doc.GetTreeRoot()).size(), c.cell ? 1u : 0u);
        if (c.cell) {
            const auto* cell = static_cast<const Cell3d*>(parent);
            EXPECT_DOUBLE_EQ(cell->GetBeta(), 102.5);
            // The cell keeps the record's beta and the spaced symbol name.
            EXPECT_EQ(cell->GetSymmetry()->GetSpacedName(), "C 1 2 1");
        }
    }
}

TEST(ImportPDB, AlternatesMatchTheirAtomsByNameOneConformationPerLetter)
{
    const FlatRecordsKept flat;
    // Block-written alternates (as pdb1ejg.pdb writes residues 22 and 25):
    // the A atoms, then B and C; a second residue name at B is left out; an
    // atom with only a B position is made; the last residue keeps its own.
    const std::string text =
        PdbAtomLine(1, " N", "PRO", 'A', 22, 0.0) + PdbAtomLine(2, " CA", "PRO", 'A', 22, 1.0, 0, 0, 'A') +
        PdbAtomLine(3, " CB", "PRO", 'A', 22, 2.0, 0, 0, 'A') + PdbAtomLine(4, " CA", "SER", 'A', 22, 9.0, 0, 0, 'B') +
        PdbAtomLine(5, " CA", "PRO", 'A', 22, 1.1, 0, 0, 'B') + PdbAtomLine(6, " CB", "PRO", 'A', 22, 2.1, 0, 0, 'B') +
        PdbAtomLine(7, " CA", "PRO", 'A', 22, 1.2, 0, 0, 'C') + PdbAtomLine(8, " N", "GLU", 'A', 23, 4.0) +
        PdbAtomLine(9, " CG", "GLU", 'A', 23, 5.0, 0, 0, 'A') + PdbAtomLine(10, " CG", "GLU", 'A', 23, 5.5, 0, 0, 'B') +
        PdbAtomLine(11, " CD", "GLU", 'A', 23, 6.5, 0, 0, 'B');
    ChemDoc doc;
    ImportPDB handler;
    handler.SetReadAltLocations(true);
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const std::vector<Residue*> residues = All<Residue>(doc.GetTreeRoot());
    // Two residues of three atoms each: N, CA, CB and N, CG, CD. Each alternate matches an
    // existing atom by name instead of adding one.
    ASSERT_EQ(residues.size(), 2u);
    EXPECT_EQ(residues[0]->GetNumChildren(Atom3d::classType), 3);
    EXPECT_EQ(residues[1]->GetNumChildren(Atom3d::classType), 3);

    // The residue's children that are conformations, in child order.
    const auto conformations = [](const Residue* residue) {
        std::vector<Conformation*> found;
        for (int i = 0; i < residue->GetNumChildren(); ++i) {
            auto* child = static_cast<Object*>(residue->GetChild(i));
            if (child->IsA(Conformation::classType))
                found.push_back(static_cast<Conformation*>(child));
        }
        return found;
    };
    const std::vector<Conformation*> first = conformations(residues[0]);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->GetLabel(), "Conformation B");
    EXPECT_EQ(first[1]->GetLabel(), "Conformation C");
    const Atom3d* ca = static_cast<Atom3d*>(residues[0]->FindChild("CA", Atom3d::classType));
    const Atom3d* cb = static_cast<Atom3d*>(residues[0]->FindChild("CB", Atom3d::classType));
    // The atom holds its A position; conformations B and C hold the others. C has no CB record, so
    // its CB keeps the A value 2.0.
    EXPECT_FLOAT_EQ(ca->GetXYZ().GetX(), 1.0f);
    EXPECT_FLOAT_EQ(first[0]->GetXYZ(ca).GetX(), 1.1f);
    EXPECT_FLOAT_EQ(first[0]->GetXYZ(cb).GetX(), 2.1f);
    EXPECT_FLOAT_EQ(first[1]->GetXYZ(ca).GetX(), 1.2f);
    EXPECT_FLOAT_EQ(first[1]->GetXYZ(cb).GetX(), 2.0f);

    const std::vector<Conformation*> last = conformations(residues[1]);
    ASSERT_EQ(last.size(), 1u);
    const Atom3d* cg = static_cast<Atom3d*>(residues[1]->FindChild("CG", Atom3d::classType));
    // GLU gets only conformation B. CD, which exists only at B, is made with 6.5 as its own
    // position.
    EXPECT_FLOAT_EQ(last[0]->GetXYZ(cg).GetX(), 5.5f);
    const Atom3d* cd = static_cast<Atom3d*>(residues[1]->FindChild("CD", Atom3d::classType));
    ASSERT_NE(cd, nullptr);
    EXPECT_FLOAT_EQ(cd->GetXYZ().GetX(), 6.5f);

    // Without the option the atoms are the same and no conformation is made.
    ChemDoc plain;
    ImportPDB noAlternates;
    ASSERT_TRUE(ReadPdb(noAlternates, text, plain.GetTreeRoot()));
    // The same six atoms, without conformations.
    EXPECT_EQ(All<Atom3d>(plain.GetTreeRoot()).size(), 6u);
    EXPECT_TRUE(All<Conformation>(plain.GetTreeRoot()).empty());
}

TEST(ImportPDB, SecondaryStructureRecordsReadTheirColumns)
{
    // HELIX 1 starts at 52A, so ALA 52 without an insertion code is outside it, while 52A through
    // GLY 54 are inside. The SHEET covers B 1-2, and the TURN then marks B 2 again. The records
    // come before the models and apply to both.
    std::string text =
        "HELIX    1   1 ALA A   52A GLY A   54  1                                   3\n"
        "SHEET    1   A 2 SER B   1  ALA B   2  0\n"
        // The end in another chain: nothing.
        "HELIX    2   2 SER B    1  ALA A   52A 1\n"
        "TURN     1 T1  ALA B   2  ALA B   2\n";
    text += "MODEL        1\n";
    // The second ALA 52 carries insertion code A, so it is residue 52A.
    std::string model = PdbAtomLine(1, " N", "ALA", 'A', 52, 0.0) + PdbAtomLine(2, " N", "ALA", 'A', 52, 1.0, 0, 0, ' ', "", 'A') +
                        PdbAtomLine(3, " N", "VAL", 'A', 53, 2.0) + PdbAtomLine(4, " N", "GLY", 'A', 54, 3.0) +
                        PdbAtomLine(5, " N", "LEU", 'A', 55, 4.0) + PdbAtomLine(6, " N", "SER", 'B', 1, 5.0) +
                        PdbAtomLine(7, " N", "ALA", 'B', 2, 6.0);
    text += model + "ENDMDL\nMODEL        2\n" + model + "ENDMDL\n";
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    for (Molecule* molecule : All<Molecule>(doc.GetTreeRoot())) {
        std::vector<int> structures;
        for (AminoAcid* residue : All<AminoAcid>(molecule))
            structures.push_back(residue->GetEnvironment());
        // In residue order 52, 52A, 53, 54, 55, B1, B2: 0 outside any record, 1 from the helix, 2
        // from the sheet and 3 from the turn, which overrides the sheet at B 2.
        EXPECT_EQ(structures, (std::vector<int>{0, 1, 1, 1, 0, 2, 3}));
    }
}

TEST(ImportPDB, RetypedChainsKeepTheirLabels)
{
    // A ligand first makes a plain chain; its amino acids make it a protein chain.
    const std::string text = PdbAtomLine(1, " C1", "LIG", 'X', 1, 0.0) + PdbAtomLine(2, " N", "ALA", 'X', 2, 3.0) +
                             PdbAtomLine(3, " N", "GLY", 'X', 3, 6.0);
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    const std::vector<Chain*> chains = All<Chain>(doc.GetTreeRoot());
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(chains[0]->IsA(AminoAcidChain::classType));
    EXPECT_EQ(chains[0]->GetLabel(), "X");
    // The one chain X holds all three residues, including the ligand read before it became a
    // protein chain.
    EXPECT_EQ(chains[0]->GetNumChildren(), 3);
}

TEST(ImportPDB, CurrentNucleotideNamesMakeBondedNucleicAcidChains)
{
    // 304d.pdb names its DNA as files have since 2007: DA, DC, DT, OP1, OP2, C7.
    ChemDoc doc;
    ImportPDB handler;
    ASSERT_TRUE(ReadPdb(handler, FileText("304d.pdb"), doc.GetTreeRoot(), "304d.pdb"));
    const std::vector<NucleicAcidChain*> strands = All<NucleicAcidChain>(doc.GetTreeRoot());
    ASSERT_EQ(strands.size(), 1u);
    // Returns the bond type as an int, or -1 if either atom or the bond is missing, so a missing
    // atom fails the comparison instead of dereferencing null.
    const auto bond = [](const Residue* residue, const char* first, const char* second) {
        const auto* a = static_cast<const Atom3d*>(residue->FindChild(std::string(first)));
        const auto* b = static_cast<const Atom3d*>(residue->FindChild(std::string(second)));
        const Bond* found = a != nullptr && b != nullptr ? a->FindBond(b) : nullptr;
        return found != nullptr ? static_cast<int>(found->GetType()) : -1;
    };
    int thymidines = 0;
    for (const NucleicAcid* nucleotide : All<NucleicAcid>(strands[0])) {
        if (nucleotide->GetType() != ResidueStuff::Thymidine)
            continue;
        ++thymidines;
        // Bonded by the template, not by distance: the base keeps its orders.
        EXPECT_EQ(bond(nucleotide, "C5", "C6"), Bond::Double) << nucleotide->GetLabel();
        EXPECT_EQ(bond(nucleotide, "C5", "C7"), Bond::Single) << nucleotide->GetLabel();
        EXPECT_EQ(bond(nucleotide, "P", "OP1"), Bond::PartialDouble) << nucleotide->GetLabel();
    }
    // Two thymidines, each with these bond orders.
    EXPECT_EQ(thymidines, 2);

    // Written back under the names it was read with.
    const std::vector<std::string> atoms = Records(WritePdb(handler, doc.GetTreeRoot()), "ATOM");
    ASSERT_FALSE(atoms.empty());
    // substr(17, 3) is columns 18-20: the first record's residue is written as " DI", and some
    // records carry " DT".
    EXPECT_EQ(atoms[0].substr(17, 3), " DI");
    EXPECT_TRUE(std::any_of(atoms.begin(), atoms.end(),
                            [](const std::string& line) { return line.substr(17, 3) == " DT"; }));
}

TEST(ImportPDB, SeqresFillsTheGapsInTheirPlaces)
{
    // SEQRES lists five residues, but atoms exist only for ALA 2 and SER 4. The water numbered 9
    // goes to a water chain, so the first chain holds only the sequence.
    const std::string text = "SEQRES   1 A    5  MET ALA GLY SER LYS\n" + PdbAtomLine(1, " N", "ALA", 'A', 2, 0.0) +
                             PdbAtomLine(2, " N", "SER", 'A', 4, 3.0) + PdbAtomLine(3, " O", "HOH", 'A', 9, 9.0);
    ChemDoc doc;
    ImportPDB handler;
    handler.SetReadSeqresRecords(true);
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    std::vector<std::string> labels;
    for (Residue* residue : All<Residue>(All<Chain>(doc.GetTreeRoot()).front()))
        labels.push_back(residue->GetLabel() + "/" + std::to_string(residue->GetID()));
    // MET1, GLY3 and LYS5 are filled in at their sequence positions, between and around the
    // residues read from atoms.
    EXPECT_EQ(labels, (std::vector<std::string>{"MET1/1", "ALA2/2", "GLY3/3", "SER4/4", "LYS5/5"}));
}

TEST(ImportPDB, RecordGroupsCollectTheirResiduesAndAtoms)
{
    const std::string text =
        "SITE     1 AC1  2 ALA A   1  GLY A   2\n"
        "SITE     2 AC2  1 GLY A   2\n"
        "SSBOND   1 CYS A    3    CYS A    4\n"
        "CISPEP   1 GLY A    2    ALA A    1          0       -3.02\n"
        "SLTBRG       NZ  LYS A   5                 OE1 GLU A   6\n"
        // Donor, hydrogen and acceptor atoms at columns 13, 29 and 45.
        "HYDBND       N   ALA A   1   H1  ALA A   1   O   GLY A   2\n" +
        PdbAtomLine(1, " N", "ALA", 'A', 1, 0.0) + PdbAtomLine(2, " H1", "ALA", 'A', 1, 0.5) +
        PdbAtomLine(3, " N", "GLY", 'A', 2, 3.0) + PdbAtomLine(4, " O", "GLY", 'A', 2, 3.5) +
        PdbAtomLine(5, " SG", "CYS", 'A', 3, 6.0) + PdbAtomLine(6, " SG", "CYS", 'A', 4, 8.0) +
        PdbAtomLine(7, " NZ", "LYS", 'A', 5, 12.0) + PdbAtomLine(8, " OE1", "GLU", 'A', 6, 14.0);
    ChemDoc doc;
    ImportPDB handler;
    handler.SetCollectSITEs(true);
    handler.SetCollectSSBONDs(true);
    handler.SetCollectCISPEPs(true);
    handler.SetCollectSLTBRGs(true);
    handler.SetCollectHYDBNDs(true);
    ASSERT_TRUE(ReadPdb(handler, text, doc.GetTreeRoot()));
    Molecule* molecule = All<Molecule>(doc.GetTreeRoot()).front();
    // The members' labels, sorted.
    const auto members = [&](const char* name) {
        std::vector<std::string> found;
        const auto* group = static_cast<NamedCollection*>(molecule->FindChild(name, NamedCollection::classType));
        if (group == nullptr)
            return std::vector<std::string>{"no group"};
        POSITION position = group->GetStartPosition();
        // GetNext returns the member at position and advances it; a null position ends the walk.
        while (position != nullptr)
            found.push_back(group->GetNext(position)->GetLabel());
        // Sorted because the tests compare membership, not insertion order.
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    // SITE and the bond records collect residues; SLTBRG and HYDBND collect atoms, including all
    // three HYDBND atoms (donor, hydrogen and acceptor).
    EXPECT_EQ(members("Active Site AC1"), (Names{"ALA1", "GLY2"}));
    EXPECT_EQ(members("Active Site AC2"), (Names{"GLY2"}));
    EXPECT_EQ(members("Disulfide Residues"), (Names{"CYS3", "CYS4"}));
    EXPECT_EQ(members("Cis-peptide Residues"), (Names{"ALA1", "GLY2"}));
    EXPECT_EQ(members("Salt Bridge Atoms"), (Names{"NZ", "OE1"}));
    EXPECT_EQ(members("Hydrogen Bond Atoms"), (Names{"H1", "N", "O"}));
}

TEST(ImportPDB, DamagedFilesNeverCrash)
{
    const std::string text = FileText("1orc.pdb");
    // Twelve cut points, from the empty text (cut 0, which has no atom records) to near the end.
    for (size_t cut = 0; cut < text.size(); cut += text.size() / 11 + 1) {
        ChemDoc doc;
        ImportPDB handler;
        handler.SetReadAltLocations(true);
        handler.SetReadSeqresRecords(true);
        handler.SetCollectSITEs(true);
        const bool read = ReadPdb(handler, text.substr(0, cut), doc.GetTreeRoot());
        // Each read either succeeds or leaves the root without children; partial trees must not
        // stay behind.
        EXPECT_TRUE(read || doc.GetTreeRoot()->GetNumChildren() == 0);
    }
    // Damages 64-byte windows starting at 14 points from column 8 onward.
    for (size_t at = 7; at < text.size(); at += text.size() / 13 + 1) {
        std::string flipped = text;
        for (size_t i = at; i < std::min(at + 64, flipped.size()); ++i)
            flipped[i] = static_cast<char>(flipped[i] ^ (0x5a + i % 7));
        ChemDoc doc;
        ImportPDB handler;
        handler.SetReadAltLocations(true);
        const bool read = ReadPdb(handler, flipped, doc.GetTreeRoot());
        EXPECT_TRUE(read || doc.GetTreeRoot()->GetNumChildren() == 0);
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
