// The MOL and SD reader: what the handler says of itself, how each block of a
// record reads, and how bad records are dropped while the others are read.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/MolText.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace MolText;

// A text read into a tree of its own.
struct Reading {
    // Members are initialised in declaration order before this body runs, so reader and root
    // already exist when Read fills root; ok keeps Read's result, which the cases check apart from
    // what the tree holds.
    explicit Reading(const std::string& text) { ok = Read(reader, text, &root); }

    // Returns the one molecule read. If the count is not one, it records a non-fatal failure
    // carrying the reader's message, then gives the first molecule, or nullptr when there is none.
    Molecule* Only()
    {
        const std::vector<Molecule*> all = Molecules(&root);
        EXPECT_EQ(all.size(), 1u) << reader.GetErrorMessage();
        return all.empty() ? nullptr : all.front();
    }

    // The reader whose GetErrorMessage the cases compare once the whole text has been read.
    RecordsOnly reader;
    TreeRoot root;
    // False until the constructor body stores Read's result.
    bool ok = false;
};

// Collects labels in the order Molecules yields them, which the cases take as file order; the
// titles of skipped records never appear here.
std::vector<std::string> Labels(const Object* root)
{
    std::vector<std::string> labels;
    for (const Molecule* molecule : Molecules(root))
        labels.push_back(molecule->GetLabel());
    return labels;
}

TEST(ImportMOL, SaysWhatItIs)
{
    ImportMOL handler;
    EXPECT_EQ(handler.GetFileType(), "mol");
    for (const char* type : {"mol", "mdl", "sd", "sdf"})
        EXPECT_TRUE(handler.IsFileType(type)) << type;
    // The match is exact: upper case "MOL", the longer "sdf2", the empty type and an unrelated
    // type all fail.
    for (const char* type : {"MOL", "sdf2", "", "pdb"})
        EXPECT_FALSE(handler.IsFileType(type)) << type;
    // Compared character for character: the description with its comma list, then the semicolon
    // list, each ended by "|".
    EXPECT_EQ(handler.GetFilterString(), "MDL MOL Files (*.mol,*.sdf,*.sd,*.mdl) |*.mol;*.sdf;*.sd;*.mdl|");
    std::vector<std::string> types;
    handler.AppendFileTypeFilter(types);
    // Appended types come in the same order as the accepted list, mol and mdl before sd and sdf.
    EXPECT_EQ(types, (std::vector<std::string>{"mol", "mdl", "sd", "sdf"}));
    EXPECT_TRUE(handler.IsExporter());
    EXPECT_FALSE(handler.IsBinary());
    EXPECT_FALSE(handler.IsFileGraphicFormat());
}

// In the first case two blanks, a nine-letter name and nine more blanks put "3D" at index 20. In
// the second, one blank, the name and ten digits fill indexes 0 to 19, so "2D" starts at 20. The
// third case has one blank fewer and puts "3D" at 19.
TEST(ImportMOL, ContentTestLooksForTheDimensionCodeAtIndex20)
{
    struct Case {
        const char* secondLine;
        bool passes;
    };
    const Case cases[] = {
        {"  Tessalyne         3D                             0", true},
        {" OpenBabel10240915282D", true},
        {"  Tessalyne        3D", false},
        {"", false},
        // The first "2D" decides when there is one.
        {"  2D                2D", false},
        {"  CCTOOLS-0722170728", false},
    };
    for (const Case& c : cases) {
        // A title line, the case's line and an empty line, so only the second line differs between
        // cases.
        const std::string text = std::string("title\n") + c.secondLine + "\n\n";
        // A load archive over an in-memory file built from the string, so Test reads from the
        // start of the text.
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        ImportMOL handler;
        // A fresh handler per case, so no state left by an earlier Test call can decide a later
        // one.
        EXPECT_EQ(handler.Test(ar), c.passes) << c.secondLine;
    }
}

// Records are split at "$$$$" lines, each becomes one molecule, and each label comes from its
// record's title line, in the order written.
TEST(ImportMOL, EachRecordBecomesAMoleculeInFileOrder)
{
    Reading reading(Small("first") + "$$$$\n" + Small("second") + "$$$$\n" + Small("third") + "$$$$\n");
    EXPECT_TRUE(reading.ok);
    EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"first", "second", "third"}));
    // A clean read leaves no message, also at the normal end of the data.
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
}

// A zero-atom record is dropped quietly rather than reported: ok stays true and only the second
// record's molecule remains.
TEST(ImportMOL, ARecordWithoutAtomsLeavesNoMolecule)
{
    Reading reading(Header("empty", 0, 0) + "M  END\n$$$$\n" + Small("full"));
    EXPECT_TRUE(reading.ok);
    EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"full"}));
}

TEST(ImportMOL, AtomsTakeTheirColumnsPlacesAndLabels)
{
    // Coordinates fill their ten columns: nothing separates them.
    const std::string wide = "-1234.5678-2345.6789-3456.7890 N   0  0  0  0  0  0  0  0  0  0  0  0\n";
    // Each coordinate comes from its fixed ten-column field. "-1234.5678" is exactly ten
    // characters, so splitting on blanks would fail here, while reading by columns gives
    // -1234.5678, -2345.6789 and -3456.7890.
    Reading reading(Header("atoms", 3, 0) + AtomLine(1.5, -2.25, 3.125, "C") + wide + AtomLine(0, 0, 0, "Rb") +
                    "M  END\n");
    const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(reading.Only());
    ASSERT_EQ(atoms.size(), 3u);
    // Labels join the symbol to the atom's one-based place in the block: carbon first gives "C1",
    // nitrogen second "N2", rubidium third "Rb3".
    EXPECT_EQ(atoms[0]->GetLabel(), "C1");
    EXPECT_EQ(atoms[1]->GetLabel(), "N2");
    EXPECT_EQ(atoms[1]->GetAtomicNumber(), 7);
    EXPECT_NEAR(atoms[1]->GetXYZ().GetX(), -1234.5678, 1e-3);
    EXPECT_NEAR(atoms[1]->GetXYZ().GetZ(), -3456.7890, 1e-3);
    EXPECT_NEAR(atoms[0]->GetXYZ().GetY(), -2.25, 1e-6);
    EXPECT_EQ(atoms[2]->GetAtomicNumber(), 37);
    EXPECT_EQ(atoms[2]->GetLabel(), "Rb3");
    // With no mapping numbers in the record, each ID is the atom's place, 1 to 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(atoms[static_cast<size_t>(i)]->GetID(), i + 1);
}

TEST(ImportMOL, MarkerSymbolsMakeMarkers)
{
    struct Case {
        const char* symbol;
        unsigned classType;
    };
    // J1 in either case makes a Tail and J2 makes a Head. R alone, with "#" or with a digit, in
    // either case, makes an RGroup, while the real elements Rb and Ru stay plain atoms.
    const Case cases[] = {
        {"J1", Tail::classType},   {"j1", Tail::classType},   {"J2", Head::classType},
        {"R", RGroup::classType},  {"R#", RGroup::classType}, {"R1", RGroup::classType},
        {"r#", RGroup::classType}, {"Rb", Atom3d::classType}, {"Ru", Atom3d::classType},
    };
    for (const Case& c : cases) {
        Reading reading(Header("marker", 1, 0) + AtomLine(0, 0, 0, c.symbol) + "M  END\n");
        // Markers are still found among the Atom3d children, so only the class type tells them
        // apart.
        const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(reading.Only());
        ASSERT_EQ(atoms.size(), 1u) << c.symbol;
        EXPECT_EQ(atoms[0]->GetClassType(), c.classType) << c.symbol;
    }
}

TEST(ImportMOL, ChargeCodesAndTheUnknownParity)
{
    struct Case {
        int code;
        int charge;
    };
    // Code to charge: 1, 2 and 3 give +3, +2 and +1; 5, 6 and 7 give -1, -2 and -3; 0, 4 and 8
    // give no charge.
    const Case cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, -1}, {6, -2}, {7, -3}, {8, 0}};
    for (const Case& c : cases) {
        // Each atom gets the code under test and parity 3; whatever the charge, that parity is
        // read as the ChiralityPlus property set to MarkQuestion.
        Reading reading(Header("charged", 1, 0) + AtomLine(0, 0, 0, "N", c.code, 3) + "M  END\n");
        const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(reading.Only());
        ASSERT_EQ(atoms.size(), 1u);
        EXPECT_EQ(atoms[0]->GetFormalCharge(), Rational(c.charge, 1)) << "code " << c.code;
        int32_t mark = 0;
        EXPECT_TRUE(atoms[0]->GetProperty("ChiralityPlus", mark));
        EXPECT_EQ(mark, Atom::MarkQuestion);
    }
}

TEST(ImportMOL, BondTypesWedgesAndRings)
{
    // A benzene ring drawn aromatic, with an aromatic bond hanging off it, a
    // double, a triple and a query bond; wedges by stereo code.
    std::string text = Header("bonds", 10, 10);
    // Atoms 1 to 6 form the ring; atoms 7 to 10 form the chain hanging from atom 6.
    for (int i = 0; i < 6; ++i)
        text += AtomLine(i, 0, 0, "C");
    text += AtomLine(7, 0, 0, "C") + AtomLine(8, 0, 0, "O") + AtomLine(9, 0, 0, "C") + AtomLine(10, 0, 0, "N");
    for (int i = 1; i <= 6; ++i)
        text += BondLine(i, i % 6 + 1, 4, i == 1 ? 1 : 0);
    // Stereo code 6 on the aromatic bond gives HashedWedge; 3 on the double bond and 4 on the
    // type-6 query bond both give EitherWedge; the triple bond is given no stereo code.
    text += BondLine(6, 7, 4, 6) + BondLine(7, 8, 2, 3) + BondLine(8, 9, 6, 4) + BondLine(9, 10, 3);
    Reading reading(text + "M  END\n");
    ASSERT_TRUE(reading.ok);
    const std::vector<Bond*> bonds = ChildrenOf<Bond>(reading.Only());
    ASSERT_EQ(bonds.size(), 10u);
    // All six ring bonds keep type Aromatic and are flagged as ring bonds by the read itself.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bonds[static_cast<size_t>(i)]->GetType(), Bond::Aromatic) << i;
        EXPECT_TRUE(bonds[static_cast<size_t>(i)]->IsInRing()) << i;
    }
    EXPECT_EQ(bonds[0]->GetWedge(), Bond::SolidWedge);
    EXPECT_EQ(bonds[1]->GetWedge(), Bond::NoWedge);
    // Aromatic outside a ring: a partial double bond.
    EXPECT_EQ(bonds[6]->GetType(), Bond::PartialDouble);
    EXPECT_FALSE(bonds[6]->IsInRing());
    EXPECT_EQ(bonds[6]->GetWedge(), Bond::HashedWedge);
    EXPECT_EQ(bonds[7]->GetType(), Bond::Double);
    EXPECT_EQ(bonds[7]->GetWedge(), Bond::EitherWedge);
    // A query bond ("Single Aromatic") stays single and carries the query.
    EXPECT_EQ(bonds[8]->GetType(), Bond::Single);
    EXPECT_EQ(bonds[8]->GetWedge(), Bond::EitherWedge);
    // The query appears as a single QueryBond child of the bond, and its list has a blank after
    // each name.
    const std::vector<QueryBond*> queries = ChildrenOf<QueryBond>(bonds[8]);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]->GetList(), "Single Aromatic ");
    EXPECT_EQ(bonds[9]->GetType(), Bond::Triple);
    // A query bond type raises no message.
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
}

// Methylcyclohexane, drawn without aromatic bonds: its ring bonds are flagged
// whether the record is read alone or by a whole import with its pass after
// reading, and the methyl's bond is not.
TEST(ImportMOL, RingFlagsOfARecordWithoutAromaticBonds)
{
    // Seven carbons; their coordinates only need to differ.
    std::string text = Header("rings", 7, 7);
    for (int i = 0; i < 7; ++i)
        text += AtomLine(i, i % 2, 0.5 * i, "C");
    // Bonds 1 to 6 close the six-ring; the last bond joins atom 1 to the methyl carbon 7 and is
    // the only bond outside the ring.
    for (int i = 1; i <= 6; ++i)
        text += BondLine(i, i % 6 + 1, 1);
    text += BondLine(1, 7, 1) + "M  END\n";
    // The same checks run on both trees, so any difference comes from the path taken, not from the
    // data.
    const auto expectFlags = [](const Object* root) {
        const std::vector<Molecule*> molecules = Molecules(root);
        ASSERT_EQ(molecules.size(), 1u);
        const std::vector<Bond*> bonds = ChildrenOf<Bond>(molecules.front());
        ASSERT_EQ(bonds.size(), 7u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_TRUE(bonds[i]->IsInRing()) << i;
        EXPECT_FALSE(bonds[6]->IsInRing());
    };
    {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        // ImportMol reads a single record straight from a parser, so its ring flags must come from
        // reading the record alone.
        CTextArchiveParser parser(ar);
        ImportMOL reader;
        TreeRoot root;
        ASSERT_TRUE(reader.ImportMol(parser, &root));
        expectFlags(&root);
    }
    {
        // Read runs the whole import, and its flags must match the single-record path above.
        ImportMOL reader;
        TreeRoot root;
        ASSERT_TRUE(Read(reader, text, &root));
        expectFlags(&root);
    }
}

TEST(ImportMOL, BondsToNoAtomOrToTheSameAtomAreSkipped)
{
    // The header promises four bonds. The bonds 0-1, 2-(-1) and 2-2 are passed over without a
    // message, and only the double bond 1-2 is kept. An index above the atom count instead rejects
    // the record, as BadRecordsAreSkippedAndNamed shows.
    Reading reading(Header("skips", 2, 4) + AtomLine(0, 0, 0, "C") + AtomLine(1.5, 0, 0, "C") + BondLine(0, 1, 1) +
                    BondLine(2, -1, 1) + BondLine(2, 2, 1) + BondLine(1, 2, 2) + "M  END\n");
    ASSERT_TRUE(reading.ok);
    const std::vector<Bond*> bonds = ChildrenOf<Bond>(reading.Only());
    ASSERT_EQ(bonds.size(), 1u);
    EXPECT_EQ(bonds[0]->GetType(), Bond::Double);
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
}

TEST(ImportMOL, MappingNumbersBecomeTheIdentifiers)
{
    // The seventh AtomLine argument is the mapping number: atoms 1 and 3 carry 5 and 7.
    Reading mapped(Header("mapped", 3, 0) + AtomLine(0, 0, 0, "C", 0, 0, 5) + AtomLine(1, 0, 0, "C") +
                   AtomLine(2, 0, 0, "C", 0, 0, 7) + "M  END\n");
    std::vector<int> ids;
    for (const Atom3d* atom : ChildrenOf<Atom3d>(mapped.Only()))
        ids.push_back(atom->GetID());
    // Here the unmapped second atom gets 0, not its place 2, while in a record with no mapping
    // numbers at all the IDs follow place.
    EXPECT_EQ(ids, (std::vector<int>{5, 0, 7}));
}

TEST(ImportMOL, AtomListsGiveTheirAtomsTheFirstElementAndAQuery)
{
    // Atom 1 listed in the block and by "M  ALS" (the block's list holds),
    // atom 2 by "M  ALS" alone, atom 3 listed twice in the block, first with
    // a count above the entries its line holds.
    const std::string text = Header("lists", 3, 0, 3) + AtomLine(0, 0, 0, "L") + AtomLine(1, 0, 0, "L") +
                             AtomLine(2, 0, 0, "L") + "  1 F    2   7   8\n  3 T    5  16\n  3 F    1   9\n" +
                             "M  ALS   1  2 F O   N   \nM  ALS   2  2 T Cl  Br  \nM  END\n";
    Reading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(reading.Only());
    ASSERT_EQ(atoms.size(), 3u);
    // Each atom takes the first element of the list that holds: 7 from the block for atom 1
    // although its ALS list starts with O, 17 from ALS for atom 2, and 16 from the first listing
    // of atom 3 rather than 9 from the second.
    EXPECT_EQ(atoms[0]->GetAtomicNumber(), 7);
    EXPECT_EQ(atoms[1]->GetAtomicNumber(), 17);
    EXPECT_EQ(atoms[2]->GetAtomicNumber(), 16);
    for (const Atom3d* atom : atoms)
        EXPECT_EQ(ChildrenOf<QueryAtom>(atom).size(), 1u);
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
}

TEST(ImportMOL, ChargeLinesReplaceTheAtomBlockCharges)
{
    // Atom-block charges on atoms 1 and 2; the charge lines set atoms 2 and 3,
    // a pair past the end of its line is absent, whatever the count says.
    const std::string text = Header("charges", 3, 0) + AtomLine(0, 0, 0, "N", 3) + AtomLine(1, 0, 0, "O", 5) +
                             AtomLine(2, 0, 0, "Fe") + "M  CHG  2   2   1   3   4\nM  CHG999   9  -1\nM  END\n";
    Reading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(reading.Only());
    ASSERT_EQ(atoms.size(), 3u);
    // Atom 1's +1 from code 3 is gone although no charge line names it: the charge lines clear the
    // atom-block charge even of atoms they leave out.
    EXPECT_EQ(atoms[0]->GetFormalCharge(), Rational(0, 1));
    // Atom 2's -1 from code 5 is replaced by the charge line's +1.
    EXPECT_EQ(atoms[1]->GetFormalCharge(), Rational(1, 1));
    // +4 lies outside the atom-block codes, so only a charge line can set it.
    EXPECT_EQ(atoms[2]->GetFormalCharge(), Rational(4, 1));
}

TEST(ImportMOL, DataItems)
{
    // Item headers are "> <name>" lines; text after the closing bracket, such as "(1)" after MP,
    // is not part of the name.
    const std::string text = Small("title") + "> <molname>\nbetter name\n\n" + ">  <MP>  (1)\n135\n138\n\n" +
                             "> <IC50>\n>10000\n<5\n\n" + "> <next>\n  leading blanks\n> <after>\nlast\n" +
                             "> <empty>\n\n> <long>\n" + std::string(3000, 'x') + "\n$$$$\n";
    Reading reading(text);
    ASSERT_TRUE(reading.ok);
    Molecule* molecule = reading.Only();
    // A molname item replaces the title as the label.
    EXPECT_EQ(molecule->GetLabel(), "better name");
    const auto value = [molecule](const char* name) {
        char* text = nullptr;
        return molecule->GetProperty(name, text) ? std::string(text) : std::string("(none)");
    };
    // Value lines are joined by a backslash and "n", two characters, not by a newline: "135" and
    // "138" give "135\n138".
    EXPECT_EQ(value("MP"), "135\\n138");
    // Values may start with ">" or "<": only an empty line ends them.
    EXPECT_EQ(value("IC50"), ">10000\\n<5");
    // Leading blanks of a value line are dropped.
    EXPECT_EQ(value("next"), "leading blanks");
    // The "> <after>" header directly after the value of "next", with no empty line between them,
    // still starts a new item.
    EXPECT_EQ(value("after"), "last");
    // An item with an empty value stores no property at all.
    EXPECT_EQ(value("empty"), "(none)");
    // A 3000-character value is kept whole.
    EXPECT_EQ(value("long"), std::string(3000, 'x'));
    ObjectProperty::Array properties;
    // Five user properties: MP, IC50, next, after and long. molname became the label, and empty
    // stored nothing.
    EXPECT_EQ(molecule->GetUserProperties(properties), 5);
}

TEST(ImportMOL, TitlesAreReadWhole)
{
    const std::string title(1500, 't');
    // The 1500-character label comes back unshortened.
    Reading reading(Small(title));
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(reading.Only()->GetLabel(), title);
}

TEST(ImportMOL, FeatureRecordsAreCheckedWhole)
{
    // A distance between atoms 1 and 2 and a location on the distance (3),
    // the second head without a label.
    const std::string features = "M  $3D  2\nM  $3D -9  2 d12\nM  $3D  1  2    1.0000    2.0000\n"
                                 "M  $3D-17  2\nM  $3D  1\nM  $3D  3\n";
    // The feature lines sit between the bond block and "M  END", so they are read as part of the
    // record.
    const std::string record = Header("features", 2, 1) + AtomLine(0, 0, 0, "C") + AtomLine(1.4, 0, 0, "O") +
                               BondLine(1, 2, 1) + features + "M  END\n";
    Reading good(record);
    EXPECT_TRUE(good.ok) << good.reader.GetErrorMessage();
    // The good features leave no message at all.
    EXPECT_EQ(good.reader.GetErrorMessage(), "");

    struct Case {
        const char* block;
        const char* message;
    };
    // The record carrying each bad block is dropped as record 1, with the reason given for each
    // case, and the following "after" record is still read.
    const Case bad[] = {
        {"M  $3D  x\n", "Unrecognizable MDL Mol file format (nFeatures)."},
        {"M  $3D  1\nM  $3D -9  2 d\nM  $3D  1  2    1.0000\n", "Unrecognizable MDL Mol file format (Distance)."},
        // An identifier that names no object.
        {"M  $3D  1\nM  $3D -9  2 d\nM  $3D  1  9    1.0000    2.0000\n",
         "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D  1\nM  $3D -99 2 d\n", "Unrecognizable MDL Mol file format (Features)."},
        // A count far beyond the lines stops at the end of the record.
        {"M  $3D999999999\n", "Unrecognizable MDL Mol file format (Features)."},
    };
    for (const Case& c : bad) {
        // Each bad block takes the place the good features had, ended by "M  END" and a separator,
        // so only the block differs from the good record.
        const std::string record = Header("bad", 2, 1) + AtomLine(0, 0, 0, "C") + AtomLine(1.4, 0, 0, "O") +
                                   BondLine(1, 2, 1) + c.block + "M  END\n$$$$\n";
        Reading reading(record + Small("after"));
        // Dropping a record is not a failure of the read as long as another record is kept.
        EXPECT_TRUE(reading.ok) << c.block;
        EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"after"})) << c.block;
        // Messages are "Record", the one-based place, the title in quotes, "skipped:" and the
        // reason.
        EXPECT_EQ(reading.reader.GetErrorMessage(), std::string("Record 1 (\"bad\") skipped: ") + c.message) << c.block;
    }
}

// Bad records: each is dropped whole, named in the message, and the next
// record is read.
TEST(ImportMOL, BadRecordsAreSkippedAndNamed)
{
    // One carbon line, used to fill atom blocks.
    const std::string atom = AtomLine(0, 0, 0, "C");
    struct Case {
        const char* name;
        std::string record;
        const char* message;
    };
    // Non-numeric or negative counts fail at Counts, and a V3000 counts line is refused by name. A
    // missing bond type or a non-numeric bond atom fails at Bond, while a bond index above the
    // atom count has its own atom index reason. A list line without entries fails at atom lists,
    // and a bad CHG count or charge fails at CHG or CHG2.
    const std::vector<Case> cases{
        {"counts not numbers", "t\n\n\n  a  b  0\nM  END\n", "Unrecognizable MDL Mol file format (Counts)."},
        {"negative count", "t\n\n\n -1  0\nM  END\n", "Unrecognizable MDL Mol file format (Counts)."},
        {"V3000", "t\n\n\n  0  0  0  0  0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n",
         "V3000 records are not read."},
        // The bond line read as an atom line: "0" is no coordinate.
        {"counts above the lines", Header("t", 3, 1) + atom + atom + BondLine(1, 2, 1),
         "Unrecognizable MDL Mol file format (Atom)."},
        {"separator in the atom block", Header("t", 2, 0) + atom, "Unrecognizable MDL Mol file format (Atom)."},
        {"separator in the bond block", Header("t", 2, 2) + atom + atom + BondLine(1, 2, 1),
         "Unrecognizable MDL Mol file format (Bond)."},
        {"not a number", Header("t", 1, 0) + "       nan    0.0000    0.0000 C   0  0\n",
         "Unrecognizable MDL Mol file format (Atom)."},
        {"no symbol", Header("t", 1, 0) + "    0.0000    0.0000    0.0000\n",
         "Unrecognizable MDL Mol file format (Atom)."},
        {"charge not a number", Header("t", 1, 0) + "    0.0000    0.0000    0.0000 C   0  x\n",
         "Unrecognizable MDL Mol file format (Atom)."},
        {"bond type missing", Header("t", 2, 1) + atom + atom + "  1  2\n",
         "Unrecognizable MDL Mol file format (Bond)."},
        {"bond past the atoms", Header("t", 2, 1) + atom + atom + BondLine(1, 3, 1),
         "Unrecognizable MDL Mol (atom index)."},
        {"bond atom not a number", Header("t", 2, 1) + atom + atom + "  1  x  1\n",
         "Unrecognizable MDL Mol file format (Bond)."},
        {"atom list too short", Header("t", 1, 0, 1) + atom + "  1 F\n",
         "Unrecognizable MDL Mol File format (atom lists)."},
        {"ALS too short", Header("t", 1, 0) + atom + "M  ALS   1  1\n",
         "Unrecognizable MDL Mol File format (atom lists)."},
        {"CHG count", Header("t", 1, 0) + atom + "M  CHG  x\n", "Unrecognizable MDL Mol file format (CHG)."},
        {"CHG pair", Header("t", 1, 0) + atom + "M  CHG  1   1   +\n", "Unrecognizable MDL Mol file format (CHG2)."},
        {"truncated header", "t\n\n", "Unrecognizable MDL Mol file format (Counts)."},
    };
    for (const Case& c : cases) {
        // The bad record comes second, with separators on both sides, so the message must name
        // record 2 and reading must go on with the record after it.
        Reading reading(Small("before") + "$$$$\n" + c.record + "$$$$\n" + Small("after") + "$$$$\n");
        EXPECT_TRUE(reading.ok) << c.name;
        EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"before", "after"})) << c.name;
        // The message holds the bad record alone; the good records add nothing to it.
        EXPECT_EQ(reading.reader.GetErrorMessage(), std::string("Record 2 (\"t\") skipped: ") + c.message) << c.name;
    }
}

TEST(ImportMOL, TheEndOfTheDataInsideARecordDropsIt)
{
    // The header promises five atoms, but the data ends after one. The record is dropped with the
    // Atom reason, and the read still succeeds because record 1 was kept.
    Reading reading(Small("first") + "$$$$\n" + Header("cut", 5, 0) + AtomLine(0, 0, 0, "C"));
    EXPECT_TRUE(reading.ok);
    EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"first"}));
    EXPECT_EQ(reading.reader.GetErrorMessage(),
              "Record 2 (\"cut\") skipped: Unrecognizable MDL Mol file format (Atom).");
}

TEST(ImportMOL, NothingReadIsAFailureThatLeavesNothing)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Empty text, separators alone and a zero-atom record all end with "End of file reached.";
    // when every record is bad, the message is that of the skipped record.
    const std::vector<Case> cases{
        {"empty", "", "End of file reached."},
        {"separators only", "$$$$\n$$$$\n", "End of file reached."},
        {"no atoms", Header("none", 0, 0) + "M  END\n$$$$\n", "End of file reached."},
        {"garbage", "this is\nnot a\nmolfile\nat all\n",
         "Record 1 (\"this is\") skipped: "
         "Unrecognizable MDL Mol file format (Counts)."},
        {"V3000 only", "v3\n\n\n  0  0  0  0  0  0            999 V3000\nM  END\n",
         "Record 1 (\"v3\") skipped: V3000 records are not read."},
        {"binary", std::string("\x01\x02\xff\xfe") + "\n\x7f\x80\n\n" + "\xff\xff\xff\n",
         "Record 1 (\"\x01\x02\xff\xfe\") skipped: Unrecognizable MDL Mol file format (Counts)."},
        // A NUL inside the text: the text is damaged, nothing of it is kept.
        {"damaged", Small("ok") + "$$$$\n" + std::string("tit\0le\n", 7) + "\n",
         "Unexpected control character (code 0) at byte 274."},
    };
    for (const Case& c : cases) {
        Reading reading(c.text);
        // With no molecule read, the read fails even where the only problem is a skipped record.
        EXPECT_FALSE(reading.ok) << c.name;
        // Nothing is left in the tree, even in the damaged case where a good record came first.
        EXPECT_EQ(reading.root.GetNumChildren(), 0) << c.name;
        EXPECT_EQ(reading.reader.GetErrorMessage(), c.message) << c.name;
    }
}

TEST(ImportMOL, BlankLinesAfterTheLastRecordAreNoRecord)
{
    // Trailing separators and blank lines after the last record start no new record and add no
    // message.
    for (const std::string& tail : {std::string("$$$$\n\n\n"), std::string("\n  \n"), std::string("$$$$\n$$$$\n")}) {
        Reading reading(Small("only") + tail);
        EXPECT_TRUE(reading.ok);
        EXPECT_EQ(Labels(&reading.root), (std::vector<std::string>{"only"}));
        EXPECT_EQ(reading.reader.GetErrorMessage(), "");
    }
}

TEST(ImportMOL, ImportNextMoleculeSkipsTheRestOfAFailedRecord)
{
    // The bad record has an atom line that holds no coordinates, then "M  END", a data item and
    // its separator, all of which must be passed over.
    const std::string text = Header("bad", 1, 0) + "garbage\nM  END\n> <x>\n1\n\n$$$$\n" + Small("good");
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser parser(ar);
    RecordsOnly reader;
    TreeRoot root;
    // A failed record returns false and adds nothing to root.
    EXPECT_FALSE(reader.ImportNextMolecule(parser, &root));
    EXPECT_EQ(root.GetNumChildren(), 0);
    // The second call starts at the record after the separator, so the first call consumed the
    // rest of the failed record, its data item included.
    EXPECT_TRUE(reader.ImportNextMolecule(parser, &root));
    EXPECT_EQ(Labels(&root), (std::vector<std::string>{"good"}));
}

// Through the registry, a file that reads to nothing leaves a document as it was.
TEST(ImportMOL, AFailedReadLeavesTheDocumentAsItWas)
{
    MoleculeIO io;
    // The handler is registered so that ImportMol below can find it by the type "sdf".
    io.RegisterImporter(new ImportMOL);
    ChemDoc doc;
    // A labelled molecule with one placed carbon gives the document content that a failed import
    // would change.
    auto* molecule = new Molecule(doc.GetTreeRoot());
    molecule->SetLabel("kept");
    (new Atom3d(molecule, "C"))->SetXYZ(Point3d(1, 2, 3));
    // Serialises the whole document into bytes, so the states before and after can be compared
    // exactly.
    const auto stored = [&doc] { return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); }); };
    const ArchiveBytes::Bytes before = stored();
    // The header promises five atoms but only one follows: the only record fails, so nothing is
    // read.
    const std::string text = Header("bad", 5, 0) + AtomLine(0, 0, 0, "C");
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(io.ImportMol(doc, ar, "sdf"));
    EXPECT_EQ(io.GetErrorMessage(), "Record 1 (\"bad\") skipped: Unrecognizable MDL Mol file format (Atom).");
    // The bytes match the earlier ones: the failed import left the document as it was.
    EXPECT_EQ(stored(), before);
}

} // namespace

} // namespace Orlun_MolecularDataModel
