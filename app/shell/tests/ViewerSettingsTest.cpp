// The program's settings in an INI file under a temporary XDG_CONFIG_HOME,
// written and read under a locale with a decimal comma.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CLineSocket.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "datamodel/molecule/Atom3d.h"
#include "renderer/CRenderWGL.h"
#include "tests/support/ScratchFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

// Checks that the viewer application saves its preferences to an INI file and reads them back,
// with numbers written with a point even while the C locale uses a decimal comma. One application
// object is made in main and shared through this pointer, so each test puts back the process-wide
// values it changes. The fixture points both XDG_CONFIG_HOME and the user-scope INI path of
// QSettings at the scratch folder, so SaveSettings writes and LoadSettings reads a file there.
// IniText gives that file's raw text for exact key checks.
CViewerApp* app = nullptr;

class ViewerSettings : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        // Qt reads the variable once per process.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_folder.string()));
        // A locale whose decimal separator is a comma, so a number formatted or parsed through the
        // C locale would not match the point the file holds.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        // The atom sizes are statics shared by all tests, so they go back to 0.20, 0.40 and 1.00,
        // the values the later checks expect as defaults.
        std::setlocale(LC_ALL, "C");
        Atom3d::SetStickRadiusDefault(0.20f);
        Atom3d::SetBallSizeDefault(0.40f);
        Atom3d::SetCPKScaleDefault(1.00f);
        ScratchFolderTest::TearDown();
    }
    std::string IniText() const
    {
        // The organization folder and application file match the names the QSettings objects below
        // are opened with; a missing file yields an empty string.
        std::ifstream in(m_folder / "Norvane" / "Calyxor.ini");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ViewerSettings, SizesRoundTripWithAPointUnderAnyLocale)
{
    // With six decimals, 0.25 must appear as 0.250000 in the text under the comma locale.
    Atom3d::SetStickRadiusDefault(0.25f);
    Atom3d::SetBallSizeDefault(0.5f);
    Atom3d::SetCPKScaleDefault(0.75f);
    app->SaveSettings();
    const std::string ini = IniText();
    EXPECT_NE(ini.find("Atom%20StickRadius=0.250000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Atom%20CPKScale=0.750000"), std::string::npos) << ini;

    // Reset before loading, so the expected values can only come from the file.
    Atom3d::SetStickRadiusDefault(0.20f);
    Atom3d::SetBallSizeDefault(0.40f);
    Atom3d::SetCPKScaleDefault(1.00f);
    app->LoadSettings();
    EXPECT_FLOAT_EQ(Atom3d::GetStickRadiusDefault(), 0.25f);
    EXPECT_FLOAT_EQ(Atom3d::GetBallSizeDefault(), 0.5f);
    EXPECT_FLOAT_EQ(Atom3d::GetCPKScaleDefault(), 0.75f);
}

TEST_F(ViewerSettings, BadSizeKeepsItsDefault)
{
    {
        // Scoped so the QSettings object is destroyed and its values are written to the file
        // before LoadSettings reads it.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        // "0,3" with a comma and the negative "-1" are refused and keep 0.20 and 0.40, while "1.5"
        // with a point is taken.
        settings.setValue("Settings/Atom StickRadius", "0,3");
        settings.setValue("Settings/Atom BallSize", "-1");
        settings.setValue("Settings/Atom CPKScale", "1.5");
    }
    app->LoadSettings();
    EXPECT_FLOAT_EQ(Atom3d::GetStickRadiusDefault(), 0.20f);
    EXPECT_FLOAT_EQ(Atom3d::GetBallSizeDefault(), 0.40f);
    EXPECT_FLOAT_EQ(Atom3d::GetCPKScaleDefault(), 1.5f);
}

TEST_F(ViewerSettings, KeysAsStoredAndReadBack)
{
    app->scriptDirectory = "/data/scripts";
    CDMTreeView::SetDisplayBonds(true);
    app->SaveSettings();
    const std::string ini = IniText();
    EXPECT_NE(ini.find("[Settings]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Atom%20BallSize=0.400000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Script%20Directory=/data/scripts"), std::string::npos) << ini;
    // Bond display is kept in its own [Hierarchy] group and stored as 1.
    EXPECT_NE(ini.find("[Hierarchy]\nDisplay%20Bonds%20in%20Hierarchy=1"), std::string::npos) << ini;

    // Cleared first, so both values must come back from the file.
    app->scriptDirectory.clear();
    CDMTreeView::SetDisplayBonds(false);
    app->LoadSettings();
    EXPECT_EQ(app->scriptDirectory, "/data/scripts");
    EXPECT_TRUE(CDMTreeView::GetDisplayBonds());
    // The bond switch is static, so it is turned off again for later tests.
    CDMTreeView::SetDisplayBonds(false);
}

// Milliseconds; a value that is no time at all keeps the default.
TEST_F(ViewerSettings, ConnectTimeoutIsASettingOfTenSecondsByDefault)
{
    // Nothing was set, so the saved value is the default of 10000.
    app->SaveSettings();
    EXPECT_NE(IniText().find("Connect%20Timeout=10000"), std::string::npos) << IniText();
    // Each value is loaded in turn. After 2500 has been taken, loading "0" gives 10000 and not
    // 2500, so a refused value falls back to the default rather than to the current timeout.
    for (const char* stored : {"2500", "0", "-5", "soon"}) {
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
            settings.setValue("Settings/Connect Timeout", stored);
        }
        app->LoadSettings();
        EXPECT_EQ(CLineSocket::GetConnectTimeout(), std::string(stored) == "2500" ? 2500 : 10000) << stored;
    }
    // Restores the static timeout for later tests.
    CLineSocket::SetConnectTimeout(CLineSocket::defaultConnectTimeout);
}

TEST_F(ViewerSettings, PreferencesTravelWithTheSettings)
{
    // The tolerance is set through a free function outside the application object, yet
    // SaveSettings stores it.
    SetPickingTolerance(9);
    app->SaveSettings();
    EXPECT_NE(IniText().find("Picking%20Tolerance=9"), std::string::npos) << IniText();
    SetPickingTolerance(4);
    app->LoadSettings();
    EXPECT_EQ(GetPickingTolerance(), 9);
    SetPickingTolerance(4);
}

TEST_F(ViewerSettings, EmbeddedExitWritesOnlyTheAccelerationSwitch)
{
    // With embedded set, ExitInstance writes a file holding nothing but the acceleration key, so
    // the whole text is compared.
    app->embedded = true;
    CRenderWGL::SetDisableAcceleration(1);
    app->ExitInstance();
    // Both switches are reset before the check, so a failing assertion leaves nothing set for
    // later tests.
    app->embedded = false;
    CRenderWGL::SetDisableAcceleration(0);
    EXPECT_EQ(IniText(), "[Settings]\nDisable%20Acceleration=1\n");
}

// Last: it makes the main window.
TEST_F(ViewerSettings, PlacementThatDoesNotRestoreLeavesTheFramesSize)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        // Bytes that cannot be restored as a geometry, so the frame keeps its starting size of 800
        // by 600.
        settings.setValue("Settings/Window Position", QByteArray("not a placement"));
    }
    ASSERT_TRUE(app->InitInstance(CViewerCommandLineInfo()));
    EXPECT_EQ(app->GetMainFrame()->size(), QSize(800, 600));
    // The close keeps the placement and stores the layout; the exit saves.
    EXPECT_TRUE(app->GetMainFrame()->close());
    app->ExitInstance();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
    // After the exit, the stored bytes are a placement the frame accepts.
    EXPECT_TRUE(app->GetMainFrame()->restoreGeometry(settings.value("Settings/Window Position").toByteArray()));
    EXPECT_TRUE(settings.contains("ToolBars/Layout"));
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, so its windows open without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The libraries are attached before the application is constructed.
    AttachCoreDLL();
    AttachDataModelDLL();
    AttachChemistryDLL();
    AttachImportDLL();
    AttachCmdDLL();
    CViewerApp application(argc, argv);
    // Assigned before any test runs; every test reaches the application through it.
    app = &application;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
