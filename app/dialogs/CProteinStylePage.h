#pragma once
// "Protein": how amino-acid chains are drawn and coloured.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleAminoAcidChain.h"

class QLabel;

class CProteinStylePage : public CDisplayStylePage {
public:
    static constexpr unsigned templateId = 153;
    // Radio numbers of the style group, in tab order.
    enum Style { off, caWire, caStick, lineRibbon, flatRibbon, solidRibbon, tube, schematic };
    enum Coloring { colorBy, custom };

    CProteinStylePage();

    // The command suits the sheet's document.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    // The radio of a command style code, -1 for none.
    static int RadioOfCode(long code);
    static long CodeOfRadio(int radio);

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QButtonGroup* GetColoringGroup() const { return m_coloring; }
    QComboBox* GetSchemeList() const { return m_schemes; }
    CNumericEdit* GetDisplaySizeEdit() const { return m_displaySize; }

private:
    void OnStyleClicked(int radio);
    // The colouring controls and the display size as radio allows.
    void EnableForStyle(int radio);

    CmdDisplayStyleAminoAcidChain m_command;
    QButtonGroup* m_style;
    QButtonGroup* m_coloring;
    QComboBox* m_schemes;
    CNumericEdit* m_displaySize;
    QLabel* m_displaySizeLabel;
};
