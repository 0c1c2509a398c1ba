// The MOL and SD writer: the record's lines, what is left out and why, the
// separators, data values, and the values of the writing virtuals.

#include "core/Color.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/objects/DataStorage.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/tests/MolText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace MolText;

// Splits on "\n" with getline, so a final newline adds no empty entry, and a last line without a
// newline, such as a closing "$$$$", is still returned.
std::vector<std::string> WrittenLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Creates an atom of the given symbol under parent and sets its position.
Atom3d* AddAtom(Object* parent, const char* symbol, double x, double y, double z)
{
    auto* atom = new Atom3d(parent, symbol);
    atom->SetXYZ(Point3d(x, y, z));
    return atom;
}

// A chain of count carbons one apart along x.
Molecule* LabelledChain(Object* parent, const char* label, int count)
{
    // Atoms lie at x = 0, 1, 2 and so on, with y 0 and z 0.5, each bonded single to the one
    // before, so count atoms give count - 1 bonds; a chain of 2 has three children.
    auto* molecule = new Molecule(parent);
    molecule->SetLabel(label);
    Atom3d* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        Atom3d* atom = AddAtom(molecule, "C", i, 0, 0.5);
        if (previous != nullptr)
            previous->MakeBond(atom, Bond::Single);
        previous = atom;
    }
    return molecule;
}

// The molecules read back from what is written of the tree below root.
std::vector<Molecule*> WrittenAndReadBack(Object* root, TreeRoot& again)
{
    // Write's ok is not checked here; only the read is expected to succeed.
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, root, ok);
    RecordsOnly reader;
    EXPECT_TRUE(Read(reader, text, &again)) << reader.GetErrorMessage();
    // The molecules belong to again, so again must outlive the returned pointers.
    return Molecules(&again);
}

TEST(ImportMOLWrite, OneMoleculeRecordLineByLine)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("ethanol");
    Atom3d* c1 = AddAtom(molecule, "C", 1.5, -2.25, 0.125);
    Atom3d* c2 = AddAtom(molecule, "C", 2.5, 0, 0);
    Atom3d* o3 = AddAtom(molecule, "O", -1234.5, 0, 0);
    c1->SetID(1001);
    c2->SetID(7);
    o3->SetFormalCharge(-1, 1);
    c1->MakeBond(c2, Bond::Single)->SetWedge(Bond::SolidWedge);
    c2->MakeBond(o3, Bond::Double);
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    EXPECT_TRUE(ok);
    // The counts line gives 3 atoms, 2 bonds and 999 V2000. Coordinates fill ten columns with four
    // decimals, and -1234.5 takes all ten. Oxygen's -1 is written as code 5 in the block and again
    // in the "M  CHG" line. The last atom column shows 7 for the second carbon but 0 for the
    // first, whose ID is 1001. The first bond carries stereo code 1 for its solid wedge.
    const std::vector<std::string> expected{
        "ethanol",
        "  Tessalyne         3D                             0",
        "",
        "  3  2  0  0  0  0  0  0  0  0999 V2000",
        "    1.5000   -2.2500    0.1250 C   0  0  0  0  0  0  0  0  0  0",
        "    2.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  7",
        "-1234.5000    0.0000    0.0000 O   0  5  0  0  0  0  0  0  0  0",
        "  1  2  1  1  0  0",
        "  2  3  2  0  0  0",
        "M  CHG  1   3  -1",
        "M  END",
    };
    EXPECT_EQ(WrittenLines(text), expected);
    // No data items and one record: no separator.
    EXPECT_EQ(text.substr(text.size() - 7), "M  END\n");
}

TEST(ImportMOLWrite, FlatMoleculesSay2D)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    // Both atoms have z 0, so the second header line says 2D where a molecule with depth says 3D.
    AddAtom(molecule, "C", 1, 2, 0);
    AddAtom(molecule, "N", 3, 4, 0);
    RecordsOnly writer;
    bool ok = false;
    const std::vector<std::string> lines = WrittenLines(Write(writer, &root, ok));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "  Tessalyne         2D                             0");
    // An unlabelled molecule is named by its place.
    EXPECT_EQ(lines[0], "Molecule-1");
}

TEST(ImportMOLWrite, UnlabelledMoleculesAreNamedByTheirPlace)
{
    TreeRoot root;
    // Two empty molecules come first and write no record, yet they count in the place number, so
    // the carbon's molecule is named "Molecule-3".
    new Molecule(&root);
    new Molecule(&root);
    AddAtom(new Molecule(&root), "C", 0, 0, 1);
    RecordsOnly writer;
    bool ok = false;
    EXPECT_EQ(WrittenLines(Write(writer, &root, ok)).front(), "Molecule-3");
}

TEST(ImportMOLWrite, TitlesThatWouldBreakTheRecordAreMended)
{
    struct Case {
        const char* label;
        const char* title;
    };
    // A "$$$$" label would read as a separator, so the place name replaces it; each line break and
    // carriage return in a label becomes a blank, giving "two lines ".
    const Case cases[] = {{"$$$$", "Molecule-1"}, {"two\nlines\r", "two lines "}};
    for (const Case& c : cases) {
        TreeRoot root;
        LabelledChain(&root, c.label, 2);
        TreeRoot again;
        const std::vector<Molecule*> molecules = WrittenAndReadBack(&root, again);
        ASSERT_EQ(molecules.size(), 1u) << c.title;
        EXPECT_EQ(molecules[0]->GetLabel(), c.title);
        // Two atoms and one bond come back, so the mended title kept the record whole.
        EXPECT_EQ(molecules[0]->GetNumChildren(), 3) << c.title;
    }
}

TEST(ImportMOLWrite, SymbolsThatOthersCanRead)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    // "Xx" names no element and is written as "*"; the Head is written as "J2" whatever its label,
    // and the RGroup as "R1".
    AddAtom(molecule, "Xx", 0, 0, 1);
    auto* head = new Head(molecule);
    head->SetLabel("a long head");
    new RGroup(molecule);
    RecordsOnly writer;
    bool ok = false;
    const std::vector<std::string> lines = WrittenLines(Write(writer, &root, ok));
    ASSERT_GE(lines.size(), 7u);
    // Columns 31 to 33 hold the symbol, after the three ten-column coordinates and a blank;
    // entries 4 to 6 are the three atom lines in creation order.
    EXPECT_EQ(lines[4].substr(31, 3), "*  ");
    EXPECT_EQ(lines[5].substr(31, 3), "J2 ");
    EXPECT_EQ(lines[6].substr(31, 3), "R1 ");
}

TEST(ImportMOLWrite, SeparatorsOnlyBetweenRecordsAndAfterDataItems)
{
    struct Case {
        int molecules;
        bool property;
        const char* ending;
    };
    // One record without data ends at "M  END\n". A data item ends with its blank line and a
    // separator without a newline. With two records, a separator follows each.
    const Case cases[] = {
        {1, false, "M  END\n"},
        {1, true, "\n$$$$"},
        {2, false, "M  END\n$$$$"},
    };
    for (const Case& c : cases) {
        TreeRoot root;
        for (int i = 0; i < c.molecules; ++i)
            LabelledChain(&root, "chain", 2);
        if (c.property)
            static_cast<Object*>(root.GetChild(0))->SetProperty("note", "x", DataStorage::Readable);
        RecordsOnly writer;
        bool ok = false;
        const std::string text = Write(writer, &root, ok);
        EXPECT_TRUE(ok);
        const std::string ending = c.ending;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << c.molecules;
        size_t separators = 0;
        // Counts each occurrence by searching on from one character past the last hit.
        for (size_t at = text.find("$$$$"); at != std::string::npos; at = text.find("$$$$", at + 1))
            ++separators;
        // One separator per molecule when there are several molecules or a data item, none
        // otherwise: the three cases expect 0, 1 and 2.
        EXPECT_EQ(separators, c.molecules > 1 || c.property ? static_cast<size_t>(c.molecules) : 0u);
    }
}

TEST(ImportMOLWrite, RecordsBeyondTheFormatAreLeftOutAndNamed)
{
    TreeRoot root;
    LabelledChain(&root, "first", 3);
    // 1000 atoms is one too many, while the 999 of "largest" is still written.
    LabelledChain(&root, "huge", 1000);
    LabelledChain(&root, "largest", 999);
    auto* far = LabelledChain(&root, "far", 2);
    // x = 100000 with four decimals needs eleven characters, one more than the ten-column field.
    static_cast<Atom3d*>(far->GetChild(1))->SetXYZ(Point3d(100000, 0, 0));
    auto* bonds = new Molecule(&root);
    bonds->SetLabel("bonds");
    // 1000 bonds among 46 atoms.
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 46; ++i)
        atoms.push_back(AddAtom(bonds, "C", i, 0, 0));
    // made rises with each inner step, and both loops stop at 1000; 46 atoms give 46 * 45 / 2 =
    // 1035 pairs, enough for exactly 1000 bonds.
    int made = 0;
    for (size_t i = 0; i < atoms.size() && made < 1000; ++i)
        for (size_t j = i + 1; j < atoms.size() && made < 1000; ++j, ++made)
            atoms[i]->MakeBond(atoms[j], Bond::Single);
    RecordsOnly writer;
    // Starts true so that only Write can make it false.
    bool ok = true;
    const std::string text = Write(writer, &root, ok);
    EXPECT_FALSE(ok);
    // One line per molecule left out, in tree order, joined by newlines with none after the last.
    EXPECT_EQ(writer.GetErrorMessage(), "\"huge\" left out: Molecule has too many atoms for an MDL MOL file.\n"
                                        "\"far\" left out: Molecule has coordinates too large for an MDL MOL file.\n"
                                        "\"bonds\" left out: Molecule has too many bonds for an MDL MOL file.");
    // The two records written, one separator between them, one after.
    const std::vector<std::string> lines = WrittenLines(text);
    EXPECT_EQ(lines.front(), "first");
    // Only "first" and "largest" are written, and as there are two records each is followed by a
    // separator.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "$$$$"), 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "$$$$"), lines.end());
    EXPECT_EQ(*(std::find(lines.begin(), lines.end(), "$$$$") + 1), "largest");
    // The last separator has no newline after it.
    EXPECT_EQ(text.substr(text.size() - 4), "$$$$");
}

TEST(ImportMOLWrite, DataValuesAreCutIntoLines)
{
    TreeRoot root;
    Molecule* molecule = LabelledChain(&root, "values", 1);
    // "\\n" in the source is a backslash and "n" in the value, the same form the reader builds
    // from value lines.
    molecule->SetProperty("pair", "a\\nb", DataStorage::Readable);
    // 450 characters come out as lines of 200, 200 and 50.
    molecule->SetProperty("long", std::string(450, 'v').c_str(), DataStorage::Readable);
    // An escaped newline that would leave an empty line stays in the text, since an empty line
    // would end the value: "\nx\n\ny" gives the lines "\nx" and "\ny".
    molecule->SetProperty("leading", "\\nx\\n\\ny", DataStorage::Readable);
    // Lines that would end the value stay joined to the line before them.
    molecule->SetProperty("ends", "a\\n$$$$\\n> <b>\\nc\\n", DataStorage::Readable);
    // The blank value and the item with flag 0 produce no lines.
    molecule->SetProperty("blank", "", DataStorage::Readable);
    molecule->SetProperty("hidden", "not written", 0);
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    // The data block is everything after "M  END" and its newline, seven characters.
    const std::string data = text.substr(text.find("M  END\n") + 7);
    const std::string expected = "> <pair>\na\nb\n\n> <long>\n" + std::string(200, 'v') + "\n" + std::string(200, 'v') +
                                 "\n" + std::string(50, 'v') + "\n\n> <leading>\n\\nx\n\\ny\n\n" +
                                 "> <ends>\na\\n$$$$\\n> <b>\nc\\n\n\n$$$$";
    EXPECT_EQ(data, expected);
}

TEST(ImportMOLWrite, WritingIgnoresTheLocale)
{
    // Saves the current numeric locale so it can be restored after writing.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // This locale uses a comma as its decimal mark, so a locale-bound format would write "1,2500".
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    TreeRoot root;
    AddAtom(new Molecule(&root), "C", 1.25, -0.5, 2);
    RecordsOnly writer;
    bool ok = false;
    const std::vector<std::string> lines = WrittenLines(Write(writer, &root, ok));
    // Restored before the assertions below, so a failing assertion that returns early cannot leave
    // the locale changed for later cases.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_GE(lines.size(), 5u);
    // The first atom line still uses points: 1.25, -0.5 and 2 in ten columns with four decimals.
    EXPECT_EQ(lines[4].substr(0, 30), "    1.2500   -0.5000    2.0000");
}

TEST(ImportMOLWrite, WhatWasWrittenReadsBack)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("round");
    Atom3d* n = AddAtom(molecule, "N", 0.1, 0.2, 0.3);
    Atom3d* fe = AddAtom(molecule, "Fe", 1.1, 1.2, 1.3);
    n->SetFormalCharge(1, 1);
    // +5 lies outside the atom-block codes, which give 0 past plus or minus 3, so it can only come
    // back through a charge line.
    fe->SetFormalCharge(5, 1);
    n->MakeBond(fe, Bond::Triple)->SetWedge(Bond::HashedWedge);
    molecule->SetProperty("MP", "135\\n138", DataStorage::Readable);
    TreeRoot again;
    const std::vector<Molecule*> molecules = WrittenAndReadBack(&root, again);
    ASSERT_EQ(molecules.size(), 1u);
    Molecule* read = molecules.front();
    EXPECT_EQ(read->GetLabel(), "round");
    // The children come back atoms first, then the bond, in record order.
    auto* readN = static_cast<Atom3d*>(read->GetChild(0));
    auto* readFe = static_cast<Atom3d*>(read->GetChild(1));
    auto* bond = static_cast<Bond*>(read->GetChild(2));
    EXPECT_EQ(readN->GetFormalCharge(), Rational(1, 1));
    EXPECT_EQ(readFe->GetFormalCharge(), Rational(5, 1));
    EXPECT_EQ(bond->GetType(), Bond::Triple);
    EXPECT_EQ(bond->GetWedge(), Bond::HashedWedge);
    char* value = nullptr;
    ASSERT_TRUE(read->GetProperty("MP", value));
    // The backslash and "n" split the value into two lines on writing and join them again on
    // reading.
    EXPECT_STREQ(value, "135\\n138");
}

TEST(ImportMOLWrite, ChargeCodes)
{
    ImportMOL handler;
    TreeRoot root;
    auto* atom = AddAtom(&root, "N", 0, 0, 0);
    struct Case {
        int numerator;
        int denominator;
        int code;
    };
    // +3, +2 and +1 give codes 1, 2 and 3; -1, -2 and -3 give 5, 6 and 7; 0 and plus or minus 4
    // give 0. In the fractional cases the charge is cut toward zero: 5/2 gives +2 (code 2), -7/2
    // gives -3 (code 7), and 1/2 gives 0.
    const Case cases[] = {{3, 1, 1},  {2, 1, 2}, {1, 1, 3},  {0, 1, 0}, {-1, 1, 5}, {-2, 1, 6},
                          {-3, 1, 7}, {4, 1, 0}, {-4, 1, 0}, {5, 2, 2}, {1, 2, 0},  {-7, 2, 7}};
    for (const Case& c : cases) {
        atom->SetFormalCharge(c.numerator, c.denominator);
        EXPECT_EQ(handler.InterpretChargeAndGet(atom), c.code) << c.numerator << "/" << c.denominator;
    }
}

TEST(ImportMOLWrite, BondTypesWedgesAndColours)
{
    ImportMOL handler;
    TreeRoot root;
    Atom3d* a = AddAtom(&root, "C", 0, 0, 0);
    Atom3d* b = AddAtom(&root, "C", 1, 0, 0);
    Bond* bond = a->MakeBond(b, Bond::Single);
    // Partial double and aromatic both map to 4, and ionic and dative fall back to 1, single.
    const std::pair<Bond::BondType, int> types[] = {
        {Bond::Single, 1}, {Bond::PartialDouble, 4}, {Bond::Aromatic, 4}, {Bond::Double, 2},
        {Bond::Triple, 3}, {Bond::Ionic, 1},         {Bond::Dative, 1},
    };
    for (const auto& [type, mdl] : types) {
        bond->SetType(type);
        EXPECT_EQ(handler.GetMDLBondOrder(bond), mdl) << type;
    }
    // A null bond gives order 0.
    EXPECT_EQ(handler.GetMDLBondOrder(nullptr), 0);
    // A root holding only atoms and a plain bond has no query bonds.
    EXPECT_EQ(handler.GetNumValidQueryBonds(&root), 0);

    // Wedge 2 is written as 6 and wedge 3 as 4; 0 and 4 both give 0.
    const std::pair<int, int> wedges[] = {{0, 0}, {1, 1}, {2, 6}, {3, 4}, {4, 0}};
    for (const auto& [wedge, code] : wedges)
        EXPECT_EQ(handler.GetWedgeValue(wedge), code) << wedge;

    // Listed colours map to their codes, while red with a different fourth component and the
    // unlisted colour (1, 2, 3) both get 2.
    const std::pair<Color, int> colours[] = {
        {Color(0, 255, 0), 2},    {Color(255, 255, 0), 3},   {Color(255, 127, 127), 5},
        {Color(76, 76, 255), 6},  {Color(127, 127, 255), 8}, {Color(255, 0, 0), 11},
        {Color(255, 0, 255), 15}, {Color(255, 0, 0, 1), 2},  {Color(1, 2, 3), 2},
    };
    for (const auto& [colour, code] : colours)
        EXPECT_EQ(handler.GetMDLColor(colour), code) << static_cast<int>(colour.GetR());
}

// A centre with four neighbours numbered 2 to 5 in the record.
struct Centre {
    Centre(const Point3d& p2, const Point3d& p3, const Point3d& p4, const Point3d& p5)
    {
        molecule = new Molecule(&root);
        centre = AddAtom(molecule, "C", 0, 0, 0);
        // Distinct substituents, so that the centre is one.
        const char* symbols[] = {"F", "Cl", "Br", "I"};
        const Point3d places[] = {p2, p3, p4, p5};
        for (int i = 0; i < 4; ++i)
            neighbours.push_back(AddAtom(molecule, symbols[i], places[i].GetX(), places[i].GetY(), places[i].GetZ()));
        for (Atom3d* neighbour : neighbours)
            centre->MakeBond(neighbour, Bond::Single);
    }

    // The parity as written in the atom block.
    int WrittenParity()
    {
        RecordsOnly writer;
        bool ok = false;
        // Entry 4 is the centre's atom line. Characters 39 to 41 follow the symbol, the two-column
        // mass difference and the charge field, and hold the parity.
        return std::stoi(WrittenLines(Write(writer, &root, ok))[4].substr(39, 3));
    }

    TreeRoot root;
    // Kept so that cases can change the centre or a neighbour after construction.
    Molecule* molecule;
    Atom3d* centre;
    std::vector<Atom3d*> neighbours;
};

TEST(ImportMOLWrite, StereoParities)
{
    // Seen from +z, with 5 pointing away, the places a -> b -> c run
    // counter-clockwise.
    const double s = std::sqrt(3.0) / 2;
    const Point3d a(1, 0, 0.33);
    const Point3d b(-0.5, s, 0.33);
    const Point3d c(-0.5, -s, 0.33);
    const Point3d away(0, 0, -1);
    // Going 2 to 3 to 4 counter-clockwise with 5 away gives parity 2; swapping 3 and 4 makes the
    // turn clockwise and gives 1.
    EXPECT_EQ(Centre(a, b, c, away).WrittenParity(), 2);
    EXPECT_EQ(Centre(a, c, b, away).WrittenParity(), 1);
    // The second in line with the highest, a neighbour on the centre, all
    // four in one plane: no side to tell.
    EXPECT_EQ(Centre(a, b, Point3d(0, 0, 1), away).WrittenParity(), 0);
    EXPECT_EQ(Centre(a, b, c, Point3d(0, 0, 0)).WrittenParity(), 0);
    EXPECT_EQ(Centre(Point3d(0, 0, 0), a, b, away).WrittenParity(), 0);
    EXPECT_EQ(Centre(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(-1, 0, 0), Point3d(0, -1, 0)).WrittenParity(), 0);

    Centre marked(a, b, c, away);
    // A question mark set on the centre writes parity 3 whatever the geometry.
    marked.centre->SetChiralityExt(Atom::MarkQuestion);
    EXPECT_EQ(marked.WrittenParity(), 3);
    // Two equal neighbours: no stereocentre.
    Centre plain(a, b, c, away);
    // Element 17 turns the fifth neighbour into a second chlorine, equal to the third.
    plain.neighbours[3]->SetElement(ElementType(17));
    EXPECT_EQ(plain.WrittenParity(), 0);
}

} // namespace

} // namespace Orlun_MolecularDataModel
