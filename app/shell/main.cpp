// The program's entry point.

#include "app/dialogs/COpenLocationDlg.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/CSaveChangesDlg.h"
#include "app/dialogs/CSaveImageDlg.h"
#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/CTipDlg.h"
#include "app/dialogs/DocumentMenuDialogs.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerPrintDialog.h"
#include "app/shell/CViewerView.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/NoGraphProgramServices.h"
#include "app/shell/NoGraphRun.h"
#include "app/shell/PlayScript.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/URLSettingsProfile.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/AttachRendererDLL.h"
#include "renderer/CRenderWGL.h"

#include <QColorDialog>
#include <QPageSetupDialog>
#include <QSettings>
#include <QTimer>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    // The libraries are attached first, before the settings, the command line or any file handling
    // below uses them.
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();

    // Before any file is read, with or without windows.
    LoadURLSettings(QSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor"));
    CViewerCommandLineInfo commandLine;
    commandLine.ParseCommandLine(argc, argv);
    // Hardware stereo is switched on before any renderer or window exists.
    if (commandLine.stereo)
        CRenderWGL::SetEnableHardwareStereo(1);
    // Without graphics, the files are read and a status is returned without making the application
    // object or any window.
    if (commandLine.noGraphics) {
        Orlun_MolecularDataModel::MoleculeIO io;
        RegisterFileFormats(io);
        // This status comes from reading the files. A failed script or any failed picture raises
        // it to 1, but nothing lowers it again.
        int status = RunNoGraph(io, commandLine.m_fileNames, std::cout, std::cerr);
        NoGraphProgramServices services;
        // The services are a local object, so they are installed only for the script and the
        // picture count and removed again before returning.
        ProgramServices::Set(&services);
        if (commandLine.runScript && RunNoGraphScript(io, commandLine.scriptPath) != 0)
            status = 1;
        if (services.GetFailedPictures() > 0)
            status = 1;
        ProgramServices::Set(nullptr);
        return status;
    }
    // This is checked before the application object is made, so the program stops with a message
    // instead of failing inside the windowing toolkit. Exit code 2 tells this case apart from the
    // 1 used for failed files.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::cerr << "Calyxor: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run with -NoGraph to read files without a window\n";
        return 2;
    }
    CViewerApp app(argc, argv);
    // The document files' dialogs.
    CViewerDoc::SetSaveChangesDialog([](const std::string& prompt) {
        using A = CViewerDoc::SaveChangesAnswer;
        // Any answer other than the four named ones, such as closing the dialog, counts as cancel.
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
        // Without a view of the document, the dialog starts from 640 x 480.
        CSaveImageDlg dialog(view != nullptr ? view->width() : 640, view != nullptr ? view->height() : 480,
                             QApplication::activeWindow());
        // When the dialog is not accepted, width and height are left untouched, and false tells
        // the caller that no size was chosen.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        width = dialog.GetImageWidth();
        height = dialog.GetImageHeight();
        return true;
    });
    // The application's dialogs.
    CViewerApp::optionsDialog = [] { COptionsSheet::ShowDefaultOptions(); };
    // These lambdas capture app by reference. app lives until main returns, after the last point
    // at which any of these dialogs can open.
    CViewerApp::tipDialog = [&app] { CTipDlg(app.GetMainFrame()).exec(); };
    CViewerApp::openLocationDialog = [&app] { COpenLocationDlg(app.GetMainFrame()).exec(); };
    CViewerApp::printSetupDialog = [&app] {
        QPageSetupDialog(&CViewerPrintDialog::GetPrinter(), app.GetMainFrame()).exec();
    };
    CViewerDoc::SetColorDialog([]() -> std::optional<std::array<int, 3>> {
        const QColor color = QColorDialog::getColor(Qt::white, QApplication::activeWindow());
        // An invalid colour means the dialog was cancelled, and it is reported as no value.
        if (!color.isValid())
            return std::nullopt;
        return std::array<int, 3>{color.red(), color.green(), color.blue()};
    });
    // The document menu's dialogs.
    SetDocumentMenuDialogs();
    // The user's element colours and radii, before any file is opened.
    QSettings elementSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
    CPeriodicTableDlg::LoadElementData(elementSettings);
    // The replay error count is taken before InitInstance, so afterwards only the errors raised
    // during this run are counted.
    const int replayErrors = GetReplayErrorCount();
    if (!app.InitInstance(commandLine))
        return 1;
    // A run that only plays a script ends here. It returns 1 if the script failed, new replay
    // errors appeared or any picture failed, and 0 otherwise.
    if (commandLine.exitAfterScript) {
        app.ExitInstance();
        return app.scriptFailed || GetReplayErrorCount() != replayErrors || app.GetFailedPictures() > 0 ? 1 : 0;
    }
    // The dialogs' placements, the URL history's default and the tip of the day.
    QSettings dialogSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
    CSmartDialog::LoadDialogPositions(dialogSettings);
    std::vector<std::string> urlHistory;
    // The history is read and written straight back, which stores its default value when none was
    // saved.
    COpenLocationDlg::GetHistory(urlHistory);
    COpenLocationDlg::SetHistory(urlHistory);
    if (CTipDlg::ShowAtStartup(commandLine.noGraphics, commandLine.runScript))
        QTimer::singleShot(0, &app, [&app] { CTipDlg(app.GetMainFrame()).exec(); });
    const int status = app.exec();
    // ExitInstance runs after the event loop ends. The dialog placements and element data are then
    // written back through the same settings objects that loaded them.
    app.ExitInstance();
    CSmartDialog::SaveDialogPositions(dialogSettings);
    CPeriodicTableDlg::SaveElementData(elementSettings);
    return status;
}
