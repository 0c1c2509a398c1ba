/*
 * Implements the application object over the main window and the documents collection. Each entry
 * point checks CanCall and, for window work, that the main window exists, and returns Failed
 * before touching anything otherwise. Calls that move, size, show or hide the main window then
 * redraw every document. The collection is made in Create, so it exists for the object's whole
 * life, and both Disconnect and the destructor disconnect it, so document objects cannot keep
 * acting through it.
 */
#include "app/shell/automation/ViewerObject.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/automation/DocEnumObject.h"
#include "app/shell/automation/DocumentObject.h"


#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The views follow a change of the main window. The documents themselves did
// not change: their modified flags stay.
void RedrawDocuments()
{
    CViewerApp* app = GetApp();
    if (app == nullptr)
        return;
    // Only the documents of template 0 are redrawn.
    for (CViewerDoc* doc : app->GetDocTemplate(0).GetDocuments()) {
        // The flag is read before UpdateDocument and written back after it. Otherwise moving or
        // resizing the window could leave every document marked as changed.
        const bool modified = doc->IsModified();
        doc->UpdateDocument(0);
        doc->SetModifiedFlag(modified);
    }
}

// Pixel values outside the short range are clamped to the nearest end instead of wrapping: 40000
// gives 32767, and -40000 gives -32768.
short ToShort(int value)
{
    constexpr int lowest = std::numeric_limits<short>::min();
    constexpr int highest = std::numeric_limits<short>::max();
    return static_cast<short>(std::clamp(value, lowest, highest));
}

} // namespace

// The constructor is private, so Create is the only way to make the object. The collection is made
// only after the shared_ptr exists, because it needs an owning pointer to the viewer, which the
// constructor cannot supply.
std::shared_ptr<ViewerObject> ViewerObject::Create()
{
    std::shared_ptr<ViewerObject> viewer(new ViewerObject());
    viewer->m_documents = std::make_shared<DocEnumObject>(viewer);
    return viewer;
}

ViewerObject::~ViewerObject()
{
    // m_documents is always set by Create, so it is never null here.
    m_documents->Disconnect();
}

void ViewerObject::Disconnect()
{
    // The base is disconnected first, so this object refuses calls before its documents are cut
    // off.
    AutomationObject::Disconnect();
    m_documents->Disconnect();
}

AutomationResult ViewerObject::GetVisible(int& visible)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    visible = frame->isVisible() ? 1 : 0;
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetVisible(int visible)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->setVisible(visible != 0);
    RedrawDocuments();
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetIconic(int& iconic)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    iconic = frame->isMinimized() ? 1 : 0;
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetIconic(int iconic)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    if (iconic != 0)
        frame->showMinimized();
    else
        frame->showNormal();
    RedrawDocuments();
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetDocuments(std::shared_ptr<IDocEnum>& documents)
{
    if (!CanCall())
        return AutomationResult::Failed;
    documents = m_documents;
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetActiveDocument(std::shared_ptr<IDocument>& document)
{
    if (!CanCall())
        return AutomationResult::Failed;
    // FindObject maps the active CViewerDoc to its document object. The call returns Ok even when
    // that result is null.
    document = m_documents->FindObject(::GetActiveDocument());
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayStatusBar(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowStatusBar(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayBuilderBar(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowBuilderBar(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayToolBar(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowMainToolbar(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayToolPalette(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowToolPalette(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayAnimationBar(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowAnimationBar(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetDisplayFeatureBar(int show)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ShowFeatureBar(show != 0);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::Quit()
{
    // Disconnect runs only after RequestExit agrees. When RequestExit returns false, the result is
    // Failed and this object stays connected.
    if (!CanCall() || !RequestExit())
        return AutomationResult::Failed;
    Disconnect();
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetSize(short& cx, short& cy)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    // frameGeometry includes the border, so the reported size matches the measure that SetSize
    // takes.
    const QRect window = frame->frameGeometry();
    cx = ToShort(window.width());
    cy = ToShort(window.height());
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetSize(short cx, short cy, int& success)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    // The size asked for is the window's with its border.
    const QSize border = frame->frameGeometry().size() - frame->geometry().size();
    // resize works on the size without the border, so the border is taken off first. For example,
    // asking for 800 x 600 with a border of 16 x 39 resizes the window to 784 x 561.
    frame->resize(QSize(cx, cy) - border);
    frame->repaint();
    // success is set to 1 without checking the size the window actually ended up with.
    success = 1;
    RedrawDocuments();
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetLocation(short& x, short& y)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    // x() and y() give the frame's top-left corner including its border, the same point that
    // SetLocation passes to move.
    x = ToShort(frame->x());
    y = ToShort(frame->y());
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetLocation(short x, short y, int& success)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->move(x, y);
    success = 1;
    RedrawDocuments();
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::Undo()
{
    if (!CanCall())
        return AutomationResult::Failed;
    // With no active document nothing is undone, yet the call still returns Ok.
    if (CViewerDoc* doc = ::GetActiveDocument())
        doc->OnCmdMsg(CommandIds::editUndo, nullptr);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::Redo()
{
    if (!CanCall())
        return AutomationResult::Failed;
    if (CViewerDoc* doc = ::GetActiveDocument())
        doc->OnCmdMsg(CommandIds::editRedo, nullptr);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::New(const std::string& title, std::shared_ptr<IDocument>& document)
{
    if (!CanCall())
        return AutomationResult::Failed;
    std::shared_ptr<IDocument> made;
    // Add's own result is passed straight back, so the caller sees why no document could be made.
    if (const AutomationResult added = m_documents->Add(made); added != AutomationResult::Ok)
        return added;
    // If naming fails, the new document stays in the collection; only the out parameter is left
    // unset.
    if (const AutomationResult named = made->SetName(title); named != AutomationResult::Ok)
        return named;
    document = std::move(made);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::Arrange(int mode)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->ArrangeWindows(mode);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::TileHorizontal()
{
    // The modes 0, 1 and 2 select horizontal tiling, vertical tiling and cascading in
    // ArrangeWindows.
    return Arrange(0);
}

AutomationResult ViewerObject::TileVertical()
{
    return Arrange(1);
}

AutomationResult ViewerObject::Cascade()
{
    return Arrange(2);
}

AutomationResult ViewerObject::DisplayMessageBox(const std::string& message)
{
    if (!CanCall())
        return AutomationResult::Failed;
    ShowMessage(message);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::DisplayHelpText(const std::string& text)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->SetHelpText(text);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::DisplayStatusText(const std::string& text)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    frame->SetStatusText(text);
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::GetFullScreen(int& fullScreen)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    fullScreen = frame->IsFullScreen() ? 1 : 0;
    return AutomationResult::Ok;
}

AutomationResult ViewerObject::SetFullScreen(int fullScreen)
{
    CMainFrame* frame = GetMainWindow();
    if (!CanCall() || frame == nullptr)
        return AutomationResult::Failed;
    // The full-screen command toggles the mode, so it is sent only when the wanted state (any
    // non-zero means on) differs from the present one. Sending it unconditionally would flip the
    // mode back out.
    if ((fullScreen != 0) != frame->IsFullScreen())
        frame->RunCommand(CommandIds::fullScreen);
    return AutomationResult::Ok;
}
