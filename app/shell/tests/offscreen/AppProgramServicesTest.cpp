// The program's commands with the application's answers: "save" pictures
// drawn off-screen and decoded by an independent reader (python3-pil), the
// question before a large picture, and "setoption" on the preferences.

#include "app/shell/AppProgramServices.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CmdExportMolecule.h"
#include "app/shell/CmdSetOption.h"
#include "app/shell/CmdSpin.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "import/formats/Importer.h"
#include "tests/support/PillowDecode.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

class AppProgramServicesTest : public ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterFileFormats(io);
        doc = new CViewerDoc(io);
        ASSERT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    }
    static void TearDownTestSuite()
    {
        delete doc;
        doc = nullptr;
    }
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ProgramServices::Set(&m_services);
    }
    void TearDown() override
    {
        ProgramServices::Set(nullptr);
        SetAvailableMemorySource(nullptr);
        SetYesNoHook(nullptr);
        ScratchFolderTest::TearDown();
    }

    static bool Save(const std::string& args)
    {
        std::unique_ptr<Command> command(CmdExportMolecule::Create(args.c_str(), io));
        return command != nullptr && command->Do(&doc->GetChemDoc());
    }

    static std::string Text(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static inline MoleculeIO io;
    static inline CViewerDoc* doc = nullptr;
    AppProgramServices m_services;
};

} // namespace

// The sizes on the line are read in the C locale whatever the user's.
TEST_F(AppProgramServicesTest, SavesPicturesUnderAGermanLocale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    struct Row {
        const char* line;
        const char* name;
        const char* decoded;
    };
    const Row rows[] = {
        {"x.gif gif 64 48", "x.gif", "GIF P 64 48"},
        {"x.png PNG 40.5 30", "x.png", "PNG RGB 40 30"},
        {"x.jpg jpg 33 17", "x.jpg", "JPEG RGB 33 17"},
        {"x.bmp bmp 8 9", "x.bmp", "BMP RGB 8 9"},
        {"one.gif gif", "one.gif", "GIF P 1 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_TRUE(Save(PathOf(row.line)));
        EXPECT_EQ(DecodeWithPillow(PathOf(row.name)), row.decoded);
    }
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(FolderEntries().size(), std::size(rows));
}

// 65536 x 65536 pixels make 0 in 32 bits: counted in bytes in 64, the
// picture is far beyond the memory and the user is asked.
TEST_F(AppProgramServicesTest, AsksBeforeALargePicture)
{
    std::vector<std::string> asked;
    bool answer = false;
    SetYesNoHook([&](const std::string& text) {
        asked.push_back(text);
        return answer;
    });
    SetAvailableMemorySource([] { return 1.0e6; });
    std::ofstream(PathOf("big.gif")) << "old";
    EXPECT_FALSE(Save(PathOf("big.gif") + " gif 65536 65536"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Saving an image of the size you specified"), std::string::npos);
    EXPECT_EQ(Text(PathOf("big.gif")), "old");

    // A small one fits without asking.
    EXPECT_TRUE(Save(PathOf("small.gif") + " gif 16 16"));
    EXPECT_EQ(asked.size(), 1u);

    // Yes draws it anyway.
    SetAvailableMemorySource([] { return 1000.0; });
    answer = true;
    EXPECT_TRUE(Save(PathOf("big.gif") + " gif 32 32"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(DecodeWithPillow(PathOf("big.gif")), "GIF P 32 32");
}

TEST_F(AppProgramServicesTest, SetOptionChangesTheDocumentsPreferences)
{
    ChemDoc chemDoc;
    DataModelOptions before;
    chemDoc.GetOptions(before);
    EXPECT_FALSE(CmdSetOption("No Such Option", "1").Do(&chemDoc));
    EXPECT_FALSE(CmdSetOption("LineWidth", "wide").Do(&chemDoc));
    DataModelOptions after;
    chemDoc.GetOptions(after);
    EXPECT_EQ(after.GetLineWidth(), before.GetLineWidth());

    std::unique_ptr<Command> command(CmdSetOption::Create("'LineWidth'   2.5"));
    ASSERT_TRUE(command->Do(&chemDoc));
    chemDoc.GetOptions(after);
    EXPECT_DOUBLE_EQ(after.GetLineWidth(), 2.5);
}

TEST_F(AppProgramServicesTest, SpinNeedsAView)
{
    EXPECT_FALSE(CmdSpin().Do(&doc->GetChemDoc()));
}

// Undo takes a preference set by a line back, redo sets it again: the command
// is kept in the history as the catalogue's commands are.
TEST_F(AppProgramServicesTest, SetOptionUndoesAndRedoes)
{
    DataModelOptions options;
    doc->GetChemDoc().GetOptions(options);
    const double before = options.GetLineWidth();
    ASSERT_NE(before, 3.5);
    CmdSetOption command("LineWidth", "3.5");
    ASSERT_TRUE(doc->ExecuteCommand(&command));
    EXPECT_EQ(doc->GetProcessor().UndoName(), "Set Option");

    ASSERT_TRUE(doc->GetProcessor().Undo());
    doc->GetChemDoc().GetOptions(options);
    EXPECT_DOUBLE_EQ(options.GetLineWidth(), before);
    ASSERT_TRUE(doc->GetProcessor().Redo());
    doc->GetChemDoc().GetOptions(options);
    EXPECT_DOUBLE_EQ(options.GetLineWidth(), 3.5);
    ASSERT_TRUE(doc->GetProcessor().Undo());
}

// Save As to a picture: the size the Save Image dialog gives, GIF in 8 bits
// and the others in 24; Cancel and a declined guard write nothing and keep
// the old file.
TEST_F(AppProgramServicesTest, SaveAsPicturesTakeTheSaveImageSize)
{
    bool accept = true;
    CViewerDoc::SetPictureSizeDialog([&](CViewerDoc&, int& width, int& height) {
        width = 48;
        height = 36;
        return accept;
    });
    const struct {
        const char* ext;
        const char* decoded;
    } rows[] = {{"gif", "GIF P 48 36"}, {"png", "PNG RGB 48 36"}, {"jpg", "JPEG RGB 48 36"}, {"bmp", "BMP RGB 48 36"}};
    for (const auto& row : rows) {
        const std::string path = PathOf(std::string("p.") + row.ext);
        EXPECT_TRUE(doc->ExportToFile(path, row.ext)) << row.ext;
        EXPECT_EQ(DecodeWithPillow(path), row.decoded);
    }

    std::ofstream(PathOf("old.png")) << "old";
    accept = false;
    EXPECT_FALSE(doc->ExportToFile(PathOf("old.png"), "png"));
    accept = true;
    SetAvailableMemorySource([] { return 10.0; });
    SetYesNoHook([](const std::string&) { return false; });
    EXPECT_FALSE(doc->ExportToFile(PathOf("old.png"), "png"));
    EXPECT_EQ(Text(PathOf("old.png")), "old");
    CViewerDoc::SetPictureSizeDialog({});
}

// A picture that Save As could not make says why, as the program without a
// window does, and is counted.
TEST_F(AppProgramServicesTest, AFailedPictureNamesItsReason)
{
    std::vector<std::string> messages;
    const MessageHook saved = SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    CViewerDoc::SetPictureSizeDialog([](CViewerDoc&, int& width, int& height) {
        width = 16;
        height = 12;
        return true;
    });
    SetYesNoHook([](const std::string&) { return false; });
    const struct {
        std::string path;
        double memory;
        const char* reason;
    } rows[] = {
        {PathOf("missing/p.png"), 1.0e12, "the picture writer failed"},
        {PathOf("big.png"), 10.0, "it would take up too much of the free memory"},
    };
    for (const auto& row : rows) {
        SetAvailableMemorySource([&] { return row.memory; });
        messages.clear();
        EXPECT_FALSE(doc->ExportToFile(row.path, "png"));
        EXPECT_EQ(messages, std::vector<std::string>{"Could not create file: " + row.path +
                                                     "\nCould not write the picture " + row.path + ": " +
                                                     row.reason + "."});
    }
    EXPECT_EQ(m_services.GetFailedPictures(), 2);
    EXPECT_TRUE(FolderEntries().empty());
    CViewerDoc::SetPictureSizeDialog({});
    SetMessageHook(saved);
}
