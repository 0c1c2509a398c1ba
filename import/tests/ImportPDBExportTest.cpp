// Writing PDB files: the records and their columns, fields too wide for
// them, names of residues and atoms.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "import/tests/PdbTestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Orlun_MolecularDataModel {

namespace {

using namespace PdbTestFiles;

// Puts a new atom under parent at (x, 2, -3). The fixed y and z produce the "   2.000  -3.000"
// coordinate columns that the tests compare.
Atom3d* NewAtom(Object* parent, const char* element, const char* label, double x = 0.0)
{
    auto* atom = new Atom3d(parent, element);
    atom->SetLabel(label);
    atom->SetXYZ(Point3d(x, 2.0, -3.0));
    return atom;
}

// A null type leaves SetType uncalled, so the writer has to find the residue name another way; the
// residue test shows label "MG550" written as " MG".
Residue* NewResidue(Object* chain, const char* type, const char* label, int number)
{
    auto* residue = new Residue(chain);
    if (type != nullptr)
        residue->SetType(type);
    residue->SetLabel(label);
    residue->SetID(number);
    return residue;
}

// Turns 1-based inclusive PDB columns into a substring: Columns(line, 7, 11) is substr(6, 5), the
// five serial columns. std::string::substr throws std::out_of_range if first - 1 is past the end
// of the line.
std::string Columns(const std::string& line, size_t first, size_t last)
{
    return line.substr(first - 1, last - first + 1);
}

TEST(ImportPDBExport, WritesRemarksCellModelsAndTer)
{
    ChemDoc doc;
    // Lengths are written in 9-column fields with three decimals and angles in 7-column fields
    // with two, as the CRYST1 line below shows: "   52.000", " 102.50".
    double angles[3] = {90.0, 102.5, 90.0};
    double lengths[3] = {52.0, 58.6, 62.9};
    auto* cell = new Cell3d(doc.GetTreeRoot(), angles, lengths, "C 1 2 1", "", 0);
    // Two molecules under one cell, each holding a chain with one residue plus a loose atom, so
    // the writer has to emit MODEL/ENDMDL blocks.
    for (int k = 0; k < 2; ++k) {
        auto* molecule = new Molecule(cell);
        NewAtom(NewResidue(new Chain(molecule), "ALA", "ALA1", 1), "C", "CA");
        NewAtom(molecule, "O", "O1");
    }
    ImportPDB handler;
    // With remark parsing on, the remarks given here are written ahead of the writer's own REMARK
    // lines.
    handler.SetParseRemarks(true);
    handler.SetRemarks({"HEADER    KEPT"});
    const std::string text = WritePdb(handler, doc.GetTreeRoot());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // 15 lines in total: four header lines (HEADER, two REMARKs, CRYST1), five for model 1 (MODEL,
    // two ATOMs, TER, ENDMDL) and six for model 2, which gets the extra leading TER.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "HEADER    KEPT");
    EXPECT_EQ(lines[1], "REMARK   Norvane Tessalyne PDB file");
    // rfind(prefix, 0) == 0 is a starts-with test; only the prefix of the creation line is
    // compared.
    EXPECT_EQ(lines[2].rfind("REMARK   Created:  ", 0), 0u);
    EXPECT_EQ(lines[3], "CRYST1   52.000   58.600   62.900  90.00 102.50  90.00 C 1 2 1");
    EXPECT_EQ(lines[4], "MODEL        1");
    // The serial fills columns 7-11 and the name " CA " columns 13-16. Column 22 stays blank
    // because the chain has no label. The loose atom below goes into a residue written as MOL.
    EXPECT_EQ(lines[5], "ATOM      1  CA  ALA     1       0.000   2.000  -3.000  1.00  0.00           C  ");
    EXPECT_EQ(lines[6], "ATOM      2  O1  MOL     1       0.000   2.000  -3.000  1.00  0.00           O  ");
    EXPECT_EQ(lines[7], "TER");
    EXPECT_EQ(lines[8], "ENDMDL");
    EXPECT_EQ(lines[9], "MODEL        2");
    // The chain remembered from the first model starts the second with TER.
    EXPECT_EQ(lines[10], "TER");
    // In model 2 the serials restart at 1, yet the loose atom's MOL residue is numbered 2.
    EXPECT_EQ(Columns(lines[11], 7, 11), "    1");
    EXPECT_EQ(Columns(lines[12], 18, 26), "MOL     2");
    EXPECT_EQ(lines[14], "ENDMDL");
    // The kept remarks are written once.
    EXPECT_EQ(WritePdb(handler, doc.GetTreeRoot()).find("KEPT"), std::string::npos);
}

// A single molecule outside a cell writes no MODEL, ENDMDL or CRYST1 records and ends with exactly
// one TER line.
TEST(ImportPDBExport, OneMoleculeHasNoModelAndNoCellNoCryst1)
{
    ChemDoc doc;
    NewAtom(new Molecule(doc.GetTreeRoot()), "N", "N");
    ImportPDB handler;
    const std::string text = WritePdb(handler, doc.GetTreeRoot());
    EXPECT_TRUE(Records(text, "MODEL").empty());
    EXPECT_TRUE(Records(text, "ENDMDL").empty());
    EXPECT_TRUE(Records(text, "CRYST1").empty());
    EXPECT_EQ(Records(text, "TER").size(), 1u);
    EXPECT_EQ(text.substr(text.size() - 4), "TER\n");
}

TEST(ImportPDBExport, AtomNamesKeepTheirColumns)
{
    struct Case {
        const char* element;
        const char* label;
        const char* columns13to16;
    };
    // The cases show the column rules. A one-letter element leaves column 13 blank (" CA ", "
    // ND1"). A two-letter element starts in column 13 ("FE  "). Four characters fill all four
    // columns ("C10B"). A four-character hydrogen name moves its last digit to the front ("HG11"
    // becomes "1HG1"). Longer labels are cut to four characters ("LONGNAME" becomes "LONG").
    const Case cases[] = {
        {"H", "HG11", "1HG1"}, {"C", "CA", " CA "}, {"Fe", "FE", "FE  "}, {"C", "C10B", "C10B"},
        {"N", "ND1", " ND1"},  {"C", "LONGNAME", "LONG"}, {"O", "XO", "XO  "},
        // Unlabelled: the element upper-cased and the child index.
        {"Fe", "", "FE0 "},     {"C", "", " C0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChemDoc doc;
        // Each case uses a fresh document with one atom in an ALA residue, so exactly one ATOM
        // record is expected.
        NewAtom(NewResidue(new Chain(new Molecule(doc.GetTreeRoot())), "ALA", "ALA1", 1), c.element, c.label);
        ImportPDB handler;
        const std::vector<std::string> atoms = Records(WritePdb(handler, doc.GetTreeRoot()), "ATOM");
        ASSERT_EQ(atoms.size(), 1u);
        EXPECT_EQ(Columns(atoms[0], 13, 16), c.columns13to16);
        EXPECT_EQ(Columns(atoms[0], 17, 17), " ");
        EXPECT_EQ(Columns(atoms[0], 18, 20), "ALA");
    }
}

// Fields too wide for their columns must not push the later columns out of place. Serial 100000
// needs six digits and is written as "A0000" in five columns. Residue number 10000 becomes "A000"
// in four. The type-less residue "TIP3A000" gives the four-letter name "TIP3". Chain label "Long
// label" gives only "L". x = 123456.7 drops to one decimal to fit eight columns, and the B-factor
// 1234.5 fills all six of its columns.
TEST(ImportPDBExport, WideFieldsKeepTheirColumns)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    auto* chain = new AminoAcidChain(molecule);
    chain->SetLabel("Long label");
    Residue* residue = NewResidue(chain, nullptr, "TIP3A000", 10000);
    Atom3d* atom = NewAtom(residue, "O", "OH2", 123456.7);
    atom->SetID(100000);
    atom->SetProperty("Occupancy", 0.5f, 6u);
    atom->SetProperty("B-factor", 1234.5f, 6u);
    ImportPDB handler;
    const std::vector<std::string> atoms = Records(WritePdb(handler, doc.GetTreeRoot()), "ATOM");
    ASSERT_EQ(atoms.size(), 1u);
    const std::string& line = atoms[0];
    EXPECT_EQ(Columns(line, 7, 11), "A0000");
    EXPECT_EQ(Columns(line, 18, 21), "TIP3");
    EXPECT_EQ(Columns(line, 22, 22), "L");
    EXPECT_EQ(Columns(line, 23, 26), "A000");
    EXPECT_EQ(Columns(line, 31, 38), "123456.7");
    EXPECT_EQ(Columns(line, 55, 60), "  0.50");
    EXPECT_EQ(Columns(line, 61, 66), "1234.5");
    EXPECT_EQ(Columns(line, 77, 78), " O");
}

// 1.0e9 cannot fit eight columns at any precision. The whole write then fails: the output is empty
// rather than partial, written is false, and the error message mentions the coordinate.
TEST(ImportPDBExport, ANumberNoFieldHoldsFailsWritingNothing)
{
    ChemDoc doc;
    NewAtom(new Molecule(doc.GetTreeRoot()), "C", "C1", 1.0e9);
    ImportPDB handler;
    bool written = true;
    EXPECT_EQ(WritePdb(handler, doc.GetTreeRoot(), &written), "");
    EXPECT_FALSE(written);
    EXPECT_NE(handler.GetErrorMessage().find("coordinate"), std::string::npos);
}

// Residues without a type take their name from the label's letters: "MG550" gives " MG" and "DG12"
// gives " DG", both right-justified in columns 18-20. "ALA52A" puts insertion code A in column 27.
// The chain label B fills column 22.
TEST(ImportPDBExport, ResiduesAreNamedNumberedAndPlacedInTheirChains)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    auto* chain = new Chain(molecule);
    chain->SetLabel("B");
    NewAtom(NewResidue(chain, nullptr, "MG550", 550), "Mg", "MG");
    NewAtom(NewResidue(chain, nullptr, "DG12", 12), "P", "P");
    NewAtom(NewResidue(chain, "ALA", "ALA52A", 52), "N", "N");
    auto* water = new Chain(molecule);
    water->SetLabel("Water");
    Residue* hoh = NewResidue(water, "HOH", "HOH7", 7);
    // The water's chain is labelled "Water", but its "Chain ID" property D is what appears in
    // column 22, as the HOH line below checks.
    hoh->SetProperty("Chain ID", "D", 6u);
    NewAtom(hoh, "O", "O");
    // An unlabelled oxygen, third child of its residue.
    Residue* third = NewResidue(chain, "SER", "SER53", 53);
    NewAtom(third, "N", "N");
    NewAtom(third, "C", "CA");
    Atom3d* unlabelled = NewAtom(third, "O", "");

    ImportPDB handler;
    const std::vector<std::string> atoms = Records(WritePdb(handler, doc.GetTreeRoot()), "ATOM");
    // Seven atoms, written in tree order: chain B's residues MG550, DG12, ALA52 and SER53 (N, CA,
    // O), then the water. SER53 is created after the water chain but is written before it because
    // it belongs to the first chain.
    ASSERT_EQ(atoms.size(), 7u);
    EXPECT_EQ(Columns(atoms[0], 18, 27), " MG B 550 ");
    EXPECT_EQ(Columns(atoms[1], 18, 27), " DG B  12 ");
    EXPECT_EQ(Columns(atoms[2], 18, 27), "ALA B  52A");
    EXPECT_EQ(Columns(atoms[3], 18, 27), "SER B  53 ");
    // Named by its element and index, in the file only.
    EXPECT_EQ(Columns(atoms[5], 13, 16), " O2 ");
    EXPECT_EQ(Columns(atoms[6], 18, 27), "HOH D   7 ");
    // The qualified call bypasses any Atom3d override and reads the label stored in the object,
    // which must still be empty after writing.
    EXPECT_EQ(unlabelled->Object::GetLabel(), "");
}

// Two atoms share ID 5, so the writer numbers the serials 1 and 2 instead of using the IDs.
TEST(ImportPDBExport, ClashingIdsAreNumberedFromOne)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    NewAtom(molecule, "C", "C1")->SetID(5);
    NewAtom(molecule, "C", "C2")->SetID(5);
    ImportPDB handler;
    const std::vector<std::string> atoms = Records(WritePdb(handler, doc.GetTreeRoot()), "ATOM");
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(Columns(atoms[0], 7, 11), "    1");
    EXPECT_EQ(Columns(atoms[1], 7, 11), "    2");
}

// Columns 56-66 of the first CRYST1 record, trailing blanks dropped.
std::string CrystSymbol(const std::string& text)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("CRYST1", 0) == 0) {
            // Index 55 is column 56, and 11 characters reach column 66. A CRYST1 line of 55
            // characters or fewer gives an empty symbol.
            std::string symbol = line.size() > 55 ? line.substr(55, 11) : std::string();
            // On an all-blank field find_last_not_of returns npos, npos + 1 wraps to 0, and
            // erase(0) empties the string.
            symbol.erase(symbol.find_last_not_of(' ') + 1);
            return symbol;
        }
    return {};
}

// Runs once for each file name RealFiles returns; GetParam is that name.
class CrystRecordOfRealFile : public testing::TestWithParam<std::string> {};

TEST_P(CrystRecordOfRealFile, WritesTheSymbolBackAsRead)
{
    const std::string text = FileText(GetParam());
    // The symbol as it stands in the file, compared with the one written after a read and a write
    // with separate handlers.
    const std::string symbol = CrystSymbol(text);
    ChemDoc doc;
    ImportPDB reader;
    ASSERT_TRUE(ReadPdb(reader, text, doc.GetTreeRoot()));
    ImportPDB writer;
    const std::string written = CrystSymbol(WritePdb(writer, doc.GetTreeRoot()));
    // A file whose cell is a placeholder gets none.
    if (doc.GetTreeRoot()->GetNumChildren(Cell3d::classType) > 0)
        EXPECT_EQ(written, symbol);
    else
        EXPECT_EQ(written, "");
}

// One instance per real test file, named by TestName.
INSTANTIATE_TEST_SUITE_P(RealFiles, CrystRecordOfRealFile, testing::ValuesIn(RealFiles()), TestName);

// The writer emits the symbol of the setting the cell loaded, not the text it was given. Short
// forms come out in full ("P 21/c" becomes "P 1 21/c 1", "H 3" becomes "R 3"), and a symbol the
// cell cannot use is written as "P 1".
TEST(ImportPDBExport, WritesTheSymbolOfTheLoadedSetting)
{
    const struct {
        const char* read;
        const char* written;
    } cases[] = {{"P 21 21 21", "P 21 21 21"}, {"P 1 21 1", "P 1 21 1"}, {"P 43 21 2", "P 43 21 2"},
                 {"P 21/c", "P 1 21/c 1"}, {"H 3", "R 3"}, {"P 4 b m", "P 4 b m"}, {"junk", "P 1"}};
    for (const auto& c : cases) {
        ChemDoc doc;
        double angles[3] = {90.0, 90.0, 90.0};
        double lengths[3] = {10.0, 10.0, 10.0};
        new Cell3d(doc.GetTreeRoot(), angles, lengths, c.read, "", 0);
        ImportPDB writer;
        EXPECT_EQ(CrystSymbol(WritePdb(writer, doc.GetTreeRoot())), c.written) << c.read;
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
