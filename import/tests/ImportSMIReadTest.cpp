// The SMILES reader: lines into molecules (labels, bonds and their types,
// ring-closure numbers, aromatic bonds only in aromatic rings), the messages
// of skipped lines, the stereo centres of test files set as RDKit reads them
// (rdkit.txt, from generate_rdkit_fixture.py), and write, read, write again.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportSMI.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ImportSMIRead = ReadText::ReaderTest<ImportSMI>;

// Collects the molecule's Atom3d descendants in the iterator's order. The stereo test indexes the
// result with the fixture's atom numbers less one, so this order is what lines up with the
// fixture's numbering.
std::vector<Atom3d*> SmilesAtoms(const Object* molecule)
{
    std::vector<Atom3d*> atoms;
    DescendentIterator walk(molecule, Atom3d::classType, false);
    for (Object* atom = walk.GetNext(); atom != nullptr; atom = walk.GetNext())
        atoms.push_back(static_cast<Atom3d*>(atom));
    return atoms;
}

// Collects the molecule's bonds in the same way. The tests count them, read their closure
// properties and match their total against the fixture's bond records.
std::vector<Bond*> SmilesBonds(const Object* molecule)
{
    std::vector<Bond*> bonds;
    DescendentIterator walk(molecule, Bond::classType, false);
    for (Object* bond = walk.GetNext(); bond != nullptr; bond = walk.GetNext())
        bonds.push_back(static_cast<Bond*>(bond));
    return bonds;
}

// Counts the molecule's bonds of one type. For example, C=CC#N gives 1 for Double, 1 for Triple
// and 1 for Single.
int CountType(const Object* molecule, Bond::BondType type)
{
    int count = 0;
    for (const Bond* bond : SmilesBonds(molecule))
        count += bond->GetType() == type ? 1 : 0;
    return count;
}

TEST_F(ImportSMIRead, LinesBecomeLabelledMolecules)
{
    // With hydrogens off, atom counts are heavy atoms only, so CCO gives 3.
    Importer::SetAddHydrogens(false);
    // The empty line and the blank-only line give no molecule and no message, and the trailing \r
    // of the fourth line is not an error. That leaves three molecules from five lines.
    ASSERT_TRUE(Read("CCO ethanol\n\n   \nC=CC#N\r\n   word\n")) << m_handler.GetErrorMessage();
    EXPECT_EQ(m_handler.GetErrorMessage(), "");
    const std::vector<Molecule*> molecules = ReadText::Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 3u);
    EXPECT_EQ(molecules[0]->GetLabel(), "ethanol");
    EXPECT_EQ(SmilesAtoms(molecules[0]).size(), 3u);
    EXPECT_EQ(CountType(molecules[1], Bond::Double), 1);
    EXPECT_EQ(CountType(molecules[1], Bond::Triple), 1);
    // Blanks then a word: an empty molecule so labelled.
    EXPECT_EQ(molecules[2]->GetLabel(), "word");
    EXPECT_TRUE(SmilesAtoms(molecules[2]).empty());
}

TEST_F(ImportSMIRead, AromaticBondsOnlyInAromaticRings)
{
    Importer::SetAddHydrogens(false);
    // Perception is off, so bond types come from the text alone. Each ring gives 6 aromatic bonds
    // (12 in all), and the bond joining the rings is the one single bond.
    Importer::SetPerceiveAromaticity(false);
    ASSERT_TRUE(Read("c1ccccc1c1ccccc1\n"));
    const Molecule* biphenyl = ReadText::Molecules(m_doc.GetTreeRoot()).at(0);
    EXPECT_EQ(CountType(biphenyl, Bond::Aromatic), 12);
    EXPECT_EQ(CountType(biphenyl, Bond::Single), 1);
    // The ring closures keep their numbers.
    int closures = 0;
    for (const Bond* bond : SmilesBonds(biphenyl)) {
        int32_t number = 0;
        // The text reuses digit 1 once the first ring has closed. So exactly two bonds carry
        // BondClosure, and both carry 1.
        if (bond->GetProperty("BondClosure", number)) {
            EXPECT_EQ(number, 1);
            ++closures;
        }
    }
    EXPECT_EQ(closures, 2);
}

TEST_F(ImportSMIRead, SkippedLinesAreNamed)
{
    ASSERT_TRUE(Read("CC\nC)C\nO\n(C\n"));
    EXPECT_EQ(ReadText::Molecules(m_doc.GetTreeRoot()).size(), 2u);
    const std::string message = m_handler.GetErrorMessage();
    EXPECT_NE(message.find("Line 2: ?Unbalanced parenthesis"), std::string::npos) << message;
    EXPECT_NE(message.find("Line 4: ?Cannot start smiles string with branch command"), std::string::npos) << message;

    std::string many;
    // Thirteen bad lines: only the first ten get their own message. The remaining 13 - 10 = 3 are
    // summed in one sentence, and the final C keeps the read from failing.
    for (int i = 0; i < 13; ++i)
        many += "C)\n";
    many += "C\n";
    ASSERT_TRUE(Read(many));
    EXPECT_NE(m_handler.GetErrorMessage().find("Line 10:"), std::string::npos);
    EXPECT_EQ(m_handler.GetErrorMessage().find("Line 11:"), std::string::npos);
    EXPECT_NE(m_handler.GetErrorMessage().find("3 more lines skipped."), std::string::npos)
        << m_handler.GetErrorMessage();
}

TEST_F(ImportSMIRead, AFileWithoutMoleculesFailsWithTheFirstLinesError)
{
    // cdk2.smi writes the name first: no line is a SMILES.
    EXPECT_FALSE(Read(ReadText::TestFile("smiles/cdk2.smi")));
    EXPECT_EQ(m_handler.GetErrorMessage(),
              "Line 1: ?Did not find branch, end branch, end-of-string, or atom at position 1.");
    // An empty text yields no molecule, so it fails like the file above and also leaves a message.
    EXPECT_FALSE(Read(""));
    EXPECT_FALSE(m_handler.GetErrorMessage().empty());
    ExpectFailuresLeaveTheDocument("smi", {"(C\n", "\n\n"});
}

TEST_F(ImportSMIRead, OnlyThisReadsMoleculesAreProcessed)
{
    Importer::SetAddHydrogens(false);
    // This molecule is built by hand with hydrogens off, before the read. It must keep its single
    // carbon even after hydrogens are switched on.
    auto* earlier = new Molecule(m_doc.GetTreeRoot());
    new Atom3d(earlier, "C");
    Importer::SetAddHydrogens(true);
    ASSERT_TRUE(Read("O\n"));
    EXPECT_EQ(SmilesAtoms(earlier).size(), 1u);
    // The hand-built molecule is index 0, so the water just read is index 1. It has O plus two
    // added hydrogens, which makes 3 atoms.
    EXPECT_EQ(SmilesAtoms(ReadText::Molecules(m_doc.GetTreeRoot()).at(1)).size(), 3u);
}

// The lines of a fixture file with their RDKit centres: record atom numbers
// of the centre and its neighbours, and the hand (1 anticlockwise).
struct SmilesCentre {
    // A 1-based atom number, as in the fixture. It is turned into a vector index by subtracting
    // one.
    int atom;
    int hand;
    std::vector<int> neighbours;
};
// A stereo double bond a=b: the higher-ranked neighbour of each end, and
// whether they lie on opposite sides (E).
struct DoubleBond {
    // All four are 1-based atom numbers in the order the SMILES line gives its atoms.
    int a, b, highA, highB;
    bool opposite;
};
struct Line {
    std::string text;
    int atoms = 0;
    int bonds = 0;
    std::vector<SmilesCentre> centres;
    std::vector<DoubleBond> doubleBonds;
};

// Scans rdkit.txt, whatever file is asked for. A "mol <name>" line starts a record, which is kept
// only when the name matches. Later lines fill the last kept record until the next "mol" line.
std::vector<Line> FixtureLines(const std::string& file)
{
    std::vector<Line> lines;
    std::ifstream in(std::string(ZYL_TEST_DATA_DIR) + "/smiles/rdkit.txt");
    bool wanted = false;
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        std::string key;
        fields >> key;
        if (key == "mol") {
            std::string name;
            fields >> name;
            wanted = name == file;
            if (wanted)
                lines.emplace_back();
        } else if (!wanted) {
            continue;
        } else if (key == "text") {
            // Drops the five characters "text " and keeps the rest verbatim, so names with spaces
            // survive.
            lines.back().text = text.substr(5);
        } else if (key == "atom") {
            ++lines.back().atoms;
        } else if (key == "bond") {
            ++lines.back().bonds;
        } else if (key == "chiral") {
            SmilesCentre centre;
            // The hand comes first, then every remaining number on the line is a neighbour.
            fields >> centre.atom >> centre.hand;
            for (int n; fields >> n;)
                centre.neighbours.push_back(n);
            lines.back().centres.push_back(centre);
        } else if (key == "ez") {
            DoubleBond bond{};
            std::string label;
            fields >> bond.a >> bond.b >> bond.highA >> bond.highB >> label;
            bond.opposite = label == "E";
            lines.back().doubleBonds.push_back(bond);
        }
    }
    return lines;
}

// Each instance gets one fixture file name as its parameter.
class ImportSMIFiles : public ReadText::ReaderTest<ImportSMI>, public testing::WithParamInterface<std::string> {};

TEST_P(ImportSMIFiles, StereoCentresAreSetAsRDKitReadsThem)
{
    Importer::SetAddHydrogens(false);
    const std::vector<Line> lines = FixtureLines(GetParam());
    // A name missing from the fixture would otherwise loop over nothing and pass.
    ASSERT_FALSE(lines.empty());
    int checked = 0;
    for (const Line& line : lines) {
        // A fresh document per line, so molecule 0 is always this line's molecule.
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, line.text + "\n", doc.GetTreeRoot())) << line.text;
        const Molecule* molecule = ReadText::Molecules(doc.GetTreeRoot()).at(0);
        const std::vector<Atom3d*> atoms = SmilesAtoms(molecule);
        // This is an assertion, not an expectation, because the neighbour lookups below index into
        // atoms.
        ASSERT_EQ(static_cast<int>(atoms.size()), line.atoms) << line.text;
        EXPECT_EQ(static_cast<int>(SmilesBonds(molecule).size()), line.bonds) << line.text;
        for (const SmilesCentre& centre : line.centres) {
            Atom3d* atom = atoms[static_cast<size_t>(centre.atom - 1)];
            // Only centres with four listed neighbours that the model also finds stereogenic are
            // compared. The others are left out of checked.
            if (centre.neighbours.size() != 4 || atom->GetChirality(true) == Atom::NotStereocentre)
                continue;
            Point3d vectors[4];
            for (size_t i = 0; i < 4; ++i)
                vectors[i] = atoms[static_cast<size_t>(centre.neighbours[i] - 1)]->GetXYZ() - atom->GetXYZ();
            EXPECT_EQ(ImportSMI::StereoMark(vectors), centre.hand == 1 ? "@" : "@@")
                << line.text.substr(0, 80) << " centre " << centre.atom;
            ++checked;
        }
        // Across a double bond: the dihedral of the two ranked neighbours.
        for (const DoubleBond& bond : line.doubleBonds) {
            const auto at = [&atoms](int number) { return atoms[static_cast<size_t>(number - 1)]->GetXYZ(); };
            const Point3d axis = at(bond.b) - at(bond.a);
            const Point3d u = at(bond.highA) - at(bond.a);
            const Point3d v = at(bond.highB) - at(bond.b);
            // Opposite sides: the parts across the axis point apart.
            const Point3d uAcross = u - axis * (DotProduct(u, axis) / DotProduct(axis, axis));
            const Point3d vAcross = v - axis * (DotProduct(v, axis) / DotProduct(axis, axis));
            EXPECT_EQ(DotProduct(uAcross, vAcross) < 0, bond.opposite)
                << line.text.substr(0, 80) << " double bond " << bond.a << "=" << bond.b;
        }
    }
    // The files without stereo marks check the atoms and bonds alone.
    if (GetParam() == "records.smi") {
        // Only records.smi is held to a minimum count of compared centres.
        EXPECT_GT(checked, 50);
    }
}

// Each listed file runs the whole stereo test once.
INSTANTIATE_TEST_SUITE_P(SmilesFiles, ImportSMIFiles,
                         testing::Values("drugs.smi", "bzr.smi", "Steffen_PubChem.smi", "records.smi",
                                         "102Uridine_rdkit.smi"));

// Per molecule, its heavy atoms and the R and S centres the model finds
// from the positions.
std::vector<std::string> Configurations(const Object* root)
{
    // Each entry is the heavy-atom count, a space, and the R/S letters sorted. Sorting makes the
    // entry independent of atom order, so alanine gives "6 S".
    std::vector<std::string> found;
    for (const Molecule* molecule : ReadText::Molecules(root)) {
        std::string text;
        int heavy = 0;
        for (Atom3d* atom : SmilesAtoms(molecule)) {
            heavy += atom->GetAtomicNumber() != 1 ? 1 : 0;
            const Atom::Chirality chirality = atom->GetChirality(true);
            if (chirality == Atom::R || chirality == Atom::S)
                text += chirality == Atom::R ? 'R' : 'S';
        }
        std::sort(text.begin(), text.end());
        found.push_back(std::to_string(heavy) + " " + text);
    }
    return found;
}

TEST_F(ImportSMIRead, WriteReadWriteKeepsTheMoleculesAndTheirConfigurations)
{
    Importer::SetAddHydrogens(false);
    // Four lines: labelled alanine, a trans dihaloethene, indole, and a substituted cyclopentane.
    // The last one has 8 heavy atoms.
    ASSERT_TRUE(Read("N[C@@H](C)C(=O)O L-alanine\nF/C=C/Cl\nc1ccc2[nH]ccc2c1\nO[C@@H]1[C@H](O)[C@@H](O)CC1\n"));
    const std::vector<std::string> expected = Configurations(m_doc.GetTreeRoot());
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[0], "6 S");
    EXPECT_EQ(expected[3], "8 SS");
    std::string text = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    // Each round checks the double-bond text, reads it into a fresh document, compares
    // configurations with the first read, and writes again. The second round therefore reads text
    // the writer produced from its own output.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(text.find("[F]/C=C/[Cl]"), std::string::npos) << text;
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(m_handler, text, again.GetTreeRoot())) << text;
        EXPECT_EQ(Configurations(again.GetTreeRoot()), expected) << text;
        text = ReadText::Export(m_handler, again.GetTreeRoot());
    }
}

TEST_F(ImportSMIRead, ReadingIgnoresTheLocale)
{
    Importer::SetAddHydrogens(false);
    // setlocale returns null when the locale is missing. The read still runs, and the locale is
    // set back to "C" before any skip so later tests are unaffected.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    const bool read = Read("C[C@H](F)Cl 1,5\n");
    std::setlocale(LC_ALL, "C");
    if (german == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ASSERT_TRUE(read);
    // The comma in the label is kept as written, not taken as a decimal separator.
    EXPECT_EQ(ReadText::Molecules(m_doc.GetTreeRoot()).at(0)->GetLabel(), "1,5");
}

} // namespace

} // namespace Orlun_MolecularDataModel
