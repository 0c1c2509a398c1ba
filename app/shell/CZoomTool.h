#pragma once
// Zooms by dragging: down shows more of the scene, up less.

#include "app/shell/CMouseTool.h"

class CZoomTool : public CMouseTool {
public:
    static constexpr unsigned toolId = 11003;

    using CMouseTool::CMouseTool;
    unsigned GetToolId() const override { return toolId; }
    const char* GetPrompt() const override
    {
        return "Zoom\n"
               "Enlarges and shrinks the view\n"
               "Drag up or down to zoom";
    }
    QCursor GetCursor() const override { return Qt::SizeVerCursor; }
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void Reset(bool releaseCapture) override;

private:
    float m_zoomRate = 1.5f;
};
