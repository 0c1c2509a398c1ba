#pragma once
// "DNA/RNA": how nucleic-acid chains are drawn and coloured.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"

class CDnaRnaStylePage : public CDisplayStylePage {
public:
    static constexpr unsigned templateId = 154;
    // Radio numbers, equal to the command's style codes.
    enum Style { off, ladder, rings, arrows };
    enum Coloring { colorBy, custom };

    CDnaRnaStylePage();

    // The tree holds a nucleic-acid chain.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QButtonGroup* GetColoringGroup() const { return m_coloring; }
    QComboBox* GetSchemeList() const { return m_schemes; }

private:
    void OnStyleClicked(int radio);

    CmdDisplayStyleNucleicAcidChain m_command;
    QButtonGroup* m_style;
    QButtonGroup* m_coloring;
    QComboBox* m_schemes;
};
