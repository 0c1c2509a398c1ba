// The SMILES parser: the grammar and its messages, the mended faults (bounded
// expansion, self and double ring closures, the ring test, stereo read in text
// order, double-bond marks, joins about the moved atom), every line of the
// test files against RDKit, and the template coordinates.

#include "import/formats/SmilesParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Every test parses through here with the code 100; OtherCodesAnswerNothing shows that 101 gives
// nullptr, so any other code here would fail each ASSERT_TRUE on the result.
std::unique_ptr<SmilesGraph> Parse(const std::string& text)
{
    return parseSmiles(text, 100);
}

// Finds the bond between atoms numbered a and b in either direction and returns the first match or
// nullptr. Records whose second end is null are skipped, so a dangling ring digit or bond symbol
// never matches.
const SmilesBond* FindBond(const SmilesGraph& g, int a, int b)
{
    for (const auto& bond : g.bonds)
        if (bond->second && ((bond->first->number == a && bond->second->number == b) ||
                             (bond->first->number == b && bond->second->number == a)))
            return bond.get();
    return nullptr;
}

// Counts only bonds with both ends. BondCount also counts one-ended records: "C1CC=" has BondCount
// 4 but only 2 connected bonds.
int ConnectedBonds(const SmilesGraph& g)
{
    int n = 0;
    for (const auto& bond : g.bonds)
        n += bond->second ? 1 : 0;
    return n;
}

// Atomic numbers in atom order, separated by single spaces. An empty graph gives "", which the
// "{X}X,5" expansion case expects.
std::string Elements(const SmilesGraph& g)
{
    std::string out;
    for (const auto& atom : g.atoms)
        out += (out.empty() ? "" : " ") + std::to_string(atom->element);
    return out;
}

// The direction an atom gives to one of its bonds.
Point3d Direction(const SmilesAtom& a, const SmilesBond* b)
{
    // a.vectors runs parallel to a.bonds, so the bond's index in bonds picks its direction. If b
    // is absent, the index equals the size and vectors.at throws std::out_of_range instead of
    // reading past the end.
    const auto at = std::find(a.bonds.begin(), a.bonds.end(), b) - a.bonds.begin();
    return a.vectors.at(at);
}

double Det(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // Scalar triple product a·(b×c), the signed volume of the three vectors; only its sign is
    // used.
    return a.Dot(b.Cross(c));
}

// 1 anticlockwise ("@"), 2 clockwise, as the built directions show the
// neighbours in the given order.
int BuiltHand(const SmilesGraph& g, const SmilesAtom& a, const std::vector<int>& order)
{
    // The directions are taken in the given neighbour order, so swapping two entries flips the
    // sign of the determinant and the reported hand. Only the first four entries are read.
    std::vector<Point3d> d;
    for (int n : order)
        d.push_back(Direction(a, FindBond(g, a.number, n)));
    return Det(d[1] - d[0], d[2] - d[0], d[3] - d[0]) < 0.0 ? 1 : 2;
}

// Parity of the permutation that takes one order of the same numbers to the
// other; -1 when they hold different numbers.
int Parity(const std::vector<int>& from, const std::vector<int>& to)
{
    // Orders with different neighbours have no permutation between them; -1 lets callers ASSERT on
    // it.
    if (std::multiset<int>(from.begin(), from.end()) != std::multiset<int>(to.begin(), to.end()))
        return -1;
    // p[k] is the position in from of to[k]. The parity of the inversions in p is the parity of
    // the permutation. For example, from {1,3,8,4} to {1,3,4,8} gives p = {0,1,3,2}, one
    // inversion, so the result is 1 (odd).
    std::vector<int> p;
    for (int x : to)
        p.push_back(static_cast<int>(std::find(from.begin(), from.end(), x) - from.begin()));
    int inversions = 0;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            inversions += p[i] > p[j] ? 1 : 0;
    return inversions % 2;
}

std::vector<int> TextOrder(const SmilesAtom& a)
{
    // Neighbour numbers in the order the parser recorded in textOrder, leaving out one-ended
    // records. The written @/@@ refers to this order.
    std::vector<int> out;
    for (const SmilesBond* b : a.textOrder)
        if (b->second)
            out.push_back(b->Other(&a)->number);
    return out;
}

TEST(SmilesParserTest, OtherCodesAnswerNothing)
{
    EXPECT_EQ(parseSmiles("CCO", 101), nullptr);
    EXPECT_NE(parseSmiles("CCO", 100), nullptr);
}

TEST(SmilesParserTest, EthanolWithItsName)
{
    // All whitespace after the SMILES ends it, and none of it reaches the name. Oxygen's one
    // implicit H and two lone pairs with its carbon make four places, read as tetrahedral.
    const auto g = Parse("CCO  \tethanol");
    ASSERT_TRUE(g);
    EXPECT_EQ(Elements(*g), "6 6 8");
    EXPECT_EQ(g->BondCount(), 2);
    EXPECT_EQ(FindBond(*g, 1, 2)->type, SmilesBond::SingleBond);
    EXPECT_EQ(g->name, "ethanol");
    EXPECT_EQ(g->atoms[0]->implicitHydrogens, 3);
    EXPECT_EQ(g->atoms[1]->implicitHydrogens, 2);
    EXPECT_EQ(g->atoms[2]->implicitHydrogens, 1);
    EXPECT_EQ(g->atoms[2]->lonePairs, 2);
    EXPECT_EQ(g->atoms[2]->geometryClass, SmilesAtom::Tetrahedral);
}

TEST(SmilesParserTest, AromaticBenzene)
{
    // The closing bond joins the last atom to the first and keeps its ring number 1. Each atom has
    // two ring bonds and one implicit H, which gives trigonal.
    const auto g = Parse("c1ccccc1");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->AtomCount(), 6);
    ASSERT_EQ(g->BondCount(), 6);
    for (const auto& b : g->bonds)
        EXPECT_EQ(b->type, SmilesBond::Aromatic);
    for (const auto& a : g->atoms) {
        EXPECT_TRUE(a->aromatic);
        EXPECT_TRUE(a->inRing);
        EXPECT_EQ(a->implicitHydrogens, 1);
        EXPECT_EQ(a->geometryClass, SmilesAtom::Trigonal);
    }
    EXPECT_EQ(FindBond(*g, 1, 6)->ringClosure, 1);
}

TEST(SmilesParserTest, RingClosureTypeFromTheOpeningSymbolFirst)
{
    // A bond symbol written at the opening digit wins over one at the closing digit. "C=1CCCC#1"
    // therefore gives a double bond, not a triple. "%12" is one two-digit ring number, not two
    // closures.
    const struct {
        const char* text;
        int type;
    } cases[] = {{"C=1CCCC1", 2}, {"C1CCCC=1", 2}, {"C=1CCCC#1", 2}, {"C1CCCC1", 1}, {"C%12CCCC%12", 1}};
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        ASSERT_TRUE(FindBond(*g, 1, 5)) << c.text;
        EXPECT_EQ(FindBond(*g, 1, 5)->type, c.type) << c.text;
        EXPECT_EQ(g->BondCount(), 5) << c.text;
    }
}

TEST(SmilesParserTest, BracketAtoms)
{
    // hydrogens -1 means no H count was written. Written hydrogens become atoms of their own,
    // which the AtomCount check at the end relies on. "[C+-]" nets charge 0, and the oversized SP
    // number is held at 1000000 rather than overflowing.
    const struct {
        const char* text;
        int element, charge, hydrogens, aromatic, organic;
        float isotope;
        int chiralityClass, order;
    } cases[] = {
        {"[NH4+]", 7, 1, 4, 0, 1, 0.0f, 0, 0},
        {"[C++]", 6, 2, -1, 0, 1, 0.0f, 0, 0},
        {"[C+2]", 6, 2, -1, 0, 1, 0.0f, 0, 0},
        {"[O--]", 8, -2, -1, 0, 1, 0.0f, 0, 0},
        {"[C+-]", 6, 0, -1, 0, 1, 0.0f, 0, 0},
        {"[Fe-12]", 26, -12, -1, 0, 0, 0.0f, 0, 0},
        {"[13CH4]", 6, 0, 4, 0, 1, 13.0f, 0, 0},
        {"[2.014H]", 1, 0, -1, 0, 0, 2.014f, 0, 0},
        {"[se]", 34, 0, -1, 1, 0, 0.0f, 0, 0},
        {"[Sc]", 21, 0, -1, 0, 0, 0.0f, 0, 0},
        {"[Ha]", 105, 0, -1, 0, 0, 0.0f, 0, 0},
        {"[*]", 0, 0, -1, 0, 1, 0.0f, 0, 0},
        {"[C@H]", 6, 0, 1, 0, 1, 0.0f, 1, 1},
        {"[C@@]", 6, 0, -1, 0, 1, 0.0f, 1, 2},
        {"[C@TH2]", 6, 0, -1, 0, 1, 0.0f, 2, 2},
        {"[Co@OH15]", 27, 0, -1, 0, 0, 0.0f, 6, 15},
        {"[C@SP99999999999999999999]", 6, 0, -1, 0, 1, 0.0f, 4, 1000000},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        // The parser's last message is printed on failure, so a rejected case shows why.
        ASSERT_TRUE(g) << c.text << ": " << GetLastSmilesError().message;
        const SmilesAtom& a = *g->atoms[0];
        EXPECT_EQ(a.element, c.element) << c.text;
        EXPECT_EQ(a.charge, c.charge) << c.text;
        EXPECT_EQ(a.hydrogenCount, c.hydrogens) << c.text;
        EXPECT_EQ(a.aromatic, c.aromatic) << c.text;
        EXPECT_EQ(a.organic, c.organic) << c.text;
        EXPECT_FLOAT_EQ(a.isotopeMass, c.isotope) << c.text;
        EXPECT_EQ(a.chiralityClass, c.chiralityClass) << c.text;
        EXPECT_EQ(a.chiralityOrder, c.order) << c.text;
        EXPECT_EQ(g->AtomCount(), 1 + std::max(c.hydrogens, 0)) << c.text;
    }
}

TEST(SmilesParserTest, BracketHydrogensFollowTheirAtom)
{
    // The four bracket hydrogens take numbers 2 to 5 right after their nitrogen. The following
    // carbon is therefore atom 6, and it still bonds to the nitrogen rather than to the last
    // hydrogen.
    const auto g = Parse("[NH4+]C");
    ASSERT_TRUE(g);
    EXPECT_EQ(Elements(*g), "7 1 1 1 1 6");
    for (int h = 2; h <= 5; ++h)
        EXPECT_EQ(FindBond(*g, 1, h)->type, SmilesBond::SingleBond);
    EXPECT_TRUE(FindBond(*g, 1, 6));
}

TEST(SmilesParserTest, OutsideBrackets)
{
    // Outside brackets "*" gives element 113 here, while "[*]" gives 0. "H" is read as plain
    // hydrogen, and the lowercase letters as aromatic atoms.
    const auto g = Parse("BrCl*IHbcnops");
    ASSERT_TRUE(g);
    EXPECT_EQ(Elements(*g), "35 17 113 53 1 5 6 7 8 15 16");
    EXPECT_EQ(g->atoms[0]->organic, 1);
    EXPECT_EQ(g->atoms[10]->aromatic, 1);
    EXPECT_EQ(g->atoms[4]->aromatic, 0);
}

TEST(SmilesParserTest, SeleniumRing)
{
    // Aromatic selenium is only written in brackets; it still joins the aromatic ring bonds.
    const auto g = Parse("[se]1cccc1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->atoms[0]->element, 34);
    EXPECT_TRUE(g->atoms[0]->aromatic);
    EXPECT_EQ(FindBond(*g, 1, 5)->type, SmilesBond::Aromatic);
}

TEST(SmilesParserTest, Expansion)
{
    // ",n" repeats the item before it n times, and "{X...}" defines X for later use. In
    // "{X{YN}YC}XOX", Y becomes N and X becomes "NC", so the text reads NCONC: 7 6 8 7 6. After a
    // space, "O,3" is part of the name and is not expanded.
    const struct {
        const char* text;
        const char* elements;
    } cases[] = {
        {"C,4", "6 6 6 6"},
        {"{XCC}XOX", "6 6 8 6 6"},
        {"{X{YN}YC}XOX", "7 6 8 7 6"},
        {"{XCO}X,3", "6 8 6 8 6 8"},
        {"{XC,3}X", "6 6 6"},
        {"C O,3", "6"},
        {"C,1", "6"},
        {"{X}X,5", ""},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text << ": " << GetLastSmilesError().message;
        EXPECT_EQ(Elements(*g), c.elements) << c.text;
    }
    EXPECT_EQ(Parse("C O,3")->name, "O,3");
}

TEST(SmilesParserTest, DotSeparatesWithoutABond)
{
    // A dot separates fragments without a bond. A ring digit after a dot does not join atoms 1 and
    // 3 across it. A trailing ".1" adds no bond to the atom before the dot.
    const auto g = Parse("C.C");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->AtomCount(), 2);
    EXPECT_EQ(g->BondCount(), 0);
    const auto closure = Parse("C.1CC.1");
    ASSERT_TRUE(closure);
    EXPECT_EQ(closure->BondCount(), 2);
    EXPECT_FALSE(FindBond(*closure, 1, 3));
    const auto unmatched = Parse("CC.1");
    ASSERT_TRUE(unmatched);
    EXPECT_EQ(unmatched->BondCount(), 1);
    EXPECT_EQ(unmatched->atoms[1]->bondCount, 1);
}

TEST(SmilesParserTest, ZeroIsNoRingNumberAndUnmatchedNumbersBondNothing)
{
    // Digit 0 is no ring number, so "C0CC0" stays a chain of three atoms with atoms 1 and 3
    // unjoined.
    const auto propane = Parse("C0CC0");
    ASSERT_TRUE(propane);
    EXPECT_EQ(propane->BondCount(), 2);
    EXPECT_FALSE(FindBond(*propane, 1, 3));

    // The unmatched "1" and the trailing "=" each leave a one-ended record. That makes 4 records,
    // of which only 2 are connected.
    const auto open = Parse("C1CC=");
    ASSERT_TRUE(open);
    EXPECT_EQ(ConnectedBonds(*open), 2);
    EXPECT_EQ(open->BondCount(), 4);
    // Records with one end go last and count nowhere.
    const SmilesAtom& first = *open->atoms[0];
    // bondCount includes the dangling record, while connectedBondCount and the hydrogen count do
    // not: 4 − 1 = 3 hydrogens. The dangling record also does not make the atom a ring member.
    EXPECT_EQ(first.bondCount, 2);
    EXPECT_EQ(first.connectedBondCount, 1);
    EXPECT_EQ(first.bonds.back()->second, nullptr);
    EXPECT_EQ(first.implicitHydrogens, 3);
    EXPECT_FALSE(first.inRing);
}

// Messages and positions exactly; every failure leaves nothing behind.
TEST(SmilesParserTest, Failures)
{
    // 100000 unclosed "{X" make 200000 characters, and the error lands at the very end of that
    // text.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "{X";
    // In the Z case, each Z stands for 10 Y, each Y for 10 X, and each X for 10 C, so each Z
    // expands to 1000 characters. The definitions take 39 characters, so the 51st Z, at 39 + 50 =
    // 89, is the first to pass 50000. In "[CH12]" only one digit is read as the H count, so the
    // "2" at position 4 is where the closing bracket was expected.
    const struct {
        std::string text;
        const char* message;
        int position;
    } cases[] = {
        {"(C)", "?Cannot start smiles string with branch command", 0},
        {"CC)C", "?Unbalanced parenthesis", 2},
        {"C%1C", "?Did not find bond specification after branch", 1},
        {"C%aC", "?Did not find bond specification after branch", 1},
        {"CXC", "?Did not find branch, end branch, end-of-string, or atom", 1},
        {"=C", "?Did not find branch, end branch, end-of-string, or atom", 0},
        {std::string("C\0C", 3), "?Did not find branch, end branch, end-of-string, or atom", 1},
        {"C\x01\xff", "?Did not find branch, end branch, end-of-string, or atom", 1},
        {"[Xx]", "?Illegal atomic symbol parsing an explicit atom", 0},
        {"C[Db]", "?Illegal atomic symbol parsing an explicit atom", 1},
        {"[as]", "?Illegal atomic symbol parsing an explicit atom", 0},
        {"[A]", "?Illegal atomic symbol parsing an explicit atom", 0},
        {"[C", "?Did not find closing square brackets for an explicit atom", 2},
        {"[C+H]", "?Did not find closing square brackets for an explicit atom", 3},
        {"[CH12]", "?Did not find closing square brackets for an explicit atom", 4},
        {"C11", "?Ring closure bonds an atom to itself", 2},
        {"C1C1", "?Ring closure bonds two atoms already bonded", 3},
        {"C12CCC12", "?Ring closure bonds two atoms already bonded", 6},
        {",3", "?Nothing before a repeat count", 0},
        {"C,0", "?Repeat count below 1", 1},
        {"C,", "?Repeat count below 1", 1},
        {"C,999999999", "?Expanded SMILES longer than 50000 characters", 1},
        {"C,99999999999999999999999", "?Expanded SMILES longer than 50000 characters", 1},
        {"{XC,2000}X", "?Definition body longer than 1024 characters", 3},
        {"{XCCCCCCCCCC}{YXXXXXXXXXX}{ZYYYYYYYYYY}" + std::string(60, 'Z'),
         "?Expanded SMILES longer than 50000 characters", 89},
        {"{XXX}X", "?Did not find branch, end branch, end-of-string, or atom", 0},
        {"{XCC", "?Definition not closed", 4},
        {"C{", "?Definition not closed", 1},
        {nested, "?Definition not closed", 200000},
    };
    for (const auto& c : cases) {
        // Each case must return nullptr, and both the message and the position must match exactly.
        EXPECT_EQ(Parse(c.text), nullptr) << c.text.substr(0, 80);
        EXPECT_EQ(GetLastSmilesError().message, c.message) << c.text.substr(0, 80);
        EXPECT_EQ(GetLastSmilesError().position, c.position) << c.text.substr(0, 80);
    }
}

TEST(SmilesParserTest, DeepBranchesAndEmptyTexts)
{
    // Branches still open at the end of the text are accepted: 100000 nested "(C" give 100001
    // atoms. A run of bare "(" adds no atoms.
    std::string deep = "C";
    for (int i = 0; i < 100000; ++i)
        deep += "(C";
    const auto g = Parse(deep);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->AtomCount(), 100001);
    EXPECT_EQ(Parse("C" + std::string(100000, '('))->AtomCount(), 1);

    // Empty text, text that is only a name, and a lone newline all give a graph with no atoms.
    // BuildSmilesCoordinates must accept such a graph.
    for (const char* text : {"", " name only", "\n"}) {
        const auto empty = Parse(text);
        ASSERT_TRUE(empty) << text;
        EXPECT_EQ(empty->AtomCount(), 0);
        BuildSmilesCoordinates(*empty);
    }
    EXPECT_EQ(Parse(" name only")->name, "name only");
}

TEST(SmilesParserTest, IsotopeIgnoresTheLocale)
{
    // The locale name is copied because the pointer setlocale returns may be overwritten by the
    // next call. The locale is restored before any ASSERT, so an early return cannot leave the
    // process in a comma-decimal locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const auto g = Parse("[2.014H]");
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->atoms[0]->isotopeMass, 2.014f);
}

// CC1.CC2.C12 is pentane: peeling follows each atom's remaining bond.
TEST(SmilesParserTest, RingTestFollowsRemainingBonds)
{
    // In "C1CC1C" only the methyl atom is peeled away. "C1CC1C1CC1" reuses ring number 1 for two
    // separate rings, and the bond joining them is kept.
    const struct {
        const char* text;
        const char* inRing;
    } cases[] = {
        {"CC1.CC2.C12", "00000"},
        {"C1CC1C", "1110"},
        {"C1CC1C1CC1", "111111"},
        {"CC", "00"},
        {"C", "0"},
        {"[CH4]", "00000"},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        std::string flags;
        for (const auto& a : g->atoms)
            flags += a->inRing ? '1' : '0';
        EXPECT_EQ(flags, c.inRing) << c.text;
    }
}

TEST(SmilesParserTest, ImplicitHydrogensByTheTable)
{
    // atom is 1-based. A bracket atom without an H count still gets table hydrogens ("[C-]" gets
    // 3, "[Sn]" gets 2). Written H atoms count as bonds, so "[CH3+]" gets 0.
    const struct {
        const char* text;
        int atom, hydrogens, lonePairs;
    } cases[] = {
        {"C", 1, 4, 0},        {"[CH3+]", 1, 0, 0},   {"[C-]", 1, 3, 1},     {"N", 1, 3, 1},
        {"[N+](C)(C)(C)C", 1, 0, 0}, {"CN(=O)=O", 2, 0, 1}, {"[O-]C", 1, 0, 3}, {"[OH3+]", 1, 0, 1},
        {"P(C)(C)(C)(C)C", 1, 0, 1}, {"CS(=O)(=O)C", 2, 0, 2}, {"CS(=O)C", 2, 0, 2}, {"c1ccsc1", 4, 0, 2},
        {"Cn1cccc1", 2, 0, 1}, {"c1ccncc1", 4, 0, 1},
        {"[Cl-]", 1, 0, 1},    {"B", 1, 3, 0},        {"[B-]", 1, 4, 1},     {"[Sn]", 1, 2, 0},
        {"[Tl](C)C", 1, 1, 0}, {"[Xe]", 1, 0, 0},     {"[Al+3]", 1, 0, 0},   {"I", 1, 1, 0},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        EXPECT_EQ(g->atoms[c.atom - 1]->implicitHydrogens, c.hydrogens) << c.text;
        EXPECT_EQ(g->atoms[c.atom - 1]->lonePairs, c.lonePairs) << c.text;
    }
}

TEST(SmilesParserTest, GeometryClasses)
{
    // Each case's neighbours and lone pairs fix the class: no neighbours ("[Xe]") gives
    // NoGeometry, six gives octahedral, and five with @TB gives bipyramidal.
    const struct {
        const char* text;
        int atom, geometry;
    } cases[] = {
        {"C=C", 1, SmilesAtom::Trigonal},   {"C#N", 1, SmilesAtom::Linear},  {"N#N", 2, SmilesAtom::Linear},
        {"CC", 1, SmilesAtom::Tetrahedral}, {"[H][H]", 1, SmilesAtom::Single}, {"[Xe]", 1, SmilesAtom::NoGeometry},
        {"[Co](F)(F)(F)(F)(F)F", 1, SmilesAtom::Octahedral},
        {"[C@TB1](F)(F)(F)(F)F", 1, SmilesAtom::Bipyramidal},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        EXPECT_EQ(g->atoms[c.atom - 1]->geometryClass, c.geometry) << c.text;
    }
}

TEST(SmilesParserTest, StereoWarningIsKeptNotPrinted)
{
    // The unsupported OH stereo class is reported as a stored warning. The next successful parse
    // clears the list.
    ASSERT_TRUE(Parse("[Co@OH15](F)(F)(F)(F)(F)F"));
    ASSERT_EQ(GetLastSmilesError().warnings.size(), 1u);
    EXPECT_EQ(GetLastSmilesError().warnings[0], "WARNING: did not do stereochemistry: Octahedral 15\n");
    ASSERT_TRUE(Parse("C"));
    EXPECT_TRUE(GetLastSmilesError().warnings.empty());
}

// A ring-closure partner sits at its digit: both spellings are the same
// enantiomer, and the built directions show the written hand.
TEST(SmilesParserTest, StereoReadInTextOrder)
{
    // Atoms are numbered with bracket H right after their atom, so in "N[C@@H]1CCCCO1" the ring
    // partner O (atom 8) takes the place of the digit, before C4.
    const struct {
        const char* text;
        int centre;
        std::vector<int> textOrder;
    } cases[] = {
        {"N[C@@H]1CCCCO1", 2, {1, 3, 8, 4}},
        {"N[C@@H](CCCC1)O1", 2, {1, 3, 4, 8}},
        {"F[C@H](Cl)Br", 2, {1, 3, 4, 5}},
        {"[C@H](F)(Cl)Br", 1, {2, 3, 4, 5}},
        {"C[C@]1(F)CCCCO1", 2, {1, 8, 3, 4}},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        const SmilesAtom& a = *g->atoms[c.centre - 1];
        EXPECT_EQ(TextOrder(a), c.textOrder) << c.text;
        BuildSmilesCoordinates(*g);
        // chiralityOrder is 1 for "@" and 2 for "@@", the same scale BuiltHand returns.
        EXPECT_EQ(BuiltHand(*g, a, c.textOrder), a.chiralityOrder) << c.text;
    }
}

// "/" and "\" are read from the double-bond atom outward.
TEST(SmilesParserTest, DoubleBondMarksAndTheirGeometry)
{
    // The mark compares the written signs and their places in the two bond
    // lists: 1 when exactly one of the two is the same.
    const struct {
        // a and b are the double-bond atoms, na and nb the substituents whose sides are compared,
        // and mark is the parser's result for the bond.
        const char* text;
        int a, b, na, nb;
        bool trans;
        int mark;
    } cases[] = {
        {"F/C=C/F", 2, 3, 1, 4, true, 1},         {"F\\C=C\\F", 2, 3, 1, 4, true, 1},
        {"F/C=C\\F", 2, 3, 1, 4, false, 2},       {"C(\\F)=C/F", 1, 3, 2, 4, true, 2},
        {"C(/F)=C/F", 1, 3, 2, 4, false, 1},      {"F/C=C(/F)", 2, 3, 1, 4, true, 1},
        {"FC(/Cl)=C/F", 2, 4, 1, 5, true, 2},     {"Cl/C(F)=C(/Br)I", 2, 4, 1, 5, true, 1},
        {"C/C=C/C=C/C", 4, 5, 3, 6, true, 1},     {"C/C=C/C=C\\C", 4, 5, 3, 6, false, 2},
    };
    for (const auto& c : cases) {
        const auto g = Parse(c.text);
        ASSERT_TRUE(g) << c.text;
        const SmilesBond* d = FindBond(*g, c.a, c.b);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->mark, c.mark) << c.text;
        BuildSmilesCoordinates(*g);
        // Each substituent vector is projected onto the plane perpendicular to the double bond. A
        // negative dot product means opposite sides, that is trans.
        const auto pos = [&](int n) { return g->atoms[n - 1]->position; };
        Point3d axis = pos(c.b) - pos(c.a);
        axis.Normalize();
        Point3d sa = pos(c.na) - pos(c.a);
        Point3d sb = pos(c.nb) - pos(c.b);
        sa = sa - axis * sa.Dot(axis);
        sb = sb - axis * sb.Dot(axis);
        EXPECT_EQ(sa.Dot(sb) < 0.0, c.trans) << c.text;
    }
}

// Checks that every connected bond has unit length and that each pair of bonds at an atom has the
// same dot product as the template vectors at the same indices. This ties the order of bonds to
// the order of template slots. Bonds past the template's size are not checked.
void ExpectUnitBondsAtTemplateAngles(const SmilesGraph& g, const std::string& where)
{
    for (const auto& atom : g.atoms) {
        const Point3d& p = atom->position;
        ASSERT_TRUE(std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ())) << where;
        const std::vector<Point3d> templ = SmilesTemplateVectors(atom->geometryClass);
        for (size_t i = 0; i < atom->bonds.size() && i < templ.size(); ++i) {
            const SmilesBond* bi = atom->bonds[i];
            if (!bi->second)
                continue;
            EXPECT_NEAR(p.Distance(bi->Other(atom.get())->position), 1.0, 1e-4) << where;
            for (size_t j = i + 1; j < atom->bonds.size() && j < templ.size(); ++j) {
                const SmilesBond* bj = atom->bonds[j];
                if (!bj->second)
                    continue;
                const Point3d u = bi->Other(atom.get())->position - p;
                const Point3d v = bj->Other(atom.get())->position - p;
                // Both vectors have unit length, so the dot product is the cosine of their angle,
                // as it is for the template pair.
                EXPECT_NEAR(u.Dot(v), templ[i].Dot(templ[j]), 1e-4) << where << " atom " << atom->number;
            }
        }
    }
}

TEST(SmilesParserTest, JoinsPutBondsAtTheirTemplates)
{
    // None of these texts has a ring closure, so every bond is placed by a join and must sit
    // exactly on its template.
    for (const char* text : {"C=C[C@H](O)C", "CC(C)(C)C(=O)OC#N", "C/C=C/C=C/C", "OC(=O)C=CC(=O)O",
                             "C[N+](C)(C)CC=CC#CC", "[Co](F)(F)(F)(F)(F)F"}) {
        const auto g = Parse(text);
        ASSERT_TRUE(g) << text;
        BuildSmilesCoordinates(*g);
        ExpectUnitBondsAtTemplateAngles(*g, text);
    }
}

// ---- Every line of the test files against RDKit ----

struct ExpectedSmiles {
    // One fixture record. bonds holds (low, high, type) so the direction does not matter. An
    // implicit value below zero means the count is not checked.
    std::string where, text, name;
    struct Atom {
        int element, charge, isotope, aromatic, hydrogens, inRing, implicit;
    };
    std::vector<Atom> atoms;
    std::set<std::tuple<int, int, int>> bonds;
    struct Chiral {
        int atom, hand;
        std::vector<int> order;
    };
    std::vector<Chiral> chirals;
    struct DoubleBond {
        int a, b, na, nb;
        bool trans;
    };
    std::vector<DoubleBond> doubles;
};

// Each line starts with a key: "mol" begins a new record, and the other keys fill the last one.
// substr skips the key and one space. The std::min lets a bare "name" line give an empty name. Any
// ez label other than "E" counts as cis, and unknown keys are ignored.
std::vector<ExpectedSmiles> ReadRdkitFixture()
{
    std::ifstream in(std::string(ZYL_TEST_DATA_DIR) + "/smiles/rdkit.txt");
    std::vector<ExpectedSmiles> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "mol") {
            out.emplace_back();
            out.back().where = line.substr(4);
        } else if (key == "text") {
            out.back().text = line.substr(5);
        } else if (key == "name") {
            out.back().name = line.substr(std::min<size_t>(5, line.size()));
        } else if (key == "atom") {
            ExpectedSmiles::Atom a{};
            words >> a.element >> a.charge >> a.isotope >> a.aromatic >> a.hydrogens >> a.inRing >> a.implicit;
            out.back().atoms.push_back(a);
        } else if (key == "bond") {
            int i, j, t;
            words >> i >> j >> t;
            out.back().bonds.insert({std::min(i, j), std::max(i, j), t});
        } else if (key == "chiral") {
            ExpectedSmiles::Chiral c;
            words >> c.atom >> c.hand;
            for (int n; words >> n;)
                c.order.push_back(n);
            out.back().chirals.push_back(c);
        } else if (key == "ez") {
            ExpectedSmiles::DoubleBond d;
            std::string label;
            words >> d.a >> d.b >> d.na >> d.nb >> label;
            d.trans = label == "E";
            out.back().doubles.push_back(d);
        }
    }
    return out;
}

TEST(SmilesParserTest, EveryTestLineAsRdkitReadsIt)
{
    const std::vector<ExpectedSmiles> expected = ReadRdkitFixture();
    // An unreadable fixture yields no records and fails here, instead of passing with nothing
    // checked.
    ASSERT_EQ(expected.size(), 738u);
    int chiralChecked = 0;
    for (const ExpectedSmiles& e : expected) {
        // Texts containing "%(" must fail with this message at the offset of "%(".
        const auto g = Parse(e.text);
        // Ring numbers above 99 ("%(100)") are not SMILES to this grammar.
        if (e.text.find("%(") != std::string::npos) {
            EXPECT_FALSE(g) << e.where;
            EXPECT_EQ(GetLastSmilesError().message, "?Did not find bond specification after branch");
            EXPECT_EQ(GetLastSmilesError().position, static_cast<int>(e.text.find("%(")));
            continue;
        }
        ASSERT_TRUE(g) << e.where << ": " << GetLastSmilesError().message;
        EXPECT_EQ(g->name, e.name) << e.where;
        ASSERT_EQ(g->AtomCount(), static_cast<int>(e.atoms.size())) << e.where;
        for (int i = 0; i < g->AtomCount(); ++i) {
            const SmilesAtom& a = *g->atoms[i];
            const ExpectedSmiles::Atom& x = e.atoms[i];
            const std::string at = e.where + " atom " + std::to_string(i + 1);
            EXPECT_EQ(a.element, x.element) << at;
            EXPECT_EQ(a.charge, x.charge) << at;
            EXPECT_EQ(a.isotopeMass, static_cast<float>(x.isotope)) << at;
            EXPECT_EQ(a.aromatic, x.aromatic) << at;
            // hydrogenCount -1 (no count written) compares as 0.
            EXPECT_EQ(std::max(a.hydrogenCount, 0), x.hydrogens) << at;
            // Peeling also keeps chains between rings: never fewer ring atoms.
            if (x.inRing) {
                EXPECT_TRUE(a.inRing) << at;
            }
            if (x.implicit >= 0) {
                EXPECT_EQ(a.implicitHydrogens, x.implicit) << at;
            }
        }
        std::set<std::tuple<int, int, int>> bonds;
        for (const auto& b : g->bonds) {
            if (!b->second)
                continue;
            // Up and Down bonds are compared as single bonds (type 1), the type the fixture lists
            // for them.
            const int type = b->type == SmilesBond::Up || b->type == SmilesBond::Down ? 1 : b->type;
            const int i = b->first->number, j = b->second->number;
            bonds.insert({std::min(i, j), std::max(i, j), type});
        }
        EXPECT_EQ(bonds, e.bonds) << e.where;

        BuildSmilesCoordinates(*g);
        for (const ExpectedSmiles::Chiral& c : e.chirals) {
            const SmilesAtom& a = *g->atoms[c.atom - 1];
            // Relates the parser's text order to the fixture's order. An even permutation keeps
            // the hand, and an odd one flips it through 3 − order (1↔2). For example, order 1 with
            // an odd permutation is expected to be hand 2.
            const int parity = Parity(TextOrder(a), c.order);
            ASSERT_GE(parity, 0) << e.where << " atom " << c.atom;
            EXPECT_EQ(parity == 0 ? a.chiralityOrder : 3 - a.chiralityOrder, c.hand) << e.where << " atom " << c.atom;
            // BuiltHand reads exactly four directions, so the built hand is only checked at
            // tetrahedral atoms with four listed neighbours.
            if (c.order.size() == 4 && a.geometryClass == SmilesAtom::Tetrahedral) {
                EXPECT_EQ(BuiltHand(*g, a, c.order), c.hand) << e.where << " atom " << c.atom;
            }
            ++chiralChecked;
        }
        // The same side test as in DoubleBondMarksAndTheirGeometry, applied to the fixture's E/Z
        // pairs.
        for (const ExpectedSmiles::DoubleBond& d : e.doubles) {
            const SmilesBond* bond = FindBond(*g, d.a, d.b);
            ASSERT_TRUE(bond) << e.where;
            const auto pos = [&](int n) { return g->atoms[n - 1]->position; };
            Point3d axis = pos(d.b) - pos(d.a);
            axis.Normalize();
            Point3d sa = pos(d.na) - pos(d.a);
            Point3d sb = pos(d.nb) - pos(d.b);
            sa = sa - axis * sa.Dot(axis);
            sb = sb - axis * sb.Dot(axis);
            EXPECT_EQ(sa.Dot(sb) < 0.0, d.trans) << e.where << " bond " << d.a << "-" << d.b;
        }
        // Every join places a bond of unit length: one per atom beyond the
        // first of each fragment. Without ring closures every bond is joined.
        std::set<int> fragments;
        // Counts connected bonds whose built length is within 1e-4 of 1.
        int unitBonds = 0;
        for (const auto& atom : g->atoms)
            fragments.insert(atom->fragment);
        for (const auto& b : g->bonds)
            if (b->second && std::abs(b->first->position.Distance(b->second->position) - 1.0) < 1e-4)
                ++unitBonds;
        EXPECT_GE(unitBonds, g->AtomCount() - static_cast<int>(fragments.size())) << e.where;
        // Ring-closure bonds are not placed by a join, so their lengths and angles are not fixed;
        // the template check runs only when there are none.
        if (std::none_of(g->bonds.begin(), g->bonds.end(), [](const auto& b) { return b->ringClosure > 0; }))
            ExpectUnitBondsAtTemplateAngles(*g, e.where);
        for (const auto& atom : g->atoms)
            ASSERT_TRUE(std::isfinite(atom->position.GetX()) && std::isfinite(atom->position.GetY()) &&
                        std::isfinite(atom->position.GetZ()))
                << e.where;
    }
    // Guards against a fixture that has lost its chiral lines, so that the checks above would pass
    // vacuously.
    EXPECT_GT(chiralChecked, 300);
}

} // namespace

} // namespace Orlun_MolecularDataModel
