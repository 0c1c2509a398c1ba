// Spooled output: the commit step gets every byte written, however the writes
// were cut and whenever their disk writes started, and a spool that is
// dropped or whose commit fails leaves the target as it was and no temporary.

#include "import/url/SpooledOutputFile.h"
#include "platform/CException.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Writeback = SpooledOutputFile::Writeback;

// ScratchFolderTest supplies PathOf and FolderEntries for a folder that starts empty in each test.
class SpooledOutputFileTest : public ScratchFolderTest {
protected:
    // A spool beside target, renamed over it on commit.
    std::unique_ptr<SpooledOutputFile> SpoolFor(const std::string& target, Writeback writeback)
    {
        // mkostemp replaces the X's in place, so temp holds the real name that the commit lambda
        // captures. Renaming it over target is what makes the temporary disappear on success.
        std::string temp = target + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        EXPECT_GE(fd, 0);
        auto commit = [temp, target](CStdioFile&) {
            if (std::rename(temp.c_str(), target.c_str()) != 0)
                throw std::runtime_error("rename failed");
        };
        return std::make_unique<SpooledOutputFile>(::fdopen(fd, "w+b"), temp, commit, writeback);
    }

    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Bytes that tell their positions apart.
    static std::string Numbered(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i * 7919 % 23);
        return bytes;
    }
};

TEST_F(SpooledOutputFileTest, CommitsEveryByteHoweverTheWritesAreCut)
{
    // The sizes are built on the piece size: 2·piece + 1017 spans three pieces, 700 × 4093 crosses
    // many piece ends, and a zero-length write is included.
    const size_t piece = SpooledOutputFile::writebackPiece;
    struct Row {
        const char* name;
        std::vector<size_t> writes;
    };
    const Row rows[] = {
        {"one write over several pieces", {2 * piece + 1017}},
        {"exactly one piece", {piece}},
        {"small writes across piece ends", std::vector<size_t>(700, 4093)},
        {"a small write, then a large one", {1, piece + 5, 3, piece - 9, 0}},
        {"nothing", {}},
    };
    // Both writeback modes must deliver the same bytes.
    for (const Writeback writeback : {Writeback::asWritten, Writeback::bySystem}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            size_t total = 0;
            for (size_t size : row.writes)
                total += size;
            const std::string bytes = Numbered(total);
            // The target starts as "old\n", so a commit that did not happen shows up as a
            // mismatch.
            std::ofstream(PathOf("target")) << "old\n";
            auto spool = SpoolFor(PathOf("target"), writeback);
            size_t at = 0;
            for (size_t size : row.writes) {
                spool->Write(bytes.data() + at, static_cast<unsigned>(size));
                at += size;
            }
            spool->Close();
            EXPECT_TRUE(Text(PathOf("target")) == bytes);
            // After the spool is destroyed, only the target may remain in the folder.
            spool.reset();
            EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target"});
        }
    }
}

// Pieces already on their way to the disk do not reach the target.
TEST_F(SpooledOutputFileTest, ADroppedOrFailedSpoolLeavesTheTargetAndNoTemporary)
{
    // Three full pieces, so under asWritten disk writes have started before the drop.
    const std::string bytes = Numbered(3 * SpooledOutputFile::writebackPiece);
    std::ofstream(PathOf("target")) << "old\n";

    auto dropped = SpoolFor(PathOf("target"), Writeback::asWritten);
    dropped->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    dropped.reset();
    EXPECT_EQ(Text(PathOf("target")), "old\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target"});

    std::string temp = PathOf("target.XXXXXX");
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The commit throws a disk-full CFileException. Close must pass it on and leave the spool
    // closed, with the target unchanged and no temporary left once the spool is destroyed.
    auto failing = std::make_unique<SpooledOutputFile>(
        ::fdopen(fd, "w+b"), temp,
        [](CStdioFile&) { throw CFileException(CFileException::diskFull, ENOSPC, "target"); }, Writeback::asWritten);
    failing->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_THROW(failing->Close(), CFileException);
    EXPECT_FALSE(failing->IsOpen());
    failing.reset();
    EXPECT_EQ(Text(PathOf("target")), "old\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target"});
}

} // namespace
