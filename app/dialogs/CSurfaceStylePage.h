/*
 * Declares the display-style page for solid surfaces, a CDisplayStylePage that decides whether it
 * applies, prepares its controls and creates a display command. Its style and colouring radio
 * groups, scheme list, probe-radius edit and two check boxes are reachable through getters, and a
 * CmdDisplayStyleSurface is held by value.
 */
#pragma once
// "Surface": how solid surfaces are drawn and coloured.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleSurface.h"

class QLabel;

class CSurfaceStylePage : public CDisplayStylePage {
public:
    // Template 1003, which the page-caption table maps to "Surface".
    static constexpr unsigned templateId = 1003;
    // Radio numbers, equal to the command's style codes.
    enum Style { off, solvent, soft, vdw };
    // colorBy is radio 0 and custom radio 1 of the colouring group.
    enum Coloring { colorBy, custom };

    CSurfaceStylePage();

    // The tree holds a solid surface.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QButtonGroup* GetColoringGroup() const { return m_coloring; }
    QComboBox* GetSchemeList() const { return m_schemes; }
    CNumericEdit* GetProbeRadiusEdit() const { return m_probeRadius; }
    QCheckBox* GetTransparentCheck() const { return m_transparent; }
    QCheckBox* GetWireMeshCheck() const { return m_wireMesh; }

private:
    void OnStyleClicked(int radio);
    void OnColoringClicked(int radio);
    std::vector<QWidget*> ColoringControls() const;

    CmdDisplayStyleSurface m_command;
    QButtonGroup* m_style;
    QButtonGroup* m_coloring;
    QComboBox* m_schemes;
    CNumericEdit* m_probeRadius;
    QLabel* m_probeRadiusLabel;
    QCheckBox* m_transparent;
    QCheckBox* m_wireMesh;
};
