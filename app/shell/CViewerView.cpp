/*
 * Shows a document's 3-D picture in a GL widget. Update hints arrive through OnUpdate, which
 * empties the two display lists or feeds the renderer; paintGL refills whichever list is due and
 * renders it. Mouse, wheel and tool keys go to the current mouse tool, which may take a mouse grab
 * that the view watches through an application-wide event filter. Menu commands run here or fall
 * through to the command table and then the document, and two timers drive spinning and animation
 * frames while the view has focus.
 */
#include "app/shell/CViewerView.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CTranslateTool.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerPrintDialog.h"
#include "app/shell/CZoomTool.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RenderToBitmap.h"
#include "commands/CmdCenter.h"
#include "commands/CmdFitView.h"
#include "commands/CmdRotate.h"
#include "commands/CmdStereo.h"
#include "datamodel/molecule/Animation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// Maps Qt buttons and modifiers to the tool flag bits; other buttons and Alt are dropped, so left
// plus Shift gives leftButton|shiftKey.
unsigned Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= CMouseTool::leftButton;
    if (buttons & Qt::RightButton)
        flags |= CMouseTool::rightButton;
    if (buttons & Qt::MiddleButton)
        flags |= CMouseTool::middleButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= CMouseTool::shiftKey;
    if (modifiers & Qt::ControlModifier)
        flags |= CMouseTool::controlKey;
    return flags;
}

// The Windows virtual-key code of a key the tools know; 0 for any other key,
// which is left to Qt: a typed character's code would be taken for a tool key
// ("." is Delete's 46).
unsigned ToolKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// Holds a document setting changed for printing, and puts it back.
class RestoreOnExit {
public:
    // Both values are captured at construction, so the destructor restores them on every way out
    // of the scope, early returns included.
    RestoreOnExit(ChemDoc& doc) : m_doc(doc), m_lineWidth(doc.GetLineWidth()), m_fontScale(doc.GetFontScale()) {}
    ~RestoreOnExit()
    {
        m_doc.SetLineWidth(m_lineWidth);
        m_doc.SetFontScale(m_fontScale);
    }

private:
    ChemDoc& m_doc;
    float m_lineWidth;
    float m_fontScale;
};

} // namespace

CViewerView::CViewerView(CViewerDoc& doc, QWidget* parent) : CViewerView(doc, parent, false) {}

CViewerView::CViewerView(CViewerDoc& doc, QWidget* parent, bool stereoFormat)
    : QOpenGLWidget(parent), m_doc(doc), m_dc(this, stereoFormat)
{
    // The fast list is what Draw uses while the view is moving and the document asks for fast
    // rendering.
    m_fastList.SetRenderMode(DisplayList3D::Fast);
    // Moves arrive with no button held too, so the tool sees hovering and the cursor is refreshed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Never laid out empty, not even in a frame shrunk to its title bar: once
    // a shown GL widget has had no area, the window's compositor stops
    // showing its picture (it stays black until the main window is resized).
    setMinimumSize(1, 1);
    // From here the document sends this view its updates; the destructor unregisters it.
    m_doc.AddView(this);
    // Rotate first: the first view's first tool is the program's default.
    AddTool(std::make_unique<CRotateTool>(*this));
    AddTool(std::make_unique<CSelectTool>(*this));
    AddTool(std::make_unique<CTranslateTool>(*this));
    AddTool(std::make_unique<CZoomTool>(*this));
    AddTool(std::make_unique<CTorsionTool>(*this));
}

CViewerView::~CViewerView()
{
    // Timers stop first, so no spin or animation tick reaches the view while it is torn down.
    m_spinTimer.Stop();
    m_animationTimer.Stop();
    // Drops the application event filter and any grab before the tools go.
    ReleaseCapture();
    // Cleared before the tools are freed, so no pointer to a destroyed tool remains.
    m_currentTool = nullptr;
    m_tools.clear();
    m_doc.RemoveView(this);
    // The renderer frees its GL objects in the widget's context, which goes
    // with the widget.
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}

void CViewerView::OnUpdate(const CViewerView* sender, int hint)
{
    // The sending view has already applied its own change.
    if (sender == this)
        return;
    // Only the low byte carries update bits, and 0 there means every bit: hint 0x100 acts as 0xFF.
    int bits = hint & 0xFF;
    if (bits == 0)
        bits = 0xFF;
    // Emptied lists are rebuilt from the document at the next draw or pick; this happens even
    // before a renderer exists.
    if ((bits & Command::updateDisplayLists) != 0) {
        m_fullList.Clear();
        m_fastList.Clear();
    }
    // Before initializeGL, or after Create failed, the rest is skipped; initializeGL calls
    // OnUpdate with 0 to catch up.
    if (m_renderer == nullptr)
        return;
    const ChemDoc& doc = m_doc.GetChemDoc();
    if ((bits & Command::updateViewMatrix) != 0) {
        m_renderer->SetViewSize(doc.GetViewSize());
        m_renderer->SetModelMatrix(doc.GetMatrix());
    }
    if ((bits & Command::updateLayout) != 0) {
        const QSize size = ClientSize();
        m_renderer->SetWindowSize(size.width(), size.height());
        ApplyDocumentSettings(*m_renderer, doc);
    }
    // Schedules a paint instead of painting now.
    update();
}

void CViewerView::ViewChanged(int hint)
{
    // A null sender makes this view apply the hint too; repaint then draws at once instead of
    // waiting for the event loop.
    OnUpdate(nullptr, hint);
    repaint();
    // When views are synchronised, the other documents follow this one.
    if (ChemDoc::GetSyncronizedViews())
        SynchronizeViews(m_doc.GetChemDoc());
}

void CViewerView::initializeGL()
{
    // Qt calls this once the widget's context exists, which is why the renderer is made here and
    // not in the constructor.
    m_renderer = std::make_unique<CRenderWGL>();
    // Subclasses adjust the renderer's class-wide settings around Create; PostCreateRenderer runs
    // only after a Create that did not return 0.
    PreCreateRenderer();
    if (m_renderer->Create(&m_dc, 1, 0, 24, 16) == 0) {
        // Without a renderer the view draws nothing.
        m_renderer.reset();
        return;
    }
    PostCreateRenderer();
    // Hint 0 means every bit, so the new renderer takes the view matrix, window size and all
    // display settings.
    OnUpdate(nullptr, 0);
}

void CViewerView::resizeGL(int, int)
{
    // Qt's width and height are ignored; ClientSize measures again in renderer pixels.
    if (m_renderer != nullptr) {
        const QSize size = ClientSize();
        m_renderer->SetWindowSize(size.width(), size.height());
    }
}

void CViewerView::paintGL()
{
    Draw();
}

void CViewerView::FillList(DisplayList3D& list)
{
    // A list is filled only while empty, so paints and picks reuse it until an update empties it.
    if (list.IsEmpty())
        m_doc.GetChemDoc().Display(list, false);
}

void CViewerView::Draw()
{
    if (m_renderer == nullptr)
        return;
    // Fast drawing needs both conditions: the document's fast-render setting and a tool having
    // marked the view as moving.
    const bool fast = m_doc.GetChemDoc().GetFastRender() && m_moving;
    DisplayList3D& list = fast ? m_fastList : m_fullList;
    FillList(list);
    m_renderer->Render(&list);
}

QSize CViewerView::ClientSize() const
{
    // Example: a 300 by 200 widget at ratio 1.5 gives 450 by 300.
    const qreal ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

QPoint CViewerView::RendererPoint(const QPointF& position) const
{
    // Scaled like ClientSize so tool coordinates match the renderer's pixels: (10.4, 7) at ratio 2
    // gives (21, 14).
    const qreal ratio = devicePixelRatioF();
    return QPoint(static_cast<int>(std::lround(position.x() * ratio)), static_cast<int>(std::lround(position.y() * ratio)));
}

// Mouse tools

void CViewerView::AddTool(std::unique_ptr<CMouseTool> tool)
{
    // m_tools[id] creates an empty slot for a new id. A replaced tool that is current loses the
    // pointer before it is freed, without being deactivated.
    const unsigned id = tool->GetToolId();
    if (m_currentTool == m_tools[id].get())
        m_currentTool = nullptr;
    m_tools[id] = std::move(tool);
    // m_programTool is static, so only the first tool added in any view becomes the program tool.
    if (m_programTool == 0)
        m_programTool = id;
}

void CViewerView::ActivateTool(unsigned id)
{
    // An unknown id leaves both the current tool and the program tool unchanged.
    const auto found = m_tools.find(id);
    if (found == m_tools.end())
        return;
    // The old tool deactivates before the new one activates; choosing the current tool again runs
    // both calls on it.
    if (m_currentTool != nullptr)
        m_currentTool->Deactivate();
    m_currentTool = found->second.get();
    m_currentTool->Activate();
    // The program tool is shared, so other views switch to it when their cursor or activation is
    // next handled.
    m_programTool = id;
    // A tool chosen by key or button shows its cursor without waiting for
    // the mouse to come back.
    setCursor(m_currentTool->GetCursor());
}

void CViewerView::SetMoving(bool moving)
{
    // Repaints only on a change, letting Draw switch between the fast and full lists.
    if (m_moving == moving)
        return;
    m_moving = moving;
    update();
}

void CViewerView::SetCapture()
{
    // grabMouse runs on every call, but the filter is installed only once, as exchange returns the
    // old flag.
    grabMouse();
    if (!std::exchange(m_captureHeld, true))
        qApp->installEventFilter(this);
}

void CViewerView::ReleaseCapture()
{
    // The filter is removed only if this view installed it, and releaseMouse is called only while
    // the grab is still this widget's.
    if (std::exchange(m_captureHeld, false))
        qApp->removeEventFilter(this);
    if (HasCapture())
        releaseMouse();
}

void CViewerView::CheckCaptureLost()
{
    // Acts only when the view believes it holds the grab but Qt's grabber is another widget or
    // none. The flag is cleared first so the tool is told once.
    if (!m_captureHeld || HasCapture())
        return;
    m_captureHeld = false;
    qApp->removeEventFilter(this);
    if (m_currentTool != nullptr)
        m_currentTool->OnCaptureChanged();
}

bool CViewerView::eventFilter(QObject* watched, QEvent* event)
{
    // Runs for every event in the application while the grab is held; it only watches and consumes
    // nothing itself.
    CheckCaptureLost();
    return QOpenGLWidget::eventFilter(watched, event);
}

void CViewerView::changeEvent(QEvent* event)
{
    // An inactive window keeps no grab.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && HasCapture())
        releaseMouse();
    // A grab just released above is seen here at once, so the tool hears of it before the event
    // goes on.
    CheckCaptureLost();
    QOpenGLWidget::changeEvent(event);
}

bool CViewerView::HasCapture() const
{
    return QWidget::mouseGrabber() == this;
}

void CViewerView::OnSetCursor()
{
    // A view whose tool differs from the shared program tool switches first, so another view's
    // choice takes effect here.
    if (m_currentTool == nullptr || m_currentTool->GetToolId() != m_programTool)
        ActivateTool(m_programTool);
    if (m_currentTool != nullptr)
        setCursor(m_currentTool->GetCursor());
}

void CViewerView::OnActivateView(bool activate)
{
    update();
    if (m_currentTool == nullptr || m_currentTool->GetToolId() != m_programTool)
        ActivateTool(m_programTool);
    // Deactivation passes true to OnKillFocus, whereas focusOutEvent passes whether the grab is
    // held.
    if (!activate && m_currentTool != nullptr)
        m_currentTool->OnKillFocus(true);
}

void CViewerView::enterEvent(QEnterEvent* event)
{
    OnSetCursor();
    QOpenGLWidget::enterEvent(event);
}

void CViewerView::mouseMoveEvent(QMouseEvent* event)
{
    // As no cursor is set while a window holds the mouse: a tool's cursor of
    // the drag stays.
    if (!HasCapture())
        OnSetCursor();
    if (m_currentTool == nullptr)
        return;
    const QPoint point = RendererPoint(event->position());
    m_currentTool->OnMouseMove(Flags(event->buttons(), event->modifiers()), point.x(), point.y());
}

void CViewerView::mousePressEvent(QMouseEvent* event)
{
    if (m_currentTool == nullptr)
        return;
    const QPoint point = RendererPoint(event->position());
    // At a press Qt's button state already includes the pressed button, so the flags carry it.
    const unsigned flags = Flags(event->buttons(), event->modifiers());
    // Buttons other than left, right and middle are ignored.
    switch (event->button()) {
    case Qt::LeftButton: m_currentTool->OnLButtonDown(flags, point.x(), point.y()); break;
    case Qt::RightButton: m_currentTool->OnRButtonDown(flags, point.x(), point.y()); break;
    case Qt::MiddleButton: m_currentTool->OnMButtonDown(flags, point.x(), point.y()); break;
    default: break;
    }
}

void CViewerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_currentTool == nullptr)
        return;
    const QPoint point = RendererPoint(event->position());
    // At a release the released button is no longer in Qt's state, so the flags show only the
    // buttons still held.
    const unsigned flags = Flags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: m_currentTool->OnLButtonUp(flags, point.x(), point.y()); break;
    case Qt::RightButton: m_currentTool->OnRButtonUp(flags, point.x(), point.y()); break;
    case Qt::MiddleButton: m_currentTool->OnMButtonUp(flags, point.x(), point.y()); break;
    default: break;
    }
}

void CViewerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_currentTool == nullptr)
        return;
    const QPoint point = RendererPoint(event->position());
    const unsigned flags = Flags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: m_currentTool->OnLButtonDblClk(flags, point.x(), point.y()); break;
    case Qt::RightButton: m_currentTool->OnRButtonDblClk(flags, point.x(), point.y()); break;
    case Qt::MiddleButton: m_currentTool->OnMButtonDblClk(flags, point.x(), point.y()); break;
    default: break;
    }
}

void CViewerView::wheelEvent(QWheelEvent* event)
{
    const QPoint point = RendererPoint(event->position());
    // angleDelta().y() is in eighths of a degree, 120 per usual notch. With no tool, or a false
    // return from the tool, the base class gets the event and a parent may take it.
    if (m_currentTool == nullptr ||
        !m_currentTool->OnMouseWheel(Flags(event->buttons(), event->modifiers()), event->angleDelta().y(), point.x(),
                                     point.y()))
        QOpenGLWidget::wheelEvent(event);
}

void CViewerView::keyPressEvent(QKeyEvent* event)
{
    const unsigned key = ToolKey(event->key());
    // Keys that ToolKey does not map go to Qt, so the tool never sees shortcuts or typed
    // characters.
    if (m_currentTool == nullptr || key == 0)
        return QOpenGLWidget::keyPressEvent(event);
    const unsigned flags = Flags(Qt::NoButton, event->modifiers());
    // The repeat count passed to the tool is at least 1.
    const unsigned repeat = static_cast<unsigned>(std::max(1, event->count()));
    m_currentTool->OnKeyDown(key, repeat, flags);
    // A mapped key that also yields text gives the tool OnChar with its first character after
    // OnKeyDown.
    if (!event->text().isEmpty())
        m_currentTool->OnChar(event->text().at(0).unicode(), repeat, flags);
}

void CViewerView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as release and press pairs: only the last release
    // ends the key's turn.
    if (event->isAutoRepeat())
        return;
    const unsigned key = ToolKey(event->key());
    if (m_currentTool == nullptr || key == 0)
        return QOpenGLWidget::keyReleaseEvent(event);
    // The repeat count is always 1 at release.
    m_currentTool->OnKeyUp(key, 1, Flags(Qt::NoButton, event->modifiers()));
}

void CViewerView::focusInEvent(QFocusEvent* event)
{
    OnActivateView(true);
    QOpenGLWidget::focusInEvent(event);
}

void CViewerView::focusOutEvent(QFocusEvent* event)
{
    // The tool learns whether the grab is still held as focus leaves; then a grab lost with focus
    // is reported.
    if (m_currentTool != nullptr)
        m_currentTool->OnKillFocus(HasCapture());
    CheckCaptureLost();
    QOpenGLWidget::focusOutEvent(event);
}

// Picking

int CViewerView::PickObjects(int x, int y, int tolerance, OIDArray& ids)
{
    // ids is always cleared first, so a view without a renderer returns 0 and an empty array.
    ids.clear();
    if (m_renderer == nullptr)
        return 0;
    // Picking runs outside paintGL, so the widget's context is made current around it.
    makeCurrent();
    // Picks always use the full list, whichever list the view shows while moving.
    FillList(m_fullList);
    // A square 2×tolerance wide around the point: tolerance 3 at (100, 50) gives (97, 47) to (103,
    // 53).
    const int count = m_renderer->Pick(m_fullList, CRect(x - tolerance, y - tolerance, x + tolerance, y + tolerance), ids);
    doneCurrent();
    return count;
}

bool CViewerView::PickNearest(int x, int y, int tolerance, unsigned& id)
{
    OIDArray ids;
    PickObjects(x, y, tolerance, ids);
    // With zero or one hit that hit is the answer; id 0 means nothing was hit and gives false.
    id = ids.empty() ? 0 : ids.front();
    if (ids.size() < 2)
        return id != 0;
    // If any hit is an atom, only atoms compete; otherwise any Geometric object does.
    bool anyAtom = false;
    for (uint32_t oid : ids) {
        const Base* object = Base::GetObject(oid);
        anyAtom = anyAtom || (object != nullptr && object->IsA(Atom::classType));
    }
    const unsigned candidates = anyAtom ? Atom::classType : Geometric::classType;
    // The bound is in squared pixels, about 31.6 pixels away. A candidate whose centre is 3 and 4
    // pixels off gives 25 and replaces the first hit; one farther than the bound never does.
    double nearest = 1000.0;
    for (uint32_t oid : ids) {
        const Base* object = Base::GetObject(oid);
        if (object == nullptr || !object->IsA(candidates))
            continue;
        Point3d screen = static_cast<const Geometric*>(object)->GetXYZ();
        m_renderer->ModelToScreen(screen);
        const double dx = screen.GetX() - x;
        const double dy = screen.GetY() - y;
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            id = oid;
        }
    }
    // True whenever there were two or more hits, even when no candidate came within range and the
    // first hit stays.
    return true;
}

int CViewerView::PickInRectangle(int left, int top, int right, int bottom, OIDArray& ids)
{
    // The outline is closed: the fifth point repeats the first.
    const std::vector<CPoint> polygon = {CPoint(left, top), CPoint(right, top), CPoint(right, bottom),
                                         CPoint(left, bottom), CPoint(left, top)};
    return PickInPolygon(polygon, ids);
}

int CViewerView::PickInPolygon(const std::vector<CPoint>& polygon, OIDArray& ids)
{
    ids.clear();
    if (m_renderer == nullptr)
        return 0;
    makeCurrent();
    FillList(m_fullList);
    const QSize size = ClientSize();
    // The whole client area is the pick rectangle; the polygon, in renderer pixels, selects within
    // it.
    const int count = m_renderer->Pick(m_fullList, CRect(0, 0, size.width(), size.height()), polygon, ids);
    doneCurrent();
    return count;
}

// Commands

bool CViewerView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // While the grab is held every command, run or update, counts as handled, and no menu item is
    // touched.
    if (HasCapture())
        return true;
    // A non-null ui asks for a menu item's state; null means run the command.
    if (ui != nullptr) {
        bool enabled = true;
        bool checked = false;
        if (OnUpdateCmdUI(id, enabled, checked)) {
            ui->Enable(enabled);
            ui->SetCheck(checked ? 1 : 0);
            return true;
        }
    } else if (RunViewCommand(id)) {
        return true;
    }
    // Falls through to the class's own table, then to the document.
    return CCmdTarget::OnCmdMsg(id, ui) || m_doc.OnCmdMsg(id, ui);
}

bool CViewerView::RunViewCommand(unsigned id)
{
    // Any id from 11000 to 11998 counts as a tool command, even one with no tool, which
    // ActivateTool ignores.
    if (id >= firstToolId && id <= lastToolId) {
        ActivateTool(id);
        return true;
    }
    switch (id) {
    case idSpin:
        ToggleSpin();
        return true;
    case idPrint:
        OnFilePrint();
        return true;
    case idFitToScreen:
    case idCenter:
        // Without a renderer the command does nothing but still counts as handled.
        if (m_renderer != nullptr) {
            if (id == idFitToScreen) {
                // Not merged, so each fit or centre is its own undo entry.
                CmdFitView fit;
                m_doc.ExecuteCommand(&fit, false, true);
            } else {
                CmdCenter center;
                m_doc.ExecuteCommand(&center, false, true);
            }
        }
        return true;
    case idAnimate:
        if (m_animating)
            StopAnimation();
        else
            StartAnimation();
        return true;
    case idStart:
        StartAnimation();
        return true;
    case idStop:
        StopAnimation();
        return true;
    case idPause:
        // Toggles only while animating; Pause while stopped leaves m_paused false.
        m_paused = m_animating && !m_paused;
        RunIdleOnce();
        UpdateDocument(Command::updateDisplayLists);
        return true;
    case idStepForward:
        // Stepping past the last frame wraps to the first, and stepping back past the first wraps
        // to the last.
        ForEachAnimation([](Animation& animation) {
            if (!animation.ActivateNextFrame())
                animation.ActivateFirstFrame();
        });
        UpdateDocument(Command::updateDisplayLists);
        return true;
    case idStepBack:
        ForEachAnimation([](Animation& animation) {
            if (!animation.ActivatePreviousFrame())
                animation.ActivateLastFrame();
        });
        UpdateDocument(Command::updateDisplayLists);
        return true;
    case idRewind:
        ForEachAnimation([](Animation& animation) { animation.ActivateFirstFrame(); });
        UpdateDocument(Command::updateDisplayLists);
        return true;
    case idFastForward:
        ForEachAnimation([](Animation& animation) { animation.ActivateLastFrame(); });
        UpdateDocument(Command::updateDisplayLists);
        return true;
    case idSlowDown:
        // Doubling stops once the interval reaches 2000: from 55 it goes 110, 220, 440, 880, 1760,
        // then 3520.
        if (m_animationInterval < 2000)
            m_animationInterval *= 2;
        RestartAnimationTimer();
        return true;
    case idSpeedUp:
        // There is no lower bound here; the menu disables Speed Up at 60 or less, and a running
        // timer's interval is read back afterwards.
        m_animationInterval /= 2;
        RestartAnimationTimer();
        return true;
    case idSplitScreenStereo: {
        // The command carries the opposite of the renderer's current stereo state.
        CmdStereo stereo(!IsStereo());
        m_doc.ExecuteCommand(&stereo, false, true);
        return true;
    }
    default:
        return false;
    }
}

bool CViewerView::OnUpdateCmdUI(unsigned id, bool& enabled, bool& checked) const
{
    const bool animation = HasAnimation();
    // The step commands work only when not running, so they work both while paused and while
    // stopped.
    const bool running = m_animating && !m_paused;
    if (id >= firstToolId && id <= lastToolId) {
        checked = m_currentTool != nullptr && m_currentTool->GetToolId() == id;
        return true;
    }
    switch (id) {
    case idSpin:
        checked = m_spinning;
        return true;
    case idPrint:
        return true;
    case idFitToScreen:
    case idCenter:
        // One temporary CmdCenter decides for both Fit and Center by whether the document suits
        // it.
        enabled = CmdCenter().IsSuitable(&m_doc.GetChemDoc());
        return true;
    case idAnimate:
        enabled = animation;
        checked = m_animating;
        return true;
    case idStart:
        enabled = animation && !m_animating;
        return true;
    case idStop:
    case idPause:
        enabled = animation && m_animating;
        return true;
    case idStepForward:
    case idStepBack:
    case idRewind:
    case idFastForward:
        enabled = animation && !running;
        return true;
    case idSlowDown:
        enabled = animation && m_animationInterval < 2000;
        return true;
    case idSpeedUp:
        // Speed Up depends only on the interval, not on whether there is an animation.
        enabled = m_animationInterval > 60;
        return true;
    case idSplitScreenStereo:
        enabled = true;
        checked = IsStereo();
        return true;
    default:
        return false;
    }
}

bool CViewerView::IsStereo() const
{
    return m_renderer != nullptr && m_renderer->GetStereo() != 0;
}

// Spinning and animation

void CViewerView::ToggleSpin()
{
    if (m_spinning) {
        m_spinTimer.Stop();
        m_spinning = false;
    } else {
        m_spinTimer.Start(0);
        m_spinning = true;
    }
}

void CViewerView::SpinTick(unsigned long)
{
    // A tick is skipped while any widget holds the grab, while the view lacks focus, or after
    // spinning stopped. The timer keeps running, so spinning resumes with focus.
    if (QWidget::mouseGrabber() != nullptr || !hasFocus() || !m_spinning)
        return;
    // Merged: a whole spin is one undo entry.
    CmdRotate rotate(0, -5, 0, 0);
    m_doc.ExecuteCommand(&rotate, true, true);
    // ViewChanged repaints now and passes the new matrix on to synchronised views.
    ViewChanged(Command::updateViewMatrix);
    RunIdleOnce();
}

void CViewerView::AnimationTick(unsigned long)
{
    if (QWidget::mouseGrabber() != nullptr || !hasFocus() || !m_animating || m_paused)
        return;
    // Each animation advances one frame, wrapping to the first after the last.
    ForEachAnimation([](Animation& animation) {
        if (!animation.ActivateNextFrame())
            animation.ActivateFirstFrame();
    });
    ViewChanged(Command::updateDisplayLists);
    RunIdleOnce();
}

void CViewerView::RunIdleOnce()
{
    // Menus and toolbars follow a tick at once, not at the next input.
    if (CViewerApp* app = GetApp())
        app->RunIdleTurnNow();
}

template <typename Fn>
void CViewerView::ForEachAnimation(Fn fn)
{
    // The cast below relies on the walk yielding only objects of Animation's class.
    DescendentIterator walk(m_doc.GetChemDoc().GetTreeRoot(), Animation::classType, false);
    while (Object* object = walk.GetNext())
        fn(*static_cast<Animation*>(object));
}

bool CViewerView::HasAnimation() const
{
    // As of the document's last count: the states cost no walk of the tree.
    return m_doc.HasObjectOfClass(Animation::classType);
}

void CViewerView::StartAnimation()
{
    // Every animation restarts from its first frame.
    ForEachAnimation([](Animation& animation) { animation.ActivateFirstFrame(); });
    m_paused = false;
    m_animating = true;
    m_animationTimer.Start(static_cast<unsigned>(m_animationInterval));
    // The interval is read back from the timer, so the stored value is the one actually running.
    m_animationInterval = static_cast<int>(m_animationTimer.GetInterval());
    RunIdleOnce();
    UpdateDocument(Command::updateDisplayLists);
}

void CViewerView::StopAnimation()
{
    m_animationTimer.Stop();
    m_animating = false;
    m_paused = false;
    // Frames are left where they stopped.
    UpdateDocument(Command::updateDisplayLists);
    RunIdleOnce();
    UpdateDocument(Command::updateDisplayLists);
}

void CViewerView::RestartAnimationTimer()
{
    // When not animating the new interval is only stored, for the next Start.
    if (!m_animating)
        return;
    m_animationTimer.Stop();
    m_animationTimer.Start(static_cast<unsigned>(m_animationInterval));
    m_animationInterval = static_cast<int>(m_animationTimer.GetInterval());
    RunIdleOnce();
}

// Printing

bool CViewerView::OnPrint(QPrinter& printer, bool)
{
    const QSize client = ClientSize();
    // Sizes are never negative, so only a window with both sides 0 is refused.
    if (client.width() + client.height() <= 0) {
        ShowMessage("The window has no size: nothing was printed.");
        return false;
    }
    const int resolution = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(resolution);
    // Screen and printer resolutions, the printable size and the client size give the rectangle on
    // the page.
    const QRect destination = ComputePrintRect(QSize(logicalDpiX(), logicalDpiY()), QSize(resolution, resolution),
                                               printable.size(), client);
    const double quality = GetPrintQualityFactor();
    // The quality factor times the ratio of half-perimeters: a 400×300 client printed to 2000×1500
    // at quality 1 scales lines and fonts by 5.
    const double scale = quality * (destination.width() + destination.height()) / (client.width() + client.height());
    // The bitmap is the destination size times quality, at least 1 pixel each way.
    const int size[2] = {std::max(1, static_cast<int>(std::lround(destination.width() * quality))),
                         std::max(1, static_cast<int>(std::lround(destination.height() * quality)))};
    // The user is asked only when HasMemoryFor declines the bitmap's byte count; No prints nothing
    // and shows no message.
    if (!HasMemoryFor(0.3, RenderToBitmapBytes(size[0], size[1], 24)) &&
        !AskYesNo("Printing an image of the size you specified will take\nup a significant amount of your available "
                  "memory.\nContinuing may cause your system to freeze!\nContinue? "))
        return false;

    ChemDoc& doc = m_doc.GetChemDoc();
    QImage picture;
    {
        // The scope ends before the printer is opened, so the document's settings are back both
        // then and when drawing fails.
        const RestoreOnExit restore(doc);
        doc.SetLineWidth(doc.GetLineWidth() * scale);
        doc.SetFontScale(scale);
        if (!RenderToBitmap(doc, picture, size, 24)) {
            ShowMessage("The picture could not be drawn at the size of the page: nothing was printed.");
            return false;
        }
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage("The printer could not be started: nothing was printed.");
        return false;
    }
    // The bitmap is stretched to the destination rectangle, smoothed when its size differs.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter's origin is the printable area's corner.
    painter.drawImage(destination, picture);
    // end()'s result is returned, so a print job that fails here reports false without a message.
    return painter.end();
}

void CViewerView::OnFilePrint()
{
    QPrinter& printer = CViewerPrintDialog::GetPrinter();
    CViewerPrintDialog dialog(GetPrintQuality(), &printer, this);
    // Page range 1 to 65535.
    dialog.setMinMax(1, 65535);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The quality is stored only when the dialog was accepted, before the page is printed.
    SetPrintQuality(dialog.GetQuality());
    OnPrint(printer);
}
