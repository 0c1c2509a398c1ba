/*
 * Checks the one element table that the whole process shares: lookups by symbol, name, type,
 * atomic number and position, the values, oxidation states and bonding radii of built-in rows,
 * changes and resets, and user elements added and removed. It also checks the stored form of an
 * element, its round trip and damaged input, a reference file of masses, and the element array.
 * Every test works on the same table, so tests that change it put it back: ChangesAndReset ends
 * with a full reset, and the UserElements fixture reloads the built-in table after each of its
 * tests. Element copies that never enter the table are freed by OwnedElement.
 */
#include "ElementTestAccess.h"

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementArray.h"
#include "datamodel/molecule/ElementFactory.h"

#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// This is the factory's single table, so a change made through it is seen by every later lookup,
// even in later tests.
ElementFactory& Table()
{
    return *ElementFactory::GetElementFactory();
}

const Element* ByType(int z)
{
    return Table().FindElementByType(static_cast<ElementType>(z));
}

// Serialize both writes and reads, so it is not const, hence the cast for storing.
std::vector<uint8_t> Store(const Element& element)
{
    return ArchiveBytes::Store([&](CArchive& ar) { const_cast<Element&>(element).Serialize(ar); });
}

void Load(const std::vector<uint8_t>& bytes, Element& element)
{
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { element.Serialize(ar); });
}

// Deletes, when its scope ends, an element copy that the table never takes.
struct OwnedElement {
    explicit OwnedElement(Element* e) : element(e) {}
    ~OwnedElement() { delete element; }
    Element* element;
};

// Tests that add user elements put the built-in table back afterwards.
class UserElements : public testing::Test {
protected:
    // TearDown runs after each test, pass or fail, so user elements added there do not reach later
    // tests.
    void TearDown() override { ElementTestAccess::Reload(); }
};

} // namespace

// One- and two-letter texts match a symbol in any case. Three or more characters match on the
// first letter alone, so "CA1" gives C while "zn2" gives "?", since Z is no symbol. Leading spaces
// are not trimmed.
TEST(ElementTable, SymbolLookup)
{
    struct Case {
        const char* text;
        const char* symbol;
    };
    const Case cases[] = {
        {"H", "H"},     {"h", "H"},     {"cA", "Ca"},   {"CA", "Ca"},  {"ca", "Ca"},  {"Cl", "Cl"},
        {"cl", "Cl"},   {"CL", "Cl"},   {"c", "C"},     {"he", "He"},  {"Lr", "Lr"},  {"?", "?"},
        // Three characters or more: the first letter alone.
        {"CA1", "C"},   {"Cl1", "C"},   {"Unknown", "U"}, {"HOH", "H"}, {"zn2", "?"},
        // Nothing found gives the unknown element.
        {"", "?"},      {"Xx", "?"},    {"q", "?"},     {"1", "?"},    {" C", "?"},
    };
    for (const Case& c : cases) {
        const Element* element = Table().FindElement(c.text);
        ASSERT_NE(element, nullptr) << c.text;
        EXPECT_EQ(element->GetSymbol(), c.symbol) << "\"" << c.text << "\"";
    }
}

// Only the whole name matches, in any case. A prefix or a trailing space finds the unknown element
// rather than null.
TEST(ElementTable, NameLookupIgnoresCase)
{
    struct Case {
        const char* name;
        const char* symbol;
    };
    const Case cases[] = {
        {"carbon", "C"},   {"CARBON", "C"},    {"Carbon", "C"},   {"aluminum", "Al"}, {"cesium", "Cs"},
        {"Carb", "?"},     {"carbon ", "?"},   {"", "?"},         {"Unknown", "?"},   {"Lawrencium", "Lr"},
    };
    for (const Case& c : cases) {
        const Element* element = Table().FindElementByName(c.name);
        ASSERT_NE(element, nullptr) << c.name;
        EXPECT_EQ(element->GetSymbol(), c.symbol) << "\"" << c.name << "\"";
    }
}

TEST(ElementTable, TypeAndNumberLookups)
{
    struct Case {
        int value;
        const char* symbol;
    };
    // Type 0 and types outside 1 to 103 all give the unknown element, whether looked up by type or
    // by atomic number.
    const Case cases[] = {{0, "?"}, {1, "H"}, {6, "C"}, {26, "Fe"}, {103, "Lr"}, {104, "?"}, {-1, "?"}};
    for (const Case& c : cases) {
        ASSERT_NE(ByType(c.value), nullptr);
        EXPECT_EQ(ByType(c.value)->GetSymbol(), c.symbol) << c.value;
        ASSERT_NE(Table().FindElementByAtomicNumber(c.value), nullptr);
        EXPECT_EQ(Table().FindElementByAtomicNumber(c.value)->GetSymbol(), c.symbol) << c.value;
        EXPECT_EQ(Table().GetElementSymbol(static_cast<ElementType>(c.value)), c.symbol) << c.value;
    }
    EXPECT_EQ(Table().GetElementName(ElementType(8)), "Oxygen");
    // A type with no element still gets the name Unknown.
    EXPECT_EQ(Table().GetElementName(ElementType(500)), "Unknown");
}

TEST(ElementTable, EveryBuiltInRowIsConsistent)
{
    // The count leaves out the unknown element even though type 0 has a row, so the loop walks 104
    // rows.
    EXPECT_EQ(Table().GetNumElements(), 103);
    for (int z = 0; z <= 103; ++z) {
        const Element* element = ByType(z);
        EXPECT_EQ(element->GetType(), z);
        EXPECT_EQ(element->GetAtomicNumber(), z);
        EXPECT_FALSE(element->GetUser()) << z;
        // Built-in colours are expected with alpha 0.
        EXPECT_EQ(element->GetColor().GetA(), 0) << z;
        EXPECT_GE(element->GetNumOxidationStates(), 0);
        EXPECT_LE(element->GetNumOxidationStates(), 5);
        // Looking up a row's own symbol and name must give back the very same pointer.
        EXPECT_EQ(Table().FindElement(element->GetSymbol()), element) << z;
        EXPECT_EQ(Table().FindElementByName(element->GetName()), element) << z;
    }
}

TEST(ElementTable, ValuesOfSomeRows)
{
    const Element* unknown = ByType(0);
    EXPECT_EQ(unknown->GetSymbol(), "?");
    EXPECT_EQ(unknown->GetName(), "Unknown");
    EXPECT_EQ(unknown->GetColor(), Color(0xFF, 0x10, 0x93));
    // Exact float equality holds here because both sides are the same float literal.
    EXPECT_EQ(unknown->GetCovalentRadius(), 0.7f);

    const Element* chlorine = ByType(17);
    EXPECT_EQ(chlorine->GetName(), "Chlorine");
    EXPECT_EQ(chlorine->GetVDWRadius(), 1.75f);
    EXPECT_EQ(chlorine->GetCovalentRadius(), 0.99f);
    EXPECT_EQ(chlorine->GetCommonOxidationState(), 1);
    EXPECT_EQ(chlorine->GetAtomicWeight(), 35.453f);
    EXPECT_EQ(chlorine->GetExactMass(), 34.968852729);
    EXPECT_EQ(chlorine->GetColor(), Color(0x20, 0xF0, 0x20));

    // Gallium's common state is its only listed state.
    EXPECT_EQ(ByType(31)->GetCommonOxidationState(), 3);
    EXPECT_EQ(ByType(31)->GetNumOxidationStates(), 1);
}

// States come back in stored order, not sorted, and duplicates are kept: type 63 lists 3 twice,
// and type 2 has none.
TEST(ElementTable, OxidationStatesInStoredOrder)
{
    struct Case {
        int z;
        std::vector<int> states;
    };
    const Case cases[] = {
        {7, {3, 5, 4, 2}}, {6, {4, 2, 0}}, {17, {1, 3, 5, 7}}, {25, {7, 6, 4, 2, 3}}, {63, {3, 3}}, {2, {}},
    };
    for (const Case& c : cases) {
        const Element* element = ByType(c.z);
        ASSERT_EQ(element->GetNumOxidationStates(), static_cast<int>(c.states.size())) << c.z;
        // The -9 sentinels show that GetOxidationStates writes only as many slots as there are
        // states.
        int filled[6] = {-9, -9, -9, -9, -9, -9};
        element->GetOxidationStates(filled);
        for (size_t i = 0; i < c.states.size(); ++i)
            EXPECT_EQ(filled[i], c.states[i]) << c.z << " state " << i;
        for (size_t i = c.states.size(); i < 6; ++i)
            EXPECT_EQ(filled[i], -9) << c.z << " slot " << i << " must stay untouched";
    }
}

TEST(ElementTable, BondingRadii)
{
    struct Case {
        int z;
        float radius;
    };
    // The expected radius is the covalent radius times 1.15. It is zero for the alkali and
    // alkaline-earth metals and for types 57, 70, 89 and 102.
    const Case cases[] = {
        {0, 0.7f * 1.15f},  {1, 0.32f * 1.15f}, {6, 0.77f * 1.15f}, {3, 0.0f},   {4, 0.0f},
        {11, 0.0f},         {12, 0.0f},         {19, 0.0f},         {20, 0.0f},  {37, 0.0f},
        {38, 0.0f},         {55, 0.0f},         {56, 0.0f},         {87, 0.0f},  {88, 0.0f},
        {57, 0.0f},         {70, 0.0f},         {89, 0.0f},         {102, 0.0f}, {71, 1.56f * 1.15f},
        {103, 0.84f * 1.15f}, {21, 1.44f * 1.15f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByType(c.z)->GetBondingRadius(), c.radius) << c.z;
    // Worked: carbon gives 0.77 × 1.15 = 0.8855.
    EXPECT_NEAR(ByType(6)->GetBondingRadius(), 0.8855, 1e-6);
}

TEST(ElementTable, NameAndSymbolByPosition)
{
    // The int overloads take a zero-based position, one below the atomic number, so position 5 is
    // carbon. Positions 103 and -1 lie past the ends and give the unknown element.
    EXPECT_EQ(Table().GetElementName(0), "Hydrogen");
    EXPECT_EQ(Table().GetElementSymbol(5), "C");
    EXPECT_EQ(Table().GetElementName(102), "Lawrencium");
    EXPECT_EQ(Table().GetElementName(103), "Unknown");
    EXPECT_EQ(Table().GetElementSymbol(103), "?");
    EXPECT_EQ(Table().GetElementSymbol(-1), "?");
}

TEST(ElementTable, ChangesAndReset)
{
    // The pointer taken before the changes sees them, so the row is changed in place.
    const Element* carbon = ByType(6);
    Table().ChangeVDWRadius(ElementType(6), 2.0f);
    Table().ChangeCovalentRadius(ElementType(6), 1.0f);
    Table().ChangeColor(ElementType(6), Color(1, 2, 3));
    EXPECT_EQ(carbon->GetVDWRadius(), 2.0f);
    EXPECT_EQ(carbon->GetCovalentRadius(), 1.0f);
    EXPECT_EQ(carbon->GetColor(), Color(1, 2, 3));
    // The bonding radius follows the new covalent radius: 1.0 × 1.15.
    EXPECT_EQ(carbon->GetBondingRadius(), 1.0f * 1.15f);

    // Resetting another type leaves carbon as it is.
    Table().ResetElementData(ElementType(7));
    EXPECT_EQ(carbon->GetVDWRadius(), 2.0f);

    Table().ResetElementData(ElementType(6));
    EXPECT_EQ(carbon->GetVDWRadius(), 1.55f);
    EXPECT_EQ(carbon->GetCovalentRadius(), 0.77f);
    EXPECT_EQ(carbon->GetColor(), Color(0x92, 0x92, 0x92));

    Table().ChangeColor(ElementType(8), Color(9, 9, 9));
    Table().ChangeVDWRadius(ElementType(1), 3.0f);
    // With no type given, the reset restores every row.
    Table().ResetElementData();
    EXPECT_EQ(ByType(8)->GetColor(), Color(0xF0, 0x00, 0x00));
    EXPECT_EQ(ByType(1)->GetVDWRadius(), 1.1f);
}

TEST(ElementTable, TheUnknownElementIsNeverChanged)
{
    const Element* unknown = ByType(0);
    // Changes to type 0 are ignored.
    Table().ChangeColor(ElementType(0), Color(1, 2, 3));
    Table().ChangeVDWRadius(ElementType(0), 5.0f);
    // A type that no element has falls back to nothing, not to the unknown element.
    Table().ChangeColor(ElementType(150), Color(1, 2, 3));
    // Types 150 and -4 have no element, and changing them must not touch the unknown one.
    Table().ChangeCovalentRadius(ElementType(-4), 5.0f);
    Table().ResetElementData(ElementType(0));
    EXPECT_EQ(unknown->GetColor(), Color(0xFF, 0x10, 0x93));
    EXPECT_EQ(unknown->GetVDWRadius(), 0.65f);
    EXPECT_EQ(unknown->GetCovalentRadius(), 0.7f);
}

TEST(ElementTable, RemovingABuiltInElementIsRefused)
{
    // A built-in element is refused, as is null, and carbon stays found by its symbol with the
    // count unchanged.
    Element* carbon = const_cast<Element*>(ByType(6));
    EXPECT_FALSE(Table().RemoveUserElement(carbon));
    EXPECT_FALSE(Table().RemoveUserElement(nullptr));
    EXPECT_EQ(Table().FindElement("C"), carbon);
    EXPECT_EQ(Table().GetNumElements(), 103);
}

TEST_F(UserElements, AddAndRemoveKeepTheCountRight)
{
    // The copy takes carbon's data but is marked as a user element. With a new symbol, adding it
    // adds a row.
    Element* user = ElementTestAccess::Copy(6);
    EXPECT_TRUE(user->GetUser());
    EXPECT_EQ(user->GetCovalentRadius(), 0.77f);
    ElementTestAccess::SetSymbol(user, "Xx");

    EXPECT_TRUE(Table().AddUserElement(user));
    EXPECT_EQ(Table().GetNumElements(), 104);
    // Symbol lookup of user elements also ignores case.
    EXPECT_EQ(Table().FindElement("xx"), user);

    EXPECT_TRUE(Table().RemoveUserElement(user));
    EXPECT_EQ(Table().GetNumElements(), 103);
    EXPECT_EQ(Table().FindElement("Xx")->GetSymbol(), "?");
    // A second removal of the same element is refused, and the count stays.
    EXPECT_FALSE(Table().RemoveUserElement(user));
    EXPECT_EQ(Table().GetNumElements(), 103);
    EXPECT_FALSE(Table().AddUserElement(nullptr));
}

TEST_F(UserElements, DisplacedElementStaysValidAndIsFreedAtUnload)
{
    const Element* carbon = ByType(6);
    Element* user = ElementTestAccess::Copy(6);
    ElementTestAccess::SetName(user, "Carbon twelve");
    EXPECT_TRUE(Table().AddUserElement(user));
    // The same symbol: the entry is replaced and the count stays.
    EXPECT_EQ(Table().GetNumElements(), 103);
    // Lookups by the shared symbol now find the user element.
    EXPECT_EQ(Table().FindElement("C"), user);
    // An atom may still hold the displaced element.
    EXPECT_EQ(carbon->GetName(), "Carbon");
    // Adding the same element again changes nothing.
    EXPECT_TRUE(Table().AddUserElement(user));
    EXPECT_EQ(Table().GetNumElements(), 103);
    // Both are freed when the table is (the leak checker watches this).
}

TEST_F(UserElements, RemovingTheOnlyUnknownStillGivesAnUnknownElement)
{
    // Copying type 0 gives a user element with symbol "?". After it is added and removed, failed
    // lookups and unknown types must still get an unknown element.
    Element* user = ElementTestAccess::Copy(0);
    ASSERT_EQ(user->GetSymbol(), "?");
    EXPECT_TRUE(Table().AddUserElement(user));
    EXPECT_TRUE(Table().RemoveUserElement(user));
    const Element* fallback = Table().FindElement("Xx");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetSymbol(), "?");
    EXPECT_EQ(Table().GetElementName(ElementType(200)), "Unknown");
}

TEST(ElementArchive, StoredFormOfAnElement)
{
    const std::vector<uint8_t> bytes = Store(*ByType(17));
    std::vector<uint8_t> expected{0x20, 0xF0, 0x20, 0x00, 8, 'C', 'h', 'l', 'o', 'r', 'i', 'n', 'e', 2, 'C', 'l',
                                  17, 0, 0, 0, 17, 0, 0, 0};
    // Only the leading bytes are compared byte by byte. The rest is checked by length alone:
    // 4+8+20+4+4+4+4 = 48 bytes after the prefix.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expected.size()), expected);
    // weight, exact mass, five states, their number, common state, two radii
    EXPECT_EQ(bytes.size(), expected.size() + 4 + 8 + 5 * 4 + 4 + 4 + 4 + 4);
}

TEST(ElementArchive, RoundTripKeepsEveryStoredField)
{
    // One hydrogen copy is read into again and again, so each load must overwrite every stored
    // field.
    OwnedElement read(ElementTestAccess::Copy(1));
    for (int z : {0, 7, 25, 63, 103}) {
        const Element* source = ByType(z);
        Load(Store(*source), *read.element);
        const Element& e = *read.element;
        EXPECT_EQ(e.GetName(), source->GetName());
        EXPECT_EQ(e.GetSymbol(), source->GetSymbol());
        EXPECT_EQ(e.GetType(), source->GetType());
        EXPECT_EQ(e.GetAtomicNumber(), source->GetAtomicNumber());
        EXPECT_EQ(e.GetAtomicWeight(), source->GetAtomicWeight());
        EXPECT_EQ(e.GetExactMass(), source->GetExactMass());
        EXPECT_EQ(e.GetColor(), source->GetColor());
        EXPECT_EQ(e.GetNumOxidationStates(), source->GetNumOxidationStates());
        EXPECT_EQ(e.GetCommonOxidationState(), source->GetCommonOxidationState());
        EXPECT_EQ(e.GetCovalentRadius(), source->GetCovalentRadius());
        EXPECT_EQ(e.GetVDWRadius(), source->GetVDWRadius());
        int expectedStates[5] = {}, readStates[5] = {};
        source->GetOxidationStates(expectedStates);
        e.GetOxidationStates(readStates);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(readStates[i], expectedStates[i]) << z;
        // The user flag is not stored: the copy stays a user element.
        EXPECT_TRUE(e.GetUser());
    }
}

TEST(ElementArchive, DamagedInputThrowsAndLeavesTheElementAsItWas)
{
    const std::vector<uint8_t> good = Store(*ByType(17));
    OwnedElement read(ElementTestAccess::Copy(1));
    // Every cut short of the full stream must throw, and the element must keep all its old fields,
    // so reading is all or nothing.
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + length);
        EXPECT_THROW(Load(cut, *read.element), CArchiveException) << length;
        EXPECT_EQ(read.element->GetSymbol(), "H") << length;
        EXPECT_EQ(read.element->GetAtomicNumber(), 1) << length;
    }

    // A number of oxidation states beyond the five slots.
    std::vector<uint8_t> tooMany = good;
    // The state count is the first of the last four 4-byte fields (count, common state, two
    // radii), so it sits 16 bytes before the end. Chlorine stores 4.
    const size_t countOffset = good.size() - 16;
    ASSERT_EQ(tooMany[countOffset], 4);
    // Six exceeds the five slots.
    tooMany[countOffset] = 6;
    EXPECT_THROW(Load(tooMany, *read.element), CArchiveException);
    for (size_t i = 0; i < 4; ++i)
        tooMany[countOffset + i] = 0xFF; // -1
    EXPECT_THROW(Load(tooMany, *read.element), CArchiveException);
    // After both refused loads, hydrogen's single state is still in place.
    EXPECT_EQ(read.element->GetSymbol(), "H");
    EXPECT_EQ(read.element->GetNumOxidationStates(), 1);
}

TEST(ElementTable, WeightsAndExactMassesMatchTheReference)
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/element_masses.csv");
    ASSERT_TRUE(in) << "element_masses.csv";
    std::string line;
    bool header = false;
    int rows = 0, corrected = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped, and the first remaining line must be
        // the header.
        if (line.empty() || line[0] == '#')
            continue;
        if (!header) {
            EXPECT_EQ(line, "Z,symbol,weight,exact_mass,weight_mark,mass_mark,note");
            header = true;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream columns(line);
        std::string field;
        while (std::getline(columns, field, ','))
            fields.push_back(field);
        // Short rows are padded with empty strings so that the mark columns can always be read.
        fields.resize(7);
        const int z = std::stoi(fields[0]);
        const double weight = std::stod(fields[2]);
        const double mass = std::stod(fields[3]);
        const Element* element = ByType(z);
        ASSERT_EQ(element->GetAtomicNumber(), z);
        // The symbol of type 0 is not compared.
        if (z > 0) {
            EXPECT_EQ(element->GetSymbol(), fields[1]);
        }
        // A value marked "known" is not compared. Weights get a relative tolerance, for example
        // chlorine's 35.453 allows ±0.0177; exact masses get an absolute 1e-4.
        if (fields[4] != "known") {
            EXPECT_LE(std::fabs(element->GetAtomicWeight() - weight), 5e-4 * weight)
                << fields[1] << " weight " << element->GetAtomicWeight() << " against " << weight;
        }
        if (fields[5] != "known") {
            EXPECT_LE(std::fabs(element->GetExactMass() - mass), 1e-4)
                << fields[1] << " exact mass " << element->GetExactMass() << " against " << mass;
        }
        // Each true comparison adds 1. The file must hold 104 rows and 8 "corrected" marks across
        // both mark columns.
        corrected += (fields[4] == "corrected") + (fields[5] == "corrected");
        ++rows;
    }
    EXPECT_EQ(rows, 104);
    EXPECT_EQ(corrected, 8);
}

TEST(ElementArray, SizesAndAppends)
{
    const ElementArray empty;
    EXPECT_EQ(empty.GetSize(), 0);

    // The array starts with three null entries. Add appends after them and returns the new index,
    // 3.
    ElementArray array(3, 0);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[2], nullptr);
    EXPECT_EQ(array.Add(ByType(6)), 3);
    EXPECT_EQ(array.GetAt(3), ByType(6));
    array.SetAt(0, ByType(8));
    EXPECT_EQ(array[0], ByType(8));
    // Shrinking keeps the leading entries.
    array.SetSize(1);
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], ByType(8));
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    // GetAt checks its index and throws std::out_of_range past the end.
    EXPECT_THROW(array.GetAt(0), std::out_of_range);
}
