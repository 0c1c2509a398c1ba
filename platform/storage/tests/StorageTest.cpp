/*
 * Exercises the compound-document storage layer end to end. MakeFile builds a small file through
 * StgCreateDocfile, a transacted sub-storage and COleStreamFile, and the tests reopen it from disk
 * or from bytes to check name lookup, seeking, commit rules and the refusal of damaged input.
 * Get32, Set32, SectorOffset and EntryOffset locate fields in the saved bytes, so each Damage
 * entry can change one field in a copy. Every test writes into the fixture's scratch folder. The
 * last two tests probe the process with dlopen to see how libgsf messages are handled and when the
 * library is mapped.
 */
#include "platform/CException.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/GsfLibrary.h"
#include "platform/storage/IStorage.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Fixture whose PathOf names files in a per-test folder and whose FolderEntries lists what that
// folder holds.
class StorageTest : public ScratchFolderTest {};

// Gives deterministic test bytes: byte i is seed + 7i + i/251 cut to 8 bits. With seed 1, byte 1
// is 8 and byte 251 is (1 + 1757 + 1) mod 256 = 223.
Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// Reads the whole file into memory; if the file cannot be opened, the iterator starts at its end
// and the result is empty.
Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ASSERT_TRUE only returns from this helper, so a failed create ends WriteStream but not the
// calling test.
void WriteStream(IStorage* storage, const std::string& name, const Bytes& bytes)
{
    COleStreamFile stream;
    ASSERT_TRUE(stream.CreateStream(storage, name));
    stream.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    stream.Close();
}

// The whole stream; empty when it cannot be opened.
Bytes ReadStream(IStorage* storage, const std::string& name)
{
    COleStreamFile stream;
    if (!stream.OpenStream(storage, name))
        return {};
    // The buffer is sized from GetLength, so a short Read shows up as a test failure instead of a
    // silently shorter result.
    Bytes bytes(stream.GetLength());
    EXPECT_EQ(stream.Read(bytes.data(), static_cast<unsigned>(bytes.size())), bytes.size());
    return bytes;
}

const Bytes bigStream = Pattern(10000, 1);  // regular sectors
const Bytes smallStream = Pattern(300, 2);  // mini stream

// A file with a big and a small stream in a sub-storage and one at the root.
Bytes MakeFile(const std::string& path)
{
    // STGM_CREATE replaces an existing file, but only once the root commits, as
    // RootReleasedWithoutCommitLeavesTheOldFile shows.
    IStorage* root = StgCreateDocfile(path, STGM_READWRITE | STGM_CREATE);
    EXPECT_NE(root, nullptr);
    // The sub-storage is transacted, so its streams reach the root only through sub->Commit, which
    // must come before the root's Commit.
    IStorage* sub = root->CreateStorage("Sub Storage", STGM_READWRITE | STGM_TRANSACTED);
    WriteStream(sub, "Big", bigStream);
    WriteStream(sub, "Small", smallStream);
    EXPECT_TRUE(sub->Commit());
    sub->Release();
    WriteStream(root, "Top", smallStream);
    EXPECT_TRUE(root->Commit());
    root->Release();
    // Returns the saved bytes so tests can compare or damage them without reopening the file.
    return FileBytes(path);
}

TEST_F(StorageTest, WrittenStreamsReadBackByAnyCase)
{
    const std::string path = PathOf("doc.bin");
    MakeFile(path);
    ASSERT_TRUE(StgIsStorageFile(path));

    // Names are matched without regard to case: the storage and the streams are opened under
    // spellings that differ from the ones they were written with.
    IStorage* root = StgOpenStorage(path, STGM_READ | STGM_SHARE_DENY_WRITE);
    ASSERT_NE(root, nullptr);
    IStorage* sub = root->OpenStorage("SUB STORAGE", STGM_READ | STGM_SHARE_EXCLUSIVE);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(ReadStream(sub, "BIG"), bigStream);
    EXPECT_EQ(ReadStream(sub, "small"), smallStream);
    EXPECT_EQ(ReadStream(root, "top"), smallStream);
    // A stream is no storage and the other way round.
    EXPECT_EQ(root->OpenStorage("Top", STGM_READ), nullptr);
    COleStreamFile stream;
    EXPECT_FALSE(stream.OpenStream(root, "Sub Storage"));
    EXPECT_FALSE(stream.OpenStream(root, "Missing"));
    // Read roots take no writing.
    EXPECT_EQ(root->CreateStorage("New", STGM_READWRITE), nullptr);
    // Opening an existing sub-storage for writing is refused as well, not only creating a new one.
    EXPECT_EQ(root->OpenStorage("Sub Storage", STGM_READWRITE), nullptr);
    sub->Release();
    root->Release();
}

TEST_F(StorageTest, StreamSeeksAndReadsInPieces)
{
    const Bytes file = MakeFile(PathOf("doc.bin"));
    // Opens the root from bytes in memory, so no path is used after MakeFile.
    IStorage* root = StgOpenStorageOnBytes(file);
    ASSERT_NE(root, nullptr);
    IStorage* sub = root->OpenStorage("Sub Storage", STGM_READ);
    ASSERT_NE(sub, nullptr);
    COleStreamFile stream;
    ASSERT_TRUE(stream.OpenStream(sub, "Big"));
    root->Release();
    sub->Release(); // the open stream keeps them
    // Seek returns the new position. Reading 2000 bytes at 9000 of a 10000-byte stream yields only
    // the 1000 that remain, and the next read yields 0.
    EXPECT_EQ(stream.Seek(9000, CFile::begin), 9000u);
    Bytes tail(2000);
    EXPECT_EQ(stream.Read(tail.data(), 2000), 1000u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 1000, bigStream.begin() + 9000));
    EXPECT_EQ(stream.Read(tail.data(), 10), 0u);
    // Seeking past the stream's length throws instead of clamping.
    EXPECT_THROW(stream.Seek(20000, CFile::begin), CFileException);
}

TEST_F(StorageTest, NamesAreBoundedAndTakenOnce)
{
    IStorage* root = StgCreateDocfile(PathOf("doc.bin"), STGM_READWRITE | STGM_CREATE);
    ASSERT_NE(root, nullptr);
    // Names longer than 31 characters are refused: 32 fails while 31 succeeds.
    EXPECT_EQ(root->CreateStorage(std::string(32, 'a'), STGM_READWRITE), nullptr);
    IStorage* sub = root->CreateStorage(std::string(31, 'a'), STGM_READWRITE);
    ASSERT_NE(sub, nullptr);
    // A name that differs only in case counts as taken. A stream may not reuse a storage's name,
    // and an empty name is refused.
    EXPECT_EQ(root->CreateStorage(std::string(31, 'A'), STGM_READWRITE), nullptr);
    COleStreamFile stream;
    EXPECT_FALSE(stream.CreateStream(root, std::string(31, 'a')));
    EXPECT_FALSE(stream.CreateStream(root, ""));
    sub->Release();
    root->Release();
}

TEST_F(StorageTest, SavingTwiceGivesTheSameBytes)
{
    // Two separate builds of the same content must give byte-identical files.
    EXPECT_EQ(MakeFile(PathOf("one.bin")), MakeFile(PathOf("two.bin")));
}

TEST_F(StorageTest, RootReleasedWithoutCommitLeavesTheOldFile)
{
    const std::string path = PathOf("doc.bin");
    const Bytes old = MakeFile(path);
    // Reopens the same path with STGM_CREATE and releases without Commit. The old bytes must
    // remain, and the folder must hold no other file left by the write.
    IStorage* root = StgCreateDocfile(path, STGM_READWRITE | STGM_CREATE);
    ASSERT_NE(root, nullptr);
    WriteStream(root, "Other", bigStream);
    root->Release();
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.bin"});
}

TEST_F(StorageTest, UncommittedTransactedStorageFailsTheRootCommit)
{
    const std::string path = PathOf("doc.bin");
    const Bytes old = MakeFile(path);
    IStorage* root = StgCreateDocfile(path, STGM_READWRITE | STGM_CREATE);
    ASSERT_NE(root, nullptr);
    // The sub-storage is released without its own Commit, so its stream never reached the root.
    // The root's Commit then reports failure and the file keeps its old bytes.
    IStorage* sub = root->CreateStorage("Sub", STGM_READWRITE | STGM_TRANSACTED);
    WriteStream(sub, "Contents", Bytes{});
    sub->Release();
    EXPECT_FALSE(root->Commit());
    root->Release();
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.bin"});
}

TEST_F(StorageTest, NoRootWhereNoFileCanBeMade)
{
    // The parent folder does not exist, so no root is returned. Opening or probing a file that
    // does not exist also fails without throwing.
    EXPECT_EQ(StgCreateDocfile(PathOf("missing/doc.bin"), STGM_READWRITE | STGM_CREATE), nullptr);
    EXPECT_EQ(StgOpenStorage(PathOf("missing.bin"), STGM_READ), nullptr);
    EXPECT_FALSE(StgIsStorageFile(PathOf("missing.bin")));
}

// Little-endian fields of the file, for damaging it on purpose.
uint32_t Get32(const Bytes& b, size_t at)
{
    // Joins four bytes, least significant first. The top byte is widened to 32 bits before its
    // shift by 24.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

void Set32(Bytes& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 512-byte header comes first, so sector n starts at (n + 1) * 512: sector 0 at 512, sector 3
// at 2048.
size_t SectorOffset(uint32_t sector)
{
    return (size_t(sector) + 1) * 512;
}

// The directory entry of that name (ASCII).
size_t EntryOffset(const Bytes& file, const std::string& name)
{
    // Takes the directory's first sector from header field 0x30 and walks 128-byte entries from
    // there to the end of the file, not along the directory's chain.
    const size_t directory = SectorOffset(Get32(file, 0x30));
    for (size_t at = directory; at + 128 <= file.size(); at += 128) {
        std::string entryName;
        // The byte at 0x40 holds the name length in bytes, capped at 64, and every other byte is
        // read as a character. For "Big" the length is 8, so i runs 0, 2, 4.
        for (size_t i = 0; i + 2 < std::min<size_t>(file[at + 0x40], 64); i += 2) // without the terminator
            entryName += static_cast<char>(file[at + i]);
        if (entryName == name)
            return at;
    }
    // A name that is not found fails the test, and offset 0 is returned so the caller still runs.
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

TEST_F(StorageTest, FileCutAtAnySectorIsRefused)
{
    const Bytes file = MakeFile(PathOf("doc.bin"));
    // The saved file is a whole number of 512-byte sectors, so each cut below falls on a sector
    // boundary.
    ASSERT_EQ(file.size() % 512, 0u);
    // Every prefix from empty up to one sector short must be refused. Any root that opens anyway
    // is released so the loop can go on.
    for (size_t size = 0; size < file.size(); size += 512) {
        IStorage* root = StgOpenStorageOnBytes(Bytes(file.begin(), file.begin() + size));
        EXPECT_EQ(root, nullptr) << "cut at " << size;
        if (root != nullptr)
            root->Release();
    }
    // A sector cut short is no sector.
    EXPECT_EQ(StgOpenStorageOnBytes(Bytes(file.begin(), file.end() - 1)), nullptr);
}

// One labelled change to a saved file: what appears in failure output, and apply edits the given
// copy in place.
struct Damage {
    const char* what;
    void (*apply)(Bytes& file);
};

// Each entry edits one field of a copy of the MakeFile output. The field is reached through
// EntryOffset, a header field, or a FAT or mini-FAT sector, where the 4-byte entry for sector s
// sits at 4 * s.
const Damage damages[] = {
    {"FAT chain loops back",
     [](Bytes& f) {
         const uint32_t start = Get32(f, EntryOffset(f, "Big") + 0x74);
         const size_t fat = SectorOffset(Get32(f, 0x4C));
         // Points the FAT entry of the sector after Big's start back to the start, so a chain
         // running through consecutive sectors cycles.
         Set32(f, fat + 4 * (start + 1), start);
     }},
    {"FAT chain leaves the file",
     [](Bytes& f) {
         const uint32_t start = Get32(f, EntryOffset(f, "Big") + 0x74);
         // Points Big's first FAT link to a sector number far past the end of the file.
         Set32(f, SectorOffset(Get32(f, 0x4C)) + 4 * start, 0x00FFFFFF);
     }},
    {"FAT sector outside the file", [](Bytes& f) { Set32(f, 0x4C, 0x10000); }},
    {"FAT sector count beyond the file", [](Bytes& f) { Set32(f, 0x2C, 0x7FFFFFFF); }},
    {"directory start outside the file", [](Bytes& f) { Set32(f, 0x30, 0x10000); }},
    {"directory entry points back to the root", [](Bytes& f) { Set32(f, EntryOffset(f, "Big") + 0x44, 0); }},
    {"directory entry points to itself",
     [](Bytes& f) {
         const size_t big = EntryOffset(f, "Big");
         // Divides Big's distance from the directory start by 128 to get its own entry index, then
         // stores that index at 0x48 so the entry refers to itself.
         Set32(f, big + 0x48, static_cast<uint32_t>((big - SectorOffset(Get32(f, 0x30))) / 128));
     }},
    {"root entry with a sibling", [](Bytes& f) { Set32(f, EntryOffset(f, "Root Entry") + 0x44, 0xFFFEFFFF); }},
    {"stream with a child", [](Bytes& f) { Set32(f, EntryOffset(f, "Small") + 0x4C, 0xFFFFFFF0); }},
    {"directory index out of range", [](Bytes& f) { Set32(f, EntryOffset(f, "Top") + 0x44, 100000); }},
    {"unknown entry type", [](Bytes& f) { f[EntryOffset(f, "Small") + 0x42] = 7; }},
    {"name length beyond the field", [](Bytes& f) { f[EntryOffset(f, "Small") + 0x40] = 200; }},
    {"mini sector outside the mini stream",
     [](Bytes& f) { Set32(f, EntryOffset(f, "Small") + 0x74, 5000); }},
    {"mini FAT chain loops",
     [](Bytes& f) {
         const uint32_t start = Get32(f, EntryOffset(f, "Small") + 0x74);
         // Builds the same loop as the FAT case, this time in the mini FAT, whose first sector
         // comes from header field 0x3C.
         Set32(f, SectorOffset(Get32(f, 0x3C)) + 4 * (start + 1), start);
     }},
    {"mini stream claimed beyond its chain", [](Bytes& f) { Set32(f, EntryOffset(f, "Root Entry") + 0x78, 1u << 30); }},
    {"big stream claims 4 GB", [](Bytes& f) { Set32(f, EntryOffset(f, "Big") + 0x78, 0xFFFFFFF0u); }},
    {"small stream claims more than its chain", [](Bytes& f) { Set32(f, EntryOffset(f, "Small") + 0x78, 4000); }},
    {"unused FAT entry names no sector",
     [](Bytes& f) { Set32(f, SectorOffset(Get32(f, 0x4C)) + 4 * 127, 0x00100000); }},
    {"unused mini FAT entry names no mini sector",
     [](Bytes& f) { Set32(f, SectorOffset(Get32(f, 0x3C)) + 4 * 127, 0x00100000); }},
    {"sector size unknown", [](Bytes& f) { f[0x1E] = 20; }},
    {"signature broken", [](Bytes& f) { f[3] ^= 0xFF; }},
};

TEST_F(StorageTest, DamagedStructureIsRefused)
{
    const Bytes file = MakeFile(PathOf("doc.bin"));
    // The undamaged file must open first, so every refusal below comes from its damage alone.
    IStorage* sound = StgOpenStorageOnBytes(file);
    ASSERT_NE(sound, nullptr) << "the undamaged file";
    sound->Release();
    // Standard error is captured across all the opens at once, so a message from any of them fails
    // the final check.
    testing::internal::CaptureStderr();
    for (const Damage& damage : damages) {
        // Each damage starts from a fresh copy, so changes never add up.
        Bytes damaged = file;
        damage.apply(damaged);
        IStorage* root = StgOpenStorageOnBytes(damaged);
        EXPECT_EQ(root, nullptr) << damage.what;
        if (root != nullptr)
            root->Release();
    }
    // Refused without a word on the console.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// What libgsf warns of is counted, not printed: a count that moves while a
// root opens refuses it.
TEST_F(StorageTest, LibraryWarningsAreCountedNotPrinted)
{
    MakeFile(PathOf("doc.bin"));
    // RTLD_NOLOAD returns a handle only if libgsf is already mapped, which MakeFile has just
    // caused. The handle holds a reference that dlclose gives back.
    void* library = dlopen("libgsf-1.so.114", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using Log = void(const char*, int, const char*, ...);
    // dlsym on the handle also searches the library's dependencies, where g_log is found.
    auto* log = reinterpret_cast<Log*>(dlsym(library, "g_log"));
    ASSERT_NE(log, nullptr);
    const unsigned before = GsfLibrary::MessageCount();
    testing::internal::CaptureStderr();
    // Sends one warning under a libgsf domain and one critical message. Neither may reach stderr,
    // and each must raise MessageCount by one.
    log("libgsf:msole", 1 << 4 /* G_LOG_LEVEL_WARNING */, "Invalid metabat item %08x", 0x100000u);
    log("libgsf", 1 << 3 /* G_LOG_LEVEL_CRITICAL */, "assertion failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GsfLibrary::MessageCount(), before + 2);
    dlclose(library);
}

// libgsf is loaded by the first storage, not with the program: a process
// that opens only other files never maps it (each test runs in a process of
// its own).
TEST_F(StorageTest, LibraryLoadedByTheFirstStorage)
{
    // Probes without loading: RTLD_NOLOAD never maps the library, and the reference taken by a
    // successful probe is dropped at once.
    const auto loaded = [] {
        void* library = dlopen("libgsf-1.so.114", RTLD_NOW | RTLD_NOLOAD);
        if (library != nullptr)
            dlclose(library);
        return library != nullptr;
    };
    // Before any storage exists in this process the library is absent, and creating one must map
    // it.
    EXPECT_FALSE(loaded());
    MakeFile(PathOf("doc.bin"));
    EXPECT_TRUE(loaded());
}

} // namespace
