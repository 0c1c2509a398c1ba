// The user property table: its typed values, their text forms and their stored form.

#include "KeyedArchiveSupport.h"
#include "ModelTestClasses.h"

#include "datamodel/objects/DataStorage.h"
#include "datamodel/objects/Property.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;
using KeyedTest::Int32;
using KeyedTest::operator+;

constexpr unsigned readWrite = DataStorage::Readable | DataStorage::Writable;

// Writes value through its own Serialize into a byte buffer. Load calls the same Serialize again,
// this time on the archive ArchiveBytes::Load gives it to read from. Both helpers pass the same
// trailing 8, so bytes made here read back there.
template <typename T>
Bytes Store(T& value)
{
    return ArchiveBytes::Store([&](CArchive& ar) { value.Serialize(ar); }, 8);
}

template <typename T>
void Load(const Bytes& bytes, T& value)
{
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { value.Serialize(ar); }, 8);
}

// Writes value, then reads those bytes into a fresh default-made T, so anything the result holds
// came through the stored form. T therefore needs a default constructor.
template <typename T>
T RoundTrip(T& value)
{
    T read;
    Load(Store(value), read);
    return read;
}

// The value of a storage, whatever its type, as one comparable text.
std::string Describe(const DataStorage& s)
{
    // Starts with type/count/flags, then tries every typed Get; a Get for another type is refused
    // and adds nothing. For example, a pointer read back from a file gives "1/1/6: null ": its
    // text form is empty, hence the trailing space.
    std::string out = std::to_string(s.GetType()) + "/" + std::to_string(s.GetCount()) + "/" +
                      std::to_string(s.GetFlags()) + ":";
    // Every out value starts empty, so a refused Get leaves nothing undefined to print.
    int32_t count = 0;
    int32_t* longs = nullptr;
    float* floats = nullptr;
    unsigned char* bytes = nullptr;
    void* pointer = nullptr;
    Base* object = nullptr;
    if (s.Get(count, longs))
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(longs[i]);
    if (s.Get(count, floats))
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(floats[i]);
    if (s.Get(count, bytes))
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(bytes[i]);
    if (s.Get(pointer))
        out += pointer != nullptr ? " pointer" : " null";
    if (s.Get(object))
        out += " object " + std::to_string(object != nullptr ? object->GetOID() : 0);
    return out + " " + s.GetAsString();
}

TEST(DataStorage, EveryTypeHasItsCountAndSize)
{
    const int32_t longs[] = {1, -2, 3};
    const float floats[] = {0.5f, -1.25f};
    const unsigned char bytes[] = {0, 255, 7, 9};
    int anything = 0;
    TestNode node;
    // Each row gives the type code, count and byte size. The text "abc" counts its closing NUL, so
    // 4 and 4. A long array takes four bytes per element, 3 × 4 = 12. A null text, or a null long
    // array asked for 3 elements, counts 0. All rows use flags 2.
    const struct {
        DataStorage storage;
        int type;
        int32_t count;
        int32_t size;
    } cases[] = {
        {DataStorage(), 0, 0, 0},
        {DataStorage(static_cast<void*>(&anything), 2), 1, 1, 4},
        {DataStorage(int32_t(-7), 2), 2, 1, 4},
        {DataStorage(3, longs, 2), 3, 3, 12},
        {DataStorage(2.5f, 2), 4, 1, 4},
        {DataStorage(2, floats, 2), 5, 2, 8},
        {DataStorage("abc", 2), 6, 4, 4},
        {DataStorage(static_cast<const char*>(nullptr), 2), 6, 0, 0},
        {DataStorage(4, bytes, 2), 7, 4, 4},
        {DataStorage(&node, 2), 8, 1, 4},
        {DataStorage(3, static_cast<const int32_t*>(nullptr), 2), 3, 0, 0},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the Describe text to any failure, so a bad row names its value.
        SCOPED_TRACE(Describe(c.storage));
        EXPECT_EQ(c.storage.GetType(), c.type);
        EXPECT_EQ(c.storage.GetCount(), c.count);
        EXPECT_EQ(c.storage.GetSize(), c.size);
    }
    // A default storage is type 0 with nothing in it, yet it still carries the Readable bit.
    EXPECT_EQ(DataStorage().GetFlags(), unsigned(DataStorage::Readable));
}

TEST(DataStorage, GetAnswersOnlyForItsOwnType)
{
    const DataStorage number(int32_t(12), 2);
    float f = 9.5f;
    char* text = nullptr;
    Base* object = nullptr;
    // A refused Get returns false and leaves its argument as it was, so f still holds 9.5
    // afterwards.
    EXPECT_FALSE(number.Get(f));
    EXPECT_EQ(f, 9.5f);
    EXPECT_FALSE(number.Get(text));
    EXPECT_FALSE(number.Get(object));
    int32_t value = 0;
    EXPECT_TRUE(number.Get(value));
    EXPECT_EQ(value, 12);

    const DataStorage words("abc", 2);
    // For a text, Get hands out a char pointer to the stored characters.
    ASSERT_TRUE(words.Get(text));
    EXPECT_STREQ(text, "abc");
}

TEST(DataStorage, TextForms)
{
    EXPECT_EQ(DataStorage(int32_t(-42), 2).GetAsString(), "-42");
    // A float prints with six decimals, the way %f does. An array and an empty storage have no
    // text form and give "".
    EXPECT_EQ(DataStorage(1.5f, 2).GetAsString(), "1.500000");
    EXPECT_EQ(DataStorage("word", 2).GetAsString(), "word");
    EXPECT_EQ(DataStorage(static_cast<const char*>(nullptr), 2).GetAsString(), "");
    const int32_t longs[] = {1};
    EXPECT_EQ(DataStorage(1, longs, 2).GetAsString(), "");
    EXPECT_EQ(DataStorage().GetAsString(), "");

    // The two-argument form takes a width and a precision. 42 padded to width 5 gives three
    // spaces. 1.25 to one decimal prints 1.2, padded to seven characters. Precision 0 leaves a
    // long or a text whole, and an array stays empty whatever the width.
    EXPECT_EQ(DataStorage(int32_t(42), 2).GetAsString(5, 0), "   42");
    EXPECT_EQ(DataStorage(1.25f, 2).GetAsString(7, 1), "    1.2");
    EXPECT_EQ(DataStorage("ab", 2).GetAsString(4, 0), "  ab");
    EXPECT_EQ(DataStorage(1, longs, 2).GetAsString(4, 2), "");
}

TEST(DataStorage, SetFromStringReadsLikeScanf)
{
    // Each row holds the starting value, the text given, whether it is taken, and the text form
    // after. A number is read from the front like scanf: leading spaces are skipped and trailing
    // letters ignored ("12x" → 12, "2e1kg" → 20). A text that starts with no number, overflows the
    // type (eleven digits for a long, 1e300 for a float) or reads "nan" is refused. A text value
    // takes any text, even an empty one.
    const struct {
        DataStorage start;
        const char* text;
        bool ok;
        const char* after;
    } cases[] = {
        {DataStorage(int32_t(5), 2), "12x", true, "12"},
        {DataStorage(int32_t(5), 2), "  -3", true, "-3"},
        {DataStorage(int32_t(5), 2), "x12", false, "5"},
        {DataStorage(int32_t(5), 2), "", false, "5"},
        {DataStorage(int32_t(5), 2), "99999999999", false, "5"},
        {DataStorage(0.0f, 2), "1.5", true, "1.500000"},
        {DataStorage(0.0f, 2), "2e1kg", true, "20.000000"},
        {DataStorage(0.0f, 2), "kg", false, "0.000000"},
        {DataStorage(0.0f, 2), "nan", false, "0.000000"},
        {DataStorage(0.0f, 2), "1e300", false, "0.000000"},
        {DataStorage("abc", 2), "hello", true, "hello"},
        {DataStorage("abc", 2), "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DataStorage s = c.start;
        // Flags 6 are passed with every text; the check below shows that a taken text adopts them
        // in place of the starting 2.
        EXPECT_EQ(s.SetFromString(c.text, 6), c.ok);
        EXPECT_EQ(s.GetAsString(), c.after);
        // A refused text changes nothing, the flags included.
        EXPECT_EQ(s.GetFlags(), c.ok ? 6u : 2u);
    }

    // Storing a longer text grows count and size with it: "fives" is five characters plus its NUL,
    // so 6.
    DataStorage text("abc", 2);
    ASSERT_TRUE(text.SetFromString("fives", 2));
    EXPECT_EQ(text.GetCount(), 6);
    EXPECT_EQ(text.GetSize(), 6);

    const int32_t longs[] = {1, 2};
    const Base* noObject = nullptr;
    // An empty storage, a long array and an object reference take no text at all; each refuses
    // even "1" and keeps its flags 2.
    for (DataStorage other : {DataStorage(), DataStorage(2, longs, 2), DataStorage(noObject, 2)}) {
        EXPECT_FALSE(other.SetFromString("1", 6));
        EXPECT_EQ(other.GetFlags(), 2u);
    }
}

TEST(DataStorage, NumbersIgnoreTheLocale)
{
    // setlocale's result is copied into a string because the pointer it returns may be overwritten
    // by the next call; the copy is used to restore the locale afterwards.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // de_DE writes decimals with a comma, so a parse or print that followed the locale would fail
    // on "2.5" or give "2,500000".
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    DataStorage s(0.0f, 2);
    const bool ok = s.SetFromString("2.5", 2);
    // Parse and print both run under de_DE, and the previous locale is put back before any check
    // runs.
    const std::string text = s.GetAsString();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "2.500000");
}

TEST(DataStorage, FlagBits)
{
    // The flag bits read back as Temporary 1, Readable 2 and Writable 4, so temporary plus
    // writable gives 5. With flags 0 the storage counts as private. At 5, writable but not
    // readable, it no longer does, and SetPrivate(false) there changes no bit.
    DataStorage s(int32_t(1), 0);
    EXPECT_TRUE(s.IsPrivate());
    s.SetTemporary(true);
    s.SetWritable(true);
    EXPECT_EQ(s.GetFlags(), 5u);
    EXPECT_FALSE(s.IsPrivate());
    EXPECT_TRUE(s.IsTemporary());
    EXPECT_FALSE(s.IsReadable());
    s.SetPrivate(false);
    EXPECT_EQ(s.GetFlags(), 5u);
    s.SetTemporary(false);
    EXPECT_EQ(s.GetFlags(), 4u);
    s.SetPrivate(true);
    EXPECT_TRUE(s.IsPrivate());
}

TEST(DataStorage, CopiesOwnTheirBuffers)
{
    const int32_t longs[] = {1, 2, 3};
    DataStorage original(3, longs, 2);
    DataStorage copy(original);
    DataStorage assigned("x", 2);
    assigned = original;
    assigned = assigned;

    // The copy constructor and the assignment each hold their own array: writing 100 through the
    // original's pointer leaves both copies at 1. Assigning the storage to itself just before
    // keeps its three values.
    int32_t count = 0;
    int32_t* values = nullptr;
    ASSERT_TRUE(original.Get(count, values));
    values[0] = 100;
    ASSERT_TRUE(copy.Get(count, values));
    EXPECT_EQ(values[0], 1);
    ASSERT_TRUE(assigned.Get(count, values));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values[0], 1);

    DataStorage text("keep", 2);
    // Assigning a long over a text replaces the type as well as the value.
    text = DataStorage(int32_t(3), 2);
    EXPECT_EQ(text.GetAsString(), "3");
}

TEST(DataStorage, AReferenceToADeletedObjectIsNull)
{
    auto* node = new TestNode;
    const DataStorage s(node, 2);
    Base* object = nullptr;
    ASSERT_TRUE(s.Get(object));
    EXPECT_EQ(object, node);
    delete node;
    // object is set back to the old address first, so the null afterwards comes from Get. After
    // deletion, Get still answers for the object type but yields null.
    object = node;
    EXPECT_TRUE(s.Get(object));
    EXPECT_EQ(object, nullptr);
}

TEST(DataStorage, StoredFormOfEachType)
{
    const int32_t longs[] = {1, -2};
    const float floats[] = {0.5f};
    const unsigned char bytes[] = {9, 8, 7};
    // The four bytes of the float as they lie in memory; this is the payload expected for both
    // float kinds.
    auto floatBytes = [](float f) {
        Bytes b(4);
        std::memcpy(b.data(), &f, 4);
        return b;
    };
    int anything = 0;
    // Each stored form is an int32 type, an int32 count, one flag byte and then the payload. A
    // default storage writes type 0, count 0 and flag 2 with no payload. A text counts its NUL, so
    // "hi" gives 3. A null object reference writes identifier 0.
    const struct {
        DataStorage storage;
        Bytes expected;
    } cases[] = {
        {DataStorage(), Int32(0) + Int32(0) + Bytes{2}},
        // A pointer is never written: an address would make files differ from run to run.
        {DataStorage(static_cast<void*>(&anything), 6), Int32(1) + Int32(1) + Bytes{6} + Int32(0)},
        {DataStorage(int32_t(-5), 7), Int32(2) + Int32(1) + Bytes{7} + Int32(-5)},
        {DataStorage(2, longs, 2), Int32(3) + Int32(2) + Bytes{2} + Int32(1) + Int32(-2)},
        {DataStorage(0.5f, 2), Int32(4) + Int32(1) + Bytes{2} + floatBytes(0.5f)},
        {DataStorage(1, floats, 2), Int32(5) + Int32(1) + Bytes{2} + floatBytes(0.5f)},
        {DataStorage("hi", 4), Int32(6) + Int32(3) + Bytes{4, 'h', 'i', 0}},
        {DataStorage(3, bytes, 2), Int32(7) + Int32(3) + Bytes{2, 9, 8, 7}},
        {DataStorage(static_cast<const Base*>(nullptr), 2), Int32(8) + Int32(1) + Bytes{2} + Int32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.storage));
        DataStorage s = c.storage;
        const Bytes stored = Store(s);
        EXPECT_EQ(stored, c.expected);
        // The target starts as a long with flags 0, so a read that failed to replace type, value
        // or flags would show in Describe.
        DataStorage read(int32_t(99), 0);
        Load(stored, read);
        // A pointer comes back null but keeps its type, count and flags, since only 0 was written
        // for it.
        if (c.storage.GetType() == DataStorage::PointerData)
            EXPECT_EQ(Describe(read), "1/1/6: null ");
        else
            EXPECT_EQ(Describe(read), Describe(c.storage));
    }
}

TEST(DataStorage, AReferenceIsStoredAsTheObjectsIdentifier)
{
    TestNode node;
    DataStorage s(&node, 2);
    // A reference is written as type 8, count 1, the flag byte and then the referred object's OID
    // as an int32.
    EXPECT_EQ(Store(s), Int32(8) + Int32(1) + Bytes{2} + Int32(static_cast<int32_t>(node.GetOID())));

    // Read outside a keyed read, the stored identifier names nothing here: it is
    // never taken for whatever object now has that number.
    DataStorage read = RoundTrip(s);
    // object starts out pointing at node, so a null after Get must come from the storage.
    // ResolveReference, run outside a keyed read, still finds nothing.
    Base* object = &node;
    ASSERT_TRUE(read.Get(object));
    EXPECT_EQ(object, nullptr);
    read.ResolveReference();
    ASSERT_TRUE(read.Get(object));
    EXPECT_EQ(object, nullptr);
}

TEST(DataStorage, DamagedStoredFormsFail)
{
    // Each damaged form must throw CArchiveException and leave the target holding "kept". Type 9
    // is past the known 0..8, and types and counts must not be negative. A count of 0x40000000
    // longs would need 0x40000000 × 4 = 2^32 bytes, but only four follow. A text of 100 characters
    // has two, and a long needs four bytes but gets two.
    const Bytes cases[] = {
        Int32(9) + Int32(1) + Bytes{2} + Int32(0),           // unknown type
        Int32(-1) + Int32(1) + Bytes{2},                     // negative type
        Int32(3) + Int32(-1) + Bytes{2},                     // negative count
        Int32(3) + Int32(0x40000000) + Bytes{2} + Int32(1),  // count beyond the bytes
        Int32(6) + Int32(100) + Bytes{2, 'a', 'b'},          // text beyond the bytes
        Int32(2) + Int32(1) + Bytes{2, 1, 2},                // short value
    };
    for (const Bytes& bytes : cases) {
        DataStorage s("kept", 2);
        EXPECT_THROW(Load(bytes, s), CArchiveException);
        EXPECT_EQ(s.GetAsString(), "kept");
    }
}

TEST(DataStorage, AStoredTextEndsAtItsFirstNul)
{
    DataStorage s;
    // A stored text without a closing NUL still reads as "abc" and gets one added, so count 3
    // becomes 4. A text with an inner NUL keeps only what comes before it: "a" with count 2.
    Load(Int32(6) + Int32(3) + Bytes{2, 'a', 'b', 'c'}, s);
    EXPECT_EQ(s.GetAsString(), "abc");
    EXPECT_EQ(s.GetCount(), 4);
    Load(Int32(6) + Int32(4) + Bytes{2, 'a', 0, 'c', 0}, s);
    EXPECT_EQ(s.GetAsString(), "a");
    EXPECT_EQ(s.GetCount(), 2);
}

TEST(Property, SetReplaceAndRemoveKeepTheOrder)
{
    Property table;
    EXPECT_EQ(table.GetNumProperties(), 0);
    EXPECT_EQ(table.GetPropertyName(0), "");
    // Names keep the order in which they were first set. Setting "a" again, even with another type
    // and other flags, keeps it in second place.
    table.SetProperty("b", int32_t(1), 2);
    table.SetProperty("a", 2.5f, 2);
    table.SetProperty("c", "text", 2);
    table.SetProperty("a", "now text", 6);
    ASSERT_EQ(table.GetNumProperties(), 3);
    EXPECT_EQ(table.GetPropertyName(0), "b");
    EXPECT_EQ(table.GetPropertyName(1), "a");
    EXPECT_EQ(table.GetPropertyName(2), "c");
    // Any index out of range, a negative one included, gives an empty name.
    EXPECT_EQ(table.GetPropertyName(3), "");
    EXPECT_EQ(table.GetPropertyName(-1), "");
    EXPECT_EQ(table.GetPropertyAsString("a"), "now text");
    float f = 0;
    // "a" now holds text, so a float Get on it is refused.
    EXPECT_FALSE(table.GetProperty("a", f));

    EXPECT_TRUE(table.HasProperty("b"));
    // Names are compared case-sensitively, so "B" does not find "b".
    EXPECT_FALSE(table.HasProperty("B"));
    EXPECT_TRUE(table.RemoveProperty("b"));
    EXPECT_FALSE(table.RemoveProperty("b"));
    // Removing "b" moves "a" to index 0.
    EXPECT_EQ(table.GetPropertyName(0), "a");
    EXPECT_EQ(table.GetPropertyAsString("missing"), "");
    // A missing name prints "" even when a width and precision are given.
    EXPECT_EQ(table.GetPropertyAsString("missing", 5, 2), "");
}

TEST(Property, AnInternedNameMeetsTheEntryOfItsText)
{
    Property table;
    const UniqueString bFactor("B-factor");
    // A UniqueString and a plain text with the same characters reach one entry. Five settings
    // leave two entries in first-set order, each holding its last value. The last flags, 6, make
    // "B-factor" writable.
    table.SetProperty("charge", 0.5f, 2);
    table.SetProperty(bFactor, 12.5f, 2);
    table.SetProperty("B-factor", 13.5f, 2);
    table.SetProperty(bFactor, 14.5f, 6);
    table.SetProperty(UniqueString("charge"), -0.5f, 2);
    ASSERT_EQ(table.GetNumProperties(), 2);
    EXPECT_EQ(table.GetPropertyName(0), "charge");
    EXPECT_EQ(table.GetPropertyName(1), "B-factor");
    float value = 0;
    EXPECT_TRUE(table.GetProperty("B-factor", value));
    EXPECT_EQ(value, 14.5f);
    EXPECT_TRUE(table.IsWritable("B-factor"));
    EXPECT_TRUE(table.GetProperty("charge", value));
    EXPECT_EQ(value, -0.5f);
}

TEST(Property, SetPropertyFromStringStatus)
{
    Property table;
    // Created: the name was absent and now holds the text as a text value; flags 6 make it
    // writable.
    EXPECT_EQ(table.SetPropertyFromString("note", "hello", 6), Property::Created);
    char* text = nullptr;
    ASSERT_TRUE(table.GetProperty("note", text));
    EXPECT_STREQ(text, "hello");
    EXPECT_TRUE(table.IsWritable("note"));

    table.SetProperty("charge", 0.0f, 2);
    // Replaced: the existing float parses "1.5" and takes flags 6.
    EXPECT_EQ(table.SetPropertyFromString("charge", "1.5", 6), Property::Replaced);
    float f = 0;
    ASSERT_TRUE(table.GetProperty("charge", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(table.IsWritable("charge"));

    // Failed: "abc" is no float, so value and flags stay as the last success left them. The entry
    // is still writable although flags 2 were passed.
    EXPECT_EQ(table.SetPropertyFromString("charge", "abc", 2), Property::Failed);
    ASSERT_TRUE(table.GetProperty("charge", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(table.IsWritable("charge"));
}

TEST(Property, FlagsOfAnAbsentNameChangeNothing)
{
    Property table;
    table.SetProperty("x", int32_t(1), 2);
    // Flag calls on an absent name return false and add no entry, and reads of its flags answer
    // false.
    EXPECT_FALSE(table.SetTemporary("y", true));
    EXPECT_FALSE(table.IsTemporary("y"));
    EXPECT_FALSE(table.IsReadable("y"));
    EXPECT_TRUE(table.SetTemporary("x", true));
    EXPECT_TRUE(table.SetWritable("x", true));
    EXPECT_TRUE(table.SetReadable("x", false));
    EXPECT_TRUE(table.IsTemporary("x"));
    EXPECT_TRUE(table.IsWritable("x"));
    EXPECT_FALSE(table.IsReadable("x"));
    // GetNumTemporaries counts the entries whose temporary bit is set; here that is only "x".
    EXPECT_EQ(table.GetNumTemporaries(), 1);
}

TEST(Property, StoredFormSkipsTemporaryValues)
{
    Property table;
    table.SetProperty("one", int32_t(1), 2);
    table.SetProperty("scratch", int32_t(2), 3);
    table.SetProperty("three", "3", 6);
    // The table's stored form is an int32 count of the entries written, then each entry's name
    // text followed by its storage form. "scratch" has flags 3, temporary and readable, so it is
    // left out and the count is 2.
    const Bytes stored = Store(table);
    const Bytes expected = Int32(2) + KeyedTest::Text("one") + Int32(2) + Int32(1) + Bytes{2} + Int32(1) +
                           KeyedTest::Text("three") + Int32(6) + Int32(2) + Bytes{6, '3', 0};
    EXPECT_EQ(stored, expected);

    Property read;
    read.SetProperty("old", int32_t(0), 2);
    // Loading replaces the whole table, so "old", set before the load, is gone afterwards.
    Load(stored, read);
    ASSERT_EQ(read.GetNumProperties(), 2);
    EXPECT_EQ(read.GetPropertyName(0), "one");
    EXPECT_EQ(read.GetPropertyName(1), "three");
    EXPECT_FALSE(read.HasProperty("old"));
    EXPECT_TRUE(read.IsWritable("three"));

    Property empty;
    // An empty table stores just the count 0.
    EXPECT_EQ(Store(empty), Int32(0));
}

TEST(Property, RoundTripOfEveryType)
{
    const int32_t longs[] = {4, 5, 6};
    const float floats[] = {1.5f, -2.0f};
    const unsigned char bytes[] = {1, 0, 255};
    Property table;
    // SetProperty with only a name makes an entry of the empty type.
    table.SetProperty("nothing");
    table.SetProperty("long", int32_t(-9), 2);
    table.SetProperty("longs", 3, longs, 6);
    table.SetProperty("float", 0.25f, 2);
    table.SetProperty("floats", 2, floats, 2);
    table.SetProperty("text", "words here", 6);
    table.SetProperty("bytes", 3, bytes, 0);
    table.SetProperty("object", static_cast<const Base*>(nullptr), 2);

    // Names in order, text forms and the readable and writable bits must all survive. Array
    // contents are checked separately, since their text form is empty.
    const Property read = RoundTrip(table);
    ASSERT_EQ(read.GetNumProperties(), table.GetNumProperties());
    for (int i = 0; i < table.GetNumProperties(); ++i) {
        const std::string name = table.GetPropertyName(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(read.GetPropertyName(i), name);
        EXPECT_EQ(read.GetPropertyAsString(name), table.GetPropertyAsString(name));
        EXPECT_EQ(read.IsReadable(name), table.IsReadable(name));
        EXPECT_EQ(read.IsWritable(name), table.IsWritable(name));
    }
    int32_t count = 0;
    float* values = nullptr;
    ASSERT_TRUE(read.GetProperty("floats", count, values));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(values[1], -2.0f);
    unsigned char* data = nullptr;
    ASSERT_TRUE(read.GetProperty("bytes", count, data));
    EXPECT_EQ(Bytes(data, data + count), (Bytes{1, 0, 255}));
}

TEST(Property, ALaterValueUnderTheSameStoredNameWins)
{
    Property read;
    // Two stored entries both named "n", holding 1 and then 7, read back as one entry holding 7.
    Load(Int32(2) + KeyedTest::Text("n") + Int32(2) + Int32(1) + Bytes{2} + Int32(1) + KeyedTest::Text("n") +
             Int32(2) + Int32(1) + Bytes{2} + Int32(7),
         read);
    ASSERT_EQ(read.GetNumProperties(), 1);
    EXPECT_EQ(read.GetPropertyAsString("n"), "7");
}

TEST(Property, AFailedReadLeavesTheTable)
{
    Property table;
    table.SetProperty("kept", int32_t(1), 2);
    // Each damaged form throws and leaves the table with its single "kept" entry. The forms are: a
    // negative count; a count of 1000000 with one name and nothing after it; and a second entry
    // whose storage starts with the unknown type 77.
    const Bytes cases[] = {
        Int32(-1),
        Int32(1000000) + KeyedTest::Text("a"),
        Int32(2) + KeyedTest::Text("a") + Int32(2) + Int32(1) + Bytes{2} + Int32(1) + KeyedTest::Text("b") + Int32(77),
    };
    for (const Bytes& bytes : cases) {
        EXPECT_THROW(Load(bytes, table), CArchiveException);
        ASSERT_EQ(table.GetNumProperties(), 1);
        EXPECT_EQ(table.GetPropertyAsString("kept"), "1");
    }
}

TEST(Property, CopiesAreIndependent)
{
    Property table;
    table.SetProperty("t", "one", 2);
    Property copy(table);
    Property assigned;
    assigned = table;
    // Changing the original's text after copying leaves both the copy and the assigned table at
    // "one".
    table.SetPropertyFromString("t", "two", 2);
    EXPECT_EQ(copy.GetPropertyAsString("t"), "one");
    EXPECT_EQ(assigned.GetPropertyAsString("t"), "one");
    EXPECT_EQ(table.GetPropertyAsString("t"), "two");
}

// Every answer the table gives for the name, as one comparable text.
std::string Answers(const Property& table, const std::string& name)
{
    // Tries every typed getter on the name, and each one that answers adds a part. The text form
    // follows in quotes, then three flag letters: t, r, w, or '-' where unset. For example, a long
    // -7 with flags 6 gives "long -7; '-7' -rw".
    std::string out;
    int32_t number = 0;
    float real = 0;
    int32_t count = 0;
    int32_t* longs = nullptr;
    float* floats = nullptr;
    unsigned char* bytes = nullptr;
    char* text = nullptr;
    void* pointer = nullptr;
    Base* object = nullptr;
    if (table.GetProperty(name, number))
        out += "long " + std::to_string(number) + ";";
    if (table.GetProperty(name, real))
        out += "float " + std::to_string(real) + ";";
    if (table.GetProperty(name, count, longs)) {
        out += "longs";
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(longs[i]);
        out += ";";
    }
    if (table.GetProperty(name, count, floats))
        out += "floats " + std::to_string(count) + ";";
    if (table.GetProperty(name, count, bytes))
        out += "bytes " + std::to_string(count) + ";";
    if (table.GetProperty(name, text))
        out += std::string("text ") + text + ";";
    if (table.GetProperty(name, pointer))
        out += pointer != nullptr ? "pointer;" : "null pointer;";
    if (table.GetProperty(name, object))
        out += object != nullptr ? "object " + std::to_string(object->GetOID()) + ";" : "no object;";
    out += " '" + table.GetPropertyAsString(name) + "' ";
    out += table.IsTemporary(name) ? "t" : "-";
    out += table.IsReadable(name) ? "r" : "-";
    out += table.IsWritable(name) ? "w" : "-";
    return out;
}

// One value of each kind the table keeps, with what the table answers for it.
struct Kind {
    // label is also the property name Table() uses. set writes this kind's value under a given
    // name, and answers is the Answers text expected for it.
    const char* label;
    std::function<void(Property&, const std::string&)> set;
    std::string answers;
};

std::vector<Kind> EveryKind(void* somewhere, const Base& node)
{
    // The arrays are static so that the lambdas, which capture nothing, can still reach them after
    // EveryKind returns.
    static const int32_t longs[] = {1, -2};
    static const float floats[] = {0.5f};
    static const unsigned char bytes[] = {9, 8};
    const std::string oid = std::to_string(node.GetOID());
    // The flags give the kinds different mixes: 3 → "tr-", 4 → "--w", 1 → "t--", 0 → "---". The
    // reference lambda captures node by reference, so the returned kinds are usable only while
    // node lives.
    return {
        {"nothing", [](Property& t, const std::string& n) { t.SetProperty(n); }, " '' -r-"},
        {"long", [](Property& t, const std::string& n) { t.SetProperty(n, int32_t(-7), 6); }, "long -7; '-7' -rw"},
        {"float", [](Property& t, const std::string& n) { t.SetProperty(n, 2.5f, 3); }, "float 2.500000; '2.500000' tr-"},
        {"reference", [&node](Property& t, const std::string& n) { t.SetProperty(n, &node, 2); },
         "object " + oid + "; '' -r-"},
        {"pointer", [somewhere](Property& t, const std::string& n) { t.SetProperty(n, somewhere, 4); },
         "pointer; '' --w"},
        {"longs", [](Property& t, const std::string& n) { t.SetProperty(n, 2, longs, 1); }, "longs 1 -2; '' t--"},
        {"floats", [](Property& t, const std::string& n) { t.SetProperty(n, 1, floats, 2); }, "floats 1; '' -r-"},
        {"bytes", [](Property& t, const std::string& n) { t.SetProperty(n, 2, bytes, 0); }, "bytes 2; '' ---"},
        {"text", [](Property& t, const std::string& n) { t.SetProperty(n, "abc", 6); }, "text abc; 'abc' -rw"},
    };
}

// Every kind, with the pointer and the object they refer to.
struct Kinds {
    // somewhere and node are declared before all, so they are constructed before EveryKind uses
    // them; EveryKind calls node.GetOID(), so putting all first would hand it an unconstructed
    // object.
    int somewhere = 0;
    TestNode node;
    const std::vector<Kind> all = EveryKind(&somewhere, node);

    // A table with each kind under its label, in order.
    Property Table() const
    {
        Property table;
        for (const Kind& kind : all)
            kind.set(table, kind.label);
        return table;
    }
};

TEST(Property, AValueReplacedByAnotherKindKeepsItsPlaceAndItsNeighbours)
{
    const Kinds kinds;
    // Covers all 81 pairs of kinds. The value under "it" sits between two fixed neighbours and is
    // replaced by each kind in turn. "it" must stay second and take the new kind's answers whole,
    // flags included, while the neighbours keep theirs.
    for (const Kind& from : kinds.all) {
        for (const Kind& to : kinds.all) {
            SCOPED_TRACE(std::string(from.label) + " to " + to.label);
            Property table;
            table.SetProperty("before", int32_t(1), 2);
            from.set(table, "it");
            table.SetProperty("after", "z", 2);
            EXPECT_EQ(Answers(table, "it"), from.answers);
            to.set(table, "it");
            ASSERT_EQ(table.GetNumProperties(), 3);
            EXPECT_EQ(table.GetPropertyName(0), "before");
            EXPECT_EQ(table.GetPropertyName(1), "it");
            EXPECT_EQ(table.GetPropertyName(2), "after");
            EXPECT_EQ(Answers(table, "it"), to.answers);
            EXPECT_EQ(Answers(table, "before"), "long 1; '1' -r-");
            EXPECT_EQ(Answers(table, "after"), "text z; 'z' -r-");
        }
    }
}

TEST(Property, FlagsAndTextChangeInPlaceForEveryKind)
{
    const Kinds kinds;
    for (const Kind& kind : kinds.all) {
        SCOPED_TRACE(kind.label);
        Property table;
        kind.set(table, "it");
        const std::string shown = table.GetPropertyAsString("it");
        ASSERT_TRUE(table.SetTemporary("it", true));
        ASSERT_TRUE(table.SetReadable("it", true));
        ASSERT_TRUE(table.SetWritable("it", false));
        // The last three letters of an answers text are the flags. After the three flag calls
        // every kind should read "tr-", with its value unchanged.
        EXPECT_EQ(Answers(table, "it"), kind.answers.substr(0, kind.answers.size() - 3) + "tr-");
        // Only numbers and texts take a text; the others refuse it but take the flags.
        const Property::PropertyStatus status = table.SetPropertyFromString("it", "12", 2);
        // Only kinds with a non-empty text form (long, float) or the text kind accept "12". A
        // success applies flags 2 and so clears the temporary bit, while a refusal leaves it set.
        EXPECT_EQ(status == Property::Replaced, shown != "" || std::string(kind.label) == "text");
        EXPECT_EQ(table.IsTemporary("it"), status != Property::Replaced);
        if (status == Property::Replaced) {
            // The float prints "12.000000", hence only the first two characters are compared.
            EXPECT_EQ(table.GetPropertyAsString("it").substr(0, 2), "12");
        }
    }
}

TEST(Property, RemovingKeepsTheOthersInOrder)
{
    const Kinds kinds;
    Property table = kinds.Table();
    std::vector<std::string> left;
    for (const Kind& kind : kinds.all)
        left.push_back(kind.label);
    ASSERT_EQ(left.size(), 9u);
    // The middle of the nine, then the first, then the last.
    for (const size_t at : {size_t(4), size_t(0), size_t(6)}) {
        // Removing index 4 takes "pointer", index 0 then takes "nothing", and of the seven left,
        // index 6 is "text". After each removal, every remaining name must sit at its new index
        // with its answers unchanged.
        const std::string name = left[at];
        SCOPED_TRACE(name);
        EXPECT_TRUE(table.RemoveProperty(name));
        EXPECT_FALSE(table.HasProperty(name));
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        ASSERT_EQ(table.GetNumProperties(), static_cast<int>(left.size()));
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(table.GetPropertyName(static_cast<int>(i)), left[i]);
            for (const Kind& kind : kinds.all) {
                if (kind.label == left[i]) {
                    EXPECT_EQ(Answers(table, left[i]), kind.answers);
                }
            }
        }
    }
    // Removing the rest empties the table, whose stored form is then a lone 0.
    for (const std::string& name : left)
        EXPECT_TRUE(table.RemoveProperty(name));
    EXPECT_EQ(table.GetNumProperties(), 0);
    EXPECT_EQ(Store(table), Int32(0));
    // An emptied table takes values again.
    table.SetProperty("again", 3.0f, 2);
    EXPECT_EQ(Answers(table, "again"), "float 3.000000; '3.000000' -r-");
}

TEST(Property, CopiesAndMovesOfEveryKindAreIndependent)
{
    const Kinds kinds;
    Property table = kinds.Table();
    Property copy(table);
    Property assigned;
    assigned.SetProperty("old", int32_t(5), 2);
    assigned = table;
    for (const Kind& kind : kinds.all) {
        // Every entry of the original is changed, first by a text and then by a text value with
        // flags 0, and "long" is then removed. The copy and the assigned table, whose "old" was
        // replaced, must still show all nine kinds unchanged.
        table.SetPropertyFromString(kind.label, "40", 1);
        table.SetProperty(kind.label, "changed", 0);
    }
    table.RemoveProperty("long");
    for (const Property* kept : {&copy, &assigned}) {
        ASSERT_EQ(kept->GetNumProperties(), static_cast<int>(kinds.all.size()));
        for (size_t i = 0; i < kinds.all.size(); ++i) {
            EXPECT_EQ(kept->GetPropertyName(static_cast<int>(i)), kinds.all[i].label);
            EXPECT_EQ(Answers(*kept, kinds.all[i].label), kinds.all[i].answers);
        }
    }

    Property moved(std::move(copy));
    // A moved-from table is empty and, as the last lines show, takes values again.
    EXPECT_EQ(copy.GetNumProperties(), 0);
    EXPECT_EQ(Answers(moved, "text"), "text abc; 'abc' -rw");
    assigned = std::move(moved);
    EXPECT_EQ(moved.GetNumProperties(), 0);
    EXPECT_EQ(Answers(assigned, "longs"), "longs 1 -2; '' t--");
    moved.SetProperty("reused", int32_t(1), 2);
    EXPECT_EQ(moved.GetNumProperties(), 1);
}

TEST(Property, NumbersKeepEveryBit)
{
    // These include -0.0, a denormal, infinity, one float given by its bit pattern, and the
    // largest float. They are compared as bit patterns, since -0.0 equals 0.0 and a NaN equals
    // nothing. Each must survive setting and a stored round trip.
    const float floats[] = {-0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7FC01234u), std::numeric_limits<float>::max()};
    const int32_t longs[] = {std::numeric_limits<int32_t>::min(), -1, std::numeric_limits<int32_t>::max()};
    Property table;
    for (const float value : floats) {
        table.SetProperty("f", value, 2);
        float read = 0;
        ASSERT_TRUE(table.GetProperty("f", read));
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value));
        const Property back = RoundTrip(table);
        ASSERT_TRUE(back.GetProperty("f", read));
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value));
    }
    for (const int32_t value : longs) {
        // int32 extremes are kept through set and get.
        table.SetProperty("l", value, 2);
        int32_t read = 0;
        ASSERT_TRUE(table.GetProperty("l", read));
        EXPECT_EQ(read, value);
    }
    // Flag bits beyond the three named ones change none of the answers.
    table.SetProperty("wide", int32_t(3), 0xFF000006u);
    EXPECT_EQ(Answers(table, "wide"), "long 3; '3' -rw");
    table.SetWritable("wide", false);
    EXPECT_EQ(Answers(table, "wide"), "long 3; '3' -r-");
    Property wide;
    wide.SetProperty("wide", int32_t(3), 0xFF000006u);
    // Of flags 0xFF000006, only the 6 appears as the stored flag byte.
    EXPECT_EQ(Store(wide), Int32(1) + KeyedTest::Text("wide") + Int32(2) + Int32(1) + Bytes{6} + Int32(3));
}

TEST(Property, ManyValuesOnOneTable)
{
    // Makes 300 names, p0..p299. Multiples of 3 are longs with flags 2, the next ones are floats
    // of half their number with flags 6, and the rest are temporary texts of their own name with
    // flags 3.
    constexpr int count = 300;
    Property table;
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(i);
        if (i % 3 == 0)
            table.SetProperty(name, int32_t(i), 2);
        else if (i % 3 == 1)
            table.SetProperty(name, static_cast<float>(i) / 2, 6);
        else
            table.SetProperty(name, name.c_str(), 3);
    }
    // Every fifth turns from one kind to another, every seventh goes.
    for (int i = 0; i < count; i += 5)
        table.SetProperty("p" + std::to_string(i), ("now " + std::to_string(i)).c_str(), 2);
    // Stepping 0 through 294 by 7 removes 43 names, leaving 257.
    for (int i = 0; i < count; i += 7)
        EXPECT_TRUE(table.RemoveProperty("p" + std::to_string(i)));

    // The checks follow the order in which the rules were applied. A multiple of 7 is gone, even
    // when it is also a multiple of 5. Otherwise a multiple of 5 holds its replacement text, and
    // the rest go by remainder of 3. For example, p10 gives "text now 10; 'now 10' -r-", and p4
    // holds float 2 with flags 6.
    auto expectValues = [](const Property& t) {
        int index = 0;
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i);
            if (i % 7 == 0) {
                EXPECT_FALSE(t.HasProperty(name));
                continue;
            }
            SCOPED_TRACE(name);
            EXPECT_EQ(t.GetPropertyName(index++), name);
            std::string expected;
            if (i % 5 == 0)
                expected = "text now " + std::to_string(i) + "; 'now " + std::to_string(i) + "' -r-";
            else if (i % 3 == 0)
                expected = "long " + std::to_string(i) + "; '" + std::to_string(i) + "' -r-";
            else if (i % 3 == 1)
                expected = "float " + std::to_string(i / 2.0f) + "; '" + NumberText::Format("%f", i / 2.0) + "' -rw";
            else
                expected = "text " + name + "; '" + name + "' tr-";
            EXPECT_EQ(Answers(t, name), expected);
        }
        EXPECT_EQ(t.GetNumProperties(), index);
    };
    expectValues(table);
    // A copy must give the same answers as the table.
    expectValues(Property(table));
    // Written, read and written again: the same bytes, the temporary texts left out.
    const Bytes stored = Store(table);
    Property read;
    Load(stored, read);
    EXPECT_EQ(Store(read), stored);
    // The read table holds only the non-temporary entries, so its count is the original's minus
    // its temporaries.
    EXPECT_EQ(read.GetNumProperties(), table.GetNumProperties() - table.GetNumTemporaries());
    // SerializeLegacy writes the same bytes as Serialize for this table.
    const Bytes legacy = ArchiveBytes::Store([&](CArchive& ar) { table.SerializeLegacy(ar); }, 8);
    EXPECT_EQ(legacy, stored);
}

} // namespace
} // namespace Orlun_MolecularDataModel
