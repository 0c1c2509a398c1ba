/*
 * Checks the native file of ImportQRV and its flat form against each other. Documents read from
 * PDB, MOL or SDF files are saved into a compound storage file whose substorage GetStreamName()
 * holds a "Contents" stream, and that stream must equal the bytes ExportChemDoc writes to a plain
 * archive. Reading back is compared through PDB or MOL text written from the document, because
 * object identifiers change on every read. The helpers wrap the storage calls in the order the
 * program uses: create the root, export the stream, commit, release. TestOutput and TestInput plug
 * callbacks into the data stream classes so a save or load can fail or throw on demand, and the
 * tests then check that neither the file nor the target document changed.
 */
#include "import/formats/ImportQRV.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/InputDataStream.h"
#include "import/formats/OutputDataStream.h"
#include "import/tests/PdbTestFiles.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/IStorage.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Orlun_MolecularDataModel;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Folder of checked-in native (.qrv) and flat (.qrl) files, under the directory the build passes
// in ZYL_TEST_DATA_DIR.
const fs::path qrvData = fs::path(ZYL_TEST_DATA_DIR) / "qrv";

// Binary mode, so the vector holds the file's bytes unchanged for exact comparison.
Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces any existing file; used to leave new outputs for inspection and to write a damaged copy
// back.
void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The flat form: ExportChemDoc alone into an archive, with no storage container around it, as the
// .qrl files hold.
Bytes FlatBytes(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ImportQRV().ExportChemDoc(ar, doc); });
}

// A document read from a file of other programs, as the registry would.
void ReadInto(const std::string& file, ChemDoc& doc)
{
    // Any name not ending in ".pdb" goes to the MOL reader, which takes SDF files as well.
    if (file.ends_with(".pdb")) {
        ImportPDB handler;
        // A failed ASSERT leaves only this helper; the calling test goes on but is already marked
        // failed.
        ASSERT_TRUE(PdbTestFiles::ReadPdb(handler, PdbTestFiles::FileText(file), doc.GetTreeRoot(), file)) << file;
    } else {
        ImportMOL handler;
        const std::string text = ReadText::FileText(ZYL_TEST_DATA_DIR "/mdl/" + file);
        ASSERT_TRUE(ReadText::Import(handler, text, doc.GetTreeRoot())) << file;
    }
}

// The document's content as text that holds no object identifiers (a read
// gives every object a new one): the PDB or MOL file written from it, the
// crystal cell's CRYST1 record included. Left out of a PDB file: the time it
// was written.
std::string ContentText(const std::string& file, ChemDoc& doc)
{
    // Callers may pass just "mol" to pick the MOL writer for documents that came from any file.
    if (file.ends_with(".pdb")) {
        ImportPDB handler;
        std::istringstream lines(PdbTestFiles::WritePdb(handler, doc.GetTreeRoot()));
        std::string text;
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("REMARK   Created"))
                text += line + "\n";
        return text;
    }
    ImportMOL handler;
    return ReadText::Export(handler, doc.GetTreeRoot());
}

// The stream "Contents" of the file's "Molecular Data Model", as stored.
Bytes StoredStream(const std::string& path)
{
    Bytes bytes;
    // Opened level by level; if the root or the substorage is missing, the stream stays closed and
    // the result is empty.
    IStorage* root = StgOpenStorage(path, STGM_READ);
    IStorage* sub = root != nullptr ? root->OpenStorage(ImportQRV::GetStreamName(), STGM_READ) : nullptr;
    COleStreamFile stream;
    if (sub != nullptr && stream.OpenStream(sub, "Contents")) {
        bytes.resize(stream.GetLength());
        // The second resize trims the buffer to the count actually read, so a short read leaves no
        // trailing zeros.
        bytes.resize(stream.Read(bytes.data(), static_cast<unsigned>(bytes.size())));
    }
    // Closed whether or not it opened; storages are released after the stream, in the reverse
    // order of opening.
    stream.Abort();
    if (sub != nullptr)
        sub->Release();
    if (root != nullptr)
        root->Release();
    return bytes;
}

// Saves as the program does: a root for the path, the document's storage, the root's commit.
bool SaveNative(ChemDoc& doc, const std::string& path)
{
    // STGM_CREATE replaces a file already at the path.
    IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    // The && skips Commit when the export fails, and ExportStream refuses a null root, so Commit
    // is never called on a null pointer.
    const bool saved = ImportQRV::ExportStream(root, doc) && root->Commit();
    if (root != nullptr)
        root->Release();
    return saved;
}

// The scratch-folder fixture supplies PathOf and FolderEntries for files each test makes.
class ImportQRVTest : public ScratchFolderTest {};

// Runs once for each source file named in the instantiation below.
class RealFileRoundTrip : public ImportQRVTest, public testing::WithParamInterface<std::string> {};

// The file holds the flat stream byte for byte. Read back, the document
// writes the same stream but for the objects' identifiers, which a read makes
// new: its content is compared as the text of a file written from it.
TEST_P(RealFileRoundTrip, NativeFileHoldsTheStreamAndReadsBack)
{
    ChemDoc doc;
    ReadInto(GetParam(), doc);
    const Bytes flat = FlatBytes(doc);
    // Saved twice to separate files so their bytes can be compared for determinism.
    ASSERT_TRUE(SaveNative(doc, PathOf("one.qrv")));
    ASSERT_TRUE(SaveNative(doc, PathOf("two.qrv")));
    const Bytes file = FileBytes(PathOf("one.qrv"));
    EXPECT_TRUE(file == FileBytes(PathOf("two.qrv"))) << "no clock, address or stray byte";
    // The container must hold the flat archive byte for byte as its "Contents" stream.
    EXPECT_TRUE(StoredStream(PathOf("one.qrv")) == flat);
    // For a flat stream of 10,000 bytes the file may reach 10,200 bytes, and no more.
    EXPECT_LE(file.size(), flat.size() * 102 / 100) << "the container adds little beyond the stream";
    // A storage file is not taken for a short file; the flat and text tests below get true.
    EXPECT_FALSE(ImportQRV::IsShortFile(PathOf("one.qrv")));

    ChemDoc again;
    ASSERT_TRUE(ImportQRV::ImportStream(PathOf("one.qrv"), again));
    EXPECT_EQ(again.GetTreeRoot()->GetNumDescendents(), doc.GetTreeRoot()->GetNumDescendents());
    EXPECT_TRUE(ContentText(GetParam(), again) == ContentText(GetParam(), doc));
    // Only this source has a crystal cell, so the CRYST1 record is checked for it alone.
    if (GetParam() == "1aon.pdb") {
        EXPECT_NE(ContentText(GetParam(), again).find("CRYST1  255.260  265.250  184.400  90.00  90.00  90.00 P 21 21 2"),
                  std::string::npos)
            << "the cell's geometry and group are kept";
    }
}

// TestName turns each file name into the test's name.
INSTANTIATE_TEST_SUITE_P(Files, RealFileRoundTrip, testing::Values("1aon.pdb", "2jo4.pdb", "cdk2.sdf"),
                         PdbTestFiles::TestName);

// The checked-in files are what this writer writes; other tools agree on what
// the native file holds (data/qrv/check_with_olefile.py) and wrap the flat
// streams in their own layouts (data/qrv/make_foreign_files.py).
TEST_F(ImportQRVTest, WriterKeepsTheCheckedFiles)
{
    // cdk2 comes from an SDF file and FeCO5 from a MOL file.
    for (const std::string stem : {"cdk2", "FeCO5"}) {
        ChemDoc doc;
        ReadInto(stem == "cdk2" ? "cdk2.sdf" : "FeCO5.mol", doc);
        ASSERT_TRUE(SaveNative(doc, PathOf(stem + ".qrv")));
        const Bytes native = FileBytes(PathOf(stem + ".qrv"));
        const Bytes flat = FlatBytes(doc);
        // Both the native and the flat bytes must match their checked-in files.
        if (native != FileBytes(qrvData / (stem + ".qrv")) || flat != FileBytes(qrvData / (stem + ".qrl"))) {
            // The new outputs go to the temporary folder so they can be compared with, or replace,
            // the checked-in files; ADD_FAILURE lets the loop go on to the next stem.
            WriteBytes(fs::temp_directory_path() / (stem + ".qrv"), native);
            WriteBytes(fs::temp_directory_path() / (stem + ".qrl"), flat);
            ADD_FAILURE() << "the writer changed: see " << stem << ".qrv and .qrl in " << fs::temp_directory_path();
        }
    }
}

// Files laid out by other writers: "CONTENTS" at the root, names in other
// cases, streams in regular sectors and in the mini stream, sectors out of order.
TEST_F(ImportQRVTest, FilesOfOtherWritersRead)
{
    // Each foreign file is paired with this program's file of the same document, and both are
    // compared as MOL text.
    const struct {
        const char* file;
        const char* same; // this program's file of the same document
    } cases[] = {
        {"python-root-contents.qrv", "cdk2.qrv"},
        {"python-substorage-upper.qrv", "cdk2.qrv"},
        {"python-mini-stream.qrv", "FeCO5.qrv"},
        {"gsf-createole-root.qrv", "cdk2.qrv"},
    };
    for (const auto& c : cases) {
        ChemDoc expected;
        // The expected document comes from the native file, so a fault there stops the test before
        // the foreign file is judged.
        ASSERT_TRUE(ImportQRV::ImportStream((qrvData / c.same).string(), expected));
        ChemDoc doc;
        EXPECT_TRUE(ImportQRV::ImportStream((qrvData / c.file).string(), doc)) << c.file;
        EXPECT_TRUE(ContentText("mol", doc) == ContentText("mol", expected)) << c.file;
    }
}

// The flat .qrl file: IsShortFile answers true, Test accepts it and ImportChemDoc reads the same
// document the SDF source gives.
TEST_F(ImportQRVTest, FlatFilePassesTheTestAndReadsThroughTheFallback)
{
    const std::string path = (qrvData / "cdk2.qrl").string();
    EXPECT_TRUE(ImportQRV::IsShortFile(path));
    CFile file(path, CFile::modeRead);
    ImportQRV handler;
    {
        CArchive ar(&file, CArchive::load);
        EXPECT_TRUE(handler.Test(ar));
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ChemDoc doc;
    ASSERT_TRUE(handler.ImportChemDoc(ar, doc));
    ChemDoc expected;
    ReadInto("cdk2.sdf", expected);
    EXPECT_TRUE(ContentText("cdk2.sdf", doc) == ContentText("cdk2.sdf", expected));
}

TEST_F(ImportQRVTest, TestTakesOnlyVersionsItReads)
{
    ImportQRV handler;
    // Runs Test on the bytes and, when asked, reports how many bytes Load left unread.
    const auto test = [&](const Bytes& bytes, uint64_t* left = nullptr) {
        bool passed = false;
        const uint64_t unread = ArchiveBytes::Load(bytes, [&](CArchive& ar) { passed = handler.Test(ar); });
        if (left != nullptr)
            *left = unread;
        return passed;
    };
    // The header is ChemDoc's header string followed by a 32-bit version.
    const auto header = [](int32_t version) {
        return ArchiveBytes::Store([&](CArchive& ar) { ar << std::string(ChemDoc::GetHeader()) << version; });
    };
    // The two lower versions pass and the next one up is refused.
    EXPECT_TRUE(test(header(0x40001)));
    EXPECT_TRUE(test(header(0x20000)));
    EXPECT_FALSE(test(header(0x40002)));
    Bytes cut = header(0x40001);
    // Dropping the last byte cuts the version short, so Test must refuse the bytes rather than
    // accept a partial header.
    cut.pop_back();
    EXPECT_FALSE(test(cut));

    const std::string text = PdbTestFiles::FileText("2jo4.pdb");
    // Starts at 1 so the check below proves that Load set it.
    uint64_t left = 1;
    EXPECT_FALSE(test(Bytes(text.begin(), text.end()), &left));
    EXPECT_EQ(left, 0u) << "a headerless file is scanned to its end";
    const std::string textPath = PathOf("text.pdb");
    WriteBytes(textPath, Bytes(text.begin(), text.end()));
    // A plain text file counts as a short file; a path that does not exist does not.
    EXPECT_TRUE(ImportQRV::IsShortFile(textPath));
    EXPECT_FALSE(ImportQRV::IsShortFile(PathOf("missing.qrv")));
}

TEST_F(ImportQRVTest, HandlerAnswers)
{
    ImportQRV handler;
    // The extension is matched case-sensitively: "QRV" is refused.
    EXPECT_TRUE(handler.IsFileType("qrv"));
    EXPECT_TRUE(handler.IsFileType("qrl"));
    EXPECT_FALSE(handler.IsFileType("QRV"));
    EXPECT_FALSE(handler.IsFileType("pdb"));
    EXPECT_EQ(handler.GetFileType(), "qrv");
    EXPECT_EQ(handler.GetFilterString(), "Viewer (*.qrv) |*.qrv|");
    std::vector<std::string> types;
    handler.AppendFileTypeFilter(types);
    // Both extensions are appended, native first.
    EXPECT_EQ(types, (std::vector<std::string>{"qrv", "qrl"}));
    EXPECT_TRUE(handler.IsBinary());
    EXPECT_TRUE(handler.IsExporter());
    EXPECT_FALSE(handler.IsFileGraphicFormat());
    EXPECT_EQ(ImportQRV::GetStreamName(), "Molecular Data Model");
    ChemDoc doc;
    // Both static calls refuse a null storage and return false.
    EXPECT_FALSE(ImportQRV::ImportStream(static_cast<IStorage*>(nullptr), doc));
    EXPECT_FALSE(ImportQRV::ExportStream(nullptr, doc));
}

// Streams whose data come from a callback of the test.
class TestOutput : public OutputDataStream {
public:
    TestOutput(IStorage* storage, const std::string& name, std::function<bool(CArchive&)> save)
        : OutputDataStream(storage, name), m_save(std::move(save))
    {
    }

protected:
    bool SaveData(CArchive& ar) override { return m_save(ar); }

private:
    std::function<bool(CArchive&)> m_save;
};

// Its LoadData runs the test's callback, so a load can read, fail or throw on demand.
class TestInput : public InputDataStream {
public:
    TestInput(IStorage* storage, const std::string& name, std::function<bool(CArchive&)> load)
        : InputDataStream(storage, name), m_load(std::move(load))
    {
    }

protected:
    bool LoadData(CArchive& ar) override { return m_load(ar); }

private:
    std::function<bool(CArchive&)> m_load;
};

TEST_F(ImportQRVTest, LongSubStorageNameIsCutTo31)
{
    // Forty characters, longer than the 31 the substorage is opened with below.
    const std::string name(40, 'n');
    const std::string path = PathOf("long.qrv");
    IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(TestOutput(root, name, [](CArchive& ar) {
                    ar << int32_t(7);
                    return true;
                }).Save());
    // Committed before release so the data reach the file.
    ASSERT_TRUE(root->Commit());
    root->Release();

    root = StgOpenStorage(path, STGM_READ);
    ASSERT_NE(root, nullptr);
    // The substorage exists under the first 31 characters of the name.
    IStorage* sub = root->OpenStorage(name.substr(0, 31), STGM_READ);
    EXPECT_NE(sub, nullptr);
    if (sub != nullptr)
        sub->Release();
    int32_t value = 0;
    // Loading with the full 40-character name still finds the data, so the load cuts the name the
    // same way the save does.
    EXPECT_TRUE(TestInput(root, name, [&](CArchive& ar) {
                    ar >> value;
                    return true;
                }).Load());
    EXPECT_EQ(value, 7);
    root->Release();
}

TEST_F(ImportQRVTest, FailedSaveLeavesTheOldFile)
{
    ChemDoc doc;
    ReadInto("cdk2.sdf", doc);
    const std::string path = PathOf("doc.qrv");
    ASSERT_TRUE(SaveNative(doc, path));
    const Bytes old = FileBytes(path);

    // Three ways to fail: returning false after writing some data, throwing an archive exception
    // and throwing bad_alloc.
    const std::function<bool(CArchive&)> failures[] = {
        [](CArchive& ar) {
            ar << int32_t(1);
            return false;
        },
        [](CArchive&) -> bool { throw CArchiveException(CArchiveException::genericException); },
        [](CArchive&) -> bool { throw std::bad_alloc(); },
    };
    for (const auto& failure : failures) {
        // Reopened on the same path with STGM_CREATE each time; the old file must still survive
        // once the save and commit fail.
        IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE);
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(TestOutput(root, ImportQRV::GetStreamName(), failure).Save());
        EXPECT_FALSE(root->Commit()) << "the uncommitted document is not left out silently";
        root->Release();
        EXPECT_EQ(FileBytes(path), old);
        // No temporary or partly written file is left beside the document.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"doc.qrv"});
    }
    // A folder where no file can be made.
    EXPECT_FALSE(SaveNative(doc, PathOf("missing/doc.qrv")));
}

TEST_F(ImportQRVTest, FailedLoadsAnswerFalseAndLeaveTheDocument)
{
    ChemDoc doc;
    ReadInto("cdk2.sdf", doc);
    const std::string path = PathOf("doc.qrv");
    ASSERT_TRUE(SaveNative(doc, path));
    IStorage* root = StgOpenStorage(path, STGM_READ);
    ASSERT_NE(root, nullptr);
    // A bad_alloc during the load is turned into false.
    EXPECT_FALSE(TestInput(root, ImportQRV::GetStreamName(), [](CArchive&) -> bool { throw std::bad_alloc(); })
                     .Load());
    // Reading strings without end runs past the stream's data; Load must answer false when the
    // archive's data run out.
    EXPECT_FALSE(TestInput(root, ImportQRV::GetStreamName(), [](CArchive& ar) -> bool {
                     std::string text;
                     for (;;)
                         ar >> text;
                 }).Load());
    // A substorage name that is not in the file.
    EXPECT_FALSE(TestInput(root, "Missing", [](CArchive&) { return true; }).Load());
    root->Release();

    // The stream damaged inside: the storage form fails, the flat reading throws.
    Bytes damaged = FileBytes(path);
    const Bytes flat = FlatBytes(doc);
    // The flat stream's first 64 bytes locate it inside the file.
    const auto at = std::search(damaged.begin(), damaged.end(), flat.begin(), flat.begin() + 64);
    ASSERT_NE(at, damaged.end());
    // Bytes 40 to 199 of the stored stream are overwritten, which spoils the document's data.
    std::fill(at + 40, at + 200, 0xEE);
    WriteBytes(path, damaged);
    ChemDoc target;
    // The root pointer is kept so the check can show both failed reads left the same empty root in
    // place.
    const TreeRoot* emptyRoot = target.GetTreeRoot();
    EXPECT_FALSE(ImportQRV::ImportStream(path, target));
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // The flat reader, given the container file, throws instead of answering false.
    EXPECT_THROW(ImportQRV().ImportChemDoc(ar, target), CException);
    EXPECT_EQ(target.GetTreeRoot(), emptyRoot);
    EXPECT_EQ(emptyRoot->GetNumChildren(), 0);
}

} // namespace
