// The file-format registry, driven through fake handlers: registration, search
// order and replacement, typing by extension and content, imports that leave
// the document as it was unless they succeed, export, messages, filter texts
// and caches, and copies that own their handlers.

#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "datamodel/objects/Base.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CStrException.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using Log = std::vector<std::string>;

// How Answer ends an import or export: true, false after setting a message, or a throw of
// CStrException or std::runtime_error, so the tests reach every way the registry can see a
// failure.
enum class Outcome { succeed, fail, throwText, throwStd };

// A handler that accepts its type word and extensions, passes its content test
// on data that begin with its signature (never with an empty one), and builds
// objects labelled after its type before it answers as told.
struct FakeSetup {
    // Tests build this by position, as in {"third", "XXXX", Outcome::succeed, {}, true}, so the
    // order of these fields is part of every call to Fake; reordering them silently changes what
    // each test sets up.
    std::string type;
    std::string signature;
    Outcome outcome = Outcome::succeed;
    // Extra words that IsFileType accepts besides the type and that AppendFileTypeFilter lists
    // after it; a word here decides whether a later handler of that type replaces this one.
    std::vector<std::string> extensions{};
    // What IsExporter answers; the tests show the registry will not let a handler with false here
    // replace an exporter.
    bool exporter = false;
    bool binary = false;
    bool graphic = false;
    // Number of Geometric children Import builds, labelled type plus index: the default 2 gives
    // "good0" and "good1" for type "good".
    int objects = 2;
};

class FakeHandler : public Importer {
public:
    // Both constructors raise live and the destructor lowers it, so live minus its starting value
    // counts the handlers still held. The copy keeps the same Log pointer, so a registry's copies
    // write to the same log.
    FakeHandler(FakeSetup setup, Log* log) : m_setup(std::move(setup)), m_log(log) { ++live; }
    FakeHandler(const FakeHandler& other) : Importer(other), m_setup(other.m_setup), m_log(other.m_log) { ++live; }
    ~FakeHandler() override { --live; }

    // Registries call this to duplicate their handlers; the copy test expects three registered
    // handlers to become six live ones.
    Importer* Copy() const override { return new FakeHandler(*this); }
    bool IsFileType(const std::string& type) const override
    {
        // Exact, case-sensitive comparison: "PDB" matches nothing here, which is why import by the
        // word "PDB" fails while the extension of "1CRN.PDB" still types as "pdb".
        return type == m_setup.type ||
               std::find(m_setup.extensions.begin(), m_setup.extensions.end(), type) != m_setup.extensions.end();
    }
    std::string GetFileType() const override { return m_setup.type; }
    std::string GetFilterString() const override
    {
        // Only the type word appears: type "pdb" with extension "ent" gives "pdb (*.pdb) |*.pdb|";
        // extensions show only in the combined molecule-files filter.
        return m_setup.type + " (*." + m_setup.type + ") |*." + m_setup.type + "|";
    }
    void AppendFileTypeFilter(std::vector<std::string>& types) const override
    {
        types.push_back(m_setup.type);
        // Type first, then extensions in order, giving "*.pdb;*.ent" in "Molecule Files
        // |*.pdb;*.ent|".
        types.insert(types.end(), m_setup.extensions.begin(), m_setup.extensions.end());
    }
    bool Test(CArchive& ar) override
    {
        // Logged before anything else, so every attempt shows, including those that return false
        // at once or throw while reading.
        Record("test");
        // An empty signature passes no content test and reads nothing, so handlers set up with ""
        // are found only by type word or extension.
        if (m_setup.signature.empty())
            return false;
        // Reads exactly as many bytes as the signature: "AB" over "ABC" compares "AB" and passes,
        // while a 16-byte signature over the same three bytes makes ReadExact throw instead.
        std::string head(m_setup.signature.size(), '\0');
        ar.ReadExact(head.data(), head.size()); // a short file throws endOfFile
        return head == m_setup.signature;
    }
    bool Import(CArchive&, Object* parent) override
    {
        Record("import");
        // Taken before adding anything: a value of 0 shows the registry gave the reader an empty
        // parent rather than the document's own root.
        childrenSeen = parent->GetNumChildren();
        for (int i = 0; i < m_setup.objects; ++i)
            (new Geometric(parent))->SetLabel(m_setup.type + std::to_string(i));
        return Answer();
    }
    bool Export(CArchive& ar, Object*) override
    {
        Record("export");
        // Writes the type word into the archive before answering, so even a failing export has put
        // bytes into it.
        ar << m_setup.type;
        return Answer();
    }
    bool IsBinary() const override { return m_setup.binary; }
    bool IsFileGraphicFormat() const override { return m_setup.graphic; }
    bool IsExporter() const override { return m_setup.exporter; }

    // Shared by FakeHandler and every subclass; tests compare it with the value they read at their
    // start, so handlers left by other tests do not matter.
    static inline int live = 0;
    // Stays -1 until Import runs.
    int childrenSeen = -1;

protected:
    bool Answer()
    {
        switch (m_setup.outcome) {
        case Outcome::succeed: return true;
        // The message goes through SetErrorMessage, where the registry picks up "<type> refused
        // the file." after a false answer.
        case Outcome::fail: SetErrorMessage(m_setup.type + " refused the file."); return false;
        case Outcome::throwText: throw CStrException(m_setup.type + " found a bad line.");
        case Outcome::throwStd: throw std::runtime_error(m_setup.type + " ran out of room.");
        }
        // Reached only for a value outside the four enumerators.
        return false;
    }

private:
    void Record(const char* what)
    {
        // Without a log nothing is recorded; entries read as the action then the type, as in "test
        // fourth".
        if (m_log != nullptr)
            m_log->push_back(std::string(what) + " " + m_setup.type);
    }

    FakeSetup m_setup;
    // Not owned; every test that passes a log declares it before the registry, so it outlives the
    // handlers that write to it.
    Log* m_log;
};

// The registry's protected operations, for the tests.
class TestRegistry : public MoleculeIO {
public:
    using MoleculeIO::GetAppropriateExporter;
    using MoleculeIO::GetAppropriateImporter;
    using MoleculeIO::ReParent;
};

// The raw pointer goes to a Register or Replace call, which takes ownership, as the live counts
// show; tests never delete these handlers.
FakeHandler* Fake(FakeSetup setup, Log* log = nullptr)
{
    return new FakeHandler(std::move(setup), log);
}

CMemFile FileOf(const std::string& text)
{
    return CMemFile(text.data(), text.size());
}

// The document serialized to bytes; equal bytes before and after a failed import show that neither
// the tree nor the view matrix changed.
ArchiveBytes::Bytes StoredForm(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

// A document that already holds a molecule-like group and a moved view.
void Populate(ChemDoc& doc)
{
    // Labelled "earlier", so the tests can see whether imported objects come after existing ones.
    auto* group = new Object(doc.GetTreeRoot());
    group->SetLabel("earlier");
    for (int i = 0; i < 3; ++i) {
        auto* point = new Geometric(group);
        // Point i sits at (i, 2i, 3i): p2 is at (2, 4, 6).
        point->SetXYZ(Point3d(i, 2 * i, 3 * i));
        point->SetLabel("p" + std::to_string(i));
    }
    Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
    // A translation of (1, 2, 3) makes the view differ from identity, so a failed whole-document
    // read that left its own matrix would change the stored form.
    matrix.SetTranslation(1, 2, 3);
    doc.SetMatrix(matrix);
}

// Direct children only, in order; grandchildren such as the points of "earlier" are not listed.
std::vector<std::string> ChildLabels(const Object* parent)
{
    std::vector<std::string> labels;
    for (int i = 0; i < parent->GetNumChildren(); ++i)
        labels.push_back(parent->GetChild(i)->GetLabel());
    return labels;
}

// A file on disk, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& text) : m_path(testing::TempDir() + name)
    {
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before the constructor returns.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // Runs at scope exit even when expectations fail, so the file does not stay behind.
    ~TempFile() { std::remove(m_path.c_str()); }
    // Valid only while this object lives.
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

TEST(MoleculeIO, ContentSearchRunsExportersThenImportersFromTheLastRegistered)
{
    Log log;
    MoleculeIO io;
    io.RegisterImporter(Fake({"first", "DATA"}, &log));
    io.RegisterImporter(Fake({"second", "XXXX"}, &log));
    io.RegisterExporter(Fake({"third", "XXXX", Outcome::succeed, {}, true}, &log));
    io.RegisterExporter(Fake({"fourth", "XXXX", Outcome::succeed, {}, true}, &log));
    CMemFile file = FileOf("DATA and more");
    EXPECT_EQ(io.DetermineFileType(file), "first");
    // Exporters are tested before importers, each list from its newest entry back; "first" passes
    // only when reached last.
    EXPECT_EQ(log, (Log{"test fourth", "test third", "test second", "test first"}));
    // Position 0 shows the registry rewinds the file after its content tests, so the same file can
    // be read again.
    EXPECT_EQ(file.GetPosition(), 0u);

    // When several pass, the first found wins.
    io.RegisterExporter(Fake({"fifth", "DATA", Outcome::succeed, {}, true}, &log));
    // "fifth" is now the newest exporter, so it is tested first and wins before "first" is
    // reached.
    EXPECT_EQ(io.DetermineFileType(file), "fifth");
}

TEST(MoleculeIO, LaterRegistrationsWinAndFindGivesTheFirst)
{
    Log log;
    TestRegistry io;
    auto* mol = Fake({"mol", "M"}, &log);
    // "sdf" also accepts "mol" as an extension, but "mol" does not accept "sdf", so the newcomer
    // is added beside it instead of replacing it.
    auto* sdf = Fake({"sdf", "M", Outcome::succeed, {"mol"}}, &log);
    io.RegisterImporter(mol);
    io.RegisterImporter(sdf);
    // FindImporter gives the handler whose type word matches, while GetAppropriateImporter prefers
    // the latest that accepts the word.
    EXPECT_EQ(io.FindImporter("mol"), mol);
    EXPECT_EQ(io.GetAppropriateImporter("mol", false), sdf);

    ChemDoc doc;
    CMemFile file = FileOf("M");
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(io.ImportMol(doc, ar, "mol"));
    // Import by type runs no content test: only the chosen handler's import is logged.
    EXPECT_EQ(log, Log{"import sdf"});
}

TEST(MoleculeIO, AHandlerOfAnAcceptedTypeReplacesTheFirstInPlace)
{
    const int live = FakeHandler::live;
    MoleculeIO io;
    // Empty signatures: these handlers are reached only by type or extension.
    io.RegisterImporter(Fake({"pdb", "", Outcome::succeed, {"ent"}}));
    io.RegisterImporter(Fake({"xyz", ""}));
    EXPECT_EQ(io.GetImportFilter(), "pdb (*.pdb) |*.pdb|xyz (*.xyz) |*.xyz|");
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.pdb;*.ent;*.xyz|");

    // "ent" is accepted by the pdb handler: the newcomer takes its place.
    auto* ent = Fake({"ent", ""});
    io.RegisterImporter(ent);
    // Three were registered and two remain live, so the replaced pdb handler was deleted.
    EXPECT_EQ(FakeHandler::live, live + 2);
    EXPECT_EQ(io.FindImporter("ent"), ent);
    EXPECT_EQ(io.FindImporter("pdb"), nullptr);
    // The newcomer keeps the position of the one it replaced, ahead of xyz.
    EXPECT_EQ(io.GetImportFilter(), "ent (*.ent) |*.ent|xyz (*.xyz) |*.xyz|");
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.ent;*.xyz|");

    // Replaces the held xyz handler: the live count stays and the new extension "txt" shows in the
    // filter.
    io.ReplaceImporter(Fake({"xyz", "", Outcome::succeed, {"txt"}}));
    EXPECT_EQ(FakeHandler::live, live + 2);
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.ent;*.xyz;*.txt|");
}

TEST(MoleculeIO, RegisteringAHeldHandlerAgainChangesNothing)
{
    const int live = FakeHandler::live;
    {
        MoleculeIO io;
        auto* pdb = Fake({"pdb", ""});
        auto* exporter = Fake({"mol", "", Outcome::succeed, {}, true});
        io.RegisterImporter(pdb);
        io.RegisterExporter(exporter);
        // Registering a pointer already held adds nothing and deletes nothing; the unchanged
        // filters and live count check both.
        io.RegisterImporter(pdb);
        io.ReplaceImporter(pdb);
        io.RegisterExporter(pdb);
        io.RegisterExporter(exporter);
        io.ReplaceExporter(exporter);
        // The exporter pointer is not added to the importers either, since the import filter still
        // lists only pdb.
        io.RegisterImporter(exporter);
        EXPECT_EQ(io.FindImporter("pdb"), pdb);
        EXPECT_EQ(io.FindExporter("mol"), exporter);
        EXPECT_EQ(io.GetImportFilter(), "pdb (*.pdb) |*.pdb|");
        EXPECT_EQ(io.GetExportFilter(), "mol (*.mol) |*.mol|");
        // Both still usable: a deleted one would show under the sanitizer here.
        EXPECT_EQ(pdb->GetFileType(), "pdb");
        EXPECT_EQ(FakeHandler::live, live + 2);
    }
    // Leaving scope brings the count back, so the registry deleted each handler once.
    EXPECT_EQ(FakeHandler::live, live);
}

TEST(MoleculeIO, RemoveAndRefusedExporters)
{
    const int live = FakeHandler::live;
    MoleculeIO io;
    io.RegisterImporter(Fake({"a", ""}));
    io.RegisterImporter(Fake({"b", ""}));
    io.RegisterImporter(Fake({"c", ""}));
    // Removal deletes the handler, dropping the live count from three to two; an unknown type is
    // ignored.
    io.RemoveImporter("b");
    io.RemoveImporter("none");
    EXPECT_EQ(io.GetImportFilter(), "a (*.a) |*.a|c (*.c) |*.c|");
    EXPECT_EQ(FakeHandler::live, live + 2);

    auto* pdb = Fake({"pdb", "", Outcome::succeed, {}, true});
    io.RegisterExporter(pdb);
    // A handler that writes nothing may not replace an exporter: it is deleted.
    io.RegisterExporter(Fake({"pdb", ""}));
    EXPECT_EQ(io.FindExporter("pdb"), pdb);
    // Live are "a", "c" and the pdb exporter: the refused handler is gone.
    EXPECT_EQ(FakeHandler::live, live + 3);
    io.RemoveExporter("pdb");
    // With no exporters left, the export filter is the empty string.
    EXPECT_EQ(io.GetExportFilter(), "");
    EXPECT_EQ(FakeHandler::live, live + 2);
}

TEST(MoleculeIO, ExtensionsAreLowerCasedButTypeWordsCompareExactly)
{
    MoleculeIO io;
    io.RegisterImporter(Fake({"pdb", "HEADER"}));
    io.RegisterExporter(Fake({"pdb", "", Outcome::succeed, {}, true}));
    // The path does not exist, yet the type comes from the lower-cased extension without opening
    // it.
    EXPECT_EQ(io.DetermineFileType("/no/such/dir/1CRN.PDB"), "pdb");

    ChemDoc doc;
    CMemFile file = FileOf("HEADER");
    CArchive ar(&file, CArchive::load);
    // The word is passed as given and IsFileType compares exactly, so "PDB" finds no reader.
    EXPECT_FALSE(io.ImportMol(doc, ar, "PDB"));
    EXPECT_EQ(io.GetErrorMessage(), "Cannot read that type of file.");
    EXPECT_FALSE(io.IsSupportedImportType("PDB"));

    CMemFile out;
    CArchive store(&out, CArchive::store);
    // Unlike import, export by the upper-case word is expected to work, as "ENT" does further
    // below.
    EXPECT_TRUE(io.ExportMol(doc, store, "PDB"));
}

TEST(MoleculeIO, PathsWithoutAKnownExtensionAreTypedByContent)
{
    MoleculeIO io;
    io.RegisterImporter(Fake({"pdb", "HEADER"}));
    io.RegisterImporter(Fake({"xyz", "3\n"}));
    const TempFile text("registry_test.txt", "3\nwater\n");
    const TempFile bare("registry_test_noext", "HEADER    PROTEIN\n");
    // ".txt" names no handler, so the content decides: "3\n" matches the xyz signature.
    EXPECT_EQ(io.DetermineFileType(text.Path()), "xyz");
    EXPECT_EQ(io.DetermineFileType(bare.Path()), "pdb");
    EXPECT_EQ(io.GetErrorMessage(), "");

    // A file that cannot be opened gives the empty type and a message rather than a throw.
    EXPECT_EQ(io.DetermineFileType((testing::TempDir() + "registry_test_missing").c_str()), "");
    EXPECT_EQ(io.GetErrorMessage(), "Could not open file to determine type.");
}

TEST(MoleculeIO, AFileTooShortForATestFailsThatTestOnly)
{
    Log log;
    MoleculeIO io;
    io.RegisterImporter(Fake({"short", "AB"}, &log));
    io.RegisterImporter(Fake({"long", "A LONG SIGNATURE"}, &log));
    CMemFile file = FileOf("ABC");
    // "long" is newer and tested first; its 16-byte read of a 3-byte file throws, and that counts
    // as a failed test, not an error of the call.
    EXPECT_EQ(io.DetermineFileType(file), "short");

    ChemDoc doc;
    EXPECT_TRUE(io.ImportMol(doc, file));
    // Import by content runs its own search before importing, so the tests are logged twice.
    EXPECT_EQ(log, (Log{"test long", "test short", "test long", "test short", "import short"}));
}

// A handler whose content test throws what it is given.
class ThrowingTest : public FakeHandler {
public:
    ThrowingTest(std::function<void()> thrower) : FakeHandler({"thrower", "A"}, nullptr), m_thrower(std::move(thrower)) {}
    bool Test(CArchive&) override
    {
        // Whatever the thrower raises escapes Test; if it returns, the test passes.
        m_thrower();
        return true;
    }

private:
    std::function<void()> m_thrower;
};

TEST(MoleculeIO, FailuresOfTheFileReachTheCallerOtherTestFailuresDoNot)
{
    MoleculeIO io;
    io.RegisterImporter(Fake({"plain", "A"}));
    // The newer thrower is tested first; a std::runtime_error there is taken as a failed test and
    // "plain" still wins.
    io.RegisterImporter(new ThrowingTest([] { throw std::runtime_error("confused"); }));
    CMemFile file = FileOf("A");
    EXPECT_EQ(io.DetermineFileType(file), "plain");

    // Same type word "thrower", so this replaces the previous ThrowingTest in place; file and
    // archive exceptions from a content test reach the caller.
    io.RegisterImporter(new ThrowingTest([] { throw CFileException(CFileException::hardIO); }));
    EXPECT_THROW(io.DetermineFileType(file), CFileException);
    io.RegisterImporter(new ThrowingTest([] { throw CArchiveException(CArchiveException::badClass); }));
    EXPECT_THROW(io.DetermineFileType(file), CArchiveException);
}

TEST(MoleculeIO, ImportByContentTakesTheFirstReaderThatSucceeds)
{
    Log log;
    MoleculeIO io;
    io.RegisterImporter(Fake({"good", "DATA"}, &log));
    io.RegisterImporter(Fake({"other", "XXXX"}, &log));
    // "bad" is newest, so it is tested and imported first; its failed import does not stop the
    // search.
    io.RegisterImporter(Fake({"bad", "DATA", Outcome::fail}, &log));
    ChemDoc doc;
    Populate(doc);
    CMemFile file = FileOf("DATA");
    EXPECT_TRUE(io.ImportMol(doc, file));
    // The later success clears the message left by the failed "bad".
    EXPECT_EQ(io.GetErrorMessage(), "");
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(log, (Log{"test bad", "import bad", "test other", "test good", "import good"}));
    // The failed reader's objects are gone; the earlier ones come first.
    EXPECT_EQ(ChildLabels(doc.GetTreeRoot()), (std::vector<std::string>{"earlier", "good0", "good1"}));
}

TEST(MoleculeIO, ImportByContentKeepsTheMessageOfTheFirstReaderThatKnewTheFile)
{
    MoleculeIO io;
    // "early" is newest and fails first by throwing; the later refusal of "late" does not
    // overwrite its message.
    io.RegisterImporter(Fake({"late", "DATA", Outcome::fail}));
    io.RegisterImporter(Fake({"silent", "XXXX"}));
    io.RegisterImporter(Fake({"early", "DATA", Outcome::throwText}));
    ChemDoc doc;
    CMemFile file = FileOf("DATA");
    EXPECT_FALSE(io.ImportMol(doc, file));
    EXPECT_EQ(io.GetErrorMessage(), "early found a bad line.");

    CMemFile unknown = FileOf("NOTHING KNOWN");
    EXPECT_FALSE(io.ImportMol(doc, unknown));
    // Neither failed call left anything in the document.
    EXPECT_EQ(io.GetErrorMessage(), "Indeterminate file type.");
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
}

TEST(MoleculeIO, ImportsThatFailOrThrowLeaveTheDocumentAsItWas)
{
    struct Case {
        Outcome outcome;
        const char* message;
    };
    const std::vector<Case> cases{
        {Outcome::fail, "bad refused the file."},
        {Outcome::throwText, "bad found a bad line."},
        {Outcome::throwStd, "bad ran out of room."},
    };
    for (const Case& c : cases) {
        for (bool byContent : {true, false}) {
            MoleculeIO io;
            // Five objects, so rollback has to remove several; the positional fields after the
            // extensions are exporter, binary and graphic.
            io.RegisterImporter(Fake({"bad", "DATA", c.outcome, {}, false, false, false, 5}));
            ChemDoc doc;
            Populate(doc);
            const ArchiveBytes::Bytes before = StoredForm(doc);
            // Counted after Populate and StoredForm, so any object the failed import left, or the
            // rollback lost, changes the total.
            const size_t objects = Base::GetNumObjects();

            CMemFile file = FileOf("DATA");
            bool imported = true;
            if (byContent) {
                imported = io.ImportMol(doc, file);
            } else {
                CArchive ar(&file, CArchive::load);
                imported = io.ImportMol(doc, ar, "bad");
            }
            EXPECT_FALSE(imported);
            EXPECT_EQ(io.GetErrorMessage(), c.message) << byContent;
            // The streamed values name the case when an expectation fails.
            EXPECT_EQ(Base::GetNumObjects(), objects) << c.message << " " << byContent;
            EXPECT_EQ(StoredForm(doc), before) << c.message << " " << byContent;
        }
    }
}

TEST(MoleculeIO, ASuccessfulImportAppendsWhatItBuiltBelowTheDocumentRoot)
{
    MoleculeIO io;
    auto* reader = Fake({"xyz", "3", Outcome::succeed, {}, false, false, false, 3});
    io.RegisterImporter(reader);
    ChemDoc doc;
    Populate(doc);
    const TreeRoot* root = doc.GetTreeRoot();
    CMemFile file = FileOf("3");
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(io.ImportMol(doc, ar, "xyz"));
    // Same root object: the import appends into it rather than swapping in a new one.
    EXPECT_EQ(doc.GetTreeRoot(), root);
    EXPECT_EQ(ChildLabels(root), (std::vector<std::string>{"earlier", "xyz0", "xyz1", "xyz2"}));
    // The reader, and so its post-processing, saw none of the earlier objects.
    EXPECT_EQ(reader->childrenSeen, 0);
}

// A reader that fails its first import, then succeeds without a word, then
// succeeds with a note.
class NotingReader : public FakeHandler {
public:
    NotingReader() : FakeHandler({"car", "C"}, nullptr) {}
    bool Import(CArchive&, Object*) override
    {
        // Call 1 sets "bad line." and fails, call 2 succeeds without a message, call 3 sets
        // "connectivity missing." and succeeds; any later call fails with that note.
        ++m_calls;
        if (m_calls == 2)
            return true;
        SetErrorMessage(m_calls == 1 ? "bad line." : "connectivity missing.");
        return m_calls == 3;
    }

private:
    int m_calls = 0;
};

TEST(MoleculeIO, ASuccessPassesOnItsOwnNoteOnly)
{
    for (const bool byContent : {false, true}) {
        MoleculeIO io;
        io.RegisterImporter(new NotingReader);
        ChemDoc doc;
        // A fresh file for each read, so no read depends on where the previous one left the
        // position.
        const auto read = [&] {
            CMemFile file = FileOf("C");
            if (byContent)
                return io.ImportMol(doc, file);
            // The by-type branch opens an archive over the file; the by-content branch hands over
            // the file itself.
            CArchive ar(&file, CArchive::load);
            return io.ImportMol(doc, ar, "car");
        };
        EXPECT_FALSE(read());
        EXPECT_EQ(io.GetErrorMessage(), "bad line.");
        // The failure before is not this success's note.
        EXPECT_TRUE(read());
        // After a success with no note, the earlier failure's message is gone.
        EXPECT_EQ(io.GetErrorMessage(), "");
        EXPECT_TRUE(read());
        EXPECT_EQ(io.GetErrorMessage(), "connectivity missing.");
    }
}

// A reader of whole documents: it replaces the document's root and view.
class DocumentReader : public FakeHandler {
public:
    explicit DocumentReader(Outcome outcome) : FakeHandler({"doc", "D", outcome}, nullptr) {}
    bool ImportChemDoc(CArchive&, ChemDoc& doc) override
    {
        // The root is replaced and the view set to (9, 9, 9) before the answer is known, so a
        // failing answer leaves the registry a changed document to restore.
        auto root = std::make_unique<TreeRoot>();
        (new Object(root.get()))->SetLabel("stored");
        doc.SetTreeRoot(std::move(root));
        Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
        matrix.SetTranslation(9, 9, 9);
        doc.SetMatrix(matrix);
        return Answer();
    }
};

TEST(MoleculeIO, AReadOfAWholeDocumentBringsItsObjectsAndViewOnlyWhenItSucceeds)
{
    MoleculeIO io;
    io.RegisterImporter(new DocumentReader(Outcome::fail));
    ChemDoc doc;
    Populate(doc);
    const ArchiveBytes::Bytes before = StoredForm(doc);
    CMemFile file = FileOf("D");
    EXPECT_FALSE(io.ImportMol(doc, file));
    // The failed read changed both root and matrix, yet the stored form must match.
    EXPECT_EQ(StoredForm(doc), before);

    // Same type word "doc", so this succeeding reader replaces the failing one.
    io.RegisterImporter(new DocumentReader(Outcome::succeed));
    EXPECT_TRUE(io.ImportMol(doc, file));
    // The earlier objects come first and the read's root child follows, so the new root is merged
    // into the old one rather than kept as given.
    EXPECT_EQ(ChildLabels(doc.GetTreeRoot()), (std::vector<std::string>{"earlier", "stored"}));
    Point3d translation;
    doc.GetMatrix()->GetTranslation(translation);
    // On success the matrix the reader set is kept.
    EXPECT_EQ(translation, Point3d(9, 9, 9));
}

TEST(MoleculeIO, ExportGoesToTheLastExporterThatWrites)
{
    Log log;
    MoleculeIO io;
    io.RegisterExporter(Fake({"pdb", "", Outcome::succeed, {"ent"}, true}, &log));
    io.RegisterExporter(Fake({"ent", "", Outcome::succeed, {}, false}, &log)); // replaces nothing: refused
    io.RegisterExporter(Fake({"mol", "", Outcome::fail, {}, true}, &log));
    io.RegisterImporter(Fake({"xyz", ""}, &log));
    ChemDoc doc;
    CMemFile out;
    {
        // The archive lives in an inner scope so it is closed before the log is checked and before
        // out is destroyed.
        CArchive ar(&out, CArchive::store);
        EXPECT_FALSE(io.ExportMol(doc, ar, ""));
        EXPECT_EQ(io.GetErrorMessage(), "Indeterminate file type.");
        // "xyz" is known only as an importer.
        EXPECT_FALSE(io.ExportMol(doc, ar, "xyz"));
        EXPECT_EQ(io.GetErrorMessage(), "Cannot write that type of file.");
        EXPECT_FALSE(io.ExportMol(doc, ar, "mol"));
        EXPECT_EQ(io.GetErrorMessage(), "mol refused the file.");
        // "ENT" is an extension of the pdb exporter; success also clears the message left by
        // "mol".
        EXPECT_TRUE(io.ExportMol(doc, ar, "ENT"));
        EXPECT_EQ(io.GetErrorMessage(), "");
    }
    // Only two exports ran: the refused handler and the importer were never asked to write.
    EXPECT_EQ(log, (Log{"export mol", "export pdb"}));
}

TEST(MoleculeIO, ImportByTypeMessages)
{
    MoleculeIO io;
    io.RegisterExporter(Fake({"smi", "", Outcome::succeed, {}, true}));
    ChemDoc doc;
    CMemFile file = FileOf("C");
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(io.ImportMol(doc, ar, ""));
    EXPECT_EQ(io.GetErrorMessage(), "Indeterminate file type.");
    // Only an exporter knows the type.
    EXPECT_FALSE(io.ImportMol(doc, ar, "smi"));
    EXPECT_EQ(io.GetErrorMessage(), "Cannot read that type of file.");
}

TEST(MoleculeIO, SupportBinaryAndGraphicQuestions)
{
    MoleculeIO io;
    // Positional: extensions, exporter, binary, graphic; qrv reads as binary and grd is graphic.
    io.RegisterImporter(Fake({"qrv", "", Outcome::succeed, {}, false, true, false}));
    io.RegisterImporter(Fake({"grd", "", Outcome::succeed, {}, false, false, true}));
    // This qrv exporter writes but is not binary, which is why IsBinaryFile("QRV") is false below.
    io.RegisterExporter(Fake({"qrv", "", Outcome::succeed, {}, true, false, false}));
    // Kept in the export list though it writes nothing, and graphic.
    io.RegisterExporter(Fake({"wrl", "", Outcome::succeed, {}, false, false, true}));
    EXPECT_TRUE(io.IsSupportedImportType("grd"));
    EXPECT_FALSE(io.IsSupportedImportType("wrl"));
    EXPECT_TRUE(io.IsSupportedExportType("qrv"));
    EXPECT_FALSE(io.IsSupportedExportType("wrl")); // in the list, but writes nothing
    // The exporter is asked first, and the extension is lower-cased.
    EXPECT_FALSE(io.IsBinaryFile("QRV"));
    EXPECT_FALSE(io.IsBinaryFile("none"));
    EXPECT_TRUE(io.IsFileGraphicFormat("wrl"));
    // Graphic answers come from either list.
    EXPECT_TRUE(io.IsFileGraphicFormat("grd"));
    EXPECT_FALSE(io.IsFileGraphicFormat("qrv"));

    MoleculeIO importersOnly;
    importersOnly.RegisterImporter(Fake({"qrv", "", Outcome::succeed, {}, false, true, false}));
    // With no exporter of qrv, the importer's binary flag answers.
    EXPECT_TRUE(importersOnly.IsBinaryFile("QRV"));
}

TEST(MoleculeIO, ValidateFileTypeRunsTheTestOfTheExtensionsReader)
{
    MoleculeIO io;
    io.RegisterImporter(Fake({"pdb", "HEADER"}));
    // Kept in the export list though it writes nothing; its content test still serves
    // ValidateFileType.
    io.RegisterExporter(Fake({"xyz", "3"}));
    CMemFile pdb = FileOf("HEADER");
    CMemFile xyz = FileOf("3\n");
    EXPECT_TRUE(io.ValidateFileType(pdb, "pdb"));
    // Validation rewinds, so the same file can be validated again.
    EXPECT_EQ(pdb.GetPosition(), 0u);
    EXPECT_FALSE(io.ValidateFileType(xyz, "pdb"));
    EXPECT_TRUE(io.ValidateFileType(xyz, "xyz"));
    // No handler accepts "mol", so the answer is false.
    EXPECT_FALSE(io.ValidateFileType(pdb, "mol"));
    // Without a type word the content decides: "3\n" matches the xyz signature.
    EXPECT_TRUE(io.ValidateFileType(xyz));
    CMemFile other = FileOf("?");
    EXPECT_FALSE(io.ValidateFileType(other));
}

TEST(MoleculeIO, FilterTextsFollowTheRegistrations)
{
    MoleculeIO io;
    // An empty registry still yields the label with an empty pattern list.
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files ||");
    io.RegisterImporter(Fake({"pdb", "", Outcome::succeed, {"ent"}}));
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.pdb;*.ent|");
    io.RegisterImporter(Fake({"mol", ""}));
    io.RegisterExporter(Fake({"wrl", "", Outcome::succeed, {}, true}));
    EXPECT_EQ(io.GetImportFilter(), "pdb (*.pdb) |*.pdb|mol (*.mol) |*.mol|");
    EXPECT_EQ(io.GetExportFilter(), "wrl (*.wrl) |*.wrl|");
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.pdb;*.ent;*.mol|");
    // "ent" is only an extension of the pdb handler, yet that handler is removed: removal goes by
    // what a handler accepts.
    io.RemoveImporter("ent");
    EXPECT_EQ(io.GetImportFilter(), "mol (*.mol) |*.mol|");
    EXPECT_EQ(io.GetMoleculeFilesFilter(), "Molecule Files |*.mol|");
    io.RegisterExporter(Fake({"pov", "", Outcome::succeed, {}, true}));
    // Exporters appear in registration order.
    EXPECT_EQ(io.GetExportFilter(), "wrl (*.wrl) |*.wrl|pov (*.pov) |*.pov|");
}

TEST(MoleculeIO, CopiesOwnCopiesOfTheHandlers)
{
    const int live = FakeHandler::live;
    {
        MoleculeIO io;
        io.RegisterImporter(Fake({"pdb", "HEADER"}));
        io.RegisterImporter(Fake({"xyz", "3"}));
        io.RegisterExporter(Fake({"mol", "", Outcome::succeed, {}, true}));
        const std::string filter = io.GetImportFilter();
        io.SetErrorMessage("kept");

        MoleculeIO copy(io);
        // Three originals plus three copies.
        EXPECT_EQ(FakeHandler::live, live + 6);
        // Distinct pointers: the copy holds its own handlers.
        EXPECT_NE(copy.FindImporter("pdb"), io.FindImporter("pdb"));
        EXPECT_EQ(copy.GetImportFilter(), filter);
        EXPECT_EQ(copy.GetErrorMessage(), "kept");
        CMemFile file = FileOf("3");
        EXPECT_EQ(copy.DetermineFileType(file), "xyz");

        MoleculeIO assigned;
        assigned.RegisterImporter(Fake({"old", ""}));
        // Assignment deletes the old handler, so "old" is gone, and adds three more copies: nine
        // live.
        assigned = io;
        EXPECT_EQ(FakeHandler::live, live + 9);
        EXPECT_EQ(assigned.FindImporter("old"), nullptr);
        EXPECT_EQ(assigned.GetExportFilter(), "mol (*.mol) |*.mol|");
        const MoleculeIO& same = assigned;
        // Self-assignment neither copies nor deletes.
        assigned = same;
        EXPECT_EQ(FakeHandler::live, live + 9);
        EXPECT_EQ(assigned.GetImportFilter(), filter);

        // The copies are independent.
        io.RemoveImporter("pdb");
        // Removing from the original leaves the copy's handler in place.
        EXPECT_NE(copy.FindImporter("pdb"), nullptr);
    }
    // All three registries deleted their handlers.
    EXPECT_EQ(FakeHandler::live, live);
}

TEST(MoleculeIO, ReParentMovesEveryChildInOrderButNeverBelowItself)
{
    TestRegistry io;
    TreeRoot from;
    auto* first = new Object(&from);
    first->SetLabel("first");
    auto* inner = new Object(first);
    (new Object(&from))->SetLabel("second");
    // Moving into a descendant of the source, or into the source itself, is refused and leaves the
    // tree unchanged.
    EXPECT_FALSE(io.ReParent(&from, inner));
    EXPECT_FALSE(io.ReParent(&from, &from));
    EXPECT_EQ(ChildLabels(&from), (std::vector<std::string>{"first", "second"}));

    TreeRoot to;
    (new Object(&to))->SetLabel("there");
    EXPECT_TRUE(io.ReParent(&from, &to));
    EXPECT_EQ(from.GetNumChildren(), 0);
    // Moved children go after the target's existing ones, keeping their order.
    EXPECT_EQ(ChildLabels(&to), (std::vector<std::string>{"there", "first", "second"}));
}

} // namespace

} // namespace Orlun_MolecularDataModel
