#pragma once
// One way for views, commands and dialogs to reach the application, its
// documents and views, and the program-wide settings it holds.

#include "app/shell/CViewerDoc.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CViewerApp;
class CViewerView;
class QSettings;

namespace Orlun_MolecularDataModel {
class ChemDoc;
class Command;
class MoleculeIO;
}

// The application and its windows; null without them.
CViewerApp* GetApp();
CMainFrame* GetMainWindow();
const Orlun_MolecularDataModel::MoleculeIO* GetAppMoleculeIO();
// Restores a minimised main window and raises it; false without one.
bool BringAppToFront();
// 0 tiles the document windows horizontally, 1 vertically, else cascades.
void ArrangeWindows(int mode);
// "Quillow 4.2".
const std::string& GetVersionText();

// Posts a close request to the main window; false without one.
bool RequestExit();

// doc when it is still open, else null.
CViewerDoc* FindDocument(const CViewerDoc* doc);
// The open document that holds chemDoc, else null.
CViewerDoc* FindDocumentOfChemDoc(const Orlun_MolecularDataModel::ChemDoc* chemDoc);
// ExecuteCommand on the document of chemDoc; false without one.
bool ExecuteOnChemDoc(const Orlun_MolecularDataModel::ChemDoc* chemDoc, Orlun_MolecularDataModel::Command* command,
                      bool merge, bool update);
// Makes the current state of chemDoc's document an undo checkpoint.
void CheckpointChemDoc(const Orlun_MolecularDataModel::ChemDoc* chemDoc);
// The active document when it is unmodified, empty and not doc; else null.
CViewerDoc* GetReplaceableDocument(const CViewerDoc* doc);

// The first open document whose title is title, whatever the case; null
// without one. Activating brings its first window to the front.
CViewerDoc* FindDocumentByTitle(const std::string& title);
CViewerDoc* ActivateDocumentByTitle(const std::string& title);
// Remembers the active document; activating the previous one swaps the two
// and returns it, null when it was closed.
void RememberActiveDocument();
CViewerDoc* ActivatePreviousDocument();

// The view of the active document window, and its document; null without.
CViewerView* GetActiveView();
CViewerDoc* GetActiveDocument();
// The first view of doc that is a ViewClass; null without one.
template <class ViewClass>
ViewClass* FindViewOfClassInDocument(const CViewerDoc* doc)
{
    if (doc == nullptr)
        return nullptr;
    for (CViewerDoc::View* view : doc->GetViews())
        if (auto* found = dynamic_cast<ViewClass*>(view))
            return found;
    return nullptr;
}
// The active view when it is a ViewClass, else the first of the active
// document's views that is.
template <class ViewClass>
ViewClass* FindViewOfClass()
{
    if (auto* active = dynamic_cast<ViewClass*>(GetActiveView()))
        return active;
    return FindViewOfClassInDocument<ViewClass>(GetActiveDocument());
}
// fn on the active 3-D view; 0 without one.
int CallOnActiveView(const std::function<int(CViewerView&)>& fn);
// The active view's renderer's; 20 and 60 without a view.
float GetActiveViewingDistance();
float GetActivePerspectiveAngle();

// Whether fraction of the available physical memory (MemAvailable) is at
// least bytes.
bool HasMemoryFor(double fraction, double bytes);
// Where the available bytes come from: tests replace it; null restores the
// system's figure.
void SetAvailableMemorySource(std::function<double()> source);
// A Yes/No question; tests replace the dialog (null restores it). Returns
// the hook it replaces.
bool AskYesNo(const std::string& text);
std::function<bool(const std::string&)> SetYesNoHook(std::function<bool(const std::string&)> hook);
// Waits in steps of 50 ms while the program handles its events; Esc ends
// the wait early and other input is held back. False when Esc ended it.
bool PauseSeconds(double seconds);

// Program-wide settings: picking tolerance (pixels, 4), clipboard and print
// quality (0 low, 1 medium, 2 high; 0).
int GetPickingTolerance();
void SetPickingTolerance(int pixels);
int GetClipboardQuality();
void SetClipboardQuality(int quality);
int GetPrintQuality();
void SetPrintQuality(int quality);
// 1.0 above medium, 0.25 at low or below, 0.5 otherwise.
double GetPrintQualityFactor();
// The renderer's switches for renderers created later.
int GetDisableAcceleration();
void SetDisableAcceleration(int on);
void SetEnableHardwareStereo(int on);
// The mouse tools' rotate mode (1 track ball, 0 track surface; 0), select
// mode (1 lasso, 0 box; 1) and default sketch style (1 line, 2 stick, 3 ball
// and stick; 3).
int GetRotateMode();
void SetRotateMode(int mode);
int GetSelectMode();
void SetSelectMode(int mode);
int GetSketchStyle();
void SetSketchStyle(int style);

// The Enter Command and Open Network Document histories, most recent first.
std::vector<std::string> GetCommandHistory();
void SetCommandHistory(const std::vector<std::string>& history);
std::vector<std::string> GetUrlHistory();
void SetUrlHistory(const std::vector<std::string>& history);

// A list in one section: "<key> count" entries "<key> 1" .. "<key> n".
// Loading appends the non-empty entries present, of at most the first
// maxProfileListEntries, whatever the stored count says.
constexpr int maxProfileListEntries = 1000;
void LoadProfileStringList(QSettings& settings, const std::string& section, const std::string& key,
                           std::vector<std::string>& list);
void SaveProfileStringList(QSettings& settings, const std::string& section, const std::string& key,
                           const std::vector<std::string>& list);

// Where a view of viewSize screen pixels goes on a page: each extent scaled
// by the ratio of the larger to the smaller resolution (dots an inch) of
// screen and printer, centred on the printable area (printer pixels).
QRect ComputePrintRect(QSize screenDpi, QSize printerDpi, QSize printableArea, QSize viewSize);

// Gives every document but chemDoc's the view matrix and size of chemDoc,
// merged into each one's newest undo entry (a drag makes one entry).
void SynchronizeViews(const Orlun_MolecularDataModel::ChemDoc& chemDoc, const std::vector<CViewerDoc*>& documents);
// The same over the application's open documents.
void SynchronizeViews(const Orlun_MolecularDataModel::ChemDoc& chemDoc);
