#pragma once
// Shifts the view by dragging; Shift moves along the depth. With Ctrl the
// selection moves instead.

#include "app/shell/CMouseTool.h"

class CTranslateTool : public CMouseTool {
public:
    static constexpr unsigned toolId = 11002;

    using CMouseTool::CMouseTool;
    unsigned GetToolId() const override { return toolId; }
    // Name, description and status-bar hint.
    static constexpr const char* prompt = "Translate\n"
                                           "Moves the view\n"
                                           "Drag to move, Shift+drag to move in depth, Ctrl+drag to move the selection";
    const char* GetPrompt() const override { return prompt; }
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void Reset(bool releaseCapture) override;
};
