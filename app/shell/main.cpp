// The program's entry point.

#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/CCrystalBuilder.h"
#include "app/dialogs/CDisplayStyleSheet.h"
#include "app/dialogs/CEditGroupDlg.h"
#include "app/dialogs/CLabelDlg.h"
#include "app/dialogs/COpenLocationDlg.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/CSaveChangesDlg.h"
#include "app/dialogs/CSaveImageDlg.h"
#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/CTipDlg.h"
#include "app/dialogs/CSelectFilterDlg.h"
#include "app/dialogs/CVisibleFilterDlg.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/ObjectMenu.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerPrintDialog.h"
#include "app/shell/CViewerView.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/NoGraphRun.h"
#include "app/shell/PlayScript.h"
#include "app/shell/RegisterFileFormats.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/AttachRendererDLL.h"
#include "renderer/CRenderWGL.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();

    CViewerCommandLineInfo commandLine;
    commandLine.ParseCommandLine(argc, argv);
    if (commandLine.stereo)
        CRenderWGL::SetEnableHardwareStereo(1);
    if (commandLine.noGraphics) {
        Orlun_MolecularDataModel::MoleculeIO io;
        RegisterFileFormats(io);
        int status = RunNoGraph(io, commandLine.m_fileNames, std::cout, std::cerr);
        if (commandLine.runScript && RunNoGraphScript(io, commandLine.scriptPath) != 0)
            status = 1;
        return status;
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::cerr << "Calyxor: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run with -NoGraph to read files without a window\n";
        return 2;
    }
    CViewerApp app(argc, argv);
    // The document files' dialogs.
    CViewerDoc::SetSaveChangesDialog([](const std::string& prompt) {
        using A = CViewerDoc::SaveChangesAnswer;
        switch (CSaveChangesDlg(prompt, QApplication::activeWindow()).DoModal()) {
        case CSaveChangesDlg::yes:
            return A::yes;
        case CSaveChangesDlg::yesToAll:
            return A::yesToAll;
        case CSaveChangesDlg::no:
            return A::no;
        case CSaveChangesDlg::noToAll:
            return A::noToAll;
        default:
            return A::cancel;
        }
    });
    CViewerDoc::SetPictureSizeDialog([](CViewerDoc& doc, int& width, int& height) {
        const CViewerView* view = FindViewOfClassInDocument<CViewerView>(&doc);
        CSaveImageDlg dialog(view != nullptr ? view->width() : 640, view != nullptr ? view->height() : 480,
                             QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        width = dialog.GetImageWidth();
        height = dialog.GetImageHeight();
        return true;
    });
    // The application's dialogs.
    CViewerApp::optionsDialog = [] { COptionsSheet::ShowDefaultOptions(); };
    CViewerApp::tipDialog = [&app] { CTipDlg(app.GetMainFrame()).exec(); };
    CViewerApp::openLocationDialog = [&app] { COpenLocationDlg(app.GetMainFrame()).exec(); };
    CViewerApp::printSetupDialog = [&app] {
        QPageSetupDialog(&CViewerPrintDialog::GetPrinter(), app.GetMainFrame()).exec();
    };
    CViewerDoc::SetColorDialog([]() -> std::optional<std::array<int, 3>> {
        const QColor color = QColorDialog::getColor(Qt::white, QApplication::activeWindow());
        if (!color.isValid())
            return std::nullopt;
        return std::array<int, 3>{color.red(), color.green(), color.blue()};
    });
    // The document menu's dialogs.
    DocumentDialogs::displayStyle = [](CViewerDoc& doc) {
        CDisplayStyleSheet::RunForDocument(&doc, QApplication::activeWindow());
    };
    DocumentDialogs::selectFilter = [](CViewerDoc& doc) {
        CSelectFilterDlg dialog(QApplication::activeWindow());
        dialog.SetDocument(&doc);
        dialog.exec();
    };
    DocumentDialogs::visibleFilter = [](CViewerDoc& doc) {
        CVisibleFilterDlg dialog(QApplication::activeWindow());
        dialog.SetDocument(&doc);
        dialog.exec();
    };
    DocumentDialogs::group = [](CViewerDoc& doc) { CEditGroupDlg(&doc, QApplication::activeWindow()).exec(); };
    DocumentDialogs::properties = [](CViewerDoc& doc, Orlun_MolecularDataModel::Object& object) {
        CPropertiesDlg(&doc, &object, QApplication::activeWindow()).exec();
    };
    DocumentDialogs::label = [](CViewerDoc& doc) { CLabelDlg(&doc, QApplication::activeWindow()).exec(); };
    DocumentDialogs::pasteFromLocation = [](CViewerDoc& doc) {
        COpenLocationDlg(&doc, QApplication::activeWindow()).exec();
    };
    DocumentDialogs::options = [](CViewerDoc& doc) { COptionsSheet::ShowDocumentOptions(doc); };
    DocumentDialogs::crystalBuilder = [](CViewerDoc& doc) {
        CCrystalBuilder sheet(&doc, QApplication::activeWindow());
        if (!sheet.GetAddedPages().empty())
            sheet.DoModal();
    };
    DocumentDialogs::elementProperties = [](CViewerDoc& doc) {
        // The dialog may outlive a document closed behind it.
        const QPointer<CViewerDoc> target(&doc);
        CPeriodicTableDlg dialog(QApplication::activeWindow());
        dialog.exec();
        if (dialog.IsChanged() && target != nullptr)
            CPeriodicTableDlg::ApplyElementChanges(*target);
    };
    DocumentDialogs::elementPicker = []() -> std::optional<std::string> {
        CChangeElementDlg dialog(QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted || dialog.GetElement() == nullptr)
            return std::nullopt;
        return dialog.GetElement()->GetSymbol();
    };
    DocumentDialogs::featurePopup = [](const DocumentDialogs::Items& items) -> unsigned {
        std::vector<ObjectMenu::Row> rows;
        for (const auto& [id, text] : items)
            rows.push_back({id, text});
        // Without an owner the items run nothing themselves.
        const std::unique_ptr<QMenu> menu = ObjectMenu::Build(rows, nullptr);
        const QAction* chosen = menu->exec(QCursor::pos());
        return chosen != nullptr ? chosen->data().toUInt() : 0;
    };
    // The user's element colours and radii, before any file is opened.
    QSettings elementSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
    CPeriodicTableDlg::LoadElementData(elementSettings);
    const int replayErrors = GetReplayErrorCount();
    if (!app.InitInstance(commandLine))
        return 1;
    if (commandLine.exitAfterScript) {
        app.ExitInstance();
        return app.scriptFailed || GetReplayErrorCount() != replayErrors ? 1 : 0;
    }
    // The dialogs' placements, the URL history's default and the tip of the day.
    QSettings dialogSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
    CSmartDialog::LoadDialogPositions(dialogSettings);
    std::vector<std::string> urlHistory;
    COpenLocationDlg::GetHistory(urlHistory);
    COpenLocationDlg::SetHistory(urlHistory);
    if (CTipDlg::ShowAtStartup(commandLine.noGraphics, commandLine.runScript))
        QTimer::singleShot(0, &app, [&app] { CTipDlg(app.GetMainFrame()).exec(); });
    const int status = app.exec();
    app.ExitInstance();
    CSmartDialog::SaveDialogPositions(dialogSettings);
    CPeriodicTableDlg::SaveElementData(elementSettings);
    return status;
}
