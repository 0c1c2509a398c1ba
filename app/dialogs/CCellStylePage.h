#pragma once
// "Cell": how crystal cells are drawn.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleCell.h"

class QLabel;

class CCellStylePage : public CDisplayStylePage {
public:
    static constexpr unsigned templateId = 150;
    // Radio numbers, equal to the command's style codes.
    enum Style { off, line, stick };

    CCellStylePage();

    // The tree holds a cell.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QCheckBox* GetLabelAxesCheck() const { return m_labelAxes; }
    CNumericEdit* GetStickRadiusEdit() const { return m_stickRadius; }

private:
    void EnableForStyle(int radio);

    CmdDisplayStyleCell m_command;
    QButtonGroup* m_style;
    QCheckBox* m_labelAxes;
    QLabel* m_colorLabel;
    CNumericEdit* m_stickRadius;
    QLabel* m_stickRadiusLabel;
};
