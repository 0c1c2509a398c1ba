#pragma once
// Selects by click, box or lasso (as the select mode says), and moves the
// selection, or widens a selected text box, when the press hits a selected
// object.

#include "app/shell/CMouseTool.h"
#include "app/shell/RubberBand.h"

#include <vector>

class CSelectTool : public CMouseTool {
public:
    static constexpr unsigned toolId = 11000;

    explicit CSelectTool(CViewerView& view);
    unsigned GetToolId() const override { return toolId; }
    // Name, description and status-bar hint.
    static constexpr const char* prompt = "Select\n"
                                           "Selects and moves objects\n"
                                           "Click to select, Shift+click to add; drag around objects to select them, drag the selection to move it";
    const char* GetPrompt() const override { return prompt; }
    // The system's arrow.
    QCursor GetCursor() const override { return Qt::ArrowCursor; }
    void Reset(bool releaseCapture) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnChar(unsigned key, unsigned repeat, unsigned flags) override;

    bool IsMovingSelection() const { return m_moving; }
    bool IsResizing() const { return m_resizing; }

private:
    // Ends a lasso or box drag without selecting.
    void CancelBand();
    bool IsLasso() const { return GetSelectMode() == 1; }

    std::vector<CPoint> m_lasso;
    RubberBand m_band;
    Orlun_MolecularDataModel::OIDArray m_picked;
    bool m_moving = false;
    bool m_resizing = false;
};
