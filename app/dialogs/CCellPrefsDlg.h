#pragma once
// The Crystal Builder's "Preferences" page: how the cell is built (symmetry
// style, special-position tolerance, proximity bonding) and how many cells
// are shown along a, b and c.

#include "app/dialogs/CCellBaseDlg.h"

#include <array>

class CNumericEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CCellPrefsDlg : public CCellBaseDlg {
public:
    static constexpr unsigned templateId = 178;

    CCellPrefsDlg();

    // Never modified after reading.
    void ReadFromTree(TreeRoot* root) override;
    std::string ValidateControls() override;
    // Runs CmdCellPreferences when modified.
    bool OnApply() override;

    // "Positions" 0, "Default" 1, "One Cell" 2, "Original" 4; -1 for
    // another text.
    static int HintOfStyle(const std::string& style);
    // The style text of hint; empty for another hint.
    static std::string StyleOfHint(int hint);

private:
    QComboBox* m_style;
    CNumericEdit* m_tolerance;
    QCheckBox* m_proximityBonding;
    // A, B and C of the view range, each with its up-down control.
    std::array<QLineEdit*, 3> m_counts;
    std::array<QSpinBox*, 3> m_upDowns;
};
