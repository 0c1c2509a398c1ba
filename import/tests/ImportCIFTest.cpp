// The CIF reader on small texts: where the cell and the space group come
// from, how rows and values are read, what mmCIF residues, chains and models
// become, and what fails.

#include "import/formats/ImportCIF.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Collects every descendant of root that the iterator yields for T's class type, in the iterator's
// order. The static_cast depends on that type filter. Tests index the result by position, so they
// depend on that order.
template <typename T>
std::vector<T*> CifObjects(const Object* root)
{
    std::vector<T*> found;
    DescendentIterator walk(root, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

// Gives the labels in the same order as CifObjects, so one EXPECT_EQ can check a whole sequence of
// chains, residues or atoms.
template <typename T>
std::vector<std::string> LabelsOf(const Object* root)
{
    std::vector<std::string> labels;
    for (const T* object : CifObjects<T>(root))
        labels.push_back(object->GetLabel());
    return labels;
}

// Multiplies the stored Cartesian position, as a row vector, by the cell's Cartesian-to-fractional
// matrix. This undoes the reader's conversion, so tests can compare against the fractional values
// written in the file.
Point3d Fractional(const Atom3d& atom, const Cell3d& cell)
{
    return atom.GetXYZ() * cell.GetCartToFrac();
}

// Checks each axis separately, so a mismatch on several axes reports all of them rather than only
// the first.
void ExpectNear(const Point3d& a, const Point3d& b, double tolerance = 1e-5)
{
    EXPECT_NEAR(a.GetX(), b.GetX(), tolerance);
    EXPECT_NEAR(a.GetY(), b.GetY(), tolerance);
    EXPECT_NEAR(a.GetZ(), b.GetZ(), tolerance);
}

const std::string monoclinicCell = "_cell_length_a 10.0\n_cell_length_b 12.0(1)\n_cell_length_c 8.0\n"
                                   "_cell_angle_alpha 90\n_cell_angle_beta 100.5\n_cell_angle_gamma 90\n";
// Has no type_symbol column, so the element comes from the label: "Cl2" must give Cl, not C. Has
// no data_ line, so each use puts a block header in front.
const std::string twoAtoms = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                             "C1 0.1 0.2 0.3\nCl2 0.25 0.5 0.125\n";

class ImportCIFTest : public ReadText::ReaderTest<ImportCIF> {
protected:
    TreeRoot* Root() { return m_doc.GetTreeRoot(); }
    std::vector<Cell3d*> Cells() { return CifObjects<Cell3d>(Root()); }
    std::vector<Atom3d*> Atoms() { return CifObjects<Atom3d>(Root()); }
    std::string Message() { return m_handler.GetErrorMessage(); }
    // Empties the tree between cases of one test, so that counts such as Cells().size() == 1 see
    // only the current read. The loop ends only because deleting a child takes it out of the root.
    void Clear()
    {
        while (Root()->GetNumChildren() > 0)
            delete Root()->GetChild(0);
    }
};

TEST_F(ImportCIFTest, AtomsBeforeOrAfterTheCellAreMadeCartesianInTheirBuiltCell)
{
    // The same block in two orders: cell and symbol before the atoms, or atoms first with the cell
    // after them. The symbol is single-quoted in one and double-quoted in the other.
    for (const std::string& body : {monoclinicCell + "_symmetry_space_group_name_H-M 'P 21/c'\n" + twoAtoms,
                                    twoAtoms + "_symmetry_space_group_name_H-M \"P 21/c\"\n" + monoclinicCell}) {
        Clear();
        ASSERT_TRUE(Read("data_one\n" + body)) << Message();
        EXPECT_EQ(Message(), "");
        const std::vector<Cell3d*> cells = Cells();
        ASSERT_EQ(cells.size(), 1u);
        const Cell3d& cell = *cells[0];
        EXPECT_EQ(cell.GetParent(), Root());
        // 'P 21/c' must resolve to table number 14.
        EXPECT_EQ(cell.GetSymmetry()->GetTableNumber(), 14);
        EXPECT_DOUBLE_EQ(cell.GetB(), 12.0);
        EXPECT_DOUBLE_EQ(cell.GetBeta(), 100.5);
        EXPECT_EQ(cell.GetOrientation(false), CellUtil::CAlongZ);
        const std::vector<Atom3d*> atoms = Atoms();
        ASSERT_EQ(atoms.size(), 2u);
        // The atom's parent is cast to Object to reach its own parent. The atoms sit one level
        // below the cell, not directly under it.
        EXPECT_EQ(static_cast<Object*>(atoms[0]->GetParent())->GetParent(), &cell);
        ExpectNear(Fractional(*atoms[0], cell), Point3d(0.1, 0.2, 0.3));
        ExpectNear(Fractional(*atoms[1], cell), Point3d(0.25, 0.5, 0.125));
        EXPECT_EQ(atoms[1]->GetElementSymbol(), "Cl");
        // Built: four images of each site in P21/c.
        EXPECT_GT(cell.GetNumDescendents(ReplicateAtom::classType), 0);
    }
}

TEST_F(ImportCIFTest, TagsCompareWhole)
{
    // The esd tags of archive mmCIF files begin with the cell tags.
    ASSERT_TRUE(Read("data_x\n_cell.length_a 10\n_cell.length_b 11\n_cell.length_c 12\n_cell.angle_alpha 90\n"
                     "_cell.angle_beta 90\n_cell.angle_gamma 90\n_cell.length_a_esd ?\n_cell.length_b_esd 0.5\n"
                     "_symmetry.space_group_name_H-M 'P 1 21 1'\n_symmetry.space_group_name_H-M_other 'P 1'\n" +
                     twoAtoms));
    // If tags matched by prefix, "_cell.length_a_esd ?" would overwrite a, and the "_other" symbol
    // 'P 1' would replace 'P 1 21 1'. Whole-tag matching keeps a = 10 and group 4.
    ASSERT_EQ(Cells().size(), 1u);
    EXPECT_DOUBLE_EQ(Cells()[0]->GetA(), 10.0);
    EXPECT_DOUBLE_EQ(Cells()[0]->GetB(), 11.0);
    EXPECT_EQ(Cells()[0]->GetSymmetry()->GetTableNumber(), 4);
}

TEST_F(ImportCIFTest, TheGroupComesFromTheSymbolThenTheNumberElseP1WithANote)
{
    // items goes between the cell and the atoms. group is the table number expected. note says
    // whether the message must name block "g", which happens exactly when the reader falls back on
    // P1.
    struct Case {
        std::string items;
        int group;
        bool note;
    };
    const Case cases[] = {
        {"_space_group_name_H-M_alt 'P 21 21 21'\n", 19, false},
        {"_space_group.name_H-M_alt 'C 1 2/c 1'\n", 15, false},
        {"_symmetry_Int_Tables_number 14\n", 14, false},
        {"_space_group_IT_number 62\n", 62, false},
        {"_space_group.IT_number 2\n", 2, false},
        // The symbol wins over the number; an unknown symbol falls back on it.
        {"_symmetry_Int_Tables_number 2\n_symmetry_space_group_name_H-M 'P 21/c'\n", 14, false},
        {"_symmetry_space_group_name_H-M 'Q 99'\n_symmetry_Int_Tables_number 19\n", 19, false},
        {"_symmetry_space_group_name_H-M 'Q 99'\n", 1, true},
        {"_symmetry_space_group_name_H-M 'Q 99'\n_symmetry_Int_Tables_number 999\n", 1, true},
        {"", 1, true},
        {"_symmetry_space_group_name_H-M ?\n_space_group_IT_number ?\n", 1, true},
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(Read("data_g\n" + monoclinicCell + c.items + twoAtoms)) << c.items;
        ASSERT_EQ(Cells().size(), 1u) << c.items;
        EXPECT_EQ(Cells()[0]->GetSymmetry()->GetTableNumber(), c.group) << c.items;
        // An empty message is read as no note. This also checks that a resolved group adds nothing
        // to the message.
        EXPECT_EQ(Message().find("Block \"g\"") != std::string::npos, c.note) << c.items << Message();
        // Never left fractional.
        ExpectNear(Fractional(*Atoms()[0], *Cells()[0]), Point3d(0.1, 0.2, 0.3));
    }
}

TEST_F(ImportCIFTest, EachBlockHasItsOwnCellAndGroup)
{
    // Block 1 gives no cell; block 2 gives its cell after the atoms. A number
    // of block 1 does not rescue block 2's unknown symbol.
    ASSERT_TRUE(Read("data_first\n_symmetry_Int_Tables_number 14\n" + twoAtoms + "data_second\n" + twoAtoms +
                     monoclinicCell + "_symmetry_space_group_name_H-M 'Q 9'\n"));
    // Two data blocks give two molecules, one per block.
    const std::vector<Molecule*> molecules = ReadText::Molecules(Root());
    ASSERT_EQ(molecules.size(), 2u);
    // Block 1 has no cell, so its molecule hangs directly from the root.
    EXPECT_EQ(molecules[0]->GetParent(), Root());
    // Without a cell, the coordinates stay as the file gives them.
    ExpectNear(CifObjects<Atom3d>(molecules[0])[0]->GetXYZ(), Point3d(0.1, 0.2, 0.3));
    ASSERT_EQ(Cells().size(), 1u);
    EXPECT_EQ(molecules[1]->GetParent(), Cells()[0]);
    // P1 because block 2's symbol 'Q 9' is unknown and it gives no number of its own; block 1's 14
    // is not carried over.
    EXPECT_EQ(Cells()[0]->GetSymmetry()->GetTableNumber(), 1);
    ExpectNear(Fractional(*CifObjects<Atom3d>(molecules[1])[0], *Cells()[0]), Point3d(0.1, 0.2, 0.3));
}

TEST_F(ImportCIFTest, PlaceholderCellsMakeNoCell)
{
    // A 1 x 1 x 1 cell with right angles counts as a placeholder. No Cell3d is made, but both
    // atoms are still read.
    ASSERT_TRUE(Read("data_x\n_cell_length_a 1\n_cell_length_b 1\n_cell_length_c 1\n_cell_angle_alpha 90\n"
                     "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n" +
                     twoAtoms));
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(Atoms().size(), 2u);
}

TEST_F(ImportCIFTest, RowsAreTheNextValuesWhateverTheLines)
{
    // Five rows over five tags, laid out to stress the tokenizer. Quoted labels may hold spaces
    // and primes. Rows run across line breaks. Comments and blank lines inside the loop are
    // skipped. A semicolon text field counts as one value. "_other 1" ends the loop.
    ASSERT_TRUE(Read("data_x\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                     "_atom_site_fract_y\n_atom_site_fract_z\n"
                     "'C 1' C 0.1 0.2 0.3 \"O5'\" O 0.4 0.5 0.6\n"
                     "\n# a comment and a blank line inside the loop\n\n"
                     "O5' O\n0.7\n0.8 0.9\n"
                     "N1 N 1.418(4) -2 +3\n"
                     ";\nlong label\n;\nFE 0 0 0\n"
                     "_other 1\n"));
    // The unquoted O5' keeps its prime, and the label inside the semicolon field loses its
    // delimiting lines.
    EXPECT_EQ(LabelsOf<Atom3d>(Root()), (std::vector<std::string>{"C 1", "O5'", "O5'", "N1", "long label"}));
    const std::vector<Atom3d*> atoms = Atoms();
    // No cell, so (1.418, -2, 3) is stored as written. The "(4)" esd is dropped, and both "-2" and
    // "+3" parse.
    ExpectNear(atoms[3]->GetXYZ(), Point3d(1.418, -2, 3));
    EXPECT_EQ(atoms[4]->GetElementSymbol(), "Fe");
}

TEST_F(ImportCIFTest, ElementsFromTheTypeSymbolElseTheLabel)
{
    // Two loops in one block, nine atoms in all. The first has no type symbol, so elements come
    // from labels. The second has type symbols with charges and odd case.
    ASSERT_TRUE(Read("data_x\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                     "CA 0 0 0\nCa1 0 0 0\nCl2 0 0 0\nO 0 0 0\nH12A 0 0 0\n"
                     "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                     "_atom_site_fract_z\nX1 O2- 0 0 0\nX2 ZN 0 0 0\nX3 ? 0 0 0\nX4 Fe3+ 0 0 0\n"));
    std::vector<std::string> elements;
    for (const Atom3d* atom : Atoms())
        elements.push_back(atom->GetElementSymbol());
    // The expected symbol comes from the factory's "X" entry rather than being written out.
    const std::string unknown = ElementFactory::GetElementFactory()->FindElement("X")->GetSymbol();
    // All-caps "CA" as a label reads as carbon, while "Ca1" reads as calcium. "H12A" gives H. From
    // type symbols, charges are dropped ("O2-" gives O, "Fe3+" gives Fe), "ZN" gives Zn, and "?"
    // gives the factory's unknown element.
    EXPECT_EQ(elements, (std::vector<std::string>{"C", "Ca", "Cl", "O", "H", "O", "Zn", unknown, "Fe"}));
}

// Thirteen dotted columns in a fixed order, so every row below must give thirteen values.
// auth_seq_id comes before the model number.
const std::string mmcifHeader = "data_m\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
                                "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n"
                                "_atom_site.label_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n"
                                "_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.auth_seq_id\n"
                                "_atom_site.pdbx_PDB_model_num\n";

TEST_F(ImportCIFTest, MmcifResiduesStartOnANewChainNumberInsertionCodeOrName)
{
    // Residues start on a new chain (SER after GLY, both numbered 52), a new insertion code
    // (GLY52A), or a new name (THR after SER in chain B 1). The two waters share chain C and
    // label_seq_id ".", and are told apart only by auth_seq_id 101 and 102.
    ASSERT_TRUE(Read(mmcifHeader + "ATOM 1 N N ALA A 1 ? 0 0 0 52 1\n"
                                   "ATOM 2 C CA ALA A 1 ? 1.4 0 0 52 1\n"
                                   "ATOM 3 N N GLY A 2 A 2 1 0 52 1\n"
                                   "ATOM 4 N N SER B 1 ? 10 0 0 52 1\n"
                                   "ATOM 5 N N THR B 1 ? 20 0 0 52 1\n"
                                   "HETATM 6 O O HOH C . ? 30 0 0 101 1\n"
                                   "HETATM 7 O O HOH C . ? 40 0 0 102 1\n"));
    EXPECT_EQ(LabelsOf<Chain>(Root()), (std::vector<std::string>{"A", "B", "C"}));
    // A residue's label and ID come from comp_id plus auth_seq_id plus any insertion code, not
    // from label_seq_id. "?" adds no code, so ALA gets 52, not 1.
    EXPECT_EQ(LabelsOf<Residue>(Root()),
              (std::vector<std::string>{"ALA52", "GLY52A", "SER52", "THR52", "HOH101", "HOH102"}));
    EXPECT_EQ(LabelsOf<Atom3d>(Root()), (std::vector<std::string>{"N", "CA", "N", "N", "N", "O", "O"}));
    // Cartesian as written, and no cell.
    ExpectNear(Atoms()[1]->GetXYZ(), Point3d(1.4, 0, 0));
    // Cartn_ coordinates are stored as they stand, and an mmCIF block without cell tags makes no
    // Cell3d.
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(CifObjects<Residue>(Root())[0]->GetID(), 52);
}

TEST_F(ImportCIFTest, MmcifNumbersFromLabelSeqIdWithoutAuthSeqId)
{
    // As 1bna.cif: no auth_seq_id column.
    ASSERT_TRUE(Read("data_m\nloop_\n_atom_site.id\n_atom_site.label_atom_id\n_atom_site.label_comp_id\n"
                     "_atom_site.label_asym_id\n_atom_site.label_seq_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
                     "_atom_site.Cartn_z\n"
                     "1 \"O5'\" DC A 1 0 0 0\n2 C5' DC A 1 1 0 0\n3 P DG A 2 2 0 0\n4 OP1 DG A 2 3 0 0\n"));
    // With no auth_seq_id, the numbers fall back on label_seq_id, which gives DC1 and DG2.
    EXPECT_EQ(LabelsOf<Residue>(Root()), (std::vector<std::string>{"DC1", "DG2"}));
    EXPECT_EQ(LabelsOf<Atom3d>(Root()), (std::vector<std::string>{"O5'", "C5'", "P", "OP1"}));
}

TEST_F(ImportCIFTest, EachMmcifModelIsAMolecule)
{
    std::string models;
    for (int model = 1; model <= 3; ++model)
        for (const char* chain : {"A", "B"})
            models += std::string("ATOM 1 N N ALA ") + chain + " 1 ? 0 0 0 1 " + std::to_string(model) + "\n";
    ASSERT_TRUE(Read(mmcifHeader + models));
    const std::vector<Molecule*> molecules = ReadText::Molecules(Root());
    ASSERT_EQ(molecules.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Molecule IDs follow pdbx_PDB_model_num: 1, 2, 3 in file order.
        EXPECT_EQ(molecules[i]->GetID(), i + 1);
        EXPECT_EQ(LabelsOf<Chain>(molecules[i]), (std::vector<std::string>{"A", "B"}));
    }
}

TEST_F(ImportCIFTest, BlocksWithoutAtomSitesLeaveNothing)
{
    // The first block has a cell but no atoms, and the second has a loop of other tags. Only the
    // third block gives a molecule, and it has no cell because its own block gives none.
    ASSERT_TRUE(Read("data_global\n_journal_year 2003\n" + monoclinicCell + "data_empty\nloop_\n_a\n_b\n1 2\n" +
                     "data_atoms\n" + twoAtoms));
    EXPECT_EQ(ReadText::Molecules(Root()).size(), 1u);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(ImportCIFTest, AFailureSaysWhyAndLeavesTheDocument)
{
    const std::string cell = "data_x\n" + monoclinicCell;
    const std::string loop = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
    // Inputs that must fail: empty text, a cell tag before any data_ line, a block with no atom
    // sites, a loop of other tags, "?" or trailing junk in a coordinate, a short last row, seven
    // values for four tags before the next tag, an open quote or text field, a loop without y and
    // z, and four magnitudes. Of those, 1e999 overflows a double, 1e39 overflows a float, and 1e38
    // and 2e6 fit but lie far outside the cell.
    ExpectFailuresLeaveTheDocument(
        "cif", {"", "_cell_length_a 5\n", "data_x\n_cell_length_a 5\n", cell + "loop_\n_a\n_b\n1 2\n",
                cell + loop + "C1 0.1 0.2 ?\n", cell + loop + "C1 0.1 0.2 0.3x\n", cell + loop + "C1 0.1 0.2\n",
                cell + loop + "C1 0.1 0.2 0.3 O1 0.1 0.2\n_x 1\n", cell + loop + "C1 0.1 0.2 'x\n",
                cell + loop + "C1 0.1 0.2\n;\n0.3\n", cell + "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n",
                cell + loop + "C1 0.1 0.2 1e999\n", cell + loop + "C1 0.1 0.2 1e39\n",
                cell + loop + "C1 0.1 0.2 1e38\n", cell + loop + "C1 0.1 0.2 2e6\n"});
}

TEST_F(ImportCIFTest, FailuresNameTheLine)
{
    EXPECT_FALSE(Read("data_x\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                      "C1 0.1 0.2 0.3\nC2 0.1\n? 0.3\n"));
    EXPECT_EQ(Message(), "Line 8: the atom's coordinates do not read as numbers.");
    // Positions are single precision.
    EXPECT_FALSE(Read("data_x\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                      "C1 0.1 0.2 0.3\nC2 0.1 0.2 1e39\n"));
    EXPECT_EQ(Message(), "Line 8: the atom's coordinates are too large.");
    // 1e38 fits a float, but in this cell it is too far out. This message names the atom's label
    // instead of a line.
    EXPECT_FALSE(Read("data_x\n" + monoclinicCell + "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                      "_atom_site_fract_z\nC1 0.1 0.2 1e38\n"));
    EXPECT_EQ(Message(), "The atom \"C1\" lies too far outside its cell.");
    EXPECT_FALSE(Read("data_x\n"));
    EXPECT_EQ(Message(), "The file holds no atom sites.");
    EXPECT_FALSE(Read("loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                      "C1 0.1 0.2 0.3\n"));
    // A loop with no data_ line before it is refused as having no block, not as having no atoms.
    EXPECT_EQ(Message(), "The file holds no CIF data block.");
    // A success's message holds only its own notes.
    ASSERT_TRUE(Read("data_x\n" + twoAtoms));
    // The message is reset on each read, so the failures above leave nothing behind.
    EXPECT_EQ(Message(), "");
}

TEST_F(ImportCIFTest, CutOrFlippedFilesAreReadOrRefusedCleanly)
{
    const std::string small = "data_x\n" + monoclinicCell + "_symmetry_space_group_name_H-M 'P 21/c'\n" + twoAtoms;
    const std::string models = mmcifHeader + "ATOM 1 N N ALA A 1 ? 0 0 0 52 1\nATOM 2 C \"C5'\" DC B 1 A 1 0 0 52 2\n";
    for (const std::string& text : {small, models}) {
        std::vector<std::string> damaged;
        // Every prefix of the text, from empty up to all but the last byte.
        for (size_t cut = 0; cut < text.size(); ++cut)
            damaged.push_back(text.substr(0, cut));
        for (size_t at = 0; at < text.size(); at += 3) {
            std::string flipped = text;
            // XOR with 0x21 changes each third byte to a different character, for example a digit
            // into a letter or a quote into another sign.
            flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
            damaged.push_back(flipped);
        }
        for (const std::string& bytes : damaged) {
            // A fresh root for each input, so a read that fails can be checked to have added
            // nothing. Reads that succeed are not checked further.
            TreeRoot root;
            if (!ReadText::Import(m_handler, bytes, &root)) {
                EXPECT_FALSE(Message().empty()) << bytes;
                EXPECT_EQ(root.GetNumChildren(), 0) << bytes;
            }
        }
    }
}

TEST_F(ImportCIFTest, ReadsAlikeUnderAGermanLocale)
{
    const std::string text = "data_x\n" + monoclinicCell + "_symmetry_space_group_name_H-M 'P 21/c'\n" + twoAtoms;
    ASSERT_TRUE(Read(text));
    const Point3d expected = Atoms()[0]->GetXYZ();
    const double b = Cells()[0]->GetB();
    Clear();
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // In this locale the decimal separator is a comma. Reading must still give the same values, so
    // the parse cannot depend on LC_NUMERIC.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    const bool read = Read(text);
    // Restored before any assertion, so a failed read does not leave the process in the German
    // locale for later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(read);
    // Exact equality, not a tolerance, because the same text must give the same doubles.
    EXPECT_EQ(Atoms()[0]->GetXYZ(), expected);
    EXPECT_EQ(Cells()[0]->GetB(), b);
}

TEST_F(ImportCIFTest, IsChosenByItsExtensionOnly)
{
    // Only lower-case "cif" matches. "CIF" and "mmcif" do not.
    EXPECT_TRUE(m_handler.IsFileType("cif"));
    EXPECT_FALSE(m_handler.IsFileType("CIF"));
    EXPECT_FALSE(m_handler.IsFileType("mmcif"));
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    // An empty in-memory archive is not taken as CIF content.
    EXPECT_FALSE(m_handler.Test(ar));
}

} // namespace

} // namespace Orlun_MolecularDataModel
