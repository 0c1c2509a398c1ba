#pragma once
// The Crystal Builder's "Cell Parameters" page: the lengths and angles of
// the document's first 3-D cell, or of a new one. While atoms of the cell
// may sit on special positions, the six values stay locked until "Preserve
// Fractional Positions" is checked.

#include "app/dialogs/CCellBaseDlg.h"

class CNumericEdit;
class QCheckBox;

class CCellParametersDlg : public CCellBaseDlg {
public:
    static constexpr unsigned templateId = 144;

    CCellParametersDlg();

    // Without a cell the values are 10, 10, 10, 90, 90, 90 and the page is
    // modified, so that OK makes the cell.
    void ReadFromTree(TreeRoot* root) override;
    std::string ValidateControls() override;
    // Runs CmdCellParameters when modified.
    bool OnApply() override;

    // Taken from every cell the page reads; the check starts from it.
    static bool GetPreserveDefault();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyEnablingRule();
    void OnValueEdited();
    void OnPreserveClicked();
    bool ValuesMayChangeFreely() const { return !m_cellExists || !m_specialPositionPossible; }

    bool m_cellExists = false;
    bool m_specialPositionPossible = false;
    CNumericEdit* m_a;
    CNumericEdit* m_b;
    CNumericEdit* m_c;
    CNumericEdit* m_alpha;
    CNumericEdit* m_beta;
    CNumericEdit* m_gamma;
    QCheckBox* m_preserve;
};
