#pragma once
// The base of the 3-D view's mouse tools: the view hands each mouse and key
// event of its window to its current tool, which turns gestures into commands
// run through the document's history. Coordinates are the renderer's pixels,
// x right and y down from the top left.

#include "core/OIDArray.h"
#include "core/Point2d.h"
#include "core/Point3d.h"
#include "platform/CPoint.h"

#include <QColor>
#include <QCursor>

class CViewerView;

namespace Orlun_MolecularDataModel {
class ChemDoc;
class Command;
} // namespace Orlun_MolecularDataModel

class CMouseTool {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;

    // Button and modifier flags of the events.
    static constexpr unsigned leftButton = 0x1;
    static constexpr unsigned rightButton = 0x2;
    static constexpr unsigned shiftKey = 0x4;
    static constexpr unsigned controlKey = 0x8;
    static constexpr unsigned middleButton = 0x10;

    // Key codes the tools know (the view maps Qt's keys to them).
    enum Key : unsigned {
        keyBackspace = 8,
        keyShift = 16,
        keyControl = 17,
        keyEscape = 27,
        keyPageUp = 33,
        keyPageDown = 34,
        keyLeft = 37,
        keyUp = 38,
        keyRight = 39,
        keyDown = 40,
        keyDelete = 46,
    };

    explicit CMouseTool(CViewerView& view) : m_view(view) {}
    virtual ~CMouseTool() = default;
    CMouseTool(const CMouseTool&) = delete;
    CMouseTool& operator=(const CMouseTool&) = delete;

    // The tool's command number.
    virtual unsigned GetToolId() const = 0;
    // The cursor drawn for the tool's command number.
    virtual QCursor GetCursor() const;
    // Name, description and status-bar hint, separated by line feeds.
    virtual const char* GetPrompt() const = 0;
    // Ends a drag; releases the view's mouse grab when asked.
    virtual void Reset(bool releaseCapture);
    // Called on the old tool when the tool changes, and on the new one.
    virtual void Deactivate() { Reset(true); }
    // Shows the tool's hint in the main window's status bar.
    virtual void Activate();
    virtual void Cancel() { Reset(false); }
    // The view lost the keyboard focus; hadCapture: it held the mouse grab.
    // No key counts as held any more.
    virtual void OnKillFocus(bool hadCapture);
    // The view lost its mouse grab to another window.
    virtual void OnCaptureChanged() { Reset(false); }

    virtual void OnMouseMove(unsigned flags, int x, int y);
    // Zooms; true when the tool used the turn. delta: the wheel's eighths of
    // a degree.
    virtual bool OnMouseWheel(unsigned flags, int delta, int x, int y);
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnLButtonUp(unsigned flags, int x, int y);
    // Selects the parent of the last clicked object, climbing one level per
    // double-click.
    virtual void OnLButtonDblClk(unsigned flags, int x, int y);
    virtual void OnRButtonDown(unsigned flags, int x, int y);
    virtual void OnRButtonUp(unsigned flags, int x, int y);
    virtual void OnRButtonDblClk(unsigned, int, int) {}
    virtual void OnMButtonDown(unsigned flags, int x, int y);
    virtual void OnMButtonUp(unsigned, int, int) {}
    virtual void OnMButtonDblClk(unsigned, int, int) {}
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual void OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    virtual void OnChar(unsigned, unsigned, unsigned) {}
    // The document has anything to act on.
    virtual bool IsSuitable(ChemDoc* doc) const;
    // The colour of rubber bands: the background with red and green inverted,
    // unless it is light.
    virtual QColor GetRubberBandColor() const;

    bool IsDragging() const { return m_dragCount > 0; }

    // Program-wide settings: rotate mode (1 track ball, 0 track surface; 0),
    // select mode (1 lasso, 0 box; 1) and the default sketch style (1 line,
    // 2 stick, 3 ball and stick; 3), which no tool reads.
    static int GetRotateMode() { return m_rotateMode; }
    static void SetRotateMode(int mode) { m_rotateMode = mode; }
    static int GetSelectMode() { return m_selectMode; }
    static void SetSelectMode(int mode) { m_selectMode = mode; }
    static int GetSketchStyle() { return m_sketchStyle; }
    static void SetSketchStyle(int style) { m_sketchStyle = style; }

protected:
    // Runs command through the document's history. Without all-view updating
    // only this view follows the command. True without running anything when
    // the document has nothing to act on.
    bool RunCommand(Command& command, bool merge, bool updateAllViews);
    // The press and the current point lie within the picking tolerance and
    // the drag made at most two moves.
    bool IsClick() const;
    // On a click, selects the object nearest to (x, y).
    void ClickSelect(unsigned flags, int x, int y);
    // Selects the object (none for 0), extending the selection when asked;
    // the selection before is kept for the double-click.
    void SelectObject(unsigned oid, bool extend);
    // The update at the end of a drag: the document's when the drag ran a
    // command (so that it counts as modified), else this view's.
    void FinishDrag();
    // Scales the view size, kept within its valid range.
    void Zoom(double factor, bool merge);
    // The document's view size times factor, within the valid range.
    float ScaledViewSize(double factor) const;
    static int PickingTolerance();
    // Shift and Ctrl as the event's flags have them.
    void TakeModifiers(unsigned flags);
    // The model-space offset that moves the model origin by (dx, dy) pixels
    // on screen and dz along the depth; zero without a renderer.
    Orlun_MolecularDataModel::Point3d ScreenOffsetToModel(double dx, double dy, double dz);
    // The screen-annotation offset of a move from (x0, y0) to (x, y).
    Orlun_MolecularDataModel::Point2d ScreenOffsetToModel2d(int x0, int y0, int x, int y);

    CViewerView& m_view;
    // 0 when no left drag is active, 1 after the press, +1 per move.
    int m_dragCount = 0;
    // The drag ran a command.
    bool m_dragChanged = false;
    CPoint m_point;
    CPoint m_pressPoint;
    // The object of the last click-pick, 0 when none.
    unsigned m_pickedId = 0;
    // The selection before the last click-selection.
    Orlun_MolecularDataModel::OIDArray m_savedSelection;
    bool m_shift = false;
    bool m_control = false;
    bool m_keyRepeat = false;

private:
    static inline int m_rotateMode = 0;
    static inline int m_selectMode = 1;
    static inline int m_sketchStyle = 3;
};
