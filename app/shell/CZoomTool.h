#pragma once
// Zooms by dragging: down shows more of the scene, up less.

#include "app/shell/CMouseTool.h"

class CZoomTool : public CMouseTool {
public:
    static constexpr unsigned toolId = 11003;

    using CMouseTool::CMouseTool;
    unsigned GetToolId() const override { return toolId; }
    // Name, description and status-bar hint.
    static constexpr const char* prompt = "Zoom\n"
                                           "Enlarges and shrinks the view\n"
                                           "Drag up or down to zoom";
    const char* GetPrompt() const override { return prompt; }
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void Reset(bool releaseCapture) override;

private:
    float m_zoomRate = 1.5f;
};
