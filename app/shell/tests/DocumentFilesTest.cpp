// Document files: the native file with its display settings, Save and Save
// As, exports that keep the old file on failure, and the save question.

#include "app/shell/CViewerDoc.h"
#include "app/shell/DisplaySettings.h"
#include "app/shell/MessageBox.h"
#include "app/shell/ProgramServices.h"
#include "app/shell/RegisterFileFormats.h"
#include "core/GraphicsAttributes.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/ImportQRV.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/IStorage.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

using namespace Orlun_MolecularDataModel;
using namespace DocumentText;

namespace {

// Reads the whole file as bytes. A missing file gives "".
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any existing content with exactly these bytes.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the options out of the document, then reads the graphics attributes from that copy.
GraphicsAttributes SettingsOf(const ChemDoc& doc)
{
    DataModelOptions options;
    doc.GetOptions(options);
    GraphicsAttributes attributes;
    options.GetGraphicsAttributes(attributes);
    return attributes;
}

// Reads the current options first, so only the graphics attributes change when they are set back.
void SetSettings(ChemDoc& doc, const GraphicsAttributes& attributes)
{
    DataModelOptions options;
    doc.GetOptions(options);
    options.SetGraphicsAttributes(attributes);
    doc.SetOptions(options);
}

// Refuses every picture.
class RefusingServices : public ProgramServices {
public:
    // Fails every picture with the reason "refused", which the export then puts into its message.
    bool WritePicture(const ChemDoc&, const ImageWriterLibrary&, ImageWriterLibrary::Format, int, int,
                      const std::string&, std::string& reason) override
    {
        reason = "refused";
        return false;
    }
};

// A stand-in for a file system that refuses: from here on this process gets
// error for every file it creates (creating), or for every write to the next
// file it opens (the sanitizers write to pipes of their own). For a child
// process alone: it cannot be undone.
void RefuseFileCalls(bool creating, int error)
{
    // dup returns the lowest free descriptor. Closing it frees that number again, so the next file
    // the process opens gets it, and the write filter aims at it.
    const int nextFile = ::dup(0);
    ::close(nextFile);
    // SECCOMP_RET_ERRNO makes a refused call fail with the given error, such as EACCES, instead of
    // stopping the process.
    const auto refuse = static_cast<__u32>(SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA));
    // Loads the call number. Any call but openat jumps three ahead to allow. For openat the flags
    // argument is loaded, and only calls with O_CREAT set are refused, so existing files still
    // open for reading.
    const sock_filter creates[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // Each of the four write calls jumps to the instruction that loads the descriptor argument,
    // and all other calls are allowed. A write to nextFile is refused, while writes to stderr or
    // to other pipes go through.
    const sock_filter writes[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_writev, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwritev, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nextFile), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{};
    // Length in instructions of the chosen program.
    program.len = static_cast<unsigned short>(creating ? std::size(creates) : std::size(writes));
    program.filter = const_cast<sock_filter*>(creating ? creates : writes);
    // No-new-privileges must be set before a process without privileges may install a filter. If
    // either step fails the child exits with 2, which the death tests report as a failure since
    // they expect 0.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::_Exit(2);
}

class DocumentFiles : public ScratchFolderTest {
protected:
    // The question hook records each question and returns the next queued answer, or cancel once
    // the queue is empty. The save dialog records the name it proposes and returns nullopt
    // (cancel) when no path is queued; otherwise it sets the entry to m_chosenIndex and returns
    // the next path. Static state is reset so tests do not depend on their order.
    DocumentFiles()
    {
        RegisterFileFormats(m_io);
        m_savedMessage = SetMessageHook([this](const std::string& text) { m_messages.push_back(text); });
        m_savedQuestion = SetQuestionHook([this](const std::string& text) {
            m_questions.push_back(text);
            if (m_answers.empty())
                return Answer::cancel;
            const Answer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        CViewerDoc::SetSaveDialog([this](const std::string& name, const std::string&, int& index) {
            m_dialogNames.push_back(name);
            if (m_chosen.empty())
                return std::optional<std::string>();
            index = m_chosenIndex;
            const std::string path = m_chosen.front();
            m_chosen.pop_front();
            return std::optional<std::string>(path);
        });
        CViewerDoc::saveAsFilterIndex = 1;
        CViewerDoc::promptMode = 1;
    }
    // Restores the hooks and clears the static dialogs, so no lambda capturing this fixture
    // outlives it.
    ~DocumentFiles() override
    {
        SetMessageHook(m_savedMessage);
        SetQuestionHook(m_savedQuestion);
        CViewerDoc::SetSaveDialog({});
        CViewerDoc::SetSaveChangesDialog({});
        CViewerDoc::promptMode = 1;
    }

    // The path is set first, so names derived from it, such as the folder the Save As dialog
    // starts in, are known.
    std::unique_ptr<CViewerDoc> Open(const std::string& path)
    {
        auto doc = std::make_unique<CViewerDoc>(m_io);
        // As the document template does.
        doc->SetPathName(path);
        EXPECT_TRUE(doc->OnOpenDocument(path)) << path;
        return doc;
    }

    // The entry of the Save As filter with that extension, from 1.
    int EntryOf(const CViewerDoc& doc, const std::string& ext) const
    {
        const std::string filter = doc.GetSaveAsFilter();
        for (int index = 1; !CViewerDoc::GetFilterExtension(filter, index).empty(); ++index)
            if (CViewerDoc::GetFilterExtension(filter, index) == ext)
                return index;
        return 0;
    }

    MoleculeIO m_io;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_questions;
    std::deque<Answer> m_answers;
    std::deque<std::string> m_chosen;
    std::vector<std::string> m_dialogNames;
    int m_chosenIndex = 1;
    MessageHook m_savedMessage;
    QuestionHook m_savedQuestion;
};

TEST(FilterExtension, FirstPatternOfEachEntry)
{
    // Entries are description|pattern pairs, and each entry's extension is the first pattern after
    // "*.". Entry 2's "*.pdb;*.ent" gives "pdb". "*.*", an index past the end and index 0 all give
    // "".
    const std::string filter = "Viewer (*.qrv) |*.qrv|PDB (*.pdb;*.ent)|*.pdb;*.ent|Jpeg (*.jpeg)|*.jpeg|"
                               "All (*.*)|*.*|";
    const struct {
        int index;
        const char* ext;
    } cases[] = {{1, "qrv"}, {2, "pdb"}, {3, "jpeg"}, {4, ""}, {5, ""}, {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CViewerDoc::GetFilterExtension(filter, c.index), c.ext) << c.index;
}

TEST_F(DocumentFiles, EveryEntryOfTheSaveAsFilterHasAnExtension)
{
    CViewerDoc doc(m_io);
    const std::string filter = doc.GetSaveAsFilter();
    EXPECT_EQ(CViewerDoc::GetFilterExtension(filter, 1), "qrv");
    int entries = 0;
    // Each entry holds two bars. The test filter above has eight bars, so it has four entries.
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', bar + 1))
        ++entries;
    for (int index = 1; index <= entries / 2; ++index)
        EXPECT_FALSE(CViewerDoc::GetFilterExtension(filter, index).empty()) << index << " of " << filter;
}

TEST_F(DocumentFiles, URLSetsOnlyTheTitle)
{
    CViewerDoc doc(m_io);
    // A URL has no local file, so only the title, the last segment, is set.
    doc.SetPathName("http://example.org/data/1orc.pdb");
    EXPECT_EQ(doc.GetTitle(), "1orc.pdb");
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(DocumentFiles, IsNativeDocument)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    // An upper-case extension still saves and is recognised as native.
    ASSERT_TRUE(doc->OnSaveDocument(PathOf("upper.QRV")));
    EXPECT_TRUE(CViewerDoc::IsNativeDocument(PathOf("upper.QRV")));
    // The flat stream the registry writes is a molecule file.
    ASSERT_TRUE(doc->ExportToFile(PathOf("flat.qrv"), "qrv"));
    EXPECT_FALSE(CViewerDoc::IsNativeDocument(PathOf("flat.qrv")));
    EXPECT_FALSE(CViewerDoc::IsNativeDocument("http://example.org/upper.qrv"));
    EXPECT_FALSE(CViewerDoc::IsNativeDocument(ZYL_PDB_DIR "/1orc.pdb"));
    // A short file still opens, by import.
    CViewerDoc reopened(m_io);
    EXPECT_TRUE(reopened.OnOpenDocument(PathOf("flat.qrv")));
    // The flat file still opens through import, and the document is not marked native.
    EXPECT_FALSE(reopened.nativeFile);
}

// A native document opens with nothing selected, whatever it was saved with,
// and Undo brings no selection back.
TEST_F(DocumentFiles, NativeDocumentOpensWithNothingSelected)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    doc->GetChemDoc().GetTreeRoot()->Select(true);
    doc->UpdateDocument(0);
    ASSERT_TRUE(doc->IsAnySelected());
    ASSERT_TRUE(doc->OnSaveDocument(PathOf("selected.qrv")));

    auto reopened = Open(PathOf("selected.qrv"));
    EXPECT_TRUE(reopened->nativeFile);
    EXPECT_FALSE(reopened->IsAnySelected());
    // Clearing the saved selection on opening leaves no undo step.
    EXPECT_FALSE(reopened->GetProcessor().CanUndo());
    EXPECT_EQ(reopened->GetSelectionText(), "");
}

// A file read only in part opens with what was read; the reader's note waits
// for the caller that puts the document in its window, and Paste From shows
// it at once.
TEST_F(DocumentFiles, AFileReadInPartKeepsItsNoteForTheWindow)
{
    const std::string cut = PathOf("cut.skc");
    std::filesystem::copy_file(ZYL_SKETCH_CUT_SHORT, cut);
    auto doc = Open(cut);
    // The atoms read before the damage are kept, and the document counts as unmodified.
    EXPECT_EQ(doc->GetChemDoc().GetTreeRoot()->GetNumDescendents(Atom::classType), 6);
    EXPECT_FALSE(doc->IsModified());
    const std::string note = doc->TakeReadNote();
    EXPECT_TRUE(note.starts_with("Sketch file damaged at offset ")) << note;
    // The note is handed out once; a second take gives "".
    EXPECT_EQ(doc->TakeReadNote(), "");
    EXPECT_TRUE(m_messages.empty());

    CViewerDoc pasted(m_io);
    CViewerDoc::SetPasteFromDialog([&](const std::string&, int&) { return std::vector<std::string>{cut}; });
    // Paste From has no window step to wait for, so its message is ReadNoteText built from the
    // same file and note.
    pasted.OnPasteFrom();
    CViewerDoc::SetPasteFromDialog({});
    EXPECT_EQ(pasted.GetChemDoc().GetTreeRoot()->GetNumDescendents(Atom::classType), 6);
    EXPECT_EQ(m_messages, std::vector<std::string>{CViewerDoc::ReadNoteText(cut, note)});
}

TEST_F(DocumentFiles, NativeRoundTripKeepsModelAndViewSettings)
{
    for (const char* path : {ZYL_PDB_DIR "/1orc.pdb", ZYL_PDB_DIR "/2jo4.pdb", ZYL_MDL_DIR "/cdk2.sdf"}) {
        auto doc = Open(path);
        GraphicsAttributes changed = SettingsOf(doc->GetChemDoc());
        // Each attribute is set to a fixed value, so the reopened settings are compared against
        // known ones.
        changed.SetViewSize(33.5);
        changed.SetFontScale(1.75);
        changed.SetQuality(2);
        changed.SetFog(true);
        changed.SetBkColor(Color(0.5f, 0.25f, 1.0f));
        SetSettings(doc->GetChemDoc(), changed);
        ASSERT_TRUE(doc->OnSaveDocument(PathOf("saved.qrv"))) << path;
        EXPECT_TRUE(doc->nativeFile);
        EXPECT_FALSE(doc->IsModified());
        // Saving renames the document after the new file.
        EXPECT_EQ(doc->GetTitle(), "saved.qrv");

        auto reopened = Open(PathOf("saved.qrv"));
        EXPECT_TRUE(reopened->nativeFile);
        // An empty FirstDifference means the two model descriptions agree.
        EXPECT_EQ(FirstDifference(Describe(reopened->GetChemDoc()), Describe(doc->GetChemDoc())), "") << path;
        // The settings are compared as their whole byte block.
        EXPECT_EQ(SettingsOf(reopened->GetChemDoc()).GetSettingsBlock(), changed.GetSettingsBlock()) << path;
    }
}

// The settings stream with view size and font scale replaced.
std::string SettingsStream(const ChemDoc& doc, float viewSize, float fontScale)
{
    GraphicsAttributes attributes = SettingsOf(doc);
    attributes.SetViewSize(viewSize);
    attributes.SetFontScale(fontScale);
    ChemDoc carrier;
    SetSettings(carrier, attributes);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteDisplaySettings(ar, carrier);
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(DocumentFiles, SettingsThatTheOptionsRejectKeepTheDocumentsOwn)
{
    ChemDoc doc;
    const GraphicsAttributes before = SettingsOf(doc);
    // A NaN view size and a zero font scale are both rejected, so the document keeps its earlier
    // values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string bytes = SettingsStream(doc, nan, 0.0f);
    CMemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    CArchive ar(&file, CArchive::load);
    ReadDisplaySettings(ar, doc);
    EXPECT_EQ(SettingsOf(doc).GetViewSize(), before.GetViewSize());
    EXPECT_EQ(SettingsOf(doc).GetFontScale(), before.GetFontScale());

    // Acceptable values replace the document's own.
    const std::string sound = SettingsStream(doc, 12.0f, 2.0f);
    CMemFile soundFile(std::vector<uint8_t>(sound.begin(), sound.end()));
    CArchive soundAr(&soundFile, CArchive::load);
    ReadDisplaySettings(soundAr, doc);
    EXPECT_FLOAT_EQ(SettingsOf(doc).GetViewSize(), 12.0f);
    EXPECT_FLOAT_EQ(SettingsOf(doc).GetFontScale(), 2.0f);
}

TEST_F(DocumentFiles, DamagedSettingsStreamThrowsAndChangesNothing)
{
    ChemDoc doc;
    const std::vector<uint8_t> before = SettingsOf(doc).GetSettingsBlock();
    std::string bytes = SettingsStream(doc, 40.0f, 3.0f);
    // Halving the stream cuts it off mid-way. The read must throw and must have applied nothing
    // before it does.
    bytes.resize(bytes.size() / 2);
    CMemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    CArchive ar(&file, CArchive::load);
    EXPECT_ANY_THROW(ReadDisplaySettings(ar, doc));
    EXPECT_EQ(SettingsOf(doc).GetSettingsBlock(), before);
}

// The original program's layout: a short item list in the root's
// "CONTENTS", the document and the settings in their sub-storages.
TEST_F(DocumentFiles, OriginalLayoutTakesItsSettingsFromTheSubStorage)
{
    auto source = Open(ZYL_PDB_DIR "/1orc.pdb");
    GraphicsAttributes changed = SettingsOf(source->GetChemDoc());
    changed.SetViewSize(21.0);
    SetSettings(source->GetChemDoc(), changed);
    const std::string path = PathOf("original.qrv");
    // Builds the compound file by hand: a root with a "CONTENTS" stream holding an eight-byte item
    // list, then Serialize writes the document's sub-storages into the same root.
    IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_NE(root, nullptr);
    {
        COleStreamFile items;
        ASSERT_TRUE(items.CreateStream(root, "CONTENTS"));
        const uint8_t itemList[] = {0, 0, 0, 0, 1, 0, 0, 0};
        items.Write(itemList, sizeof itemList);
        items.Close();
    }
    ASSERT_TRUE(source->Serialize(root, true));
    ASSERT_TRUE(root->Commit());
    // Committed and released before reopening, so the file on disk is complete.
    root->Release();

    auto reopened = Open(path);
    // The view size of 21 can only have come from the settings sub-storage.
    EXPECT_FLOAT_EQ(SettingsOf(reopened->GetChemDoc()).GetViewSize(), 21.0f);
    EXPECT_EQ(FirstDifference(Describe(reopened->GetChemDoc()), Describe(source->GetChemDoc())), "");
}

TEST_F(DocumentFiles, FailuresReturnFalseAndKeepTheOldFile)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    const std::string old = PathOf("old.pdb");
    WriteBytes(old, "old bytes\n");

    // A format no exporter writes.
    EXPECT_FALSE(doc->ExportToFile(old, "zzz"));
    EXPECT_EQ(Bytes(old), "old bytes\n");
    EXPECT_FALSE(m_messages.empty());

    // A picture the writer or the memory guard refuses: the message says why.
    RefusingServices refusing;
    // Installs the refusing services for this one export, then resets them so later code does not
    // use this local object.
    ProgramServices::Set(&refusing);
    m_messages.clear();
    const bool pictured = doc->ExportToFile(old, "png");
    ProgramServices::Set(nullptr);
    EXPECT_FALSE(pictured);
    EXPECT_EQ(Bytes(old), "old bytes\n");
    // Two lines: the failure to create the file, then the picture's reason.
    EXPECT_EQ(m_messages, std::vector<std::string>{"Could not create file: " + old + "\nCould not write the picture " +
                                                   old + ": refused."});

    // A native save into a folder that is missing or cannot be written.
    EXPECT_FALSE(doc->OnSaveDocument(PathOf("missing/x.qrv")));
    // The superuser ignores permission bits, so the locked-folder check runs only for other users.
    if (::geteuid() != 0) {
        const std::string locked = PathOf("locked");
        std::filesystem::create_directory(locked);
        WriteBytes(locked + "/old.qrv", "old native");
        ::chmod(locked.c_str(), 0500);
        EXPECT_FALSE(doc->OnSaveDocument(locked + "/old.qrv"));
        ::chmod(locked.c_str(), 0700);
        EXPECT_EQ(Bytes(locked + "/old.qrv"), "old native");
    }
    // No native save in this test succeeded, so the document is still not native.
    EXPECT_FALSE(doc->nativeFile);
}

// The export's message names why the file could not be written. The refusals
// are made in a child process, which shows the message on stderr.
TEST_F(DocumentFiles, FailedExportsNameTheirReason)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    const std::string missing = PathOf("missing/x.pdb");
    EXPECT_FALSE(doc->ExportToFile(missing, "pdb"));
    // A missing folder gives this exact two-line message.
    EXPECT_EQ(m_messages, std::vector<std::string>{"Error: Could not open file for writing:\r\nAll or part of the path is invalid."});

    // Runs only in the death-test child. The message hook is emptied so the message reaches
    // stderr, the filter is installed, and the child exits 0 after exporting. EXPECT_EXIT matches
    // stderr against a regular expression, hence the escaped dots.
    const auto refusedExport = [&](bool creating, int error) {
        SetMessageHook({});
        RefuseFileCalls(creating, error);
        doc->ExportToFile(PathOf("x.pdb"), "pdb");
        std::_Exit(0);
    };
    EXPECT_EXIT(refusedExport(true, EACCES), testing::ExitedWithCode(0), "Error: Could not open file for writing:\r\nThe file could not be accessed\\.");
    // Creation is allowed here and only writes to the new file fail, so this case reaches the
    // disk-full message.
    EXPECT_EXIT(refusedExport(false, ENOSPC), testing::ExitedWithCode(0), "\nThe disk is full\\.");
    // The folder must be empty after both children, so neither failed export left its target or
    // any other file behind.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{});

    // A file the user may not write is not replaced by one beside it.
    if (::geteuid() != 0) {
        const std::string locked = PathOf("locked.pdb");
        WriteBytes(locked, "old bytes\n");
        ::chmod(locked.c_str(), 0444);
        m_messages.clear();
        EXPECT_FALSE(doc->ExportToFile(locked, "pdb"));
        EXPECT_EQ(m_messages, std::vector<std::string>{"Error: Could not open file for writing:\r\nThe file could not be accessed."});
        EXPECT_EQ(Bytes(locked), "old bytes\n");
    }
}

TEST_F(DocumentFiles, SaveAsGivesABareNameTheEntrysExtension)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    // Marked modified so the test can see Save As clear the flag.
    doc->SetModifiedFlag(true);
    m_chosenIndex = EntryOf(*doc, "pdb");
    // Entry 1 is the native qrv entry, so the PDB entry lies after it.
    ASSERT_GT(m_chosenIndex, 1);
    // A bare name "x" with the PDB entry is written as "x.pdb".
    m_chosen = {PathOf("x")};
    ASSERT_TRUE(doc->OnFileSaveAs());
    // In the document's folder.
    EXPECT_EQ(m_dialogNames, std::vector<std::string>{ZYL_PDB_DIR "/1orc"});
    EXPECT_NE(Bytes(PathOf("x.pdb")).find("ATOM"), std::string::npos);
    EXPECT_FALSE(doc->IsModified());
    // The chosen entry is kept for the next Save As.
    EXPECT_EQ(CViewerDoc::saveAsFilterIndex, m_chosenIndex);
    // "x.gif" with the PDB entry exports through the PDB entry.
    m_chosen = {PathOf("x.gif")};
    ASSERT_TRUE(doc->OnFileSaveAs());
    EXPECT_NE(Bytes(PathOf("x.gif")).find("ATOM"), std::string::npos);
}

// A typed extension of a format the program writes picks that format,
// whatever the entry chosen.
TEST_F(DocumentFiles, TypedExtensionPicksItsFormat)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    m_chosenIndex = EntryOf(*doc, "pdb");
    // Two queued paths, one per Save As call. Both ignore the PDB entry because their typed
    // extensions name written formats.
    m_chosen = {PathOf("y.XYZ"), PathOf("z.qrv")};
    ASSERT_TRUE(doc->OnFileSaveAs());
    const std::string xyz = Bytes(PathOf("y.XYZ"));
    EXPECT_EQ(xyz.find("ATOM"), std::string::npos);
    // XYZ starts with the count of atoms.
    EXPECT_GE(std::stol(xyz), 509);
    ASSERT_TRUE(doc->OnFileSaveAs());
    // Saving to "z.qrv" makes a native file and marks the document native, with no message shown.
    EXPECT_TRUE(doc->nativeFile);
    EXPECT_TRUE(CViewerDoc::IsNativeDocument(PathOf("z.qrv")));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocumentFiles, ReplaceQuestionsThreeAnswers)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    m_chosenIndex = EntryOf(*doc, "pdb");
    const std::string path = PathOf("r.pdb");

    WriteBytes(path, "old");
    m_chosen = {path};
    // Cancel: false, the file keeps its old bytes, and the question names the path.
    m_answers = {Answer::cancel};
    EXPECT_FALSE(doc->OnFileSaveAs());
    EXPECT_EQ(Bytes(path), "old");
    EXPECT_EQ(m_questions.back(), "Replace existing copy of '" + path + "'?");

    // No shows the dialog again: here it is cancelled.
    m_chosen = {path};
    // No brings the dialog back, which then finds no queued path and cancels. That makes two
    // dialog calls and a false result.
    m_answers = {Answer::no};
    m_dialogNames.clear();
    EXPECT_FALSE(doc->OnFileSaveAs());
    EXPECT_EQ(m_dialogNames.size(), 2u);
    EXPECT_EQ(Bytes(path), "old");

    m_chosen = {path};
    // Yes replaces the old file with the PDB export.
    m_answers = {Answer::yes};
    EXPECT_TRUE(doc->OnFileSaveAs());
    EXPECT_NE(Bytes(path).find("ATOM"), std::string::npos);
}

TEST_F(DocumentFiles, SaveWithoutANativeFileIsSaveAsAndThenSavesInPlace)
{
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    // Without a native file, Save runs Save As. The constructor set entry 1, so "n" becomes
    // "n.qrv" and the document's path changes to it.
    m_chosen = {PathOf("n")};
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_TRUE(CViewerDoc::IsNativeDocument(PathOf("n.qrv")));
    EXPECT_EQ(doc->GetPathName(), PathOf("n.qrv"));
    doc->SetModifiedFlag(true);
    m_dialogNames.clear();
    // The second Save writes in place without a dialog and clears the modified flag.
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_TRUE(m_dialogNames.empty());
    EXPECT_FALSE(doc->IsModified());
}

// promptMode x answer x native file: what SaveModified returns, whether the
// document was saved, and promptMode afterwards.
TEST_F(DocumentFiles, SaveModifiedFollowsThePromptMode)
{
    using A = CViewerDoc::SaveChangesAnswer;
    // Traced from the rows: from mode 0, yesToAll saves and leaves mode 2, and noToAll leaves mode
    // 3 unsaved. In mode 2 a cancel answer still saves, and in mode 3 nothing is saved yet true is
    // returned. Without a native file, saving goes through Save As, which is cancelled here, so
    // those rows give false.
    const struct {
        int mode;
        A answer;
        bool native;
        bool result;
        bool saved;
        int modeAfter;
    } cases[] = {
        {0, A::yes, true, true, true, 0},       {0, A::yesToAll, true, true, true, 2},
        {0, A::no, true, true, false, 0},       {0, A::noToAll, true, true, false, 3},
        {0, A::cancel, true, false, false, 0},  {0, A::yes, false, false, false, 0},
        {0, A::yesToAll, false, false, false, 2}, {2, A::cancel, true, true, true, 2},
        {2, A::cancel, false, false, false, 2}, {3, A::yes, true, true, false, 3},
        {3, A::yes, false, true, false, 3},     {1, A::yes, true, true, true, 1},
        {1, A::no, false, true, false, 1},      {1, A::cancel, true, false, false, 1},
        {1, A::yes, false, false, false, 1},
    };
    int round = 0;
    for (const auto& c : cases) {
        auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
        // A separate file per round, so one round's native save cannot affect the next.
        const std::string path = PathOf("m" + std::to_string(round++) + ".qrv");
        if (c.native) {
            ASSERT_TRUE(doc->OnSaveDocument(path));
        }
        doc->SetModifiedFlag(true);
        CViewerDoc::promptMode = c.mode;
        CViewerDoc::SetSaveChangesDialog([&](const std::string&) { return c.answer; });
        // The question hook gets the matching yes or no. Any other answer becomes cancel.
        m_answers = {c.answer == A::yes ? Answer::yes : c.answer == A::no ? Answer::no : Answer::cancel};
        // Save As is cancelled.
        m_chosen.clear();
        EXPECT_EQ(doc->SaveModified(), c.result) << "case " << round;
        EXPECT_EQ(!doc->IsModified(), c.saved) << "case " << round;
        EXPECT_EQ(CViewerDoc::promptMode, c.modeAfter) << "case " << round;
    }
}

TEST_F(DocumentFiles, EmptyOrUnmodifiedDocumentIsNotAsked)
{
    CViewerDoc empty(m_io);
    empty.SetModifiedFlag(true);
    // An empty document is not asked about even when marked modified, and SaveModified returns
    // true.
    EXPECT_TRUE(empty.SaveModified());
    auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(DocumentFiles, OpeningAFileClosesAnUntouchedEmptyWindow)
{
    for (const bool touched : {false, true}) {
        // QPointer becomes null when the document is deleted, which shows whether opening the file
        // closed the empty one.
        QPointer<CViewerDoc> empty = new CViewerDoc(m_io);
        empty->SetModifiedFlag(touched);
        CViewerDoc::SetActiveDocument(empty);
        auto doc = Open(ZYL_PDB_DIR "/1orc.pdb");
        doc->DoIdleWork(0);
        doc->DoIdleWork(1);
        // The untouched empty document is closed and the modified one kept. Deleting the survivor
        // through data() is a no-op when it is already gone.
        EXPECT_EQ(empty == nullptr, !touched);
        CViewerDoc::SetActiveDocument(nullptr);
        delete empty.data();
    }
}

TEST_F(DocumentFiles, PasteFromGoesOnAfterAFailedFile)
{
    CViewerDoc doc(m_io);
    int shownIndex = 0;
    // Records the entry shown, 1 by default, and answers with entry 3. It returns a missing file
    // first, so the existing file after it tests that pasting goes on.
    CViewerDoc::SetPasteFromDialog([&](const std::string& filter, int& index) {
        shownIndex = index;
        index = 3;
        EXPECT_NE(filter.find("All Files (*.*)|*.*|"), std::string::npos);
        return std::vector<std::string>{PathOf("missing.pdb"), ZYL_PDB_DIR "/1orc.pdb"};
    });
    doc.OnPasteFrom();
    CViewerDoc::SetPasteFromDialog({});
    EXPECT_EQ(shownIndex, 1);
    EXPECT_EQ(CViewerDoc::pasteFromFilterIndex, 3);
    // The static entry is put back so later tests start from 1.
    CViewerDoc::pasteFromFilterIndex = 1;
    ASSERT_EQ(m_messages.size(), 1u);
    // rfind at position 0 returns 0 only when the message starts with that prefix.
    EXPECT_EQ(m_messages[0].rfind("Could not read file: " + PathOf("missing.pdb") + "\r\n", 0), 0u);
    // The second file was still pasted, and the paste left the document modified.
    EXPECT_GT(doc.GetChemDoc().GetTreeRoot()->GetNumChildren(), 0);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
