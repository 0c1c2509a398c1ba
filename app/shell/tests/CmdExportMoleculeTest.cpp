// The "save" command: its script line, writing a format beside the old file
// and renaming only on success, pictures handed to the application, and the
// Save As form into an archive.

#include "app/shell/CmdExportMolecule.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ProgramServices.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/url/SpooledOutputFile.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CStdioFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace Orlun_MolecularDataModel;

namespace {

// Records the pictures asked for; writes nothing.
class PictureServices : public ProgramServices {
public:
    // One entry for each WritePicture call, holding the arguments it received.
    struct Picture {
        ImageWriterLibrary::Format format;
        int width;
        int height;
        std::string path;
    };
    // Records the request and reports success without writing anything, so a picture save leaves
    // the scratch folder empty.
    bool WritePicture(const ChemDoc&, const ImageWriterLibrary&, ImageWriterLibrary::Format format, int width,
                      int height, const std::string& path, std::string&) override
    {
        pictures.push_back({format, width, height, path});
        return true;
    }
    std::vector<Picture> pictures;
};

class CmdExportMoleculeTest : public ScratchFolderTest {
protected:
    // The recording services are installed for each test and removed in the destructor, so no
    // later test sees a pointer to a destroyed member.
    CmdExportMoleculeTest()
    {
        RegisterFileFormats(m_io);
        ProgramServices::Set(&m_services);
    }
    ~CmdExportMoleculeTest() override { ProgramServices::Set(nullptr); }

    // Each call adds a new molecule holding one carbon at (x, 0, 0). The objects are created with
    // their parent and are not deleted here.
    void AddAtom(double x)
    {
        auto* atom = new Atom3d(new Molecule(m_doc.GetTreeRoot()), "C");
        atom->SetXYZ(Point3d(x, 0, 0));
    }

    std::unique_ptr<CmdExportMolecule> Create(const std::string& args) const
    {
        // Create returns a plain Command pointer; a rejected line gives null, which becomes an
        // empty unique_ptr.
        return std::unique_ptr<CmdExportMolecule>(
            static_cast<CmdExportMolecule*>(CmdExportMolecule::Create(args.c_str(), m_io)));
    }

    static std::string Text(const std::string& path)
    {
        // Reads in text mode; the tests only search the text or compare whole strings.
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    MoleculeIO m_io;
    ChemDoc m_doc;
    PictureServices m_services;
};

} // namespace

TEST_F(CmdExportMoleculeTest, SaveLines)
{
    struct Row {
        const char* args;
        const char* path; // null: no command
        const char* type;
        int width;
        int height;
    };
    // The rows trace the parsing: a path in double or single quotes may hold spaces, leading
    // spaces are skipped, the path keeps its case and the type is lower-cased. Width and height
    // fall back to 1 when a number is missing, zero or negative, and a number that will not fit is
    // clamped, as 1e12 gives INT_MAX. 2.7 is cut to 2, "wide" gives 1 for the width alone, and a
    // line with no type, an empty quoted path or nothing at all gives no command.
    const Row rows[] = {
        {"a.pdb pdb", "a.pdb", "pdb", 1, 1},
        {"  Out/My.PDB   PDB", "Out/My.PDB", "pdb", 1, 1},
        {"\"My Folder/A File.mol\" MOL", "My Folder/A File.mol", "mol", 1, 1},
        {"'x y.gif' Gif 64 48", "x y.gif", "gif", 64, 48},
        {"x.gif gif 64 48", "x.gif", "gif", 64, 48},
        {"x.gif gif 0 -5", "x.gif", "gif", 1, 1},
        {"x.gif gif 64", "x.gif", "gif", 1, 1},
        {"x.gif gif wide 48", "x.gif", "gif", 1, 48},
        {"x.gif gif 1e12 2.7", "x.gif", "gif", INT_MAX, 2},
        {"x.gif", nullptr, nullptr, 0, 0},
        {"\"\" gif", nullptr, nullptr, 0, 0},
        {"", nullptr, nullptr, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const std::unique_ptr<CmdExportMolecule> command = Create(row.args);
        if (row.path == nullptr) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetPath(), row.path);
        EXPECT_EQ(command->GetType(), row.type);
        EXPECT_EQ(command->GetWidth(), row.width);
        EXPECT_EQ(command->GetHeight(), row.height);
    }
}

TEST_F(CmdExportMoleculeTest, ScriptRowUsesTheApplicationsFormats)
{
    // The hook is a lambda that captures nothing, so it reads the formats through this static
    // pointer.
    static const MoleculeIO* formats = nullptr;
    formats = &m_io;
    SetMoleculeIOHook([] { return formats; });
    CommandRegistry registry;
    RegisterScriptCommands(registry);
    std::unique_ptr<Command> command(registry.CreateFromLine("save out.pdb pdb"));
    EXPECT_NE(dynamic_cast<CmdExportMolecule*>(command.get()), nullptr);
    SetMoleculeIOHook(nullptr);
    // Once the hook is cleared, the same "save" line gives no command: the script row depends on
    // the application's formats.
    EXPECT_EQ(std::unique_ptr<Command>(registry.CreateFromLine("save out.pdb pdb")), nullptr);
}

TEST_F(CmdExportMoleculeTest, WritesTheFormatKeepingThePathsCase)
{
    AddAtom(1.5);
    // The quoted path has a space and an upper-case extension; the folder must then hold only that
    // name, with its case kept and no temporary file left.
    const std::unique_ptr<CmdExportMolecule> command = Create("\"" + PathOf("Mixed Case.PDB") + "\" PDB");
    ASSERT_TRUE(command->Do(&m_doc));
    EXPECT_NE(Text(PathOf("Mixed Case.PDB")).find("ATOM  "), std::string::npos);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Mixed Case.PDB"});
    EXPECT_TRUE(command->DisplayWaitCursor(&m_doc));
}

TEST_F(CmdExportMoleculeTest, ReplacesTheOldFileKeepingItsPermissions)
{
    AddAtom(1.5);
    std::ofstream(PathOf("old.pdb")) << "old\n";
    // Mode 0640 is set on the old file; the file written in its place must carry the same mode.
    ASSERT_EQ(::chmod(PathOf("old.pdb").c_str(), 0640), 0);
    ASSERT_TRUE(Create(PathOf("old.pdb") + " pdb")->Do(&m_doc));
    EXPECT_NE(Text(PathOf("old.pdb")).find("ATOM  "), std::string::npos);
    struct stat written {};
    ASSERT_EQ(::stat(PathOf("old.pdb").c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0640u);
}

// Over an old file the new one goes to the disk in pieces as it is written:
// more than one piece still gives the bare writer's bytes.
TEST_F(CmdExportMoleculeTest, ALargeSaveOverAnOldFileEqualsTheBareWriter)
{
    // 30000 atoms make the output larger than two writeback pieces, as the assertion below checks.
    for (int i = 0; i < 30000; ++i)
        AddAtom(i % 1000);
    {
        // The bare writer exports straight into an archive with a 4096-byte buffer; the block's
        // closing brace closes the file before it is read.
        CStdioFile file(PathOf("bare.pdb"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 4096);
        ASSERT_TRUE(m_io.ExportMol(m_doc, ar, "pdb"));
    }
    // The header's time of writing may differ by a second.
    auto undated = [](std::string text) {
        // Removes everything from the "REMARK   Created:" line up to its newline; text without
        // that line comes back unchanged.
        const size_t created = text.find("REMARK   Created:");
        return created == std::string::npos ? text : text.erase(created, text.find('\n', created) - created);
    };
    const std::string bare = Text(PathOf("bare.pdb"));
    ASSERT_GT(bare.size(), 2 * SpooledOutputFile::writebackPiece);
    std::ofstream(PathOf("old.pdb")) << "old\n";
    ASSERT_TRUE(Create(PathOf("old.pdb") + " pdb")->Do(&m_doc));
    EXPECT_TRUE(undated(Text(PathOf("old.pdb"))) == undated(bare));
    // Only bare.pdb and old.pdb are left, with no spooled piece beside them.
    EXPECT_EQ(FolderEntries().size(), 2u);
}

// Neither an unknown type nor a failed export touches the old file or leaves
// a new one.
TEST_F(CmdExportMoleculeTest, AFailedSaveKeepsTheOldFile)
{
    struct Row {
        const char* type;
        double x;
    };
    // "abc" is a type with no writer; a coordinate of 1e9 makes the PDB export fail.
    const Row rows[] = {{"abc", 1.0}, {"pdb", 1.0e9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ChemDoc doc;
        auto* atom = new Atom3d(new Molecule(doc.GetTreeRoot()), "C");
        atom->SetXYZ(Point3d(row.x, 0, 0)); // 1e9: no PDB column holds it
        std::ofstream(PathOf("kept.pdb")) << "old\n";
        EXPECT_FALSE(Create(PathOf("kept.pdb") + " " + row.type)->Do(&doc));
        EXPECT_EQ(Text(PathOf("kept.pdb")), "old\n");
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.pdb"});
    }
    // A path inside a folder that does not exist fails.
    EXPECT_FALSE(Create(PathOf("no such folder/a.pdb") + " pdb")->Do(&m_doc));
    // The rename over a folder fails after the flush.
    ASSERT_EQ(::mkdir(PathOf("folder.pdb").c_str(), 0755), 0);
    EXPECT_FALSE(Create(PathOf("folder.pdb") + " pdb")->Do(&m_doc));
    EXPECT_EQ(FolderEntries().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.pdb")));
    // A null document fails.
    EXPECT_FALSE(Create("a.pdb pdb")->Do(nullptr));
}

TEST_F(CmdExportMoleculeTest, PictureTypesGoToThePictureWriters)
{
    struct Row {
        const char* type;
        ImageWriterLibrary::Format format;
    };
    // The type is matched without regard to case, and "jpg" and "JPEG" both give the jpeg writer.
    const Row rows[] = {{"gif", ImageWriterLibrary::gif},
                        {"jpg", ImageWriterLibrary::jpeg},
                        {"JPEG", ImageWriterLibrary::jpeg},
                        {"bmp", ImageWriterLibrary::bmp},
                        {"png", ImageWriterLibrary::png}};
    AddAtom(1.0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        m_services.pictures.clear();
        // The path "pic" has no extension and goes to the writer unchanged, together with the size
        // from the line.
        ASSERT_TRUE(Create(PathOf("pic") + " " + row.type + " 64 48")->Do(&m_doc));
        ASSERT_EQ(m_services.pictures.size(), 1u);
        EXPECT_EQ(m_services.pictures[0].format, row.format);
        EXPECT_EQ(m_services.pictures[0].width, 64);
        EXPECT_EQ(m_services.pictures[0].height, 48);
        EXPECT_EQ(m_services.pictures[0].path, PathOf("pic"));
    }
    EXPECT_TRUE(FolderEntries().empty());
    // Without the application no picture is drawn.
    ProgramServices::Set(nullptr);
    EXPECT_FALSE(Create(PathOf("pic") + " gif")->Do(&m_doc));
}

TEST_F(CmdExportMoleculeTest, SaveAsWritesIntoTheArchive)
{
    AddAtom(1.5);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The Save As form takes an archive and a type directly; its Copy writes into the same
        // archive. The length is checked after the archive's scope has ended.
        CmdExportMolecule command(m_io, &ar, "pdb");
        std::unique_ptr<Command> copy(command.Copy());
        ASSERT_TRUE(copy->Do(&m_doc));
    }
    EXPECT_GT(file.GetLength(), 0u);
    CArchive unused(&file, CArchive::store);
    // Unknown type with an archive fails, and so does a known type with a null archive.
    EXPECT_FALSE(CmdExportMolecule(m_io, &unused, "abc").Do(&m_doc));
    EXPECT_FALSE(CmdExportMolecule(m_io, nullptr, "pdb").Do(&m_doc));
}
