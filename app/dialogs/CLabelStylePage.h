/*
 * The Style and Coloring values are the button ids that CheckRadio sets and checkedId reads in
 * their groups. Style's off 0 and on 1 also pass unchanged to and from the command's style.
 */
#pragma once
// "Label": whether annotations show, their font, size and colour.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleLabel.h"

class CLabelStylePage : public CDisplayStylePage {
public:
    static constexpr unsigned templateId = 152;
    enum Style { off, on };
    enum Coloring { defaultColor, custom };

    CLabelStylePage();

    // The tree holds an annotation.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QButtonGroup* GetColoringGroup() const { return m_coloring; }
    QComboBox* GetFontList() const { return m_fonts; }
    QComboBox* GetSizeList() const { return m_sizes; }

private:
    // Holds the values from PreparePage to CreateCommand; each command handed out is a copy of it.
    CmdDisplayStyleLabel m_command;
    QButtonGroup* m_style;
    QButtonGroup* m_coloring;
    QComboBox* m_fonts;
    QComboBox* m_sizes;
};
