#pragma once
// Turns the view by dragging (with Ctrl, the selection), on a track ball or
// a track surface as the rotate mode says.

#include "app/shell/CMouseTool.h"
#include "core/Point3d.h"

class CRotateTool : public CMouseTool {
public:
    static constexpr unsigned toolId = 11001;

    using CMouseTool::CMouseTool;
    unsigned GetToolId() const override { return toolId; }
    // Name, description and status-bar hint.
    static constexpr const char* prompt = "Rotate\n"
                                           "Turns the view\n"
                                           "Drag to rotate, Shift+drag to turn in the screen's plane, Ctrl+drag to turn the selection";
    const char* GetPrompt() const override { return prompt; }
    void Reset(bool releaseCapture) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;

    // The angles in degrees about x, y and z of a drag from (x0, y0) to
    // (x1, y1) around the centre (cx, cy) of a track circle of radius. A
    // track ball turns 90 degrees per radius dragged; a track surface about
    // 200 degrees across the smaller side, or with Shift about the screen's
    // z axis. Zero when the window is too small to tell.
    static Orlun_MolecularDataModel::Point3d ComputeRotationFromDrag(bool trackBall, int cx, int cy, int radius,
                                                                     int x1, int y1, int x0, int y0,
                                                                     unsigned flags);

private:
    CPoint m_centre;
    int m_radius = 0;
};
