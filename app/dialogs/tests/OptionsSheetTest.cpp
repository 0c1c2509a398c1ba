#include "app/dialogs/CLightDirectionCtrl.h"
#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/COptionsGeneralPage.h"
#include "app/dialogs/COptionsGraphicsPage.h"
#include "app/dialogs/COptionsImportPage.h"
#include "app/dialogs/COptionsLightingPage.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/COptionsStereoPage.h"
#include "app/dialogs/COptionsStylesPage.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

template <typename Control>
Control* Find(QWidget& page, unsigned id)
{
    auto* control = page.findChild<Control*>(QString::number(id));
    EXPECT_NE(nullptr, control) << id;
    return control;
}

std::vector<std::string> TabTitles(const QTabWidget& tabs)
{
    std::vector<std::string> titles;
    for (int i = 0; i < tabs.count(); ++i)
        titles.push_back(tabs.tabText(i).toStdString());
    return titles;
}

// The document form of the sheet on an empty document, the program's
// defaults kept aside and put back afterwards.
class OptionsSheet : public testing::Test {
protected:
    OptionsSheet()
    {
        saved.LoadFromDefaults();
        RegisterFileFormats(io);
        document = new CViewerDoc(io);
        record.LoadFromDocument(document->GetChemDoc());
        savedHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~OptionsSheet() override
    {
        SetMessageHook(savedHook);
        sheet.reset();
        delete document.data();
        saved.ApplyAsDefaults();
    }

    // Builds the sheet with its pages in the document form's order.
    void Build(bool withDocument = true)
    {
        CViewerDoc* doc = withDocument ? document.data() : nullptr;
        sheet = std::make_unique<COptionsSheet>(withDocument ? 133 : 217, &record);
        graphics = std::make_unique<COptionsGraphicsPage>(doc, &record);
        general = std::make_unique<COptionsGeneralPage>(doc, &record);
        stereo = std::make_unique<COptionsStereoPage>(doc, &record);
        if (withDocument)
            lighting = std::make_unique<COptionsLightingPage>(doc, &record);
        styles = std::make_unique<COptionsStylesPage>(doc, &record);
        import = std::make_unique<COptionsImportPage>(doc, &record);
        for (COptionsPage* page : std::initializer_list<COptionsPage*>{graphics.get(), general.get(), stereo.get(),
                                                                        lighting.get(), styles.get(), import.get()})
            if (page != nullptr)
                sheet->AddPageIfApplicable(page);
    }
    DataModelOptions DocumentOptions()
    {
        DataModelOptions options;
        document->GetChemDoc().GetOptions(options);
        return options;
    }
    bool RestoreEnabled() const { return sheet->GetRestoreDefaultsButton()->isEnabled(); }

    MoleculeIO io;
    QPointer<CViewerDoc> document;
    CViewerOptions saved;
    CViewerOptions record;
    MessageHook savedHook;
    std::vector<std::string> messages;
    // Pages before the sheet: the sheet goes first.
    std::unique_ptr<COptionsGraphicsPage> graphics;
    std::unique_ptr<COptionsGeneralPage> general;
    std::unique_ptr<COptionsStereoPage> stereo;
    std::unique_ptr<COptionsLightingPage> lighting;
    std::unique_ptr<COptionsStylesPage> styles;
    std::unique_ptr<COptionsImportPage> import;
    std::unique_ptr<COptionsSheet> sheet;
};

} // namespace

TEST_F(OptionsSheet, BothFormsOfferTheirPagesInOrder)
{
    std::vector<std::string> titles;
    const auto grab = [&titles] {
        auto* shown = dynamic_cast<COptionsSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, shown);
        titles = TabTitles(*shown->GetTabWidget());
        titles.insert(titles.begin(), shown->windowTitle().toStdString());
        shown->reject();
    };
    QTimer::singleShot(0, grab);
    COptionsSheet::ShowDefaultOptions();
    EXPECT_EQ((std::vector<std::string>{"Default Options", "Graphics", "General", "Stereo", "Display Styles", "Import"}),
              titles);
    QTimer::singleShot(0, grab);
    COptionsSheet::ShowDocumentOptions(*document);
    EXPECT_EQ((std::vector<std::string>{"Options", "Graphics", "General", "Stereo", "Lighting", "Display Styles",
                                        "Import"}),
              titles);
}

TEST_F(OptionsSheet, DocumentClosedUnderTheOpenSheetClosesItAndAppliesNothing)
{
    CViewerOptions before;
    before.LoadFromDefaults();
    bool visibleAfterClose = true;
    QTimer::singleShot(0, [&] {
        auto* shown = dynamic_cast<COptionsSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, shown);
        auto* depthCue = shown->findChild<QCheckBox*>("1049");
        ASSERT_NE(nullptr, depthCue);
        depthCue->click();
        document->OnCloseDocument();
        visibleAfterClose = shown->isVisible();
        // An apply already on its way finds no document to set.
        shown->ApplyOptions();
    });
    EXPECT_EQ(QDialog::Rejected, COptionsSheet::ShowDocumentOptions(*document));
    EXPECT_FALSE(visibleAfterClose);
    CViewerOptions after;
    after.LoadFromDefaults();
    EXPECT_EQ(before.options.GetDepthCue(), after.options.GetDepthCue());
}

TEST_F(OptionsSheet, GeneralPageWritesModesAndTolerance)
{
    record.selectMode = 1;
    record.rotateMode = 0;
    Build();
    EXPECT_TRUE(Find<QRadioButton>(*general, 1039)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*general, 1043)->isChecked());
    EXPECT_FALSE(sheet->GetApplyButton()->isEnabled());

    Find<QRadioButton>(*general, 1040)->setChecked(true);
    EXPECT_EQ(0, record.selectMode);
    EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
    Find<QRadioButton>(*general, 1042)->setChecked(true);
    EXPECT_EQ(1, record.rotateMode);

    auto* tolerance = Find<QLineEdit>(*general, 1041);
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"20", true}, Case{"21", false}, Case{"x", false}}) {
        SCOPED_TRACE(c.text);
        record.pickingTolerance = 7;
        tolerance->setText(c.text);
        EXPECT_EQ(c.accepted ? std::stoi(c.text) : 7, record.pickingTolerance);
        EXPECT_EQ(c.accepted, general->ValidateControls().empty());
    }
    EXPECT_EQ("Please enter an integer between 1 and 20.", general->ValidateControls());
}

TEST_F(OptionsSheet, GraphicsPageEnablesTheAngleForPerspectiveAndChecksIt)
{
    record.options.SetProjectionMode(0);
    record.options.SetGraphicsQuality(1);
    Build();
    auto* angle = Find<CNumericEdit>(*graphics, 1186);
    EXPECT_FALSE(angle->isEnabled());
    Find<QRadioButton>(*graphics, 1045)->setChecked(true);
    EXPECT_TRUE(angle->isEnabled());
    EXPECT_EQ(1, record.options.GetProjectionMode());
    Find<QRadioButton>(*graphics, 1044)->setChecked(true);
    EXPECT_FALSE(angle->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(*graphics, 1047)->isChecked());
    Find<QRadioButton>(*graphics, 1051)->setChecked(true);
    EXPECT_EQ(3, record.options.GetGraphicsQuality());

    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"14.9", false}, Case{"15", true}, Case{"120", true}, Case{"120.1", false}}) {
        SCOPED_TRACE(c.text);
        angle->setText(c.text);
        EXPECT_EQ(c.accepted, graphics->ValidateControls().empty());
    }
    // Typed numbers wait for the sheet's apply.
    angle->setText("33");
    EXPECT_NE(33.0, record.options.GetPerspectiveAngle());
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_EQ(33.0, record.options.GetPerspectiveAngle());
    EXPECT_EQ(33.0, DocumentOptions().GetPerspectiveAngle());
}

TEST_F(OptionsSheet, StereoAngleIsStoredSigned)
{
    record.options.SetStereoAngle(-4);
    Build();
    EXPECT_TRUE(Find<QRadioButton>(*stereo, 1011)->isChecked());
    EXPECT_EQ("4.0", Find<CNumericEdit>(*stereo, 1188)->text().toStdString());

    Find<QRadioButton>(*stereo, 1010)->setChecked(true);
    EXPECT_EQ(4.0, record.options.GetStereoAngle());
    Find<CNumericEdit>(*stereo, 1188)->setText("6");
    EXPECT_EQ(6.0, record.options.GetStereoAngle());
    Find<QRadioButton>(*stereo, 1011)->setChecked(true);
    EXPECT_EQ(-6.0, record.options.GetStereoAngle());
    EXPECT_TRUE(Find<CNumericEdit>(*stereo, 1189)->isHidden());
    EXPECT_TRUE(Find<CNumericEdit>(*stereo, 1190)->isHidden());
}

TEST(OptionsStyles, TextsAndCodesGoBothWays)
{
    struct Case {
        int (*fromText)(const std::string&);
        std::string (*toText)(int);
        std::vector<std::pair<std::string, int>> items;
        int unknownCode;
        std::string unknownText;
    };
    const std::vector<Case> cases = {
        {&COptionsStylesPage::AtomStyleFromText,
         &COptionsStylesPage::AtomStyleText,
         {{"Off", 0}, {"Line", 1}, {"Stick", 2}, {"Ball and Stick", 3}, {"Scaled Ball and Stick", 9}, {"CPK", 4}},
         1,
         "Line"},
        {&COptionsStylesPage::ProteinStyleFromText,
         &COptionsStylesPage::ProteinStyleText,
         {{"Off", 0},
          {"Ca Wire", 7},
          {"Ca Stick", 4},
          {"Line Ribbon", 1},
          {"Flat Ribbon", 2},
          {"Solid Ribbon", 3},
          {"Tube", 5},
          {"Schematic", 6}},
         0,
         "Off"},
        {&COptionsStylesPage::DnaRnaStyleFromText,
         &COptionsStylesPage::DnaRnaStyleText,
         {{"Off", 0}, {"Ladder", 1}, {"Rings", 2}, {"Arrows", 3}},
         0,
         "Off"},
    };
    for (const Case& c : cases) {
        for (const auto& [text, code] : c.items) {
            SCOPED_TRACE(text);
            EXPECT_EQ(code, c.fromText(text));
            std::string upper = text;
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(code, c.fromText(upper));
            EXPECT_EQ(text, c.toText(code));
        }
        EXPECT_EQ(c.unknownCode, c.fromText("Spacefill"));
        EXPECT_EQ(c.unknownText, c.toText(8));
        EXPECT_EQ(c.unknownText, c.toText(-1));
    }
}

TEST_F(OptionsSheet, AllStylesOffKeepsTheSheetOnItsPage)
{
    record.importOptions.SetAtomDisplayStyle(9);
    Build();
    auto* atom = Find<QComboBox>(*styles, 1234);
    EXPECT_EQ("Scaled Ball and Stick", atom->currentText().toStdString());
    atom->setCurrentText("CPK");
    EXPECT_EQ(4, record.importOptions.GetAtomDisplayStyle());

    Find<QComboBox>(*styles, 1232)->setCurrentText("Off");
    Find<QComboBox>(*styles, 1233)->setCurrentText("Off");
    atom->setCurrentText("Off");
    sheet->GetTabWidget()->setCurrentIndex(0);
    const std::string undoBefore = document->GetProcessor().UndoName();
    sheet->accept();
    EXPECT_EQ(std::vector<std::string>{"You can not turn off all display types."}, messages);
    EXPECT_EQ(styles.get(), sheet->GetTabWidget()->currentWidget());
    EXPECT_EQ(undoBefore, document->GetProcessor().UndoName());
    EXPECT_EQ("Cancel", sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().toStdString());
}

TEST_F(OptionsSheet, OkIsOneSetOptionsStepThatUndoes)
{
    Build();
    const double lineWidth = DocumentOptions().GetLineWidth();
    Find<CNumericEdit>(*graphics, 1200)->setText("7.5");
    Find<QCheckBox>(*import, 1151)->setChecked(!record.importOptions.GetAddHydrogens());
    Find<QRadioButton>(*stereo, 1011)->setChecked(true);
    EXPECT_TRUE(!document->GetProcessor().CanUndo());
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_EQ("Set Options", document->GetProcessor().UndoName());
    EXPECT_EQ(7.5, DocumentOptions().GetLineWidth());
    EXPECT_EQ("Close", sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().toStdString());
    // Also the program's defaults.
    CViewerOptions defaults;
    defaults.LoadFromDefaults();
    EXPECT_EQ(record.importOptions.GetAddHydrogens(), defaults.importOptions.GetAddHydrogens());
    EXPECT_EQ(7.5, defaults.options.GetLineWidth());

    ASSERT_TRUE(document->GetProcessor().Undo());
    EXPECT_EQ(lineWidth, DocumentOptions().GetLineWidth());
    EXPECT_TRUE(!document->GetProcessor().CanUndo());
}

TEST_F(OptionsSheet, DefaultOptionsRecordNothingAndCancelChangesNothing)
{
    Build(false);
    Find<CNumericEdit>(*graphics, 1200)->setText("6.5");
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_TRUE(!document->GetProcessor().CanUndo());
    CViewerOptions defaults;
    defaults.LoadFromDefaults();
    EXPECT_EQ(6.5, defaults.options.GetLineWidth());

    record.LoadFromDefaults();
    Build(false);
    Find<CNumericEdit>(*graphics, 1200)->setText("3.5");
    Find<QCheckBox>(*general, 1199)->toggle();
    sheet->reject();
    defaults.LoadFromDefaults();
    EXPECT_EQ(6.5, defaults.options.GetLineWidth());
}

TEST_F(OptionsSheet, RestoreDefaultsReloadsEveryPageUntilAChange)
{
    record.selectMode = 0;
    record.options.SetGraphicsQuality(3);
    record.options.SetStereoAngle(-9);
    record.importOptions.SetAtomDisplayStyle(4);
    record.options.SetLightEnabled(0, false);
    Build();
    EXPECT_TRUE(RestoreEnabled());
    sheet->GetRestoreDefaultsButton()->click();
    EXPECT_FALSE(RestoreEnabled());
    EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
    const CViewerOptions fresh;
    EXPECT_EQ(fresh.selectMode == 1, Find<QRadioButton>(*general, 1039)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*graphics, 1046 + fresh.options.GetGraphicsQuality())->isChecked());
    EXPECT_EQ(fresh.options.GetStereoAngle() < 0, Find<QRadioButton>(*stereo, 1011)->isChecked());
    EXPECT_EQ(COptionsStylesPage::AtomStyleText(fresh.importOptions.GetAtomDisplayStyle()),
              Find<QComboBox>(*styles, 1234)->currentText().toStdString());
    EXPECT_EQ(fresh.options.GetLightEnabled(0), Find<QCheckBox>(*lighting, 1245)->isChecked());

    Find<QCheckBox>(*import, 1184)->toggle();
    EXPECT_TRUE(RestoreEnabled());
}

TEST_F(OptionsSheet, AccelerationNoticeOncePerChange)
{
    Build();
    auto* acceleration = Find<QCheckBox>(*general, 1052);
    acceleration->toggle();
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_EQ(std::vector<std::string>{"The \"Disable Accelerator\" option will be applied to new 3D views."},
              messages);
    acceleration->toggle();
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_EQ(2u, messages.size());
}

TEST_F(OptionsSheet, LightingChangesNotifyAndReachTheRecord)
{
    record.options.SetLightEnabled(0, true);
    Build();
    auto target = std::make_unique<COffscreenDC>();
    ASSERT_TRUE(target->Create(200, 200));
    lighting->ReplaceLightControl(std::move(target));
    CLightDirectionCtrl* control = lighting->GetLightControl();
    control->resize(200, 200);
    control->Paint();
    ASSERT_NE(nullptr, control->GetRenderer());
    EXPECT_TRUE(Find<QCheckBox>(*lighting, 1246)->isHidden());

    // A check box.
    Find<QCheckBox>(*lighting, 1245)->setChecked(false);
    EXPECT_FALSE(record.options.GetLightEnabled(0));
    EXPECT_FALSE(control->IsLightEnabled(0));
    EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
    EXPECT_TRUE(sheet->ApplyOptions());
    EXPECT_FALSE(sheet->GetApplyButton()->isEnabled());

    // A swatch.
    const auto savedChooser = COptionsPage::SetColorChooser([](QWidget*, COLORREF& color) {
        color = 0x00FF00;
        return true;
    });
    Find<CColorButton>(*lighting, 1025)->click();
    COptionsPage::SetColorChooser(savedChooser);
    EXPECT_EQ(Color(0, 255, 0), record.options.GetLightingColor(0));
    EXPECT_EQ(0x00FF00u, control->GetLightColor(0));
    EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
    EXPECT_TRUE(sheet->ApplyOptions());

    // A drag, from the zero direction a script may have set.
    Find<QCheckBox>(*lighting, 1245)->setChecked(true);
    record.options.SetLightingDirection(0, Point3d(0, 0, 0));
    lighting->UpdateFromRecord();
    EXPECT_TRUE(sheet->ApplyOptions());
    Point3d centre(0, 0, 0);
    control->GetRenderer()->ModelToScreen(centre);
    const int x = static_cast<int>(centre.GetX());
    const int y = static_cast<int>(centre.GetY());
    control->OnLButtonDown(x, y);
    control->OnMouseMove(CMouseTool::leftButton, x + 30, y);
    control->OnLButtonUp();
    const Point3d turned = record.options.GetLightingDirection(0);
    EXPECT_NEAR(1.0, turned.Length(), 1e-5);
    EXPECT_GT(std::fabs(turned.GetX()), 0.3);
    EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
    EXPECT_TRUE(RestoreEnabled());
}

TEST_F(OptionsSheet, NumbersShowInTheCLocaleUnderAGermanOne)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    record.options.SetStereoAngle(0.5);
    record.options.SetLineWidth(2.5);
    Build();
    EXPECT_EQ("0.5", Find<CNumericEdit>(*stereo, 1188)->text().toStdString());
    EXPECT_EQ("2.5", Find<CNumericEdit>(*graphics, 1200)->text().toStdString());
    Find<CNumericEdit>(*stereo, 1188)->setText("1.5");
    EXPECT_EQ(1.5, record.options.GetStereoAngle());
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, previous.c_str());
}
