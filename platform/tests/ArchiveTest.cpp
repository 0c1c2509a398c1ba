/*
 * Checks CArchive's binary format and error behaviour. ArchiveBytes::Store runs a writer into
 * bytes, Load runs a reader over them, and CauseOfLoad turns a thrown CArchiveException into its
 * cause code. The tests pin the little-endian layouts of numbers, text length prefixes and counts,
 * and show that every truncation ends in endOfFile. They also follow the read-ahead buffer through
 * Consume, Unconsume and refills. Later tests cover disk files through CFile, archives over bytes
 * in memory, and an inner archive that takes its file name and schema from an outer one.
 */
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using ArchiveBytes::Bytes;
using ArchiveBytes::Load;
using ArchiveBytes::Store;

// Returns none when the reader finishes. Only a CArchiveException is turned into a cause, so any
// other exception still fails the test.
int CauseOfLoad(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        Load(bytes, read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(Archive, IntegersAndFloatsAreLittleEndian)
{
    const Bytes bytes = Store([](CArchive& ar) {
        ar << static_cast<uint8_t>(0xAB) << static_cast<int16_t>(-2) << static_cast<uint16_t>(0x1234)
           << static_cast<int32_t>(-1) << static_cast<uint32_t>(0x01020304) << 1.0f << 1.0;
    });
    // Each value is stored least significant byte first: -2 in 16 bits is FE FF, 0x01020304 is 04
    // 03 02 01, 1.0f is the IEEE pattern 0x3F800000 and 1.0 is 0x3FF0000000000000.
    const Bytes expected{0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                         0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(bytes, expected);

    uint8_t b = 0;
    int16_t s = 0;
    uint16_t w = 0;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    double d = 0;
    // The value Load returns is expected to be 0 once all 25 bytes have been read back.
    const uint64_t left = Load(bytes, [&](CArchive& ar) { ar >> b >> s >> w >> i >> u >> f >> d; });
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(left, 0u);
}

struct TextCase {
    size_t length;
    Bytes prefix;
};

TEST(Archive, TextLengthPrefixForEachLengthClass)
{
    // Lengths up to 254 take one byte. From 255 to 0xFFFD a 0xFF marker is followed by 16 bits, so
    // 0xFFFD gives FF FD FF. From 0xFFFE on, FF FF FF is followed by 32 bits, so 0x10000 gives FF
    // FF FF 00 00 01 00.
    const std::vector<TextCase> cases{
        {0, {0x00}},
        {5, {0x05}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const TextCase& c : cases) {
        std::string text(c.length, 'x');
        if (!text.empty())
            text[0] = '\0'; // embedded NULs are kept
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        // The total is the prefix plus one byte per character, so no terminator is written.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;

        std::string back;
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(Archive, CountForm)
{
    // Counts below 0xFFFF take 16 bits. From 0xFFFF on, an FF FF marker is followed by 32 bits, so
    // 0x12345 gives FF FF 45 23 01 00.
    const std::vector<std::pair<uint32_t, Bytes>> cases{
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const auto& [count, expected] : cases) {
        const Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(count); });
        EXPECT_EQ(bytes, expected) << count;
        Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), count); });
    }
}

TEST(Archive, TruncatedInputThrowsEndOfFile)
{
    const Bytes fullText = Store([](CArchive& ar) { ar << std::string(300, 'a'); });
    const Bytes fullCount = Store([](CArchive& ar) { ar.WriteCount(0x10000); });
    // Cuts at every byte through 8, which covers the whole 3-byte prefix, then every 50 bytes into
    // the 303-byte record. Each cut must fail with endOfFile.
    for (size_t cut = 0; cut < fullText.size(); cut += (cut < 8 ? 1 : 50)) {
        const Bytes part(fullText.begin(), fullText.begin() + static_cast<long>(cut));
        EXPECT_EQ(CauseOfLoad(part, [](CArchive& ar) { std::string s; ar >> s; }), CArchiveException::endOfFile)
            << cut;
    }
    for (size_t cut = 0; cut < fullCount.size(); ++cut) {
        const Bytes part(fullCount.begin(), fullCount.begin() + static_cast<long>(cut));
        EXPECT_EQ(CauseOfLoad(part, [](CArchive& ar) { ar.ReadCount(); }), CArchiveException::endOfFile) << cut;
    }
    // Three bytes for an 8-byte double, or one byte for a 16-bit value, also end in endOfFile.
    EXPECT_EQ(CauseOfLoad({1, 2, 3}, [](CArchive& ar) { double d; ar >> d; }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOfLoad({1}, [](CArchive& ar) { int16_t s; ar >> s; }), CArchiveException::endOfFile);
}

TEST(Archive, HugeTextLengthIsRejectedBeforeAllocating)
{
    // A 32-bit length of 4 GB over a 10-byte file.
    const Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
    // The FF FF FF marker selects the 32-bit form. Its length 0xFFFFFFFF exceeds the three bytes
    // left, so the read fails with endOfFile instead of allocating.
    EXPECT_EQ(CauseOfLoad(bytes, [](CArchive& ar) { std::string s; ar >> s; }), CArchiveException::endOfFile);
}

TEST(Archive, EnsureBytesLeftGuardsCountTimesSize)
{
    const Bytes bytes(16, 0);
    // Count times size is checked against the 16 bytes: 2 * 8 fits exactly, and 3 * 8 = 24 does
    // not.
    EXPECT_EQ(CauseOfLoad(bytes, [](CArchive& ar) { ar.EnsureBytesLeft(2, 8); }), CArchiveException::none);
    EXPECT_EQ(CauseOfLoad(bytes, [](CArchive& ar) { ar.EnsureBytesLeft(3, 8); }), CArchiveException::endOfFile);
    // The product is about 2 to the 68th, beyond 64 bits, and must still be refused rather than
    // wrapping to a small number.
    EXPECT_EQ(CauseOfLoad(bytes, [](CArchive& ar) { ar.EnsureBytesLeft(0xFFFFFFFFFFFFull, 0x100000); }),
              CArchiveException::endOfFile);
}

TEST(Archive, ObjectSchemaStartsUnset)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // A new archive reports 0xFFFFFFFF until a schema is set.
    EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
    ar.SetObjectSchema(8);
    EXPECT_EQ(ar.GetObjectSchema(), 8u);
    EXPECT_EQ(ar.GetObjectSchema(), 8u); // reading it does not reset it
}

TEST(Archive, WrongDirectionThrows)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    int32_t v = 0;
    try {
        // Reading from a storing archive throws writeOnly, and writing to a loading one throws
        // readOnly.
        storing >> v;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CMemFile input(Bytes{1, 2, 3, 4});
    CArchive loading(&input, CArchive::load);
    try {
        loading << v;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(Archive, FlushOnLoadingPutsTheFileAtTheReadPosition)
{
    CMemFile file(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    CArchive ar(&file, CArchive::load);
    uint16_t w = 0;
    ar >> w;
    // The archive may have read past the two bytes it handed out. Flush moves the file back so its
    // position matches what was consumed.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(ar.GetBytesLeft(), 6u);
}

TEST(Archive, ReadAheadIsScannedInPlaceAndGivenBack)
{
    Bytes bytes(1200);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    CMemFile file(bytes);
    // A 512-byte read-ahead over 1200 bytes, each holding its own offset mod 256, so any byte read
    // shows where it came from.
    CArchive ar(&file, CArchive::load, 512);

    std::span<const unsigned char> ahead = ar.GetReadAhead();
    ASSERT_EQ(ahead.size(), 512u);
    EXPECT_EQ(ahead[0], 0);
    ar.Consume(10);
    EXPECT_EQ(ar.GetPosition(), 10u);
    // Unconsume can step back only over bytes consumed in the current buffer. After 10 - 4 = 6, a
    // step back of 7 is refused and the position stays at 6.
    EXPECT_TRUE(ar.Unconsume(4));
    EXPECT_FALSE(ar.Unconsume(7)); // only 6 were consumed
    EXPECT_EQ(ar.GetPosition(), 6u);
    uint8_t b = 0;
    ar >> b;
    EXPECT_EQ(b, 6);

    // A refill drops what was consumed before it.
    ar.Consume(1000);
    // Consume stops at the buffer's end: from position 7 only 505 bytes remain, so the position
    // becomes 512, not 1007.
    EXPECT_EQ(ar.GetPosition(), 512u);
    ahead = ar.GetReadAhead();
    ASSERT_EQ(ahead.size(), 512u);
    EXPECT_EQ(ahead[0], 512 % 256);
    EXPECT_FALSE(ar.Unconsume(1));
    ar.Consume(512);
    // After 1024 bytes, only 1200 - 1024 = 176 remain for the last refill.
    EXPECT_EQ(ar.GetReadAhead().size(), 176u);
    ar.Consume(176);
    EXPECT_TRUE(ar.GetReadAhead().empty());
    EXPECT_EQ(ar.GetPosition(), 1200u);
}

TEST(Archive, LargeWritesAndReadsThroughADiskFile)
{
    const std::string path = testing::TempDir() + "archive_test.bin";
    Bytes block(100000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << static_cast<int32_t>(42);
        ar.Write(block.data(), static_cast<unsigned>(block.size()));
        ar << std::string("end");
        ar.Close();
    }
    CFile file(path, CFile::modeRead);
    // The file holds 4 bytes of int32, the raw block with no prefix, then "end" as a one-byte
    // length and 3 characters.
    EXPECT_EQ(file.GetLength(), 4 + block.size() + 4);
    CArchive ar(&file, CArchive::load);
    int32_t head = 0;
    ar >> head;
    Bytes back(block.size());
    // ReadExact fills the whole block, crossing many read-ahead refills.
    ar.ReadExact(back.data(), back.size());
    std::string tail;
    ar >> tail;
    EXPECT_EQ(head, 42);
    EXPECT_EQ(back, block);
    EXPECT_EQ(tail, "end");
    std::remove(path.c_str());
}

TEST(Archive, ExceptionCarriesTheFileName)
{
    const std::string path = testing::TempDir() + "archive_short.bin";
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        const char one = 1;
        file.Write(&one, 1);
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
        int32_t v = 0;
        ar >> v;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        // The one-byte file cannot hold an int32. The exception keeps the path and also puts it in
        // its message.
        EXPECT_EQ(e.m_strFileName, path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    std::remove(path.c_str());
}

TEST(File, MissingFileGivesFileNotFound)
{
    try {
        CFile file("/nonexistent/dir/file.bin", CFile::modeRead);
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, "/nonexistent/dir/file.bin");
    }
}

TEST(Exception, GetErrorMessageCutsToTheBuffer)
{
    const CArchiveException e(CArchiveException::endOfFile, "x.bin");
    char buffer[10];
    // A 10-byte buffer takes the first 9 characters of the message plus the terminator. A null
    // buffer or a zero size is refused.
    ASSERT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), e.GetMessage().substr(0, 9));
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0));
}

} // namespace

namespace {

// Bytes held in memory are read in place, bounded by their end.
TEST(Archive, BytesInMemoryAreReadInPlace)
{
    const Bytes bytes = Store([](CArchive& ar) { ar << static_cast<int32_t>(-7) << std::string("abc") << 2.5; });
    CArchive ar{std::span<const unsigned char>(bytes)};
    EXPECT_EQ(ar.GetFile(), nullptr);
    // The read-ahead is the caller's own bytes, not a copy, so those bytes must outlive the
    // archive.
    EXPECT_EQ(ar.GetReadAhead().data(), bytes.data());
    EXPECT_EQ(ar.GetBytesLeft(), bytes.size());
    int32_t number = 0;
    std::string text;
    ar >> number >> text;
    EXPECT_EQ(number, -7);
    EXPECT_EQ(text, "abc");
    // Reads 4 bytes of int32, then "abc" as a one-byte length and 3 characters, which leaves the
    // position at 8.
    EXPECT_EQ(ar.GetPosition(), 8u);
    ar.Flush(); // nothing to give back: the bytes stay readable
    double real = 0;
    ar >> real;
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_TRUE(ar.GetReadAhead().empty());
    uint8_t more = 0;
    // Past the end a read throws, and storing is refused because this archive only loads.
    EXPECT_THROW(ar >> more, CArchiveException);
    EXPECT_THROW(ar << more, CArchiveException);

    // Every prefix of the 16 bytes, including the empty one, must fail with endOfFile partway
    // through.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CArchive part{std::span<const unsigned char>(bytes.data(), cut)};
        try {
            part >> number >> text >> real;
            ADD_FAILURE() << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << cut;
        }
    }
}

TEST(Archive, EmbeddedBytesTakeTheOuterFileNameAndSchema)
{
    CMemFile file(Bytes{1, 2});
    file.SetFilePath("outer.qrv");
    CArchive outer(&file, CArchive::load);
    outer.SetObjectSchema(8);
    const Bytes block{1, 2, 3};
    // The inner archive reads only block but takes its schema and file name from outer.
    CArchive inner(std::span<const unsigned char>(block), outer);
    EXPECT_EQ(inner.GetObjectSchema(), 8u);
    int16_t word = 0;
    inner >> word;
    try {
        // After one int16 only one of the three bytes remains. The second read fails and reports
        // outer.qrv as the file name.
        inner >> word;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, "outer.qrv");
    }
}

} // namespace
