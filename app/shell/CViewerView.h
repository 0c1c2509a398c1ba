#pragma once
// The 3-D view of a document: a GL widget whose renderer draws the
// document's display lists. It follows the update hints, hands mouse and key
// events to its current mouse tool, picks for the tools, spins and animates
// on timers while it has the focus, and prints.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CClientDC.h"
#include "app/shell/CTimerEvent.h"
#include "app/shell/CViewerDoc.h"
#include "core/DisplayList3D.h"
#include "core/OIDArray.h"
#include "platform/CPoint.h"

#include <QOpenGLWidget>

#include <map>
#include <memory>
#include <vector>

class CMouseTool;
class CRenderWGL;
class QPrinter;

class CViewerView : public QOpenGLWidget, public CViewerDoc::View, public CCmdTarget {
public:
    // The view's commands.
    enum : unsigned {
        idFitToScreen = 32815,
        idCenter = 32832,
        idSpin = 32892,
        idStart = 32970,
        idStop = 32971,
        idPause = 32972,
        idAnimate = 32974,
        idStepBack = 32975,
        idStepForward = 32976,
        idRewind = 33049,
        idFastForward = 33050,
        idSpeedUp = 33058,
        idSlowDown = 33059,
        idSplitScreenStereo = 33075,
        idPrint = 57607,
        firstToolId = 11000,
        lastToolId = 11998,
    };

    // The view registers with doc, which must outlive it.
    explicit CViewerView(CViewerDoc& doc, QWidget* parent = nullptr);
    ~CViewerView() override;

    CViewerDoc& GetDocument() { return m_doc; }
    // Null before the window's context exists, or when creating it failed.
    CRenderWGL* GetRenderer() const { return m_renderer.get(); }
    // The list drawn when the view stands still; empty until the next draw
    // after hint 1.
    const Orlun_MolecularDataModel::DisplayList3D& GetFullList() const { return m_fullList; }

    // Bits of hint (0 meaning all): 1 empties the display lists, 2 takes the
    // document's view size and matrix, 4 the window size and every display
    // setting. Nothing when sender is this view.
    void OnUpdate(const CViewerView* sender, int hint);
    void OnUpdate(int hint) override { OnUpdate(nullptr, hint); }
    bool GetClientSize(int& width, int& height) const override
    {
        width = this->width();
        height = this->height();
        return true;
    }
    // This view's own update, a repaint now, and the other documents follow
    // when views are synchronised.
    void ViewChanged(int hint);
    void UpdateDocument(int hint) { m_doc.UpdateDocument(hint); }
    bool ExecuteCommand(Orlun_MolecularDataModel::Command* command, bool merge, bool update)
    {
        return m_doc.ExecuteCommand(command, merge, update);
    }

    // The mouse tools: the view owns them; the current one gets the events.
    // Adding replaces a tool of the same number.
    void AddTool(std::unique_ptr<CMouseTool> tool);
    void ActivateTool(unsigned id);
    CMouseTool* GetCurrentTool() const { return m_currentTool; }
    // The tool of every view's choice, shared by all views.
    static unsigned GetProgramTool() { return m_programTool; }
    void SetMoving(bool moving);
    bool IsMoving() const { return m_moving; }
    // The mouse grab of a drag. Another widget taking the grab, or the
    // window losing it, tells the current tool at the next event anywhere.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    // The view was (de)activated in its frame.
    void OnActivateView(bool activate);

    // Picks in renderer pixels (the window's times its device pixel ratio).
    int PickObjects(int x, int y, int tolerance, Orlun_MolecularDataModel::OIDArray& ids);
    // The object under (x, y): of several, the atom (else the object) whose
    // centre is nearest on screen within 1000 squared pixels, else the
    // first hit; 0 when nothing is hit.
    bool PickNearest(int x, int y, int tolerance, unsigned& id);
    int PickInRectangle(int left, int top, int right, int bottom, Orlun_MolecularDataModel::OIDArray& ids);
    int PickInPolygon(const std::vector<CPoint>& polygon, Orlun_MolecularDataModel::OIDArray& ids);

    // The route: the view's own commands, then its table's, then the
    // document's. While the view holds the mouse grab every command is
    // swallowed, so that nothing changes the document under a drag.
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // A command of the view: false when the view does not handle id.
    bool OnCmdMsg(unsigned id) { return OnCmdMsg(id, nullptr); }
    // The state of a view command's menu item; false when not the view's.
    virtual bool OnUpdateCmdUI(unsigned id, bool& enabled, bool& checked) const;

    void ToggleSpin();
    bool IsSpinning() const { return m_spinning; }
    bool IsAnimating() const { return m_animating; }
    bool IsPaused() const { return m_paused; }
    int GetAnimationInterval() const { return m_animationInterval; }
    bool IsStereo() const;
    void SpinTick(unsigned long time);
    void AnimationTick(unsigned long time);

    // Prints the view's picture on one page: false, with a message, when
    // nothing was printed. The document's line width and font scale are
    // changed for the picture and restored.
    bool OnPrint(QPrinter& printer, bool preview = false);
    // The print dialog, then the page.
    void OnFilePrint();

protected:
    // stereoFormat: the window asks for stereo buffers.
    CViewerView(CViewerDoc& doc, QWidget* parent, bool stereoFormat);
    const CClientDC& GetClientDC() const { return m_dc; }

    // Before and after the renderer is created on the window.
    virtual void PreCreateRenderer() {}
    virtual void PostCreateRenderer() {}

    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view's own commands: false when id is none of them.
    bool RunViewCommand(unsigned id);
    void Draw();
    // The client size in renderer pixels.
    QSize ClientSize() const;
    QPoint RendererPoint(const QPointF& position) const;
    void OnSetCursor();
    // The grab of a drag went elsewhere: the current tool learns of it.
    void CheckCaptureLost();
    bool HasAnimation() const;
    // The application's idle work, once.
    void RunIdleOnce();
    // fn on every animation of the tree.
    template <typename Fn>
    void ForEachAnimation(Fn fn);
    void StartAnimation();
    void StopAnimation();
    void RestartAnimationTimer();
    void FillList(Orlun_MolecularDataModel::DisplayList3D& list);

    CViewerDoc& m_doc;
    CClientDC m_dc;
    std::map<unsigned, std::unique_ptr<CMouseTool>> m_tools;
    CMouseTool* m_currentTool = nullptr;
    std::unique_ptr<CRenderWGL> m_renderer;
    Orlun_MolecularDataModel::DisplayList3D m_fullList;
    Orlun_MolecularDataModel::DisplayList3D m_fastList;
    bool m_moving = false;
    // The view took the mouse grab and has not let it go itself.
    bool m_captureHeld = false;
    bool m_spinning = false;
    bool m_animating = false;
    bool m_paused = false;
    CTimerEventHandler<CViewerView> m_animationTimer{this, &CViewerView::AnimationTick};
    CTimerEventHandler<CViewerView> m_spinTimer{this, &CViewerView::SpinTick};
    int m_animationInterval = 55;

    static inline unsigned m_programTool = 0;
};
