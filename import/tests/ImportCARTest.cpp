// The CAR reader: every CAR file against what Open Babel reads of it
// (data/car/make_openbabel_car.py), nylon's bonds as its MDF file lists them,
// hand-made cells with bonds across their faces and to symmetry images, and
// connectivity files that are missing, of another kind or at odds with the
// archive.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportCAR.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ReadText::Molecules;
using ReadText::TestFile;

// The reader with its connectivity file handed from memory; none when empty.
class MemoryCAR : public ImportCAR {
public:
    // With the default empty string the reader gets no connectivity file at all.
    explicit MemoryCAR(std::string mdf = {}) : m_mdf(std::move(mdf)) {}

protected:
    // The path the reader derives from the archive's name is ignored, so every archive read
    // through this class pairs with the same connectivity text.
    std::unique_ptr<CFile> OpenConnectivityFile(const std::string&) override
    {
        // The reader treats a null file as a file it could not open, and its import still succeeds
        // with the note "Could not open MDF file".
        if (m_mdf.empty())
            return nullptr;
        return std::make_unique<CMemFile>(m_mdf.data(), m_mdf.size());
    }

private:
    std::string m_mdf;
};

// Fixed columns: name at offsets 0 to 4, x, y and z at 5 to 49, residue at 51 to 54, residue
// number at 56 to 62, the "xx" type at 63 to 70, element at 71 and 72 and charge from 74. The
// failure cases below cut or spoil the line at these offsets.
std::string CarAtomLine(const char* name, double x, double y, double z, const char* element = "C",
                     const char* residue = "XXX", const char* number = "1")
{
    // Each coordinate field is 15 characters wide, so even 99999.0 prints as "99999.000000000" and
    // the line fits the buffer.
    char line[128];
    std::snprintf(line, sizeof line, "%-5s%15.9f%15.9f%15.9f %-4s %-7s%-8s%-2s %6.3f\n", name, x, y, z, residue,
                  number, "xx", element, 0.0);
    return line;
}

std::string Archive(const std::string& pbc, const std::string& atoms)
{
    return "!KORVAT archive 3\n" + pbc + "\ntitle\n!DATE today\n" + atoms + "end\nend\n";
}

// A version 4 connectivity line: the atom, then its connections from column 71.
std::string MdfLine(const std::string& atom, const std::string& connections)
{
    // Padding the atom to 71 characters puts the space and then the connections at offset 71,
    // where the nylon test reads them with substr(71).
    std::string line = atom;
    line.resize(71, ' ');
    return line + " " + connections + "\n";
}

std::string Mdf(const std::string& lines)
{
    // One version 4 block named BOX, closed by #end; text appended after #end makes a second
    // block.
    return "!KORVAT molecular_data 4\n\n@column 12 connections\n\n@molecule BOX\n\n" + lines + "\n#end\n";
}

std::vector<const Atom3d*> AtomsOf(const Object* parent)
{
    // Atoms come in walk order, and the tests use that order as each atom's position in the
    // fixture's lists.
    std::vector<const Atom3d*> atoms;
    DescendentIterator walk(parent, Atom3d::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        atoms.push_back(static_cast<const Atom3d*>(object));
    return atoms;
}

std::vector<const Bond*> BondsOf(const Object* parent)
{
    std::vector<const Bond*> bonds;
    DescendentIterator walk(parent, Bond::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        bonds.push_back(static_cast<const Bond*>(object));
    return bonds;
}

// The atom an end of a bond images (itself for an Atom3d).
const Atom* SourceOf(const Bondable* end)
{
    // Both ends are taken to be atoms; an image made by a ReplicateAtom counts as its chemical
    // parent, so a bond to an image of B compares equal to a bond to B itself.
    const auto* atom = static_cast<const Atom*>(end);
    if (atom->IsA(ReplicateAtom::classType))
        return static_cast<const ReplicateAtom*>(atom)->GetChemicalParent();
    return atom;
}

double LengthOf(const Bond* bond)
{
    // Each end is measured where it sits, so a bond to an image is measured across the cell face
    // rather than between the two atoms inside the cell.
    return Distance(static_cast<const Atom*>(bond->GetAtom1())->GetXYZ(),
                    static_cast<const Atom*>(bond->GetAtom2())->GetXYZ());
}

class ImportCARTest : public ReadText::ReaderTest<ImportCAR> {
protected:
    // A test file read from disk, so that its connectivity file is found.
    bool ReadFile(const std::string& name)
    {
        // The real file on disk lets the handler find the .mdf file beside the .car file through
        // ConnectivityPath.
        CFile file(std::string(ZYL_TEST_DATA_DIR) + "/car/" + name, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        return m_handler.Import(ar, m_doc.GetTreeRoot());
    }
    bool ReadWith(const std::string& car, const std::string& mdf)
    {
        // Replacing m_memory gives each call its own connectivity text; the document is not
        // cleared here, so callers that read several times clear it first.
        m_memory = MemoryCAR(mdf);
        return ReadText::Import(m_memory, car, m_doc.GetTreeRoot());
    }

    void ClearDocument()
    {
        TreeRoot* root = m_doc.GetTreeRoot();
        // This loop ends only because deleting a child takes it out of the root, so index 0 always
        // names the next remaining child.
        while (root->GetNumChildren() > 0)
            delete root->GetChild(0);
    }

    // The reader used by ReadWith; tests that read through it check its error message, not
    // m_handler's.
    MemoryCAR m_memory;
};

// One molecule as openbabel.txt lists it: element symbol and position in file order, and each bond
// as a pair of 1-based atom numbers, smaller first.
struct ObabelMolecule {
    std::vector<std::pair<std::string, Point3d>> atoms;
    std::set<std::pair<int, int>> bonds;
};

// "file" lines start a file's list, "molecule" opens a new entry, and "atom" and "bond" lines fill
// the latest one; the index on an atom line is read but unused, since line order gives the
// position.
std::map<std::string, std::vector<ObabelMolecule>> ReadObabelFixture()
{
    std::map<std::string, std::vector<ObabelMolecule>> files;
    std::ifstream in(std::string(ZYL_TEST_DATA_DIR) + "/car/openbabel.txt");
    std::vector<ObabelMolecule>* molecules = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "file") {
            std::string name;
            fields >> name;
            molecules = &files[name];
        } else if (kind == "molecule") {
            molecules->emplace_back();
        } else if (kind == "atom") {
            int index = 0;
            std::string symbol;
            double x = 0, y = 0, z = 0;
            fields >> index >> symbol >> x >> y >> z;
            molecules->back().atoms.emplace_back(symbol, Point3d(x, y, z));
        } else if (kind == "bond") {
            int first = 0, second = 0;
            fields >> first >> second;
            // Storing the pair smaller first makes A–B and B–A the same bond, and the set drops
            // repeats.
            molecules->back().bonds.emplace(std::min(first, second), std::max(first, second));
        }
    }
    return files;
}

TEST_F(ImportCARTest, EveryFileReadsTheAtomsOpenBabelReads)
{
    const auto files = ReadObabelFixture();
    ASSERT_EQ(files.size(), 5u);
    for (const auto& [name, expected] : files) {
        SCOPED_TRACE(name);
        // Clearing before each file keeps the molecules of earlier files out of the count.
        ClearDocument();
        ASSERT_TRUE(ReadFile(name)) << m_handler.GetErrorMessage();
        const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
        ASSERT_EQ(molecules.size(), expected.size());
        for (size_t m = 0; m < molecules.size(); ++m) {
            const std::vector<const Atom3d*> atoms = AtomsOf(molecules[m]);
            ASSERT_EQ(atoms.size(), expected[m].atoms.size());
            std::map<const Atom*, int> index;
            for (size_t i = 0; i < atoms.size(); ++i) {
                // Numbering from 1 matches the fixture's bond pairs.
                index[atoms[i]] = static_cast<int>(i + 1);
                EXPECT_EQ(atoms[i]->GetElementSymbol(), expected[m].atoms[i].first) << i;
                // Positions may differ from Open Babel's by up to 2e-4.
                EXPECT_LT(Distance(atoms[i]->GetXYZ(), expected[m].atoms[i].second), 2e-4) << i;
            }
            EXPECT_TRUE(molecules[m]->HasProperty("3DMol"));
            // Bonds between the atoms themselves: Open Babel's by distance,
            // ours by distance or from the MDF file (nylon).
            std::set<std::pair<int, int>> bonds;
            for (const Bond* bond : BondsOf(molecules[m])) {
                const auto first = index.find(static_cast<const Atom*>(bond->GetAtom1()));
                const auto second = index.find(static_cast<const Atom*>(bond->GetAtom2()));
                // A bond with an end outside this molecule's Atom3d list, such as an image in a
                // cell, is left out of the comparison.
                if (first != index.end() && second != index.end())
                    bonds.emplace(std::min(first->second, second->second), std::max(first->second, second->second));
            }
            EXPECT_EQ(bonds, expected[m].bonds);
        }
    }
}

TEST_F(ImportCARTest, NylonIsBondedAsItsMdfFileSays)
{
    ASSERT_TRUE(ReadFile("nylon.car"));
    EXPECT_EQ(m_handler.GetErrorMessage(), "");
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 1u);
    EXPECT_EQ(molecules[0]->GetLabel(), "NYLON");
    // No amino acid: every residue group stays empty and goes.
    EXPECT_EQ(molecules[0]->GetNumDescendents(NamedCollection::classType), 0);
    const Object* residue = molecules[0]->FindDescendent("MOL_1", SubUnit::classType);
    ASSERT_NE(residue, nullptr);
    EXPECT_EQ(residue->GetID(), 1);

    // What the MDF file lists: each connection from column 71, "/order" behind the name.
    std::map<std::pair<std::string, std::string>, Bond::BondType> listed;
    std::istringstream mdf(TestFile("car/nylon.mdf"));
    std::string line;
    while (std::getline(mdf, line)) {
        // Only lines of residue MOL_1 count; the atom name runs from offset 6 up to the first
        // space.
        if (line.rfind("MOL_1:", 0) != 0)
            continue;
        const std::string atom = line.substr(6, line.find(' ') - 6);
        std::istringstream connections(line.substr(71));
        std::string token;
        while (connections >> token) {
            const size_t slash = token.find('/');
            const std::string order = slash == std::string::npos ? "1.0" : token.substr(slash + 1);
            // No "/order" means 1.0; "2.0" gives a double bond, "1.5" a partial double one, and
            // any other order a single bond.
            const Bond::BondType type = order == "2.0"   ? Bond::Double
                                        : order == "1.5" ? Bond::PartialDouble
                                                         : Bond::Single;
            const std::string partner = token.substr(0, slash);
            // Keying by the sorted pair of names counts a bond once even though both of its atoms
            // list it.
            listed[{std::min(atom, partner), std::max(atom, partner)}] = type;
        }
    }
    std::map<std::pair<std::string, std::string>, Bond::BondType> read;
    for (const Bond* bond : BondsOf(molecules[0])) {
        const std::string first = static_cast<const Atom*>(bond->GetAtom1())->GetLabel();
        const std::string second = static_cast<const Atom*>(bond->GetAtom2())->GetLabel();
        read[{std::min(first, second), std::max(first, second)}] = bond->GetType();
    }
    EXPECT_EQ(listed.size(), 116u);
    // Equal maps need the same pairs and the same type for each, so an extra, missing or retyped
    // bond fails.
    EXPECT_EQ(read, listed);
}

TEST_F(ImportCARTest, BondsAcrossCellFacesAreAsLongAsInside)
{
    struct Case {
        const char* name;
        const char* pbc;
        std::string atoms;
        const char* connection;
    };
    // P1: B lies one cell along a from A's partner position. P2(1)/c: A's
    // partner is the image of B under operator 2 (-x, y+1/2, -z+1/2), one cell along a.
    const Case cases[] = {
        {"P1 across a", "PBC   10.0000   10.0000   10.0000   90.0000   90.0000   90.0000 (P1)",
         CarAtomLine("A", 0.5, 5.0, 5.0) + CarAtomLine("B", 9.3, 5.0, 5.0), "B%-100"},
        {"P1 identity", "PBC   10.0000   10.0000   10.0000   90.0000   90.0000   90.0000",
         CarAtomLine("A", 0.5, 5.0, 5.0) + CarAtomLine("B", 9.3, 5.0, 5.0), "B%-100#1"},
        {"P21/c operator 2", "PBC   10.0000   10.0000   10.0000   90.0000   90.0000   90.0000 (P21/c)",
         CarAtomLine("A", 8.2, 7.0, 2.0) + CarAtomLine("B", 3.0, 2.0, 3.0), "B#2%100"},
    };
    // Worked for operator 2 in the 10 Å cube: B at fractional (0.3, 0.2, 0.3) maps to (-0.3, 0.7,
    // 0.2), one cell along a gives (0.7, 0.7, 0.2), that is (7, 7, 2) in ångström, which lies 1.2
    // from A at (8.2, 7, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument();
        // Both atoms take CarAtomLine's default residue XXX number 1, which is why the MDF names
        // them XXX_1:A and XXX_1:B; B's line lists no connection.
        ASSERT_TRUE(ReadWith(Archive("PBC=ON", c.pbc + ("\n" + c.atoms)),
                             Mdf(MdfLine("XXX_1:A", c.connection) + MdfLine("XXX_1:B", ""))))
            << m_memory.GetErrorMessage();
        EXPECT_EQ(m_memory.GetErrorMessage(), "");
        const std::vector<const Atom3d*> atoms = AtomsOf(m_doc.GetTreeRoot());
        ASSERT_EQ(atoms.size(), 2u);
        int across = 0;
        // Every bond between A and B counts, in either order and whatever image it joins, so the
        // test needs at least one but allows more.
        for (const Bond* bond : BondsOf(m_doc.GetTreeRoot())) {
            const std::set<const Atom*> ends{SourceOf(bond->GetAtom1()), SourceOf(bond->GetAtom2())};
            if (ends != std::set<const Atom*>{atoms[0], atoms[1]})
                continue;
            // Inside the cell A at x 0.5 and B at x 9.3 are 8.8 apart; across the face they are
            // 0.5 + 10 − 9.3 = 1.2 apart.
            EXPECT_NEAR(LengthOf(bond), 1.2, 1e-3);
            ++across;
        }
        EXPECT_GE(across, 1);
    }
}

TEST_F(ImportCARTest, ConnectivityTroublesLeaveTheStructureAndANote)
{
    // A and B are 1.5 apart and C lies 7.5 beyond B, so the three atoms stay apart whatever the
    // connectivity file says.
    const std::string archive = Archive("PBC=OFF", CarAtomLine("A", 0.0, 0.0, 0.0) + CarAtomLine("B", 1.5, 0.0, 0.0) +
                                                       CarAtomLine("C", 9.0, 0.0, 0.0));
    const std::string cell =
        Archive("PBC=ON", "PBC   10.0000   10.0000   10.0000   90.0000   90.0000   90.0000 (P1)\n" +
                              CarAtomLine("A", 0.5, 5.0, 5.0) + CarAtomLine("B", 9.3, 5.0, 5.0));
    struct Case {
        std::string archive;
        std::string mdf;
        const char* message;
        int bonds;
    };
    const Case cases[] = {
        {archive, "", "Could not open MDF file", 1},
        {archive, "!KORVAT molecular_data 2\n", "Not MDF type 3 or 4 file.", 1},
        {archive, Mdf(MdfLine("XXX_1:A", "C") + MdfLine("XXX_9:B", "A")), "MDF file is not consistent with CAR file.",
         2},
        {archive, Mdf(MdfLine("XXX_1:A", "XXX_7:C")), "MDF file is not consistent with CAR file.", 1},
        {archive, Mdf(MdfLine("XXX_1:A", "C Q")) + "@molecule EXTRA\n\n" + MdfLine("XXX_1:A", "B"),
         "MDF block 2 skipped: the archive has fewer molecules.", 1},
        {archive, Mdf(MdfLine("XXX_1:A", "C%100")),
         "1 bonds across cell faces left out: the archive has no cell.", 0},
        {cell, Mdf(MdfLine("XXX_1:A", "B%-100#99 B%-100#0 B#")),
         "3 bonds of the MDF file left out: their symmetry operator is not one of the cell's 1.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MoleculeIO io;
        io.RegisterImporter(new MemoryCAR(c.mdf));
        ChemDoc doc;
        CMemFile file(c.archive.data(), c.archive.size());
        CArchive ar(&file, CArchive::load);
        ASSERT_TRUE(io.ImportMol(doc, ar, "car"));
        // The registry passes the note of a successful read on.
        EXPECT_EQ(io.GetErrorMessage(), c.message);
        // Three atoms for the open archive and two for the cell archive show that the structure
        // survives every connectivity trouble.
        EXPECT_EQ(AtomsOf(doc.GetTreeRoot()).size(), c.archive == archive ? 3u : 2u);
        int bonds = 0;
        for (const Bond* bond : BondsOf(doc.GetTreeRoot()))
            bonds += bond->GetAtom1()->IsA(Atom3d::classType) && bond->GetAtom2()->IsA(Atom3d::classType) ? 1 : 0;
        EXPECT_EQ(bonds, c.bonds);
    }
}

TEST_F(ImportCARTest, MoleculesEndAtEndLinesAndTheCellTakesTheSymbolInParentheses)
{
    // Charges from the file are needed for the -0.84 check below.
    Importer::SetUseAtomChargesFromFile(true);
    ASSERT_TRUE(ReadFile("test1.car"));
    // test1.car has no connectivity file beside it, yet the read succeeds and only leaves the
    // note.
    EXPECT_EQ(m_handler.GetErrorMessage(), "Could not open MDF file");
    ASSERT_EQ(m_doc.GetTreeRoot()->GetNumChildren(), 1);
    ASSERT_TRUE(m_doc.GetTreeRoot()->GetChild(0)->IsA(Cell3d::classType));
    const auto* cell = static_cast<const Cell3d*>(m_doc.GetTreeRoot()->GetChild(0));
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 75);
    EXPECT_EQ(cell->GetOrientation(false), CellUtil::AAlongX);
    EXPECT_NEAR(cell->GetA(), 34.1679, 1e-9);
    const std::vector<Molecule*> molecules = Molecules(cell);
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(molecules[0]->GetLabel(), "TEST1");
    EXPECT_EQ(molecules[1]->GetLabel(), "");
    const std::vector<const Atom3d*> second = AtomsOf(molecules[1]);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]->GetID(), 4);
    EXPECT_EQ(second[0]->GetLabel(), "OH");
    EXPECT_NEAR(second[0]->GetCharge(), -0.84, 1e-6);
    // A residue is labelled by its name and number joined with an underscore.
    EXPECT_EQ(second[0]->GetParent()->GetLabel(), "OHH_1");
}

TEST_F(ImportCARTest, AminoAcidsFormChainsAndFillTheResidueGroups)
{
    // A new chain where the residue number's letter changes.
    const std::string atoms = CarAtomLine("N", 0.0, 0.0, 0.0, "N", "ALA", "A1") +
                              CarAtomLine("CA", 1.4, 0.0, 0.0, "C", "ALA", "A1") +
                              CarAtomLine("CB", 1.9, 1.4, 0.0, "C", "ALA", "A1") +
                              CarAtomLine("C", 2.0, -1.2, 0.7, "C", "ALA", "A1") +
                              CarAtomLine("O", 1.4, -2.2, 1.0, "O", "ALA", "A1") +
                              CarAtomLine("N", 3.3, -1.1, 0.9, "N", "LYS", "A2") +
                              CarAtomLine("N", 9.3, -1.1, 0.9, "N", "GLY", "B1") +
                              CarAtomLine("O", 20.0, 0.0, 0.0, "O", "HOH", "7");
    // An empty connectivity text means no MDF file, so only distance and residue rules can make
    // bonds here.
    ASSERT_TRUE(ReadWith(Archive("PBC=OFF", atoms), ""));
    const Molecule* molecule = Molecules(m_doc.GetTreeRoot()).at(0);
    EXPECT_EQ(molecule->GetNumDescendents(Chain::classType), 2);
    const Object* alanine = molecule->FindDescendent("ALA_A1", SubUnit::classType);
    ASSERT_NE(alanine, nullptr);
    EXPECT_TRUE(alanine->IsA(AminoAcid::classType));
    EXPECT_TRUE(alanine->GetParent()->IsA(AminoAcidChain::classType));
    // The lone glycine still gets a chain of its own, which hangs directly under the molecule.
    EXPECT_EQ(molecule->FindDescendent("GLY_B1", SubUnit::classType)->GetParent()->GetParent(), molecule);
    const Object* water = molecule->FindDescendent("HOH_7", SubUnit::classType);
    ASSERT_NE(water, nullptr);
    // Water is no amino acid, so its residue sits directly under the molecule and takes its ID 7
    // from the residue number.
    EXPECT_EQ(water->GetParent(), molecule);
    EXPECT_EQ(water->GetID(), 7);

    // Backbone 6: alanine's N, CA, C and O plus the lysine and glycine nitrogens; Sidechain 1:
    // alanine's CB.
    std::map<std::string, int> groups;
    for (int i = 0; i < molecule->GetNumChildren(); ++i)
        if (molecule->GetChild(i)->IsA(NamedCollection::classType))
            groups[molecule->GetChild(i)->GetLabel()] =
                static_cast<const NamedCollection*>(molecule->GetChild(i))->GetSize();
    // Alanine is hydrophobic, lysine hydrophilic and basic; nothing is acidic.
    EXPECT_EQ(groups, (std::map<std::string, int>{
                          {"Backbone", 6}, {"Sidechain", 1}, {"Hydrophobic", 1}, {"Hydrophilic", 1}, {"Basic", 1}}));
}

TEST_F(ImportCARTest, AVersionTwoLineWithoutElementReadsAsUnknown)
{
    // A version 2 line may end after the residue number, leaving no element and no charge.
    const std::string line = "C1       1.000000000    2.000000000    3.000000000 XXX 1";
    // The element "Cl" runs straight into its charge, -0.250, with no blank between them.
    const std::string full = "C2       1.500000000    2.000000000    3.000000000 XXX 1     xx Cl-0.250";
    Importer::SetUseAtomChargesFromFile(true);
    // A version 2 archive has no !DATE line, so the atoms follow the title directly.
    ASSERT_TRUE(ReadWith("!KORVAT archive 2\nPBC=OFF\ntitle\n" + line + "\n" + full + "\nend\nend\n", ""));
    const std::vector<const Atom3d*> atoms = AtomsOf(m_doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(atoms[0]->GetAtomicNumber(), 0);
    EXPECT_EQ(atoms[0]->GetCharge(), 0.0);
    EXPECT_EQ(atoms[1]->GetElementSymbol(), "Cl");
    EXPECT_NEAR(atoms[1]->GetCharge(), -0.25, 1e-6);
    EXPECT_EQ(atoms[1]->GetParent()->GetLabel(), "XXX_1");
}

TEST_F(ImportCARTest, ArchivesThatDoNotReadFailNamingTheLine)
{
    std::string junk = CarAtomLine("A", 0.0, 0.0, 0.0);
    // Offset 8 lies inside the x field, so the coordinate becomes "1x2…" and no longer reads as a
    // number.
    junk.replace(8, 3, "1x2");
    const std::string good = CarAtomLine("B", 1.0, 0.0, 0.0);
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"!KORVAT archive 4\nPBC=OFF\n", "Car file is not in Archive format 2 or 3."},
        {"", "Car file is not in Archive format 2 or 3."},
        {Archive("PBC=OFF", ""), "The archive holds no atom."},
        {Archive("PBC=OFF", good + junk),
         "Line 6 of the archive: the atom's coordinates do not read as three numbers."},
        {Archive("PBC=OFF", good + good.substr(0, 53) + "\n"),
         "Line 6 of the archive: the line is too short for the atom's residue."},
        {Archive("PBC=ON", "PBC 0.01 0.01 0.01 90 90 90\n" + good + CarAtomLine("F", 99999.0, 0.0, 0.0)),
         "Line 7 of the archive: the atom lies too far outside the cell."},
        {Archive("PBC=OFF", good.substr(0, 74) + "1,5\n"),
         "Line 5 of the archive: the atom's charge does not read as a number."},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        ChemDoc doc;
        MemoryCAR handler;
        EXPECT_FALSE(ReadText::Import(handler, c.text, doc.GetTreeRoot())) << c.text;
        EXPECT_EQ(handler.GetErrorMessage(), c.message) << c.text;
        texts.push_back(c.text);
    }
    ExpectFailuresLeaveTheDocument("car", texts);
}

TEST_F(ImportCARTest, TheConnectivityFileIsNamedAfterTheArchivesName)
{
    // Only a dot in the last path component starts an extension: "a.b/file" gains ".mdf",
    // "x.y.car" loses only ".car", and an empty path stays empty.
    const std::pair<const char*, const char*> paths[] = {
        {"/data/nylon.car", "/data/nylon.mdf"}, {"a.b/file", "a.b/file.mdf"}, {"x.y.car", "x.y.mdf"},
        {"plain", "plain.mdf"}, {"", ""},
    };
    for (const auto& [path, mdf] : paths)
        EXPECT_EQ(ImportCAR::ConnectivityPath(path), mdf) << path;
}

TEST_F(ImportCARTest, CutOrFlippedFilesNeverCrash)
{
    const std::string car = TestFile("car/nylon.car");
    const std::string mdf = TestFile("car/nylon.mdf");
    // Cuts every 331 bytes may read or fail; the loop only requires that none of them crashes.
    for (size_t size = 0; size < car.size(); size += 331) {
        ChemDoc doc;
        MemoryCAR handler(mdf);
        ReadText::Import(handler, car.substr(0, size), doc.GetTreeRoot());
    }
    for (size_t size = 0; size < mdf.size(); size += 257) {
        ChemDoc doc;
        MemoryCAR handler(mdf.substr(0, size));
        // A cut connectivity file never fails the import, since the archive alone holds the
        // structure.
        EXPECT_TRUE(ReadText::Import(handler, car, doc.GetTreeRoot()));
    }
    for (size_t at = 0; at < mdf.size(); at += 89) {
        std::string flipped = mdf;
        // XOR with 0x21 changes two bits of each chosen byte, so the flipped byte always differs
        // from the original.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
        ChemDoc doc;
        MemoryCAR handler(flipped);
        EXPECT_TRUE(ReadText::Import(handler, car, doc.GetTreeRoot()));
    }
}

TEST_F(ImportCARTest, ReadingIgnoresTheLocale)
{
    ASSERT_TRUE(ReadFile("nylon.car"));
    const std::string expected = DocumentText::Describe(m_doc);
    // The German locale writes a comma as the decimal mark, so a reader that followed the locale
    // would read the numbers differently; setlocale gives null when the locale is missing.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ClearDocument();
    const bool read = ReadFile("nylon.car");
    // The C locale comes back before any assertion or skip, so later tests never run under the
    // German one.
    std::setlocale(LC_ALL, "C");
    if (german == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ASSERT_TRUE(read);
    EXPECT_EQ(DocumentText::Describe(m_doc), expected);
}

} // namespace

} // namespace Orlun_MolecularDataModel
