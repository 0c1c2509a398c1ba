// The Cambridge crystallographic reader: real entries against the same
// crystal as a MOL2 file gives it, the counts that place the atom lines, the
// cell's size limit for building, and entries left out while the others are
// read.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportCambridge.h"
#include "import/formats/ImportTripos.h"
#include "import/tests/ReadText.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ReadText::Molecules;
using ReadText::TestFile;

// Every Atom3d below parent, in the iterator's order. It serves for the Cambridge cell and for the
// separate MOL2 tree alike.
std::vector<const Atom3d*> CambridgeAtoms(const Object* parent)
{
    std::vector<const Atom3d*> atoms;
    DescendentIterator walk(parent, Atom3d::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        atoms.push_back(static_cast<const Atom3d*>(object));
    return atoms;
}

// Looks only at direct children. A Cell3d deeper in the tree is not counted.
std::vector<const Cell3d*> CellsOf(const Object* parent)
{
    std::vector<const Cell3d*> cells;
    for (int i = 0; i < parent->GetNumChildren(); ++i)
        if (parent->GetChild(i)->IsA(Cell3d::classType))
            cells.push_back(static_cast<const Cell3d*>(parent->GetChild(i)));
    return cells;
}

// Right-aligns value in width columns, as the fixed-column format expects: Field(7, 3) gives "
// 7".
std::string Field(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// An entry of atomCount carbon atoms along a diagonal of a 200 A cubic cell,
// laid out as the file format places them: header, cell, one text line,
// atoms, then connectivity lines for connections values.
std::string Entry(const std::string& name, int atomCount, int connections, const std::string& symbol = "P-1")
{
    const int perLine = atomCount >= 99 ? 26 : 40;
    // Three atoms per line, rounded up: 4 atoms take 2 lines.
    const int atomLines = (atomCount + 2) / 3;
    const int connectionLines = (connections + perLine - 1) / perLine;
    const int lines = 3 + atomLines + connectionLines;
    std::string header = name;
    header.resize(24, ' ');
    header += Field(lines, 3);
    header.resize(44, ' ');
    header += Field(atomCount, 3) + Field(0, 3) + "   " + Field(connections, 3);
    // By the decimal digits "333222" that follow, the three lengths 200000 have three implied
    // decimals (200 A) and the angles 9000 have two (90 degrees). The symbol starts at column 63.
    std::string cell = "200000200000200000  9000  9000  9000333222";
    cell.resize(63, ' ');
    cell += symbol;
    std::string text = header + "\n" + cell + "\nR=0.05\n";
    for (int i = 0; i < atomCount; ++i) {
        std::string slot = "C" + std::to_string(i + 1);
        slot.resize(6, ' ');
        // Fractional coordinates carry five implied decimals: atom 1 gets 1000, 500, 333, or 0.01,
        // 0.005, 0.00333. At 100 atoms the last x is 90100, still below 1.
        const int f = 1000 + 900 * i;
        slot += Field(f, 7) + Field(f / 2, 7) + Field(f / 3, 7);
        // A line ends after every third atom or after the last one.
        text += slot + (i % 3 == 2 || i + 1 == atomCount ? "\n" : "");
    }
    for (int i = 0; i < connectionLines; ++i)
        text += "  1  2  3\n";
    return text;
}

class ImportCambridgeTest : public ReadText::ReaderTest<ImportCambridge> {};

TEST_F(ImportCambridgeTest, DistancesMatchTheSameCrystalReadFromMol2)
{
    // A real file. Its single entry is in P-1 (table 2) and is labelled "#PADDEE".
    ASSERT_TRUE(Read(TestFile("cambridge/dmim-ntf2.dat"))) << m_handler.GetErrorMessage();
    EXPECT_EQ(m_handler.GetErrorMessage(), "");
    const std::vector<const Cell3d*> cells = CellsOf(m_doc.GetTreeRoot());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->GetSymmetry()->GetTableNumber(), 2);
    EXPECT_NEAR(cells[0]->GetA(), 8.535, 1e-9);
    EXPECT_NEAR(cells[0]->GetBeta(), 80.181, 1e-9);
    EXPECT_NEAR(cells[0]->GetGamma(), 79.768, 1e-9);
    ASSERT_EQ(Molecules(cells[0]).size(), 1u);
    EXPECT_EQ(Molecules(cells[0])[0]->GetLabel(), "#PADDEE");

    ChemDoc mol2;
    ImportTripos tripos;
    ASSERT_TRUE(ReadText::Import(tripos, TestFile("mol2/dmim-ntf2.mol2"), mol2.GetTreeRoot()));
    std::map<std::string, Point3d> expected;
    for (const Atom3d* atom : CambridgeAtoms(mol2.GetTreeRoot()))
        expected[atom->GetLabel()] = atom->GetXYZ();
    const std::vector<const Atom3d*> atoms = CambridgeAtoms(cells[0]);
    ASSERT_EQ(atoms.size(), 62u);
    ASSERT_EQ(expected.size(), 62u);
    // Compares distances over all 1891 pairs. Distances do not depend on the cell's frame or
    // origin, so the two readers need not agree on orientation.
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            const double distance = Distance(atoms[i]->GetXYZ(), atoms[j]->GetXYZ());
            const double other = Distance(expected.at(atoms[i]->GetLabel()), expected.at(atoms[j]->GetLabel()));
            ASSERT_NEAR(distance, other, 0.001) << atoms[i]->GetLabel() << "-" << atoms[j]->GetLabel();
        }
    // Bonds are counted anywhere under the cell.
    EXPECT_GT(cells[0]->GetNumDescendents(Bond::classType), 55);
}

TEST_F(ImportCambridgeTest, EntriesOfAFileEachGetTheirCellAndAnEntryWithoutAtomsIsNamed)
{
    ASSERT_TRUE(Read(TestFile("cambridge/arsole.dat"))) << m_handler.GetErrorMessage();
    // The atomless entry is named with its starting line, while the file as a whole still reads.
    EXPECT_NE(m_handler.GetErrorMessage().find("Entry \"#TPACMN\" (line 68) left out: it holds no atoms."),
              std::string::npos)
        << m_handler.GetErrorMessage();
    const std::vector<const Cell3d*> cells = CellsOf(m_doc.GetTreeRoot());
    ASSERT_EQ(cells.size(), 2u);
    // 132 atoms: 26 connectivity values a line, left unbuilt.
    EXPECT_EQ(Molecules(cells[0]).at(0)->GetLabel(), "#BOPHAP");
    EXPECT_EQ(CambridgeAtoms(cells[0]).size(), 132u);
    // Not built, because 132 atoms is above the build limit, so the orientation stays at its
    // default.
    EXPECT_EQ(cells[0]->GetOrientation(false), CellUtil::DefaultOrientation);
    EXPECT_EQ(cells[0]->GetSymmetry()->GetTableNumber(), 19);
    // Decimals digits 3, 3, 3, 0, 2, 0.
    EXPECT_EQ(Molecules(cells[1]).at(0)->GetLabel(), "#CAJLEE");
    EXPECT_NEAR(cells[1]->GetA(), 13.247, 1e-9);
    EXPECT_NEAR(cells[1]->GetAlpha(), 90.0, 1e-9);
    EXPECT_NEAR(cells[1]->GetBeta(), 114.79, 1e-9);
    EXPECT_EQ(cells[1]->GetOrientation(false), CellUtil::CAlongZ);
    const std::vector<const Atom3d*> atoms = CambridgeAtoms(cells[1]);
    ASSERT_EQ(atoms.size(), 14u);
    EXPECT_EQ(atoms[0]->GetLabel(), "AS1");
    EXPECT_EQ(atoms[0]->GetElementSymbol(), "As");
    EXPECT_EQ(atoms[0]->GetID(), 1);
    // The last atom's stored Cartesian position is converted back to fractional and must give the
    // file's values to five decimals.
    const Point3d fractional = atoms[13]->GetXYZ() * cells[1]->GetCartToFrac();
    EXPECT_NEAR(fractional.GetX(), 0.35420, 1e-5);
    EXPECT_NEAR(fractional.GetY(), 0.04240, 1e-5);
    EXPECT_NEAR(fractional.GetZ(), 0.53360, 1e-5);
    for (const Molecule* molecule : Molecules(m_doc.GetTreeRoot()))
        EXPECT_TRUE(molecule->HasProperty("3DMol"));
}

TEST_F(ImportCambridgeTest, OnlyEntriesBelowOneHundredAtomsAreBuilt)
{
    for (const int atomCount : {99, 100}) {
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, Entry("BIG", atomCount, 30), doc.GetTreeRoot()))
            << atomCount << m_handler.GetErrorMessage();
        const std::vector<const Cell3d*> cells = CellsOf(doc.GetTreeRoot());
        ASSERT_EQ(cells.size(), 1u);
        ASSERT_EQ(CambridgeAtoms(cells[0]).size(), static_cast<size_t>(atomCount));
        // Follows ioCellAutobondLimit rather than a literal, and checks orientation and build
        // settings together, since they change together.
        const bool built = atomCount < ioCellAutobondLimit;
        EXPECT_EQ(cells[0]->GetOrientation(false), built ? CellUtil::CAlongZ : CellUtil::DefaultOrientation);
        EXPECT_EQ(cells[0]->GetBuildInfo() == Cell3d::BuildInfo(Cell::SourceOnly, 0.05, false, LatticeOffset(1, 1, 1)),
                  built);
        // The last atom sits where its fractional position says in the cell's frame.
        const Point3d fractional = CambridgeAtoms(cells[0]).back()->GetXYZ() * cells[0]->GetCartToFrac();
        // For 99 atoms this is 89200 / 100000 = 0.892, and for 100 atoms 0.901.
        const double f = (1000 + 900 * (atomCount - 1)) / 100000.0;
        EXPECT_NEAR(fractional.GetX(), f, 1e-5) << atomCount;
    }
}

TEST_F(ImportCambridgeTest, AnEntryThatDoesNotReadIsLeftOutAndReadingGoesOn)
{
    std::string junkAtom = Entry("JUNK", 4, 0);
    // The twelve characters from "C2 " are replaced so that atom 2's x field reads "1x0".
    junkAtom.replace(junkAtom.find("C2 "), 12, "C2    1x0 20");
    std::string badCell = Entry("NOCELL", 2, 0);
    // The first six digits become "     0", so a is zero and the cell has no valid geometry.
    badCell.replace(badCell.find("200000200000"), 6, "     0");
    std::string cut = Entry("CUT", 6, 0);
    // Drops the last line, which holds atoms 4 to 6, so the file ends inside the entry.
    cut.erase(cut.rfind('\n', cut.size() - 2) + 1);
    const std::string text = Entry("FIRST", 3, 0) + junkAtom + badCell + Entry("LAST", 2, 0, "Q") + cut;
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(molecules[0]->GetLabel(), "FIRST");
    EXPECT_EQ(molecules[1]->GetLabel(), "LAST");
    EXPECT_EQ(CellsOf(m_doc.GetTreeRoot()).size(), 2u);
    // The unknown group gives P1, with a note.
    EXPECT_EQ(CellsOf(m_doc.GetTreeRoot())[1]->GetSymmetry()->GetTableNumber(), 1);
    // One note per damaged entry, in file order and joined by newlines. Only LAST, with its
    // unknown group, is still read.
    EXPECT_EQ(m_handler.GetErrorMessage(),
              "Entry \"JUNK\" (line 5) left out: atom 2 on line 8 does not read.\n"
              "Entry \"NOCELL\" (line 10) left out: its cell has no valid geometry.\n"
              "Entry \"LAST\" (line 14): space group \"Q\" is not known; the cell is read as P1.\n"
              "Entry \"CUT\" (line 18) left out: the file ends within it.");
}

TEST_F(ImportCambridgeTest, FilesWithoutAnEntryReadFailAndLeaveTheDocument)
{
    std::string junkCount = Entry("COUNT", 2, 0);
    junkCount.replace(24, 3, " x5");
    std::string badCell = Entry("NOCELL", 2, 0);
    badCell.replace(badCell.find("200000200000"), 6, "     0");
    // Each input must fail as a whole. A blank line before the first header is not skipped. A lone
    // bad cell fails. An unreadable line count loses the entry after it as well. An entry with no
    // atoms fails.
    ExpectFailuresLeaveTheDocument("csd", {"", "\n" + Entry("AFTER", 2, 0), badCell, junkCount + Entry("LOST", 2, 0),
                                           Entry("EMPTY", 0, 0)});
}

TEST_F(ImportCambridgeTest, CutOrFlippedFilesNeverCrash)
{
    const std::string text = TestFile("cambridge/arsole.dat");
    // Prefixes every 97 bytes, and flips with XOR 0x5a every 61 bytes. Only that each import
    // returns is tested, not its result.
    for (size_t size = 0; size < text.size(); size += 97) {
        ChemDoc doc;
        ReadText::Import(m_handler, text.substr(0, size), doc.GetTreeRoot());
    }
    for (size_t at = 0; at < text.size(); at += 61) {
        std::string flipped = text;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        ChemDoc doc;
        ReadText::Import(m_handler, flipped, doc.GetTreeRoot());
    }
}

TEST_F(ImportCambridgeTest, ReadingIgnoresTheLocale)
{
    ASSERT_TRUE(Read(TestFile("cambridge/dmim-ntf2.dat")));
    const std::string expected = DocumentText::Describe(m_doc);
    // Also sets LC_ALL, unlike the CIF test, and compares the whole document as text rather than a
    // few values.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ChemDoc doc;
    const bool read = ReadText::Import(m_handler, TestFile("cambridge/dmim-ntf2.dat"), doc.GetTreeRoot());
    // Reset to "C", not to the earlier locale, and before the skip, so a missing locale changes
    // nothing for later tests.
    std::setlocale(LC_ALL, "C");
    if (german == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ASSERT_TRUE(read);
    EXPECT_EQ(DocumentText::Describe(doc), expected);
}

} // namespace

} // namespace Orlun_MolecularDataModel
