// The program's settings in an INI file under a temporary XDG_CONFIG_HOME,
// written and read under a locale with a decimal comma.

#include "app/shell/CViewerApp.h"
#include "datamodel/molecule/Atom3d.h"
#include "tests/support/ScratchFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

CViewerApp* app = nullptr;

class ViewerSettings : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        Atom3d::SetStickRadiusDefault(0.20f);
        Atom3d::SetBallSizeDefault(0.40f);
        Atom3d::SetCPKScaleDefault(1.00f);
        ScratchFolderTest::TearDown();
    }
    std::string IniText() const
    {
        std::ifstream in(m_folder / "Norvane" / "Calyxor.ini");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ViewerSettings, SizesRoundTripWithAPointUnderAnyLocale)
{
    Atom3d::SetStickRadiusDefault(0.25f);
    Atom3d::SetBallSizeDefault(0.5f);
    Atom3d::SetCPKScaleDefault(0.75f);
    app->SaveSettings();
    const std::string ini = IniText();
    EXPECT_NE(ini.find("Atom%20StickRadius=0.250000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Atom%20CPKScale=0.750000"), std::string::npos) << ini;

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
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        settings.setValue("Settings/Atom StickRadius", "0,3");
        settings.setValue("Settings/Atom BallSize", "-1");
        settings.setValue("Settings/Atom CPKScale", "1.5");
    }
    app->LoadSettings();
    EXPECT_FLOAT_EQ(Atom3d::GetStickRadiusDefault(), 0.20f);
    EXPECT_FLOAT_EQ(Atom3d::GetBallSizeDefault(), 0.40f);
    EXPECT_FLOAT_EQ(Atom3d::GetCPKScaleDefault(), 1.5f);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CViewerApp application(argc, argv);
    app = &application;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
