// XYZ coordinate files: every test file against what Open Babel reads, blocks,
// labels and IDs, the mended faults (blank lines at the end, counts above the
// lines, whole finite numbers, bonds only in the imported molecules), failures
// through the registry and the written form read back.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/tests/AtomTestSupport.h"
#include "import/formats/ImportXYZ.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/OpenBabelFixture.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ReadText::Molecules;

using ImportXYZTest = ReadText::ReaderTest<ImportXYZ>;

TEST_F(ImportXYZTest, HandlerAnswers)
{
    // Only the exact lowercase extension is accepted by IsFileType. Test answers false for this
    // buffer.
    EXPECT_EQ(m_handler.GetFileType(), "xyz");
    EXPECT_TRUE(m_handler.IsFileType("xyz"));
    EXPECT_FALSE(m_handler.IsFileType("XYZ"));
    EXPECT_EQ(m_handler.GetFilterString(), "XYZ Coordinate (*.xyz) |*.xyz|");
    EXPECT_TRUE(m_handler.IsExporter());
    EXPECT_FALSE(m_handler.IsBinary());
    CMemFile file("1\nx\nC 0 0 0\n", 10);
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(m_handler.Test(ar));
}

TEST_F(ImportXYZTest, EveryTestFileReadsAsOpenBabelReadsIt)
{
    // The fixture lists each test file with the molecules Open Babel read from it. Asserting six
    // entries stops a short or empty fixture from letting the loop pass without checking anything.
    const OpenBabel::Files expected = OpenBabel::ReadFixture(std::string(ZYL_TEST_DATA_DIR) + "/xyz/openbabel.txt");
    ASSERT_EQ(expected.size(), 6u);
    for (const auto& [name, molecules] : expected) {
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile("xyz/" + name), doc.GetTreeRoot()))
            << name << ": " << m_handler.GetErrorMessage();
        // Blocks and molecules must match one for one, in file order, before any pair is compared
        // by index.
        const std::vector<Molecule*> read = Molecules(doc.GetTreeRoot());
        ASSERT_EQ(read.size(), molecules.size()) << name;
        for (size_t i = 0; i < read.size(); ++i) {
            const std::string where = name + " molecule " + std::to_string(i + 1);
            OpenBabel::ExpectSameAtoms(read[i], molecules[i], where);
            // elements.xyz sets every element 1 apart on a line: which of those
            // bond depends on each program's radii. Elsewhere: which atoms
            // bond, not the orders that Open Babel guesses.
            if (name == "elements.xyz")
                continue;
            // Every imported bond must be Single. Only the atom ID pairs are compared, so Open
            // Babel's guessed orders in bond.second play no part.
            std::set<std::pair<int, int>> bonds;
            for (const auto& [atoms, type] : OpenBabel::BondsById(read[i])) {
                EXPECT_EQ(type, Bond::Single) << where;
                bonds.insert(atoms);
            }
            std::set<std::pair<int, int>> expectedBonds;
            for (const auto& bond : molecules[i].bonds)
                expectedBonds.insert(bond.first);
            EXPECT_EQ(bonds, expectedBonds) << where;
        }
    }
}

// ligs3d.xyz holds ten blocks, and each block's comment names its molecule.
TEST_F(ImportXYZTest, BlocksGiveMoleculesLabelledWithIdsFromOne)
{
    ASSERT_TRUE(Read(ReadText::TestFile("xyz/ligs3d.xyz")));
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 10u);
    EXPECT_EQ(molecules[0]->GetLabel(), "MFCD02681585");
    for (const Molecule* molecule : molecules) {
        // AtomsById places atoms by ID. A size equal to the atom count with no null slot means the
        // IDs run 1..n without gaps. The labels are the symbol plus the 1-based ID, so a carbon
        // third in its block is "C3".
        const std::vector<const Atom3d*> atoms = OpenBabel::AtomsById(molecule);
        ASSERT_EQ(static_cast<int>(atoms.size()), molecule->GetNumDescendents(Atom3d::classType));
        for (size_t i = 0; i < atoms.size(); ++i) {
            ASSERT_NE(atoms[i], nullptr);
            EXPECT_EQ(atoms[i]->GetLabel(), atoms[i]->GetElementSymbol() + std::to_string(i + 1));
        }
    }
}

// Three blocks. Leading blanks before "first" are skipped and "second" is dropped. A count of 0
// with an empty comment still makes a molecule, with no label and no children. The 100-character
// word is cut to 79.
TEST_F(ImportXYZTest, LabelIsTheCommentsFirstWordCut)
{
    const std::string longWord(100, 'w');
    ASSERT_TRUE(Read("1\n  first second\nC 0 0 0\n0\n\n1\n" + longWord + "\nN 0 0 0\n"));
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 3u);
    EXPECT_EQ(molecules[0]->GetLabel(), "first");
    EXPECT_EQ(molecules[1]->GetLabel(), "");
    EXPECT_EQ(molecules[1]->GetNumChildren(), 0);
    EXPECT_EQ(molecules[2]->GetLabel(), std::string(79, 'w'));
}

// The blank and whitespace-only lines after the last block start no new block and raise no error.
// O and H at 0.96 apart give the one bond.
TEST_F(ImportXYZTest, BlankLinesAfterTheLastBlockEndTheData)
{
    EXPECT_TRUE(Read("2\nwater\nO 0 0 0\nH 0.96 0 0\n\n  \n\n"));
    ASSERT_EQ(Molecules(m_doc.GetTreeRoot()).size(), 1u);
    EXPECT_EQ(Molecules(m_doc.GetTreeRoot())[0]->GetNumDescendents(Bond::classType), 1);
}

TEST_F(ImportXYZTest, BadInputFailsWithItsMessage)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Two of the four messages are shared by many cases. Text that is empty or blank gives end of
    // file. A count that is not a whole number, is negative, or overflows gives nLines. So does a
    // stray line after a finished block. Too few atom lines, including a count of 1e9 with one
    // line, gives Atom, as do a short atom line and a non-finite or oversized coordinate.
    const std::string atom = "Unrecognizable XYZ file format (Atom).";
    const std::string count = "Unrecognizable XYZ file format (nLines).";
    const Case cases[] = {
        {"", "End of file reached."},
        {"\n\n", "End of file reached."},
        {"two\nx\n", count.c_str()},
        {"-1\nx\n", count.c_str()},
        {"1.5\nx\nC 0 0 0\n", count.c_str()},
        {"99999999999\nx\n", count.c_str()},
        {"1\nx\nC 0 0 0\nX\n", count.c_str()},
        {"1\nx\nC 0 0\n", atom.c_str()},
        {"1\nx\nC 1.2.3 0 0\n", atom.c_str()},
        {"1\nx\nC nan 0 0\n", atom.c_str()},
        {"1\nx\nC 0 inf 0\n", atom.c_str()},
        {"1\nx\nC 0 0 1e999\n", atom.c_str()},
        // Beyond single precision, which positions are kept in.
        {"1\nx\nC 1e39 0 0\n", atom.c_str()},
        {"3\nx\nC 0 0 0\n", atom.c_str()},
        {"1000000000\nx\nC 0 0 0\n", atom.c_str()},
        {"1\n", atom.c_str()},
    };
    // Each case gets its own ChemDoc, so atoms or molecules left by an earlier case cannot alter
    // the next one.
    for (const Case& c : cases) {
        ChemDoc doc;
        EXPECT_FALSE(ReadText::Import(m_handler, c.text, doc.GetTreeRoot())) << c.text;
        // The message must be set by this failing read itself, not left over from the previous
        // case.
        EXPECT_EQ(m_handler.GetErrorMessage(), c.message) << c.text;
    }
}

// Fields after the three coordinates, here "1 OW", are ignored. The 200-character symbol is still
// read, and its label keeps 15 characters followed by the ID 2.
TEST_F(ImportXYZTest, ExtraFieldsAndLongSymbolsAreRead)
{
    ASSERT_TRUE(Read("2\nx\nO 0 0 0 1 OW\n" + std::string(200, 'Q') + " 3 0 0\n"));
    const std::vector<const Atom3d*> atoms = OpenBabel::AtomsById(Molecules(m_doc.GetTreeRoot())[0]);
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(atoms[0]->GetElementSymbol(), "O");
    EXPECT_EQ(atoms[1]->GetLabel(), std::string(15, 'Q') + "2");
}

// These two carbons lie 1.5 apart, as in the imported block. If bonding ran over the whole tree
// they would bond, so they must stay unbonded while the imported molecule, second in the tree,
// gets its single bond.
TEST_F(ImportXYZTest, BondsOnlyInTheImportedMolecules)
{
    auto* earlier = new Molecule(m_doc.GetTreeRoot());
    AtomTest::NewAtom(*earlier, "C", 0, 0, 0);
    AtomTest::NewAtom(*earlier, "C", 1.5, 0, 0);
    ASSERT_TRUE(Read("2\nx\nC 0 0 0\nC 1.5 0 0\n"));
    EXPECT_EQ(earlier->GetNumDescendents(Bond::classType), 0);
    EXPECT_EQ(Molecules(m_doc.GetTreeRoot())[1]->GetNumDescendents(Bond::classType), 1);
}

// Three inputs go through the registry: a count above the atom lines, a coordinate field holding a
// NUL and a control byte, and four raw bytes. The length arguments keep the characters that follow
// the NULs in each std::string.
TEST_F(ImportXYZTest, AFailedReadThroughTheRegistryLeavesTheDocument)
{
    ExpectFailuresLeaveTheDocument(
        "xyz", {"2\nx\nC 0 0 0\n", std::string("1\nx\nC \0\x01 0 0\n", 13), std::string("\xff\xfe\x00\x9c", 4)});
}

// An unlabelled molecule is written as "NoName" followed by " 0.000000". Coordinates get four
// decimals, so 1.23456 becomes 1.2346, which is why the read-back check allows 1e-4.
TEST_F(ImportXYZTest, WrittenFileReadsBack)
{
    ASSERT_TRUE(Read(ReadText::TestFile("xyz/ligs3d.xyz")));
    auto* unnamed = new Molecule(m_doc.GetTreeRoot());
    AtomTest::NewAtom(*unnamed, "Cl", 1.23456, -2.5, 100.125)->SetID(1);
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    EXPECT_NE(written.find("1\nNoName  0.000000\nCl  1.2346 -2.5000 100.1250\n"), std::string::npos);

    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(m_handler, written, again.GetTreeRoot())) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> before = Molecules(m_doc.GetTreeRoot());
    const std::vector<Molecule*> after = Molecules(again.GetTreeRoot());
    ASSERT_EQ(after.size(), before.size());
    for (size_t m = 0; m < before.size(); ++m) {
        // An empty label comes back as the "NoName" that was written in its place.
        EXPECT_EQ(after[m]->GetLabel(), before[m]->GetLabel().empty() ? "NoName" : before[m]->GetLabel());
        const std::vector<const Atom3d*> atoms = OpenBabel::AtomsById(before[m]);
        const std::vector<const Atom3d*> read = OpenBabel::AtomsById(after[m]);
        ASSERT_EQ(read.size(), atoms.size());
        for (size_t i = 0; i < atoms.size(); ++i) {
            EXPECT_EQ(read[i]->GetElementSymbol(), atoms[i]->GetElementSymbol());
            const Point3d a = atoms[i]->GetXYZ();
            const Point3d b = read[i]->GetXYZ();
            EXPECT_NEAR(a.GetX(), b.GetX(), 1e-4);
            EXPECT_NEAR(a.GetY(), b.GetY(), 1e-4);
            EXPECT_NEAR(a.GetZ(), b.GetZ(), 1e-4);
        }
    }
}

// Each label is written and read back through its own root. The expected label is cut at the first
// CR or LF, or at 79 characters when there is none, because find_first_of returns npos then. So
// "two\nlines" gives "two", "cr\rlf\r\n" gives "cr", and 300 L's give 79.
TEST_F(ImportXYZTest, LabelsWithLineBreaksOrLongOnesReadBack)
{
    // The comment keeps one line; its first word labels the molecule read.
    const std::string longLabel(300, 'L');
    for (const std::string& label : {std::string("two\nlines"), std::string("cr\rlf\r\n"), longLabel}) {
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        molecule->SetLabel(label);
        AtomTest::NewAtom(*molecule, "C", 0, 0, 0);
        AtomTest::NewAtom(*molecule, "O", 1.2, 0, 0);
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::Export(m_handler, &root), again.GetTreeRoot()))
            << m_handler.GetErrorMessage();
        const std::vector<Molecule*> read = Molecules(again.GetTreeRoot());
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->GetLabel(), label.substr(0, std::min(label.find_first_of("\r\n"), size_t{79})));
        // Two atoms read back means the line break in the label did not spill into the atom lines.
        EXPECT_EQ(read[0]->GetNumDescendents(Atom3d::classType), 2);
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
