#pragma once
// The base of the 3-D view's mouse tools: the view hands each mouse and key
// event of its window to its current tool. Coordinates are the renderer's
// pixels, x right and y down from the top left.

#include <QCursor>

class CViewerView;

class CMouseTool {
public:
    // Button and modifier flags of the events.
    static constexpr unsigned leftButton = 0x1;
    static constexpr unsigned rightButton = 0x2;
    static constexpr unsigned shiftKey = 0x4;
    static constexpr unsigned controlKey = 0x8;
    static constexpr unsigned middleButton = 0x10;

    explicit CMouseTool(CViewerView& view) : m_view(view) {}
    virtual ~CMouseTool() = default;
    CMouseTool(const CMouseTool&) = delete;
    CMouseTool& operator=(const CMouseTool&) = delete;

    // The tool's command number.
    virtual unsigned GetToolId() const = 0;
    virtual QCursor GetCursor() const { return Qt::ArrowCursor; }
    // Ends a drag; releases the view's mouse grab when asked.
    virtual void Reset(bool releaseCapture);
    // Called on the old tool when the tool changes, and on the new one.
    virtual void Deactivate() { Reset(true); }
    virtual void Activate() {}
    virtual void Cancel() { Reset(false); }
    // The view lost the keyboard focus; hadCapture: it held the mouse grab.
    virtual void OnKillFocus(bool hadCapture) { Reset(hadCapture); }
    // The view lost its mouse grab to another window.
    virtual void OnCaptureChanged() { Reset(false); }

    virtual void OnMouseMove(unsigned, int, int) {}
    // True when the tool used the turn.
    virtual bool OnMouseWheel(unsigned, int, int, int) { return false; }
    virtual void OnLButtonDown(unsigned, int, int) {}
    virtual void OnLButtonUp(unsigned, int, int) {}
    virtual void OnLButtonDblClk(unsigned, int, int) {}
    virtual void OnRButtonDown(unsigned, int, int) {}
    virtual void OnRButtonUp(unsigned, int, int) {}
    virtual void OnRButtonDblClk(unsigned, int, int) {}
    virtual void OnMButtonDown(unsigned, int, int) {}
    virtual void OnMButtonUp(unsigned, int, int) {}
    virtual void OnMButtonDblClk(unsigned, int, int) {}
    // key: the Windows virtual-key code (8 Backspace, 27 Esc, 33 .. 40 the
    // page and arrow keys, 46 Delete) or Qt's key code.
    virtual void OnKeyDown(unsigned, unsigned, unsigned) {}
    virtual void OnKeyUp(unsigned, unsigned, unsigned) {}
    virtual void OnChar(unsigned, unsigned, unsigned) {}

protected:
    CViewerView& m_view;
};
