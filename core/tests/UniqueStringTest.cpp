/*
 * Tests interning: UniqueString values with equal text share one stored std::string, empty or null
 * text maps to UniqueStringTable::null, and the archive form goes through the table on the way
 * back in. Addresses are compared rather than contents, since sharing is the property under test.
 */
#include "core/UniqueString.h"

#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Reaches the table's protected interface on a table of its own.
class TableProbe : public UniqueStringTable {
public:
    using UniqueStringTable::Add;
    using UniqueStringTable::Find;
};

} // namespace

TEST(UniqueStringTest, EqualTextsShareOneCopy)
{
    const UniqueString a("Carbon");
    // Built at run time from two pieces, so the equal pointers come from the table and not from
    // merged string literals.
    const UniqueString b(std::string("Carb") + "on");
    const UniqueString c(a);
    EXPECT_EQ(a.StringPtr(), b.StringPtr());
    EXPECT_EQ(a.StringPtr(), c.StringPtr());
    EXPECT_EQ(a.String(), "Carbon");

    // Keys compare exactly.
    EXPECT_NE(UniqueString("carbon").StringPtr(), a.StringPtr());
    EXPECT_NE(UniqueString("Carbon ").StringPtr(), a.StringPtr());
}

TEST(UniqueStringTest, EmptyTextsAreTheNullString)
{
    EXPECT_EQ(UniqueString("").StringPtr(), &UniqueStringTable::null);
    EXPECT_EQ(UniqueString(static_cast<const char*>(nullptr)).StringPtr(), &UniqueStringTable::null);
    EXPECT_EQ(UniqueString(std::string()).StringPtr(), &UniqueStringTable::null);
    EXPECT_EQ(UniqueString("").String(), "");
}

TEST(UniqueStringTest, AssignmentInterns)
{
    UniqueString name("Oxygen");
    const std::string* oxygen = name.StringPtr();
    name = "Nitrogen";
    EXPECT_EQ(name.StringPtr(), UniqueString("Nitrogen").StringPtr());
    name = std::string("Oxygen");
    // Assigning text that is already interned gives back the address it had before.
    EXPECT_EQ(name.StringPtr(), oxygen);
    name = UniqueString("");
    EXPECT_EQ(name.StringPtr(), &UniqueStringTable::null);
}

TEST(UniqueStringTest, InternedTextsKeepTheirAddressesAsTheTableGrows)
{
    const UniqueString first("first interned text");
    const std::string* address = first.StringPtr();
    // 5000 further additions make the table grow; the first address must still point at the same
    // text.
    for (int i = 0; i < 5000; ++i)
        UniqueString filler("filler " + std::to_string(i));
    EXPECT_EQ(UniqueString("first interned text").StringPtr(), address);
    EXPECT_EQ(*address, "first interned text");
}

TEST(UniqueStringTest, TableFindsOnlyWhatWasAdded)
{
    TableProbe table;
    EXPECT_EQ(table.Find("Argon"), &UniqueStringTable::null); // before the first Add
    const std::string* argon = table.Add("Argon");
    EXPECT_EQ(*argon, "Argon");
    // Adding equal text again returns the first copy.
    EXPECT_EQ(table.Add(std::string("Argon")), argon);
    EXPECT_EQ(table.Find("Argon"), argon);
    EXPECT_EQ(table.Find("argon"), &UniqueStringTable::null);
    EXPECT_EQ(table.Find(""), &UniqueStringTable::null);
    EXPECT_EQ(table.Find(nullptr), &UniqueStringTable::null);
    EXPECT_EQ(table.Add(""), &UniqueStringTable::null);
    EXPECT_EQ(table.Add(static_cast<const char*>(nullptr)), &UniqueStringTable::null);
}

TEST(UniqueStringTest, SerializeRoundTripInterns)
{
    // Three bytes with a NUL inside, so the test checks that the length, not a terminator, bounds
    // the text.
    const std::string withNul("a\0b", 3);
    const std::vector<uint8_t> stored = ArchiveBytes::Store([&](CArchive& ar) {
        UniqueString("Helium").Serialize(ar);
        UniqueString(withNul).Serialize(ar);
        UniqueString("").Serialize(ar);
    });
    // Each text is stored as a length byte followed by its bytes; the empty text is a single 0.
    const std::vector<uint8_t> expected{6, 'H', 'e', 'l', 'i', 'u', 'm', 3, 'a', 0, 'b', 0};
    EXPECT_EQ(stored, expected);

    // Each starts as "x", so each read must replace its value.
    UniqueString helium("x");
    UniqueString nul("x");
    UniqueString empty("x");
    ArchiveBytes::Load(stored, [&](CArchive& ar) {
        helium.Serialize(ar);
        nul.Serialize(ar);
        empty.Serialize(ar);
    });
    EXPECT_EQ(helium.StringPtr(), UniqueString("Helium").StringPtr());
    EXPECT_EQ(nul.String(), withNul);
    // The embedded NUL does not end the text, so it is interned apart from "a".
    EXPECT_NE(nul.StringPtr(), UniqueString("a").StringPtr());
    EXPECT_EQ(empty.StringPtr(), &UniqueStringTable::null);
}

TEST(UniqueStringTest, TruncatedArchiveThrows)
{
    // Claims 10 bytes but holds 2.
    const std::vector<uint8_t> bytes{10, 'a', 'b'};
    UniqueString name("kept");
    EXPECT_THROW(ArchiveBytes::Load(bytes, [&](CArchive& ar) { name.Serialize(ar); }), CArchiveException);
    // A failed read leaves the previous value in place.
    EXPECT_EQ(name.String(), "kept");
}
