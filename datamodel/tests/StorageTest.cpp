/*
 * Tests the storage value classes. SimpleStorage converts numbers between types, but a value that
 * would lose its fraction, or a request for a different kind of value, throws CArchiveException,
 * and a SimpleStorage accepts only the type tags of its element type. An embedded archive block is
 * written with schema 8 but read with the outer archive's schema, and reading past the block
 * reports end of file with the outer file's name. The object-identifier map and the written set
 * are static and shared by every test, so each use starts and ends with DeleteOIDMap.
 */
#include "ModelTestClasses.h"

#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/SimpleStorage.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace Orlun_MolecularDataModel {
namespace {

TEST(Storage, NumbersConvertWhereNothingIsLost)
{
    const SimpleStorage<char> negative(Storage::CharStorage, -3);
    const SimpleStorage<uint32_t> big(Storage::UnsignedLongStorage, 0xFFFFFFFF);
    const SimpleStorage<bool> flag(Storage::BoolStorage, true);
    const SimpleStorage<float> half(Storage::FloatStorage, 0.5f);
    const SimpleStorage<double> huge(Storage::DoubleStorage, 1e300);

    EXPECT_EQ(negative.GetNumber<int32_t>(), -3);
    EXPECT_EQ(negative.GetNumber<double>(), -3.0);
    EXPECT_EQ(big.GetNumber<uint32_t>(), 0xFFFFFFFFu);
    EXPECT_EQ(big.GetNumber<double>(), 4294967295.0);
    EXPECT_TRUE(flag.GetNumber<bool>());
    EXPECT_EQ(flag.GetNumber<int32_t>(), 1);
    EXPECT_EQ(half.GetNumber<double>(), 0.5);
    // 1e300 becomes infinity as a float, with no exception.
    EXPECT_TRUE(std::isinf(huge.GetNumber<float>()));
    // A fraction never becomes an integer or a flag.
    EXPECT_THROW(half.GetNumber<int32_t>(), CArchiveException);
    // Converting 1e300 to a flag throws too.
    EXPECT_THROW(huge.GetNumber<bool>(), CArchiveException);
}

TEST(Storage, AValueOfAnotherKindIsRefused)
{
    const PropertyStorageString text("7");
    const SimpleStorage<int32_t> number(Storage::IntStorage, 7);
    TestNode node;
    const PropertyStorageObject object(&node);
    // A pair holds two objects and answers for indices 0 and 1. A single object answers only index
    // 0, and index 1 throws.
    const PropertyStoragePair pair(&node, nullptr);
    const PropertyStorageArchive block;

    EXPECT_THROW(text.GetNumber<int32_t>(), CArchiveException);
    EXPECT_THROW(number.GetText(), CArchiveException);
    EXPECT_THROW(number.GetObject(), CArchiveException);
    EXPECT_THROW(number.GetArchive(), CArchiveException);
    EXPECT_THROW(block.GetText(), CArchiveException);
    EXPECT_EQ(text.GetText(), "7");
    EXPECT_EQ(object.GetObject(), &node);
    EXPECT_THROW(object.GetObject(1), CArchiveException);
    EXPECT_EQ(pair.GetObject(0), &node);
    EXPECT_EQ(pair.GetObject(1), nullptr);
    // GetObjectAs checks the stored object's class and throws on a mismatch.
    EXPECT_EQ(object.GetObjectAs<TestNode>(), &node);
    EXPECT_THROW(object.GetObjectAs<TestAllTypes>(), CArchiveException);
}

TEST(Storage, ASimpleStorageTakesOnlyTagsOfItsType)
{
    // LongStorage is accepted for int32_t, while a tag of another size or signedness throws
    // std::invalid_argument.
    EXPECT_NO_THROW(SimpleStorage<int32_t>(Storage::LongStorage));
    EXPECT_THROW(SimpleStorage<int32_t>(Storage::UnsignedIntStorage), std::invalid_argument);
    EXPECT_THROW(SimpleStorage<double>(Storage::FloatStorage), std::invalid_argument);
    EXPECT_THROW(SimpleStorage<bool>(Storage::CharStorage), std::invalid_argument);
    // CreateSimpleStorage returns null for a tag with no simple type, such as StringStorage.
    EXPECT_EQ(Storage::CreateSimpleStorage(Storage::StringStorage), nullptr);
    EXPECT_EQ(Storage::CreateSimpleStorage(Storage::UnsignedShortStorage)->GetStorageType(),
              Storage::UnsignedShortStorage);
}

TEST(Storage, AnEmbeddedArchiveIsWrittenWithSchema8AndReadWithTheOuterSchema)
{
    PropertyStorageArchive block;
    uint32_t writtenSchema = 0;
    block.WriteEmbeddedArchive([&](CArchive& inner) {
        writtenSchema = inner.GetObjectSchema();
        inner << int32_t(17);
    });
    EXPECT_EQ(writtenSchema, 8u);
    // The block holds exactly the 4 bytes of the one int32 written.
    EXPECT_EQ(block.GetLength(), 4);

    CMemFile outerFile;
    outerFile.SetFilePath("outer.doc");
    // A loading outer archive with schema 7 and a file path, which the inner reader takes over.
    CArchive outer(&outerFile, CArchive::load);
    outer.SetObjectSchema(7);
    uint32_t readSchema = 0;
    int32_t value = 0;
    block.ReadEmbeddedArchive(outer, [&](CArchive& inner) {
        readSchema = inner.GetObjectSchema();
        inner >> value;
    });
    EXPECT_EQ(readSchema, 7u);
    EXPECT_EQ(value, 17);

    // Reading an 8-byte double from the 4-byte block throws endOfFile and names the outer file.
    try {
        block.ReadEmbeddedArchive(outer, [](CArchive& inner) {
            double tooLong = 0;
            inner >> tooLong;
        });
        ADD_FAILURE() << "read past the block";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, "outer.doc");
    }
}

// Identifiers at the edges of the map's blocks and of the written set's pages,
// and far apart, as a damaged file may give them.
TEST(Storage, IdentifierTablesKeepEveryIdentifierApart)
{
    const uint32_t identifiers[] = {1, 15, 16, 17, 31, 65535, 65536, 65537, 1000003, 0xFFFFFFF0u, 0xFFFFFFFFu};
    PropertyStorageObject::DeleteOIDMap();
    for (uint32_t stored : identifiers) {
        uint32_t current = 7;
        EXPECT_FALSE(PropertyStorageObject::FindOIDMapEntry(stored, current)) << stored;
        // An object of no known class maps to 0, and is still in the map.
        PropertyStorageObject::AddOIDMapEntry(stored, stored == 16 ? 0 : stored ^ 0x5A5A5A5Au);
        // MarkWritten returns true the first time an identifier is marked and false afterwards.
        EXPECT_TRUE(PropertyStorageObject::MarkWritten(stored)) << stored;
    }
    for (uint32_t stored : identifiers) {
        uint32_t current = 7;
        ASSERT_TRUE(PropertyStorageObject::FindOIDMapEntry(stored, current)) << stored;
        EXPECT_EQ(current, stored == 16 ? 0 : stored ^ 0x5A5A5A5Au) << stored;
        EXPECT_FALSE(PropertyStorageObject::MarkWritten(stored)) << stored;
    }
    for (uint32_t absent : {2u, 14u, 18u, 65534u, 65538u, 0xFFFFFFFEu}) {
        uint32_t current = 7;
        EXPECT_FALSE(PropertyStorageObject::FindOIDMapEntry(absent, current)) << absent;
    }

    // DeleteOIDMap clears the written set as well as the map: afterwards 65536 is not found and
    // can be marked again. The final call leaves no state behind for other tests.
    PropertyStorageObject::DeleteOIDMap();
    uint32_t current = 0;
    EXPECT_FALSE(PropertyStorageObject::FindOIDMapEntry(65536, current));
    EXPECT_TRUE(PropertyStorageObject::MarkWritten(65536));
    PropertyStorageObject::DeleteOIDMap();
}

} // namespace
} // namespace Orlun_MolecularDataModel
