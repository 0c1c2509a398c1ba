// Sybyl MOL2 files: every test file against what Open Babel reads, elements
// from atom types, bond types, substructures, and the mended faults (counts
// not trusted, sections ending at the next record, missing fields, containers
// found by ID, no MOLECULE record, a bond from an atom to itself).

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/tests/AtomTestSupport.h"
#include "import/formats/ImportTripos.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/OpenBabelFixture.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ReadText::Molecules;

// Every text below starts with a MOLECULE record and its name line; the counts line and the rest
// are appended per test.
const std::string header = "@<TRIPOS>MOLECULE\nname\n";

// The file's charges are kept: without the option the pass after reading
// replaces them with Gasteiger charges (ChargesFromTheFileNeedTheOption).
class ImportTriposTest : public ReadText::ReaderTest<ImportTripos> {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        Importer::SetUseAtomChargesFromFile(true);
    }

    // The atoms of the only molecule read, by ID.
    std::vector<const Atom3d*> Atoms()
    {
        // Records a failure unless exactly one molecule was read, and returns no atoms instead of
        // indexing an empty list.
        const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
        EXPECT_EQ(molecules.size(), 1u);
        return molecules.empty() ? std::vector<const Atom3d*>() : OpenBabel::AtomsById(molecules[0]);
    }
};

// Runs only the content check, on an in-memory archive of the text.
bool Passes(ImportTripos& handler, const std::string& text)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    return handler.Test(ar);
}

// Comment and blank lines may come before the first record, which must be "@<TRIPOS>" in upper
// case at the start of a line: the lowercase tag, the indented one and a tag cut by a NUL byte are
// all rejected.
TEST_F(ImportTriposTest, HandlerAnswers)
{
    EXPECT_EQ(m_handler.GetFileType(), "mol2");
    EXPECT_TRUE(m_handler.IsFileType("mol2"));
    EXPECT_FALSE(m_handler.IsFileType("MOL2"));
    EXPECT_EQ(m_handler.GetFilterString(), "Sybyl MOL2 Files (*.mol2) |*.mol2|");
    EXPECT_FALSE(m_handler.IsExporter());
    EXPECT_TRUE(Passes(m_handler, "# comment\n\n@<TRIPOS>MOLECULE\n"));
    EXPECT_FALSE(Passes(m_handler, "@<tripos>MOLECULE\n @<TRIPOS>ATOM\n"));
    EXPECT_FALSE(Passes(m_handler, std::string("@<TRI\0POS>", 10)));
}

// Open Babel's bond orders for ours: aromatic bonds it writes in Kekule form,
// and its order 0 (du bonds) is our single.
bool SameBondType(Bond::BondType ours, int order)
{
    // Any other type, ionic for one, never matches an Open Babel order.
    switch (ours) {
    case Bond::Aromatic:
        return order == 1 || order == 2;
    case Bond::Single:
        return order == 1 || order == 0;
    case Bond::Double:
        return order == 2;
    case Bond::Triple:
        return order == 3;
    default:
        return false;
    }
}

// The fixture lists nine files with their molecules as Open Babel reads them. For each molecule
// the atoms must agree, then the bond counts, then each of our bonds, keyed by its atom IDs, must
// be present with a matching order.
TEST_F(ImportTriposTest, EveryTestFileReadsAsOpenBabelReadsIt)
{
    const OpenBabel::Files expected = OpenBabel::ReadFixture(std::string(ZYL_TEST_DATA_DIR) + "/mol2/openbabel.txt");
    ASSERT_EQ(expected.size(), 9u);
    for (const auto& [name, molecules] : expected) {
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile("mol2/" + name), doc.GetTreeRoot()))
            << name << ": " << m_handler.GetErrorMessage();
        const std::vector<Molecule*> read = Molecules(doc.GetTreeRoot());
        ASSERT_EQ(read.size(), molecules.size()) << name;
        for (size_t i = 0; i < read.size(); ++i) {
            const std::string where = name + " molecule " + std::to_string(i + 1);
            OpenBabel::ExpectSameAtoms(read[i], molecules[i], where);
            const auto bonds = OpenBabel::BondsById(read[i]);
            ASSERT_EQ(bonds.size(), molecules[i].bonds.size()) << where;
            for (const auto& [atoms, type] : bonds) {
                const auto found = molecules[i].bonds.find(atoms);
                ASSERT_NE(found, molecules[i].bonds.end()) << where << " bond " << atoms.first << "-" << atoms.second;
                EXPECT_TRUE(SameBondType(type, found->second))
                    << where << " bond " << atoms.first << "-" << atoms.second << " type " << type;
            }
        }
    }
}

// The chain ends with one residue per substructure, IDs 1 to 17 in order, though the file's atoms
// come back to substructures already seen.
TEST_F(ImportTriposTest, RevisitedSubstructuresJoinTheirFirstResidue)
{
    ASSERT_TRUE(Read(ReadText::TestFile("mol2/Ligand.mol2")));
    const Molecule* molecule = Molecules(m_doc.GetTreeRoot())[0];
    EXPECT_EQ(molecule->GetLabel(), "2w73_ligand");
    ASSERT_EQ(molecule->GetNumChildren(), 1);
    const Object* chain = molecule->GetChild(0);
    EXPECT_TRUE(chain->IsA(AminoAcidChain::classType));
    // The residues, each with the ID of its substructure.
    std::vector<int> ids;
    for (int i = 0; i < chain->GetNumChildren(); ++i) {
        if (chain->GetChild(i)->IsA(AminoAcid::classType))
            ids.push_back(chain->GetChild(i)->GetID());
    }
    // iota fills 1, 2, ..., 17.
    std::vector<int> expected(17);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ids, expected);
}

TEST_F(ImportTriposTest, SubstructuresTheResiduePoolKnowsShareOneChainPerMolecule)
{
    // The chain is made for the first residue; a nucleotide after an amino
    // acid joins it; a name the pool does not know gives a plain SubUnit.
    const std::string text = header +
        "4 0\n\n\n@<TRIPOS>ATOM\n1 A 0 0 0 C 12 ALA12\n2 B 1 0 0 C 3 LIG3\n"
        "3 C 2 0 0 C 12 ALA12\n4 D 3 0 0 C 5 ADE5\n" +
        header + "1 0\n\n\n@<TRIPOS>ATOM\n1 A 0 0 0 C 1 GLY1\n";
    // Atom 3 names ALA12 again after LIG3 and returns to the same residue; the second molecule's
    // GLY1 gets a chain of its own.
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 2u);
    const std::vector<const Atom3d*> atoms = OpenBabel::AtomsById(molecules[0]);
    ASSERT_EQ(atoms.size(), 4u);

    const Object* alanine = atoms[0]->GetParent();
    EXPECT_TRUE(alanine->IsA(AminoAcid::classType));
    EXPECT_EQ(alanine->GetLabel(), "ALA12");
    EXPECT_EQ(alanine->GetID(), 12);
    EXPECT_EQ(atoms[2]->GetParent(), alanine);
    const Object* chain = alanine->GetParent();
    EXPECT_TRUE(chain->IsA(AminoAcidChain::classType));
    EXPECT_EQ(chain->GetParent(), molecules[0]);

    const Object* ligand = atoms[1]->GetParent();
    EXPECT_FALSE(ligand->IsA(Residue::classType));
    EXPECT_EQ(ligand->GetLabel(), "LIG3");
    EXPECT_EQ(ligand->GetID(), 3);
    EXPECT_EQ(ligand->GetParent(), molecules[0]);

    const Object* adenosine = atoms[3]->GetParent();
    EXPECT_TRUE(adenosine->IsA(NucleicAcid::classType));
    EXPECT_EQ(adenosine->GetParent(), chain);

    const Object* glycine = OpenBabel::AtomsById(molecules[1])[0]->GetParent();
    EXPECT_TRUE(glycine->IsA(AminoAcid::classType));
    EXPECT_EQ(glycine->GetParent()->GetParent(), molecules[1]);
}

// A type is an element symbol, optionally a dot and a subtype: N.am, C.ar and O.co2 give N, C and
// O, CL gives Cl, and Du gives atomic number 0. The two lines after the counts are the molecule
// and charge type lines.
TEST_F(ImportTriposTest, ElementsComeFromAtomTypes)
{
    const std::string text = header +
        "6 0\nSMALL\nNO_CHARGES\n@<TRIPOS>ATOM\n"
        "1 N1 0 0 0 N.am\n2 C1 1 0 0 C.ar\n3 O1 2 0 0 O.co2\n"
        "4 X 3 0 0 Du\n5 CL1 4 0 0 CL\n6 H 5 0 0 H\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    std::vector<std::string> symbols;
    for (const Atom3d* atom : Atoms())
        symbols.push_back(atom->GetAtomicNumber() == 0 ? "?" : atom->GetElementSymbol());
    EXPECT_EQ(symbols, (std::vector<std::string>{"N", "C", "O", "?", "Cl", "H"}));
}

// Bond ends 1 to 5 are positions in the atom list, mapped to IDs 10 to 14, and am gives a single
// bond. The self-bond 5-5 and the bond naming positions 10 and 11, past five atoms, are dropped,
// leaving four.
TEST_F(ImportTriposTest, BondTypesAndPositions)
{
    // Atoms numbered from 10: bonds name the positions of the atom lines.
    const std::string text = header +
        "5 6\n\n\n@<TRIPOS>ATOM\n10 A 0 0 0 C\n11 B 1 0 0 C\n12 C 2 0 0 C\n"
        "13 D 3 0 0 C\n14 E 4 0 0 C\n@<TRIPOS>BOND\n"
        "1 1 2 ar\n2 2 3 am\n3 3 4 2\n4 4 5 3\n5 5 5 1\n6 10 11 1\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const auto bonds = OpenBabel::BondsById(Molecules(m_doc.GetTreeRoot())[0]);
    const std::map<std::pair<int, int>, Bond::BondType> expected{
        {{10, 11}, Bond::Aromatic}, {{11, 12}, Bond::Single}, {{12, 13}, Bond::Double}, {{13, 14}, Bond::Triple}};
    EXPECT_EQ(bonds, expected);
}

TEST_F(ImportTriposTest, MissingFieldsTakeDefaults)
{
    // No charge is 0; no substructure keeps the current one; atoms before any
    // substructure sit in the molecule.
    const std::string text = header +
        "4 0\n\n\n@<TRIPOS>ATOM\n1 A 0 0 0 C\n2 B 1 0 0 C 7 LIG7 0.5\n"
        "3 C 2 0 0 C\n4 D 3 0 0 C 7\n";
    // Atom 4 gives only the ID 7 and still joins LIG7; atom 3 gives no charge and reads 0.
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<const Atom3d*> atoms = Atoms();
    ASSERT_EQ(atoms.size(), 4u);
    EXPECT_TRUE(atoms[0]->GetParent()->IsA(Molecule::classType));
    EXPECT_EQ(atoms[1]->GetCharge(), 0.5);
    EXPECT_EQ(atoms[2]->GetCharge(), 0.0);
    const Object* subUnit = atoms[1]->GetParent();
    EXPECT_TRUE(subUnit->IsA(SubUnit::classType));
    EXPECT_EQ(subUnit->GetLabel(), "LIG7");
    EXPECT_EQ(subUnit->GetID(), 7);
    EXPECT_EQ(atoms[2]->GetParent(), subUnit);
    EXPECT_EQ(atoms[3]->GetParent(), subUnit);
}

TEST_F(ImportTriposTest, ChargesFromTheFileNeedTheOption)
{
    // Two atoms with charges that are not Gasteiger's: kept with the option
    // (and the molecule says so), replaced by the computed ones without it.
    const std::string text = header + "2 1\n\n\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3 1 LIG 0.75\n"
                                      "2 O1 1.4 0 0 O.3 1 LIG -0.25\n@<TRIPOS>BOND\n1 1 2 1\n";
    // The loop changes the option per pass; SetUp sets it back to true for each test.
    for (const bool fromFile : {true, false}) {
        Importer::SetUseAtomChargesFromFile(fromFile);
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, text, doc.GetTreeRoot())) << m_handler.GetErrorMessage();
        const std::vector<Molecule*> molecules = Molecules(doc.GetTreeRoot());
        ASSERT_EQ(molecules.size(), 1u);
        const std::vector<const Atom3d*> atoms = OpenBabel::AtomsById(molecules[0]);
        ASSERT_EQ(atoms.size(), 2u);
        EXPECT_EQ(atoms[0]->GetCharge() == 0.75, fromFile);
        EXPECT_EQ(atoms[1]->GetCharge() == -0.25, fromFile);
        EXPECT_EQ(molecules[0]->HasProperty("KeepCharges"), fromFile);
        if (!fromFile) {
            EXPECT_GT(atoms[0]->GetCharge(), 0.0); // carbon gives up charge to oxygen
            // Computed charges of this neutral pair add up to zero within 1e-9.
            EXPECT_NEAR(atoms[0]->GetCharge() + atoms[1]->GetCharge(), 0.0, 1e-9);
        }
    }
}

TEST_F(ImportTriposTest, SectionsEndAtTheNextRecordOrTheEnd)
{
    // Counts far above the lines, blank lines within sections, the type lines
    // missing before the ATOM record, and a second molecule.
    const std::string text = header +
        "1000000000 1000000000\n@<TRIPOS>ATOM\n1 A 0 0 0 C\n\n2 B 1.5 0 0 C\n"
        "@<TRIPOS>BOND\n1 1 2 1\n\n" +
        header + "1 0\n\n\n@<TRIPOS>ATOM\n1 A 0 0 0 N\n";
    // Atoms and bonds are read up to the next @<TRIPOS> line, not by count, so the first molecule
    // gets the two atoms and one bond written and the second its one nitrogen.
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(molecules[0]->GetNumDescendents(Atom3d::classType), 2);
    EXPECT_EQ(molecules[0]->GetNumDescendents(Bond::classType), 1);
    EXPECT_EQ(molecules[1]->GetNumDescendents(Atom3d::classType), 1);
}

TEST_F(ImportTriposTest, BadInputFailsWithItsMessage)
{
    const std::string molecule = "Unrecognizable file format, Molecule record.";
    const std::string bond = "Unrecognizable file format, Bond records.";
    const std::string atoms = header + "2 1\n\n\n@<TRIPOS>ATOM\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", molecule},
        {"@<TRIPOS>ATOM\n1 A 0 0 0 C\n", molecule},
        {header, molecule},
        {header + "5\n", molecule},
        {header + "-5 0\n", molecule},
        {header + "5 -1\n", molecule},
        {header + "5 x 0\n", molecule},
        {"@<TRIPOS>MOLECULE\n@<TRIPOS>ATOM\n", molecule},
        {atoms + "1 A 0 0\n", "Unrecognizable file format, Atom record (line 7)."},
        {atoms + "1 A 0 0 0 C\n\nx A 0 0 0 C\n", "Unrecognizable file format, Atom record (line 9)."},
        {atoms + "1 A 1.2.3 0 0 C\n", "Unrecognizable file format, Atom record (line 7)."},
        {atoms + "1 A nan 0 0 C\n", "Unrecognizable file format, Atom record (line 7)."},
        {atoms + "1 A 0 0 0 C\n2 B 0 0 0 C\n@<TRIPOS>BOND\n1 1 2\n", bond},
        {atoms + "1 A 0 0 0 C\n2 B 0 0 0 C\n@<TRIPOS>BOND\n1 1 x 1\n", bond},
    };
    for (const Case& c : cases) {
        ChemDoc doc;
        EXPECT_FALSE(ReadText::Import(m_handler, c.text, doc.GetTreeRoot())) << c.text;
        EXPECT_EQ(m_handler.GetErrorMessage(), c.message) << c.text;
    }
}

// None of the four bonds names two distinct atoms among the two present: 1-1 is a self-bond, and
// 0, 3, -1 and 2000000000 lie outside the list. The read still succeeds.
TEST_F(ImportTriposTest, BondsToMissingAtomsAreSkipped)
{
    const std::string text = header +
        "2 4\n\n\n@<TRIPOS>ATOM\n1 A 0 0 0 C\n2 B 1.5 0 0 C\n@<TRIPOS>BOND\n"
        "1 1 1 1\n2 0 2 1\n3 2 3 1\n4 -1 2000000000 1\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    EXPECT_EQ(Molecules(m_doc.GetTreeRoot())[0]->GetNumDescendents(Bond::classType), 0);
}

TEST_F(ImportTriposTest, AFailedReadThroughTheRegistryLeavesTheDocument)
{
    // The length 21 keeps the NUL and the two bytes after it, which a literal ending at the NUL
    // would drop; the three failures are a short atom line, text with no record, and binary bytes
    // after the MOLECULE line.
    ExpectFailuresLeaveTheDocument("mol2",
        {header + "1 0\n\n\n@<TRIPOS>ATOM\n1 A\n", "no record\n", std::string("@<TRIPOS>MOLECULE\n\0\x01\x02", 21)});
}

} // namespace

} // namespace Orlun_MolecularDataModel
