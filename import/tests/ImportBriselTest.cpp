// Brisel binary molecule files, written by a Fortran program (data/brisel/,
// make_brisel.py): crambin in both integer widths against what gemmi reads,
// ORDER bonds against residue bonding, residue and atom fields, type codes,
// zero and impossible counts, CELL lines, cut keyword records, and every cut
// and flipped byte of a small file.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/ReadText.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <tuple>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ImportBriselTest = ReadText::ReaderTest<ImportBrisel>;

const char* const corrupt = "Corrupt or illegitimate Brisel file!";

std::string Fixture(const std::string& name)
{
    const std::string bytes = ReadText::TestFile("brisel/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

template <typename T>
std::vector<T*> All(const Object* parent)
{
    std::vector<T*> found;
    DescendentIterator walk(parent, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

std::string ParentLabel(const Object* object)
{
    return static_cast<const Object*>(object->GetParent())->GetLabel();
}

// "first-second type" for each bond, by the atoms' IDs.
std::vector<std::string> BondList(const Object* root)
{
    std::vector<std::string> list;
    for (Bond* bond : All<Bond>(root)) {
        Bondable* first = nullptr;
        Bondable* second = nullptr;
        bond->GetAtoms(first, second);
        list.push_back(std::to_string(first->GetID()) + "-" + std::to_string(second->GetID()) + " " +
                       std::to_string(bond->GetType()));
    }
    return list;
}

TEST_F(ImportBriselTest, HandlerAnswers)
{
    EXPECT_EQ(m_handler.GetFileType(), "qrf");
    EXPECT_TRUE(m_handler.IsFileType("qrf"));
    EXPECT_FALSE(m_handler.IsFileType("QRF"));
    EXPECT_EQ(m_handler.GetFilterString(), "Brisel Files (*.qrf) |*.qrf|");
    EXPECT_TRUE(m_handler.IsBinary());
    EXPECT_FALSE(m_handler.IsExporter());
    const auto test = [this](const std::string& bytes) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        return m_handler.Test(ar);
    };
    EXPECT_TRUE(test(Fixture("1crn-98.qrf")));
    EXPECT_TRUE(test(Fixture("1crn-3.3.qrf")));
    EXPECT_FALSE(test(Fixture("1crn-98.qrf").substr(0, 24)));
    EXPECT_FALSE(test(ReadText::TestFile("1hpv.pdb")));
}

// 1crn.txt: the cell, then per atom its serial, name, residue name and
// number, chain, element, charge and position.
TEST_F(ImportBriselTest, CrambinReadsAsGemmiListsIt)
{
    std::ifstream table(std::string(ZYL_TEST_DATA_DIR) + "/brisel/1crn.txt");
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    std::istringstream cellLine(line);
    std::string word;
    double lengths[3];
    double angles[3];
    cellLine >> word >> lengths[0] >> lengths[1] >> lengths[2] >> angles[0] >> angles[1] >> angles[2];

    Importer::SetUseAtomChargesFromFile(true);
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("1crn-98.qrf"), &root)) << m_handler.GetErrorMessage();
    EXPECT_EQ(m_handler.GetErrorMessage(), "");
    const std::vector<Cell3d*> cells = All<Cell3d>(&root);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(cells[0]->GetA(), lengths[0], 1e-3);
    EXPECT_NEAR(cells[0]->GetB(), lengths[1], 1e-3);
    EXPECT_NEAR(cells[0]->GetC(), lengths[2], 1e-3);
    EXPECT_NEAR(cells[0]->GetBeta(), angles[1], 1e-3);
    // P21, the second CELL line (a placeholder) left alone.
    EXPECT_EQ(cells[0]->GetSymmetry()->GetTableNumber(), 4);
    const std::vector<Molecule*> molecules = ReadText::Molecules(&root);
    ASSERT_EQ(molecules.size(), 1u);
    EXPECT_EQ(molecules[0]->GetParent(), cells[0]);

    const std::vector<Atom3d*> atoms = All<Atom3d>(&root);
    size_t row = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        int serial = 0;
        std::string name, residueName, residueNumber, chain, element;
        double charge = 0.0;
        double x = 0.0, y = 0.0, z = 0.0;
        fields >> serial >> name >> residueName >> residueNumber >> chain >> element >> charge >> x >> y >> z;
        ASSERT_LT(row, atoms.size());
        const Atom3d* atom = atoms[row++];
        SCOPED_TRACE(line);
        EXPECT_EQ(atom->GetID(), serial);
        EXPECT_EQ(atom->GetLabel(), name);
        EXPECT_EQ(atom->GetElementSymbol(), element);
        EXPECT_NEAR(atom->GetCharge(), charge, 1e-6);
        EXPECT_NEAR(atom->GetXYZ().GetX(), x, 1e-3);
        EXPECT_NEAR(atom->GetXYZ().GetY(), y, 1e-3);
        EXPECT_NEAR(atom->GetXYZ().GetZ(), z, 1e-3);
        const auto* residue = static_cast<const Object*>(atom->GetParent());
        EXPECT_EQ(residue->GetLabel(), residueName + residueNumber);
        EXPECT_EQ(residue->GetID(), std::stoi(residueNumber));
        EXPECT_EQ(ParentLabel(residue), chain);
    }
    EXPECT_EQ(row, 327u);
    EXPECT_EQ(atoms.size(), 327u);
    // Residue bonding: crambin's 327 atoms in one chain with three disulfides.
    EXPECT_GT(BondList(&root).size(), 330u);
    EXPECT_FALSE(All<ProteinSequence>(&root).empty());
    std::vector<std::string> groups;
    for (NamedCollection* group : All<NamedCollection>(&root))
        groups.push_back(group->GetLabel());
    EXPECT_EQ(groups, (std::vector<std::string>{"Backbone", "Sidechain", "Hydrophobic", "Hydrophilic", "Acidic", "Basic"}));
}

TEST_F(ImportBriselTest, BothWidthsReadAlikeWithOneHandler)
{
    ChemDoc wide;
    ChemDoc narrow;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("1crn-98.qrf"), wide.GetTreeRoot()));
    // Version 3.3 after version 98: 16-bit integers again.
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("1crn-3.3.qrf"), narrow.GetTreeRoot()))
        << m_handler.GetErrorMessage();
    const std::string expected = DocumentText::Describe(wide);
    EXPECT_EQ(DocumentText::Describe(narrow), expected)
        << DocumentText::FirstDifference(DocumentText::Describe(narrow), expected);

    std::unique_ptr<Importer> copy(m_handler.Copy());
    TreeRoot fromCopy;
    ASSERT_TRUE(ReadText::Import(*copy, Fixture("thr2-order-3.3.qrf"), &fromCopy));
    EXPECT_EQ(BondList(&fromCopy).size(), 6u);
}

TEST_F(ImportBriselTest, OrderRecordsGiveTheOnlyBonds)
{
    for (const char* name : {"thr2-order.qrf", "thr2-order-3.3.qrf"}) {
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, Fixture(name), &root)) << name;
        // Codes 1, 2, 3, 7, 12 and 99; the entries naming atoms 0 and 15 are left out.
        EXPECT_EQ(BondList(&root), (std::vector<std::string>{"1-2 1", "2-3 4", "3-4 6", "4-5 3", "5-6 2", "6-7 1"}))
            << name;
    }
    TreeRoot bonded;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("thr2.qrf"), &bonded));
    // Two threonines of 7 heavy atoms each, bonded by their templates and the peptide link.
    EXPECT_EQ(BondList(&bonded).size(), 13u);
}

TEST_F(ImportBriselTest, EachResidueKeepsItsOwnFields)
{
    // The last residue's segment number (9, at byte 508) made the lowest
    // 32-bit number: still the first segment.
    std::string bytes = Fixture("residues.qrf");
    ASSERT_EQ(bytes.substr(508, 4), std::string("\0\0\0\x09", 4));
    bytes.replace(508, 4, std::string("\x80\0\0\0", 4));
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, bytes, &root)) << m_handler.GetErrorMessage();
    struct Row {
        const char* atom;
        const char* residue;
        int residueID;
        const char* chain;
    };
    // A blank number field gives no number and shifts no other; segments 0
    // and 9 of 2, and atoms of residues 0 and 6 of 5, join the first.
    const Row rows[] = {
        {"N", "ALA1", 1, "SEGA"},   {"CA", "GLY", 0, "SEGA"},  {"P", "A3A", 3, "B"},      {"O", "HOH4", 4, "SEGA"},
        {"OG", "SER12345", 12345, "SEGA"}, {"X1", "ALA1", 1, "SEGA"}, {"X2", "ALA1", 1, "SEGA"},
    };
    const std::vector<Atom3d*> atoms = All<Atom3d>(&root);
    ASSERT_EQ(atoms.size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.atom);
        const auto* atom = static_cast<const Atom3d*>(root.FindDescendent(row.atom, Atom3d::classType));
        ASSERT_NE(atom, nullptr);
        const auto* residue = static_cast<const Object*>(atom->GetParent());
        EXPECT_EQ(residue->GetLabel(), row.residue);
        EXPECT_EQ(residue->GetID(), row.residueID);
        EXPECT_EQ(ParentLabel(residue), row.chain);
    }
    const std::vector<Chain*> chains = All<Chain>(&root);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0]->GetID(), 1);
    EXPECT_EQ(chains[1]->GetID(), 2);
}

TEST_F(ImportBriselTest, TypeCodesGiveElements)
{
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("types.qrf"), &root));
    const int codes[] = {10, 92, 999, 0, -3, 1, 5, 6, 44, 79, 80, 167, 168, 175, 176, 253, 254};
    const int elements[] = {6, 9, 0, 0, 0, 1, 0, 4, 0, 16, 3, 103, 2, 0, 75, 16, 0};
    const std::vector<Atom3d*> atoms = All<Atom3d>(&root);
    ASSERT_EQ(atoms.size(), std::size(codes));
    for (size_t i = 0; i < atoms.size(); ++i)
        EXPECT_EQ(atoms[i]->GetAtomicNumber(), elements[i]) << "code " << codes[i];
    // No amino acid: no protein sequence, no group.
    EXPECT_TRUE(All<ProteinSequence>(&root).empty());
    EXPECT_TRUE(All<NamedCollection>(&root).empty());
}

TEST_F(ImportBriselTest, ZeroCountsLeaveNothingToIndex)
{
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("no-segments.qrf"), &root));
    const std::vector<Chain*> chains = All<Chain>(&root);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->GetLabel(), "");
    EXPECT_EQ(chains[0]->GetNumChildren(Residue::classType), 2);
    EXPECT_EQ(All<Atom3d>(&root).size(), 2u);

    TreeRoot bare;
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("no-residues.qrf"), &bare));
    const std::vector<Atom3d*> atoms = All<Atom3d>(&bare);
    ASSERT_EQ(atoms.size(), 2u);
    for (const Atom3d* atom : atoms)
        EXPECT_TRUE(static_cast<const Object*>(atom->GetParent())->IsA(Molecule::classType));
}

TEST_F(ImportBriselTest, FailuresLeaveTheParentAlone)
{
    std::string wrongSignature = Fixture("thr2.qrf");
    wrongSignature[16 + 7] = 'X';
    std::string cutHeader = Fixture("thr2-order.qrf");
    cutHeader.resize(cutHeader.find("ORDER") + 50);
    struct Row {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Row rows[] = {
        {"count 2^31 - 1", Fixture("count-huge.qrf"), corrupt},
        {"negative count", Fixture("count-negative.qrf"), corrupt},
        {"signature", wrongSignature, "Viewer is only able to read Brisel3.3 and Brisel98 files!"},
        {"arrays cut", Fixture("thr2.qrf").substr(0, 600), corrupt},
        {"keyword header cut", cutHeader, corrupt},
    };
    for (const Row& row : rows) {
        TreeRoot root;
        new Molecule(&root);
        EXPECT_FALSE(ReadText::Import(m_handler, row.bytes, &root)) << row.what;
        EXPECT_EQ(m_handler.GetErrorMessage(), row.message) << row.what;
        EXPECT_EQ(root.GetNumChildren(), 1) << row.what;
    }
}

TEST_F(ImportBriselTest, CutKeywordDataStillImports)
{
    // Cut inside the CONNECT data: the arrays stand, residue bonding follows.
    std::string connect = Fixture("1crn-98.qrf");
    connect.resize(connect.find("CONNECT") + 118 + 8 + 10);
    // Cut inside the ORDER entries: no ORDER bond, residue bonding instead.
    std::string order = Fixture("thr2-order.qrf");
    order.resize(order.size() - 20);
    for (const auto& [what, bytes, atoms, bonds] : {std::tuple{"CONNECT", connect, 327, 330},
                                                    std::tuple{"ORDER", order, 14, 12}}) {
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, bytes, &root)) << what << ": " << m_handler.GetErrorMessage();
        EXPECT_EQ(All<Atom3d>(&root).size(), static_cast<size_t>(atoms)) << what;
        EXPECT_GT(BondList(&root).size(), static_cast<size_t>(bonds)) << what;
        EXPECT_TRUE(All<Cell3d>(&root).empty()) << what;
    }
}

TEST_F(ImportBriselTest, CellLinesMakeACellOrANote)
{
    struct Row {
        const char* file;
        int group;  // 0: no cell
        double a;
        const char* note;
    };
    // A word that runs on to the end of its 80-character line.
    const std::string longWordNote =
        "The CELL record's space group \"P121/c1" + std::string(44, 'x') + "\" is unknown: the cell is P1.";
    const Row rows[] = {
        {"cell-number.qrf", 14, 10.5, ""},
        {"cell-unknown-group.qrf", 1, 10.0, "The CELL record's space group \"Q99\" is unknown: the cell is P1."},
        {"cell-refused.qrf", 0, 0.0, "Unrecognizable CELL record."},
        {"cell-comma.qrf", 0, 0.0, "Unrecognizable CELL record."},
        {"cell-words.qrf", 1, 10.5, longWordNote.c_str()},
    };
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, Fixture(row.file), &root));
        EXPECT_EQ(m_handler.GetErrorMessage(), row.note);
        const std::vector<Cell3d*> cells = All<Cell3d>(&root);
        ASSERT_EQ(cells.size(), row.group == 0 ? 0u : 1u);
        const std::vector<Molecule*> molecules = ReadText::Molecules(&root);
        ASSERT_EQ(molecules.size(), 1u);
        if (row.group == 0) {
            EXPECT_EQ(molecules[0]->GetParent(), &root);
            continue;
        }
        EXPECT_EQ(cells[0]->GetSymmetry()->GetTableNumber(), row.group);
        EXPECT_NEAR(cells[0]->GetA(), row.a, 1e-9);
        EXPECT_EQ(molecules[0]->GetParent(), cells[0]);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());

    // A cell the parent holds already: the file's CELL line is ignored.
    TreeRoot root;
    double lengths[3] = {5, 5, 5};
    double angles[3] = {90, 90, 90};
    new Cell3d(&root, angles, lengths, "P 1", "", 0);
    ASSERT_TRUE(ReadText::Import(m_handler, Fixture("cell-number.qrf"), &root));
    EXPECT_EQ(All<Cell3d>(&root).size(), 1u);
}

std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string BriselHeader(const std::string& keyword)
{
    std::string header = keyword;
    header.resize(14, ' ');
    return header + BigEndian(0) + std::string(100, ' ');
}

// A BVALUE record whose data carry four blanks where a record's length would
// be: after the padding the length comes in the order these files give it
// (second byte lowest, then the first), and the CELL after it is still found.
TEST_F(ImportBriselTest, BlankFramedBValuesAreSkippedByTheirOwnLength)
{
    std::string bytes = Fixture("thr2.qrf");
    bytes += BigEndian(118) + BriselHeader("BVALUE") + BigEndian(118) + "    ";
    // Padding: two blanks, then the 8 bytes of the skip.
    bytes += "  " + std::string(8, '\0');
    bytes += std::string("\x00\x10\x00\x00", 4) + std::string(16, 'b');
    std::string line = "CELL 10 11 12 90 90 90 1 1 P1";
    line.resize(80, ' ');
    bytes += BigEndian(16) + BigEndian(118) + BriselHeader("SYMMETRY") + BigEndian(118) + BigEndian(80) + line + BigEndian(80);
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, bytes, &root));
    EXPECT_EQ(All<Cell3d>(&root).size(), 1u);
}

// Padding that runs in blanks to the end of the file ends the keyword
// records instead of being read forever.
TEST_F(ImportBriselTest, BlankPaddingToTheEndEndsTheRecords)
{
    const std::string bytes = Fixture("thr2.qrf") + BigEndian(118) + BriselHeader("ORDER") + std::string(9, ' ');
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(m_handler, bytes, &root));
    EXPECT_EQ(BondList(&root).size(), 13u);
}

TEST_F(ImportBriselTest, TheRegistryFindsItByContent)
{
    MoleculeIO io;
    io.RegisterImporter(new ImportBrisel);
    io.RegisterImporter(new ImportPDB);
    const std::string bytes = Fixture("thr2.qrf");
    CMemFile file(bytes.data(), bytes.size());
    ChemDoc doc;
    ASSERT_TRUE(io.ImportMol(doc, file)) << io.GetErrorMessage();
    EXPECT_EQ(All<Atom3d>(doc.GetTreeRoot()).size(), 14u);
}

// Every cut and every flipped byte of a small file with all record kinds:
// read or refused, never a crash, and a refusal adds nothing.
TEST_F(ImportBriselTest, CutsAndFlippedBytesReadOrFailCleanly)
{
    const std::string whole = Fixture("thr2-order.qrf");
    const auto check = [this](const std::string& bytes, const std::string& what) {
        TreeRoot root;
        if (!ReadText::Import(m_handler, bytes, &root)) {
            EXPECT_EQ(root.GetNumChildren(), 0) << what;
        }
    };
    for (size_t size = 0; size < whole.size(); ++size)
        check(whole.substr(0, size), "cut at " + std::to_string(size));
    for (size_t i = 0; i < whole.size(); ++i) {
        std::string flipped = whole;
        flipped[i] = static_cast<char>(~flipped[i]);
        check(flipped, "byte " + std::to_string(i) + " flipped");
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
