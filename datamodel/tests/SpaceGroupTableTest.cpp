// The space-group tables against gemmi's (data/crystal/space_groups_gemmi.tsv,
// written by make_space_groups_gemmi.py beside it), the lookups, and the
// generated operators of the settings the tables are known by.
#include "datamodel/crystal/SpaceGroupTable.h"
#include "datamodel/crystal/SymTableEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace SpaceGroupTable;

// Splits on every delimiter through std::getline, so "a,,b," gives {"a", "", "b"}: an inner empty
// field stays, a trailing delimiter adds nothing, and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, delimiter);)
        parts.push_back(part);
    return parts;
}

// Drops every space and upper-cases the rest, so gemmi's "P 1 21/c 1" becomes "P121/C1", the form
// the table keeps in fullSymbol.
std::string Squeezed(const std::string& symbol)
{
    std::string out;
    for (char c : symbol)
        if (c != ' ')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// An operator as whole rotation entries and a translation in 24ths, mod 1.
using OperatorKey = std::vector<int>;

// Reads the top three rows of a row-major 4x4 matrix into 12 integers: three rounded rotation
// entries, then the translation in 24ths. The fourth row is ignored.
OperatorKey KeyOfMatrix(const float* m)
{
    OperatorKey key;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            key.push_back(static_cast<int>(std::lround(m[4 * i + j])));
        // C++ % keeps the dividend's sign, so adding 24 and taking % again folds negatives into
        // 0..23: -1/4 gives -6, then 18. A translation of 1 gives 24, then 0, so z+1 and z share a
        // key.
        key.push_back(static_cast<int>((std::lround(m[4 * i + 3] * 24.0f) % 24 + 24) % 24));
    }
    return key;
}

// "-x+1/2,y,z+3/4" as a key.
OperatorKey KeyOfTriplet(const std::string& triplet)
{
    // Each of the three comma rows sets one matrix row. The sign read last applies to the next
    // axis letter or fraction, and starts at +1 on each row. For "-x+1/2,y,z+3/4", row 0 gets -1
    // in column 0 and 0.5 as its translation, and row 2 gets 1 in column 2 and 0.75, which the key
    // stores as 18.
    float m[16] = {};
    const std::vector<std::string> rows = Split(triplet, ',');
    for (int i = 0; i < 3; ++i) {
        // at() throws std::out_of_range when the text has fewer than three rows, so a short line
        // fails the test.
        const std::string& row = rows.at(static_cast<size_t>(i));
        float sign = 1.0f;
        for (size_t p = 0; p < row.size(); ++p) {
            const char c = row[p];
            if (c == '+' || c == '-') {
                sign = c == '-' ? -1.0f : 1.0f;
            } else if (c >= 'x' && c <= 'z') {
                m[4 * i + (c - 'x')] = sign;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // A number is read as a fraction "n/d". The denominator ends at the first
                // character that is not a digit.
                const size_t slash = row.find('/', p);
                const float numerator = std::stof(row.substr(p, slash - p));
                size_t end = slash + 1;
                while (end < row.size() && std::isdigit(static_cast<unsigned char>(row[end])))
                    ++end;
                m[4 * i + 3] = sign * numerator / std::stof(row.substr(slash + 1, end - slash - 1));
                // Setting p to the last digit of the denominator lets the loop's ++p resume right
                // after the fraction.
                p = end - 1;
            }
        }
    }
    return KeyOfMatrix(m);
}

// One gemmi line: the group number, the spaced symbol, the ext column matched against "1", "2",
// "H" and "R", the qualifier column ("-" on standard-axes lines, an axes text otherwise), and its
// operators as a set of keys.
struct GemmiSetting {
    int number;
    std::string symbol;
    std::string ext;
    std::string qualifier;
    std::set<OperatorKey> operators;
};

// Reads the TSV file under ZYL_TEST_DATA_DIR and skips blank lines and '#' lines. A missing file
// gives an empty list, which the 530-line assertion then catches. Fields are tab-separated, and
// the fifth field holds the triplets separated by ';'. stoi and at() throw on a malformed line.
std::vector<GemmiSetting> ReadGemmiSettings()
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/crystal/space_groups_gemmi.tsv");
    std::vector<GemmiSetting> settings;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = Split(line, '\t');
        GemmiSetting s{std::stoi(f.at(0)), f.at(1), f.at(2), f.at(3), {}};
        for (const std::string& triplet : Split(f.at(4), ';'))
            s.operators.insert(KeyOfTriplet(triplet));
        settings.push_back(std::move(s));
    }
    return settings;
}

// The axes of a row as gemmi names them.
std::string GemmiAxes(const Row& row, int rowsInGroup)
{
    // Turns row.permutation into the text of gemmi's qualifier column. Two permutations are always
    // renamed. a-cb becomes bca only for groups with three rows, and for 50 and 59. Every other
    // text, including the empty one of standard axes, passes through unchanged.
    const std::string axes = row.permutation;
    if (axes == "b-ac")
        return "ba-c";
    if (axes == "-c-ab")
        return "cab";
    // Where the standard axes, a-cb and -c-ab are all the settings, gemmi files a-cb as bca.
    if (axes == "a-cb" && (rowsInGroup == 3 || row.number == 50 || row.number == 59))
        return "bca";
    return axes;
}

// Only the hexagonal and rhombohedral qualifiers map to an ext. Every other row gets "", and the
// match then does not filter on ext.
std::string GemmiExt(const Row& row)
{
    const std::string qualifier = row.qualifier;
    if (qualifier == "Hexagonal")
        return "H";
    if (qualifier == "Rhombohedral")
        return "R";
    return "";
}

// The gemmi file is read once for the whole suite into a heap vector that every test of the
// fixture shares. TearDownTestSuite frees it.
class SpaceGroupFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { settings = new std::vector<GemmiSetting>(ReadGemmiSettings()); }
    static void TearDownTestSuite() { delete settings; }
    static std::vector<GemmiSetting>* settings;
};

// Stays null until SetUpTestSuite runs.
std::vector<GemmiSetting>* SpaceGroupFixture::settings = nullptr;

// Settings with the standard axes have gemmi's operators; those of the axis
// permutations are checked against their standard settings below.
TEST_F(SpaceGroupFixture, EveryRowIsAGemmiSettingWithItsOperators)
{
    ASSERT_EQ(settings->size(), 530u);
    // Counts rows per group first, because GemmiAxes needs to know which groups have exactly three
    // settings.
    std::map<int, int> rowsPerGroup;
    // Rows are numbered 1 through rowCount.
    for (int r = 1; r <= rowCount; ++r)
        ++rowsPerGroup[rows[r].number];
    for (int r = 1; r <= rowCount; ++r) {
        const Row& row = rows[r];
        SCOPED_TRACE(std::to_string(r) + " " + row.fullSymbol + " " + row.qualifier);
        const std::string ext = GemmiExt(row);
        const std::string axes = GemmiAxes(row, rowsPerGroup[row.number]);
        const std::string qualifier = row.qualifier;
        const GemmiSetting* match = nullptr;
        // Takes the first gemmi line whose number and squeezed symbol agree with the row. An H or
        // R row also needs the same ext. An Origin-1 row refuses ext "2" and "R", and an Origin-2
        // row requires ext "2". Groups 16 to 74 also need the axes to match, with "-" standing for
        // the standard axes. For example, a row of 62 with permutation "b-ac" only matches a line
        // whose qualifier is "ba-c".
        for (const GemmiSetting& s : *settings) {
            if (s.number != row.number || Squeezed(s.symbol) != row.fullSymbol)
                continue;
            if (!ext.empty() && s.ext != ext)
                continue;
            if (qualifier == "Origin-1" && (s.ext == "2" || s.ext == "R"))
                continue;
            if (qualifier == "Origin-2" && s.ext != "2")
                continue;
            if (row.number >= 16 && row.number <= 74 && s.qualifier != (axes.empty() ? "-" : axes))
                continue;
            match = &s;
            break;
        }
        ASSERT_NE(match, nullptr);
        // The spaced symbol must equal gemmi's spelling, spaces included.
        EXPECT_EQ(std::string(row.spacedSymbol), match->symbol);

        // Each operator's text must fit in maxTextLength. Keys reduce translations mod 1, so the
        // set having as many keys as there are operators shows that no two operators differ by a
        // whole lattice translation.
        const std::vector<Operator> ops = GenerateOperators(r);
        std::set<OperatorKey> ours;
        for (const Operator& op : ops) {
            EXPECT_LE(op.text.size(), maxTextLength);
            ours.insert(KeyOfMatrix(op.matrix));
        }
        EXPECT_EQ(ours.size(), ops.size()) << "operators equal modulo the lattice";
        // Only rows with standard axes are compared to gemmi's operators directly. Permuted rows
        // are checked by conjugating their standard setting.
        if (axes.empty()) {
            EXPECT_EQ(ours, match->operators);
        }
    }
}

// Checks three things: rows are sorted by group number, each group has its specified number of
// settings, and each group's defaultRow is its first row.
TEST(SpaceGroupTable, SettingsPerGroupAreTheSpecifiedOnes)
{
    std::map<int, int> rowsPerGroup;
    for (int r = 1; r <= rowCount; ++r) {
        ++rowsPerGroup[rows[r].number];
        if (r > 1) {
            EXPECT_LE(rows[r - 1].number, rows[r].number) << "ordered by group";
        }
    }
    const std::set<int> sixCells = {5, 7, 8, 9, 12, 13, 14, 15};
    const std::set<int> sixAxes = {26, 28, 29, 30, 31, 33, 36, 38, 39, 40, 41, 46,
                                   51, 52, 53, 54, 57, 60, 62, 63, 64, 67, 74};
    const std::set<int> threeAxes = {17, 18, 20, 21, 25, 27, 32, 34, 35, 37, 42,
                                     43, 44, 45, 49, 55, 56, 58, 65, 66, 72};
    const std::set<int> twoOrigins = {48,  70,  85,  86,  88,  125, 126, 129, 130, 133, 134, 137,
                                      138, 141, 142, 201, 203, 222, 224, 227, 228};
    const std::set<int> twoCells = {146, 148, 155, 160, 161, 166, 167};
    // groups is indexed from 1 to groupCount.
    for (int n = 1; n <= groupCount; ++n) {
        int expected = 1;
        // For example, 14 is in sixCells and gets 6, 4 gets 2, 50 gets 6, 68 gets 12, 61 gets 2,
        // and a group in no set, such as 1, gets 1.
        if (n >= 3 && n <= 15)
            expected = sixCells.contains(n) ? 6 : 2;
        else if (sixAxes.contains(n) || n == 50 || n == 59)
            expected = 6;
        else if (threeAxes.contains(n))
            expected = 3;
        else if (n == 68)
            expected = 12;
        else if (n == 61 || twoOrigins.contains(n) || twoCells.contains(n))
            expected = 2;
        EXPECT_EQ(rowsPerGroup[n], expected) << "group " << n;
        EXPECT_EQ(rows[groups[n].defaultRow].number, n);
        // Together with the sorted order, a previous row of group n-1 (or row 1 itself) means
        // defaultRow is the first row of group n.
        EXPECT_TRUE(groups[n].defaultRow == 1 || rows[groups[n].defaultRow - 1].number == n - 1);
    }
    // Schoenflies symbols are upper case, with a hyphen before the superscript number.
    EXPECT_STREQ(groups[14].schoenflies, "C2H-5");
    EXPECT_STREQ(groups[230].schoenflies, "OH-10");
    EXPECT_STREQ(groups[2].schoenflies, "CI-1");
}

// A group, a qualifier, and the choice number that row is expected to carry.
struct ChoiceCase {
    int number;
    const char* qualifier;
    int choice;
};

TEST(SpaceGroupTable, ChoicesAreTheSystemsOwnNumbering)
{
    // Origin-2 rows carry choice 2 only in some groups; rhombohedral rows likewise.
    const ChoiceCase cases[] = {{70, "Origin-2", 2}, {48, "Origin-2", 1}, {227, "Origin-2", 2},
                                {203, "Origin-2", 1}, {148, "Rhombohedral", 2}, {146, "Rhombohedral", 1},
                                {167, "Rhombohedral", 2}, {161, "Rhombohedral", 1}};
    for (const ChoiceCase& c : cases) {
        // found takes the choice of the last matching row and stays 0 when no row matches.
        int found = 0;
        for (int r = 1; r <= rowCount; ++r)
            if (rows[r].number == c.number && std::string(rows[r].qualifier) == c.qualifier)
                found = rows[r].choice;
        EXPECT_EQ(found, c.choice) << c.number << " " << c.qualifier;
    }
}

// The texts of a row's generated operators, in the order GenerateOperators returns them.
std::vector<std::string> Texts(int row)
{
    std::vector<std::string> texts;
    for (const Operator& op : GenerateOperators(row))
        texts.push_back(op.text);
    return texts;
}

// Looks up a setting of group 14 by choice and qualifier.
int Row14(int choice, const char* qualifier)
{
    return FindRowByNumber(14, qualifier, choice);
}

TEST(SpaceGroupTable, GeneratesTheOperatorsInTheirOrder)
{
    using Texts_ = std::vector<std::string>;
    // Choice 0 with an empty qualifier gives the group's default setting. The order is identity,
    // screw axis, inversion, then glide.
    EXPECT_EQ(Texts(Row14(0, "")), (Texts_{"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"}));
    // In the centred group, the four primitive operators come first, followed by the same four
    // with +1/2,+1/2,0 added.
    EXPECT_EQ(Texts(FindRowByNumber(15, "", 0)),
              (Texts_{"x,y,z", "-x,y,-z+1/2", "-x,-y,-z", "x,-y,z+1/2", "x+1/2,y+1/2,z", "-x+1/2,y+1/2,-z+1/2",
                      "-x+1/2,-y+1/2,-z", "x+1/2,-y+1/2,z+1/2"}));
    // The last translation stays at 1: one factor is a pure translation.
    EXPECT_EQ(Texts(FindRowByNumber(9, "B-Unique", 2)),
              (Texts_{"x,y,z", "x+1/2,-y,z+1/2", "x,y+1/2,z+1/2", "x+1/2,-y+1/2,z+1"}));
    // The rhombohedral cell has 6 operators. The hexagonal cell has 18, which is those 6 times the
    // three centring translations.
    EXPECT_EQ(Texts(FindRowByNumber(148, "Rhombohedral", 0)),
              (Texts_{"x,y,z", "z,x,y", "y,z,x", "-x,-y,-z", "-z,-x,-y", "-y,-z,-x"}));
    EXPECT_EQ(Texts(FindRowByNumber(148, "Hexagonal", 0)).size(), 18u);
    // Choice 2 of group 62 is the permuted setting PMNB.
    const int pmnb = FindRowByNumber(62, "", 2);
    EXPECT_STREQ(rows[pmnb].fullSymbol, "PMNB");
    EXPECT_EQ(Texts(pmnb), (Texts_{"x,y,z", "-x,-y+1/2,z+1/2", "x+1/2,-y,-z", "-x+1/2,y+1/2,-z+1/2", "-x,-y,-z",
                                   "x,y+1/2,-z+1/2", "-x+1/2,y,z", "x+1/2,-y+1/2,z+1/2"}));
    // 192 is 48 point operations times four F-centring translations. Group 230's 96 is 48 times
    // two for I-centring.
    EXPECT_EQ(Texts(FindRowByNumber(227, "Origin-1", 0)).size(), 192u);
    EXPECT_EQ(Texts(FindRowByNumber(227, "Origin-2", 0)).size(), 192u);
    EXPECT_EQ(Texts(FindRowByNumber(230, "", 0)).size(), 96u);
}

// The signed permutation matrix of an axes text such as "-c-ab": one row per
// new axis, +1 or -1 in the column of the old one.
std::array<std::array<int, 3>, 3> AxesMatrix(const std::string& axes)
{
    // Example "-c-ab": the first '-' sets the sign, 'c' writes -1 at m[0][2], the next '-' and 'a'
    // write -1 at m[1][0], and 'b' writes +1 at m[2][1]. The sign returns to +1 after each letter.
    std::array<std::array<int, 3>, 3> m{};
    int row = 0;
    int sign = 1;
    for (char c : axes) {
        if (c == '-') {
            sign = -1;
            continue;
        }
        m[static_cast<size_t>(row++)][static_cast<size_t>(c - 'a')] = sign;
        sign = 1;
    }
    return m;
}

// M G M^-1 for the operator G = [R | t]; the inverse of M is its transpose.
OperatorKey TurnedKey(const float* g, const std::array<std::array<int, 3>, 3>& m)
{
    // Entry (i, j) sums M[i][k]·R[k][l]·M[j][l], which is (M R Mᵀ)[i][j], and the translation
    // becomes M t. Because M is a signed permutation, Mᵀ is its inverse.
    float turned[16] = {};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j)
            for (size_t k = 0; k < 3; ++k)
                for (size_t l = 0; l < 3; ++l)
                    turned[4 * i + j] += static_cast<float>(m[i][k] * m[j][l]) * g[4 * k + l];
        for (size_t k = 0; k < 3; ++k)
            turned[4 * i + 3] += static_cast<float>(m[i][k]) * g[4 * k + 3];
    }
    return KeyOfMatrix(turned);
}

TEST(SpaceGroupTable, EveryPermutedSettingIsItsStandardSettingTurned)
{
    // For each permuted row, the row's own operators must equal, as a set, those of its standard
    // setting (same number and qualifier, empty permutation) conjugated by the axes matrix. Order
    // is ignored.
    for (int r = 1; r <= rowCount; ++r) {
        const Row& row = rows[r];
        const std::string axes = row.permutation;
        if (axes.empty())
            continue;
        SCOPED_TRACE(std::to_string(r) + " " + row.fullSymbol + " " + row.qualifier + " " + axes);
        int standard = 0;
        // The loop stops at the first standard row it finds.
        for (int s = 1; s <= rowCount && standard == 0; ++s)
            if (rows[s].number == row.number && std::string(rows[s].qualifier) == row.qualifier &&
                std::string(rows[s].permutation).empty())
                standard = s;
        ASSERT_NE(standard, 0);
        std::set<OperatorKey> expected;
        for (const Operator& op : GenerateOperators(standard))
            expected.insert(TurnedKey(op.matrix, AxesMatrix(axes)));
        std::set<OperatorKey> ours;
        for (const Operator& op : GenerateOperators(r))
            ours.insert(KeyOfMatrix(op.matrix));
        EXPECT_EQ(ours, expected);
    }
    // The two-fold along c of P2221 turned into P2212 keeps the origin: an
    // atom at (0.1, 0.2, 0.3) goes to (-0.1, 0.3, 0.3).
    const std::vector<std::string> p2212 = Texts(FindRowByNumber(17, "", 2));
    EXPECT_NE(std::find(p2212.begin(), p2212.end(), "-x,-y+1/2,z"), p2212.end());
    // A plain "-x,-y,z" would appear if the c-axis translation of P2221 had been dropped instead
    // of carried along with the axes.
    EXPECT_EQ(std::find(p2212.begin(), p2212.end(), "-x,-y,z"), p2212.end());
}

TEST(SpaceGroupTable, WritesOperatorTexts)
{
    // The rows are (0,-1,0 | 1/3), (1,-1,0 | 2/3) and (0,0,1 | 1). The expected text shows that a
    // translation of 1 is written as "+1" and is not reduced.
    const float thirds[16] = {0, -1, 0, 1.0f / 3.0f, 1, -1, 0, 2.0f / 3.0f, 0, 0, 1, 1, 0, 0, 0, 1};
    EXPECT_EQ(OperatorText(thirds), "-y+1/3,x-y+2/3,z+1");
    // The coefficients ±0.5 and the translation 0.3 are written as six-decimal numbers, while
    // -0.25 is written as the fraction -1/4. The 2 in row three stops the text after the comma.
    const float odd[16] = {0.5f, 0, 0, 0.3f, 0, -0.5f, 0, -0.25f, 0, 0, 2, 0, 0, 0, 0, 1};
    // A coefficient outside [-1, 1] ends the text.
    EXPECT_EQ(OperatorText(odd), "0.500000x+0.300000,-0.500000y-1/4,");
}

// Arguments to FindRowByNumber, with the full symbol and qualifier of the row it should return.
struct NumberCase {
    int number;
    const char* qualifier;
    int choice;
    const char* full;
    const char* expectedQualifier;
};

TEST(SpaceGroupTable, FindsSettingsByNumber)
{
    // These cases show the following. Choice 0 gives the default setting. Numbers 0 and 231 fall
    // back to P1. A qualifier the group lacks falls back to the group's existing row. The
    // qualifier is matched without regard to case. Choice 5 of group 14 is the c-unique P1121/N.
    const NumberCase cases[] = {
        {14, "", 0, "P121/C1", "B-Unique"},
        {14, "", 5, "P1121/N", "C-Unique"},
        {14, "B-Unique", 2, "P121/N1", "B-Unique"},
        {14, "C-Unique", 0, "P1121/A", "C-Unique"},
        {231, "", 0, "P1", "Origin-1"},
        {0, "", 0, "P1", "Origin-1"},
        {230, "Origin-2", 0, "IA-3D", "Origin-1"},
        // The rhombohedral row of 146 carries choice 1.
        {146, "Rhombohedral", 2, "R3", "Hexagonal"},
        {146, "Rhombohedral", 0, "R3", "Rhombohedral"},
        {146, "Rhombohedral", 1, "R3", "Rhombohedral"},
        {146, "", 2, "R3", "Rhombohedral"},
        {230, "", 2, "IA-3D", "Origin-1"},
        {14, "b-unique", 0, "P121/C1", "B-Unique"},
    };
    for (const NumberCase& c : cases) {
        const int row = FindRowByNumber(c.number, c.qualifier, c.choice);
        EXPECT_STREQ(rows[row].fullSymbol, c.full) << c.number << " " << c.qualifier << " " << c.choice;
        EXPECT_STREQ(rows[row].qualifier, c.expectedQualifier) << c.number << " " << c.qualifier << " " << c.choice;
    }
    // With an empty qualifier, choice 2 gives the rhombohedral row in all seven groups, including
    // 146 and 161, whose rhombohedral rows carry choice 1.
    for (int n : {146, 148, 155, 160, 161, 166, 167})
        EXPECT_STREQ(rows[FindRowByNumber(n, "", 2)].qualifier, "Rhombohedral") << n;
}

// A symbol, qualifier and choice for FindRowByName, with the group number and full symbol
// expected.
struct NameCase {
    const char* symbol;
    const char* qualifier;
    int choice;
    int number;
    const char* full;
};

TEST(SpaceGroupTable, FindsSettingsByName)
{
    // Lookup ignores case, spaces, underscores and parentheses, and also accepts Schoenflies
    // symbols. A short symbol takes the b-unique cell, and choice 2 takes the c-unique one.
    // Unknown or empty text returns row 0, whose number is 0 and whose full symbol is empty.
    const NameCase cases[] = {
        {"IA-3D", "", 0, 230, "IA-3D"},
        {"Ia-3d", "", 0, 230, "IA-3D"},
        {"OH-10", "", 0, 230, "IA-3D"},
        {"p 21/c", "", 0, 14, "P121/C1"},
        {"P 21/a", "", 0, 14, "P121/A1"},
        {"P 21/a", "", 2, 14, "P1121/A"},
        {"P 1 21/n 1", "", 0, 14, "P121/N1"},
        {"P_4(3)_2_2", "", 0, 95, "P4322"},
        // As written first; a "b" after a digit is a bar only when that finds nothing.
        {"P 4 b m", "", 0, 100, "P4BM"},
        {"P -4 b 2", "", 0, 117, "P-4B2"},
        {"P 1 1 b", "", 0, 7, "P11B"},
        {"P6bm2", "", 0, 187, "P-6M2"},
        {"P4b21m", "", 0, 113, "P-421M"},
        // Setting suffixes and the H lattice.
        {"I 41/a m d :2", "", 0, 141, "I41/AMD"},
        {"R -3 c :R", "", 0, 167, "R-3C"},
        {"H 3", "", 0, 146, "R3"},
        {"H 3 2", "", 0, 155, "R32"},
        {"F d -3 m :2", "Origin-1", 0, 227, "FD-3M"},
        {"nonsense", "", 0, 0, ""},
        {"", "", 0, 0, ""},
    };
    for (const NameCase& c : cases) {
        const int row = FindRowByName(c.symbol, c.qualifier, c.choice);
        EXPECT_EQ(rows[row].number, c.number) << c.symbol;
        EXPECT_STREQ(rows[row].fullSymbol, c.full) << c.symbol;
    }
    // The ":2" suffix selects Origin-2 and ":R" selects Rhombohedral. An "H" lattice letter and a
    // plain "R" both select the hexagonal cell. A qualifier passed in overrides the suffix.
    EXPECT_STREQ(rows[FindRowByName("I 41/a m d :2", "", 0)].qualifier, "Origin-2");
    EXPECT_STREQ(rows[FindRowByName("R -3 c :R", "", 0)].qualifier, "Rhombohedral");
    EXPECT_STREQ(rows[FindRowByName("H 3", "", 0)].qualifier, "Hexagonal");
    EXPECT_STREQ(rows[FindRowByName("R 3", "", 0)].qualifier, "Hexagonal");
    EXPECT_STREQ(rows[FindRowByName("F d -3 m :2", "Origin-1", 0)].qualifier, "Origin-1") << "given qualifier wins";
}

TEST(SpaceGroupTable, TheTextsOfFilesFindGemmisSetting)
{
    // Each line gives a symbol as files write it, its group number, gemmi's spaced symbol, and an
    // ext. The symbol must resolve to that number, and the row found from the entry's number,
    // qualifier and choice must carry gemmi's spelling. Only the H, R, 1 and 2 exts are checked
    // against the qualifier.
    std::ifstream in(ZYL_TEST_DATA_DIR "/crystal/space_group_symbols_gemmi.tsv");
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = Split(line, '\t');
        SCOPED_TRACE(f.at(0));
        const SymTableEntry entry(f.at(0).c_str(), "", 0);
        ASSERT_TRUE(entry.IsNameFound());
        EXPECT_EQ(entry.GetNumber(), std::stoi(f.at(1)));
        const int row = FindRowByNumber(entry.GetNumber(), entry.GetQualifier().c_str(), entry.GetChoice());
        EXPECT_EQ(std::string(rows[row].spacedSymbol), f.at(2));
        const std::string ext = f.at(3);
        if (ext == "H" || ext == "R") {
            EXPECT_EQ(entry.GetQualifier(), ext == "H" ? "Hexagonal" : "Rhombohedral");
        } else if (ext == "1" || ext == "2") {
            EXPECT_EQ(entry.GetQualifier(), ext == "1" ? "Origin-1" : "Origin-2");
        }
        ++count;
    }
    // Requiring more than 20 lines keeps a missing or empty file from passing with no checks.
    EXPECT_GT(count, 20);
}

TEST(SymTableEntry, CarriesTheSettingAndItsOperators)
{
    // Built from group 14 with choice 0, the entry reports choice 1, its default setting. An
    // unknown name leaves IsNameFound false and the number at 1. A standard setting has an empty
    // permutation, and the PMNB row reports "b-ac".
    const SymTableEntry entry(14, "", 0);
    EXPECT_EQ(entry.GetNumber(), 14);
    EXPECT_EQ(entry.GetChoice(), 1);
    EXPECT_EQ(entry.GetShortSymbol(), "P21/C");
    EXPECT_EQ(entry.GetFullSymbol(), "P121/C1");
    EXPECT_EQ(entry.GetSchoenflies(), "C2H-5");
    EXPECT_EQ(entry.GetQualifier(), "B-Unique");
    EXPECT_EQ(entry.GetNumOperators(), 4);
    const SymTableEntry unknown("Q99", "", 0);
    EXPECT_FALSE(unknown.IsNameFound());
    EXPECT_EQ(unknown.GetNumber(), 1);
    EXPECT_EQ(SymTableEntry("P 4 2 2", "", 0).GetPermutation(), "");
    EXPECT_EQ(SymTableEntry(62, "", 2).GetPermutation(), "b-ac");
}

} // namespace
} // namespace Orlun_MolecularDataModel
