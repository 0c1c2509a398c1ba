/*
 * Tests for the import command, each built by the fixture below from a fresh registry that holds
 * three readers and one handler that can only write. The Load helper runs a CmdImport on a
 * document and keeps its error message even when the load succeeds, so tests can check the note
 * that comes with a success. A failed load must leave the document byte-for-byte as it was. The
 * other tests check several things: partial sketch reads, the animation and style options, paste
 * selection, native documents keeping their own settings, script loads, replay by a copy, a
 * clipboard archive that can be read only once, and file and http URLs served by a scripted peer.
 */
#include "commands/CmdImport.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Animation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ClipboardMOL.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/ImportSketch.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/ScriptedPeer.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A handler that only writes: its extension names no reader.
class WriteOnlyHandler : public Importer {
public:
    Importer* Copy() const override { return new WriteOnlyHandler(*this); }
    bool IsFileType(const std::string& type) const override { return type == "wro"; }
    std::string GetFileType() const override { return "wro"; }
    std::string GetFilterString() const override { return "Written (*.wro) |*.wro|"; }
    // Test rejects every archive, so this handler never claims bytes by their content; only the
    // "wro" extension leads to it, and the failure test expects "Cannot read that type of file."
    // there.
    bool Test(CArchive&) override { return false; }
    bool IsExporter() const override { return true; }
};

// Each fixture gets its own registry from this function, so one test's handlers cannot carry into
// another.
MoleculeIO Registry()
{
    MoleculeIO io;
    io.RegisterImporter(new ImportQRV);
    io.RegisterImporter(new ImportPDB);
    io.RegisterImporter(new ImportMOL);
    io.RegisterExporter(new WriteOnlyHandler);
    return io;
}

// Reads the whole file in binary; when the file cannot be opened, nothing is inserted and the
// result is empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gathers every descendant of root whose class matches classType, in the iterator's order; a null
// from GetNext ends the walk.
std::vector<Object*> AllOfClass(const Object* root, unsigned classType)
{
    std::vector<Object*> found;
    DescendentIterator walk(root, classType, false);
    while (Object* object = walk.GetNext())
        found.push_back(object);
    return found;
}

// Each test starts from the default import options and leaves them so.
class ImportTest : public ScratchFolderTest {
protected:
    // The options are global to Importer, so saving them here and restoring them in the destructor
    // keeps settings such as SetCreateAnimation or SetAtomDisplayStyle from leaking into later
    // tests.
    ImportTest()
    {
        Importer::GetOptions(m_saved);
        Importer::SetOptions(ImportOptions());
    }
    ~ImportTest() override { Importer::SetOptions(m_saved); }

    // The message is stored for both success and failure, because some tests check the text that
    // comes with a success.
    bool Load(ChemDoc& target, const std::string& path, CmdImport::CmdType origin = CmdImport::loadMolecule)
    {
        CmdImport command(m_io, path.c_str(), origin);
        const bool loaded = command.Do(&target);
        m_message = command.GetErrorMessage();
        return loaded;
    }

    // The temporary ofstream is closed at the end of its statement, so the file is complete before
    // the path is handed back.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    MoleculeIO m_io = Registry();
    std::string m_message;
    ChemDoc doc;

private:
    ImportOptions m_saved;
};

} // namespace

// The document is loaded first so that it has content, and its bytes are taken as a snapshot. Each
// bad path must then fail, name the reason and leave those bytes equal: a missing file, MOL noise,
// an extension whose only handler writes, and an extension that no handler knows.
TEST_F(ImportTest, FailuresReportWhyAndLeaveTheDocumentAlone)
{
    ASSERT_TRUE(Load(doc, CommandDocs::PathOf("egfr-3.sdf")));
    const ArchiveBytes::Bytes before = CommandDocs::Bytes(doc);
    const std::string noise = "this is no molecule\nnor is this\n";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {PathOf("missing.pdb"), "missing.pdb"},
        {Write("noise.sdf", noise), "Unrecognizable MDL Mol file format"},
        {Write("noise.wro", noise), "Cannot read that type of file."},
        {Write("noise.unknown", noise), "Indeterminate file type."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_FALSE(Load(doc, row.path));
        // The match is a substring search, so a message may say more than the expected text.
        EXPECT_NE(m_message.find(row.message), std::string::npos) << m_message;
        EXPECT_TRUE(CommandDocs::Bytes(doc) == before);
    }
}

// A sketch read only in part: what was read comes in, and the reader's note
// is the command's message beside its success, whichever road the bytes took.
TEST_F(ImportTest, AFileReadInPartPassesTheReadersNoteOn)
{
    // A registry that holds only the sketch reader, so "skc" data can go nowhere else.
    MoleculeIO io;
    io.RegisterImporter(new ImportSketch);
    const std::string seed = ReadAll(ZYL_SKETCH_SEED);
    const std::string cutShort = ReadAll(ZYL_SKETCH_CUT_SHORT);
    // The three ways into the command: a file path, an archive plus a type name, and an archive
    // plus a handler object.
    enum class Road { path, archiveByType, archiveByHandler };
    const struct {
        const char* name;
        std::string bytes;
        Road road;
        bool whole;
    } rows[] = {
        {"the whole seed by its path", seed, Road::path, true},
        {"its first 100 bytes by their path", seed.substr(0, 100), Road::path, false},
        {"its first 200 bytes by their path", seed.substr(0, 200), Road::path, false},
        {"the fuzzer's file by its path", cutShort, Road::path, false},
        {"the fuzzer's file as data of type skc", cutShort, Road::archiveByType, false},
        {"the fuzzer's file as clipboard sketch data", cutShort, Road::archiveByHandler, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChemDoc target;
        // The memory archive and the written file hold the same bytes on every row, so all three
        // roads read identical input.
        CMemFile file(row.bytes.data(), row.bytes.size());
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CmdImport> command;
        const std::string path = Write("cut.skc", row.bytes);
        switch (row.road) {
        case Road::path:
            command = std::make_unique<CmdImport>(io, path.c_str(), CmdImport::loadMolecule);
            break;
        case Road::archiveByType:
            command = std::make_unique<CmdImport>(io, &ar, "skc", CmdImport::pasteFrom);
            break;
        case Road::archiveByHandler:
            command = std::make_unique<CmdImport>(io, ImportSketch(), &ar, CmdImport::paste);
            break;
        }
        // A partial read still counts as success and must bring in at least one atom; the whole
        // seed leaves an empty message, while every cut copy must report "Sketch file damaged at
        // offset ".
        ASSERT_TRUE(command->Do(&target)) << command->GetErrorMessage();
        EXPECT_GT(target.GetTreeRoot()->GetNumDescendents(Atom::classType), 0);
        if (row.whole)
            EXPECT_EQ(command->GetErrorMessage(), "");
        else
            EXPECT_TRUE(command->GetErrorMessage().starts_with("Sketch file damaged at offset "))
                << command->GetErrorMessage();
    }
}

// Without the option, the ten models of 2jo4.pdb load as ten molecules and no Animation; with
// SetCreateAnimation(true) they become a single Animation of ten frames.
TEST_F(ImportTest, ModelsBecomeOneAnimationWhenAsked)
{
    const std::string path = CommandDocs::PathOf("2jo4.pdb");
    ASSERT_TRUE(Load(doc, path));
    EXPECT_TRUE(AllOfClass(doc.GetTreeRoot(), Animation::classType).empty());
    EXPECT_EQ(doc.GetTreeRoot()->GetNumDescendents(Molecule::classType), 10);

    // The fixture's destructor puts this option back to its saved value.
    Importer::SetCreateAnimation(true);
    ChemDoc animated;
    ASSERT_TRUE(Load(animated, path));
    const std::vector<Object*> animations = AllOfClass(animated.GetTreeRoot(), Animation::classType);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(static_cast<Animation*>(animations[0])->GetNumFrames(), 10);
}

// The atom style is always 0 here: with protein style 0 every atom comes out as Atom::Line, and
// with protein style 1 every atom keeps style 0.
TEST_F(ImportTest, AtomsAreShownUnlessAChainStyleShowsTheStructure)
{
    const struct {
        int proteinStyle;
        int atomStyle;
    } cases[] = {{0, Atom::Line}, {1, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.proteinStyle);
        Importer::SetAtomDisplayStyle(0);
        Importer::SetProteinDisplayStyle(row.proteinStyle);
        ChemDoc target;
        ASSERT_TRUE(Load(target, CommandDocs::PathOf("1orc.pdb")));
        for (Object* atom : AllOfClass(target.GetTreeRoot(), Atom::classType))
            ASSERT_EQ(atom->GetDisplayStyle(), row.atomStyle);
    }
}

// The styles reach the new objects alone, and their tests see only those: a
// ligand loaded beside a protein drawn as ribbons is still shown.
TEST_F(ImportTest, StylesTouchOnlyWhatWasRead)
{
    Importer::SetAtomDisplayStyle(0);
    Importer::SetProteinDisplayStyle(1);
    ASSERT_TRUE(Load(doc, CommandDocs::PathOf("1orc.pdb")));
    TreeRoot* root = doc.GetTreeRoot();
    // The guard turns a missing first child into nullptr before the cast, so the assertion below
    // catches it.
    Object* protein = root->GetChild(0) ? static_cast<Object*>(root->GetChild(0)) : nullptr;
    ASSERT_NE(protein, nullptr);
    std::vector<Object*> proteinAtoms = AllOfClass(protein, Atom::classType);
    ASSERT_FALSE(proteinAtoms.empty());
    // One protein atom is selected and another is restyled; the second load must leave both
    // changes as they are.
    proteinAtoms[0]->Select(true);
    proteinAtoms[1]->SetDisplayStyle(Atom::Stick);

    ASSERT_TRUE(Load(doc, CommandDocs::PathOf("egfr-3.sdf")));
    EXPECT_TRUE(proteinAtoms[0]->IsSelected());
    EXPECT_EQ(proteinAtoms[0]->GetDisplayStyle(), 0);
    EXPECT_EQ(proteinAtoms[1]->GetDisplayStyle(), Atom::Stick);
    // Only the children after the first one came from the ligand file, and each of their atoms
    // must be drawn as Line.
    for (int i = 1; i < root->GetNumChildren(); ++i)
        for (Object* atom : AllOfClass(static_cast<Object*>(root->GetChild(i)), Atom::classType))
            ASSERT_EQ(atom->GetDisplayStyle(), Atom::Line);
}

// A pasteFrom load doubles the number of top-level children. The selection on the old child 0 is
// cleared, only the new children end up selected, and the ball-and-stick atom style is not
// applied.
TEST_F(ImportTest, PasteFromSelectsExactlyTheNewObjectsUnstyled)
{
    ASSERT_TRUE(Load(doc, CommandDocs::PathOf("egfr-3.sdf")));
    TreeRoot* root = doc.GetTreeRoot();
    const int before = root->GetNumChildren();
    root->GetChild(0)->Select(true);
    Importer::SetAtomDisplayStyle(Atom::BallAndStick);

    ASSERT_TRUE(Load(doc, CommandDocs::PathOf("egfr-3.sdf"), CmdImport::pasteFrom));
    ASSERT_EQ(root->GetNumChildren(), 2 * before);
    for (int i = 0; i < root->GetNumChildren(); ++i) {
        auto* child = static_cast<Object*>(root->GetChild(i));
        // With three children before the paste, children 0 to 2 must be unselected and children 3
        // to 5 selected.
        EXPECT_EQ(child->IsSelected(), i >= before) << i;
        for (Object* atom : AllOfClass(child, Atom::classType))
            ASSERT_NE(atom->GetDisplayStyle(), Atom::BallAndStick);
    }
}

// A document saved in the native format with Stick atoms, a view size of 42 and a custom
// background loads back with all three intact; the default import options do not override them.
TEST_F(ImportTest, ANativeDocumentKeepsItsOptionsAndStyles)
{
    ChemDoc stored;
    ASSERT_TRUE(Load(stored, CommandDocs::PathOf("egfr-3.sdf")));
    for (Object* atom : AllOfClass(stored.GetTreeRoot(), Atom::classType))
        atom->SetDisplayStyle(Atom::Stick);
    stored.SetViewSize(42.0);
    stored.SetBkColor(Color(10, 20, 30));
    const std::string path = PathOf("stored.qrv");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }

    ASSERT_TRUE(Load(doc, path)) << m_message;
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 42.0f);
    EXPECT_EQ(doc.GetBkColor(), Color(10, 20, 30));
    const std::vector<Object*> atoms = AllOfClass(doc.GetTreeRoot(), Atom::classType);
    ASSERT_FALSE(atoms.empty());
    for (Object* atom : atoms)
        ASSERT_EQ(atom->GetDisplayStyle(), Atom::Stick);
}

TEST_F(ImportTest, ScriptLoadsAreNeitherStyledNorFitted)
{
    Importer::SetAtomDisplayStyle(Atom::BallAndStick);
    // Create with a path gives a command named "Play Script". Its load keeps a fresh document's
    // view size and does not apply the ball-and-stick style that was set.
    std::unique_ptr<Command> command(CmdImport::Create(CommandDocs::PathOf("egfr-3.sdf").c_str(), m_io));
    ASSERT_TRUE(command->Do(&doc));
    EXPECT_EQ(command->GetName(), "Play Script");
    EXPECT_FLOAT_EQ(doc.GetViewSize(), ChemDoc().GetViewSize());
    for (Object* atom : AllOfClass(doc.GetTreeRoot(), Atom::classType))
        ASSERT_NE(atom->GetDisplayStyle(), Atom::BallAndStick);
}

// Both documents start from the same checkpoint, so the description of the one loaded by the copy
// must match the one loaded by the original command, with no first difference.
TEST_F(ImportTest, TheStoredCopyReplaysTheLoad)
{
    ChemDoc before;
    ASSERT_TRUE(Load(before, CommandDocs::PathOf("egfr-3.sdf")));
    ChemDoc first;
    first.RestoreCheckpoint(&before);
    ChemDoc second;
    second.RestoreCheckpoint(&before);
    CmdImport command(m_io, CommandDocs::PathOf("1orc.pdb").c_str(), CmdImport::loadMolecule);
    ASSERT_TRUE(command.Do(&first));
    std::unique_ptr<Command> stored(command.Copy());
    ASSERT_TRUE(stored->Do(&second));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(second), DocumentText::Describe(first)), "");
}

TEST_F(ImportTest, ClipboardDataReadOnceTheCopyFails)
{
    // The first record in the clipboard's packing: a length byte per line.
    std::istringstream records(ReadAll(CommandDocs::PathOf("egfr-3.sdf")));
    std::string packed;
    // Stops at the first "$$$$" or at the end of the file, so only the first record is packed and
    // the terminator itself is left out.
    for (std::string line; std::getline(records, line) && line != "$$$$";)
        packed += static_cast<char>(line.size()) + line;
    CMemFile file(packed.data(), packed.size());
    CArchive ar(&file, CArchive::load);
    CmdImport command(m_io, ClipboardMOL(), &ar, CmdImport::paste);
    ASSERT_TRUE(command.Do(&doc)) << command.GetErrorMessage();
    EXPECT_GT(doc.GetTreeRoot()->GetNumDescendents(Atom::classType), 0);

    const ArchiveBytes::Bytes before = CommandDocs::Bytes(doc);
    // The copy's Do is expected to fail, because the first Do has already read the archive's
    // bytes, and the document's bytes must stay unchanged.
    std::unique_ptr<Command> stored(command.Copy());
    EXPECT_FALSE(stored->Do(&doc));
    EXPECT_TRUE(CommandDocs::Bytes(doc) == before);
}

TEST_F(ImportTest, FileUrlsWithOrWithoutExtension)
{
    const std::string molfile = ReadAll(CommandDocs::PathOf("egfr-3.sdf"));
    for (const char* name : {"ligands.sdf", "ligands"}) {
        SCOPED_TRACE(name);
        // A "file:" prefix in front of the scratch path; the second pass gives the path no
        // extension, so the type has to come from somewhere other than the name.
        const std::string url = "file:" + Write(name, molfile);
        CmdImport command(m_io, url.c_str(), CmdImport::loadUrl);
        EXPECT_TRUE(command.IsURL());
        EXPECT_TRUE(command.IsSuitable(&doc));
        ChemDoc target;
        ASSERT_TRUE(command.Do(&target)) << command.GetErrorMessage();
        // egfr-3.sdf loads as three top-level children in every test that counts them.
        EXPECT_EQ(target.GetTreeRoot()->GetNumChildren(), 3);
    }
}

TEST_F(ImportTest, ServerUrlsWithOrWithoutExtension)
{
    const std::string molfile = ReadAll(CommandDocs::PathOf("egfr-3.sdf"));
    const std::string reply =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(molfile.size()) + "\r\n\r\n" + molfile;
    for (const std::string name : {"/ligands.sdf", "/ligands"}) {
        SCOPED_TRACE(name);
        // The peer serves one connection: it reads the request header and answers with an HTTP/1.0
        // 200 reply whose Content-Length is the size of the molfile.
        ScriptedPeer peer({[&](PeerConnection& c) {
            c.ReadHeader();
            c.Send(reply);
        }});
        // A loopback URL on the peer's port, tried with and without the ".sdf" suffix.
        const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + name;
        CmdImport command(m_io, url.c_str(), CmdImport::loadUrl);
        ChemDoc target;
        ASSERT_TRUE(command.Do(&target)) << command.GetErrorMessage();
        EXPECT_EQ(target.GetTreeRoot()->GetNumChildren(), 3);
        // A URL load must ask for a full update.
        EXPECT_EQ(command.GetUpdateHint(), Command::updateEverything);
    }
}
