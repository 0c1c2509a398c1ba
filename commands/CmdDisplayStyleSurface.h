#pragma once
// Sets how the applicable molecular surfaces are drawn: the kind (0 none,
// 1 solvent, 2 soft, 3 van der Waals), the probe radius, transparency, wire
// mesh and the colour or colour scheme. The style starts defined as 1. Each
// added value has its own defined flag, so that a command changes only what
// was set. Asks for a checkpoint, so undo restores the document.

#include "commands/CmdDisplayStyle.h"

class CmdDisplayStyleSurface : public CmdDisplayStyle {
public:
    CmdDisplayStyleSurface();
    CmdDisplayStyleSurface(const CmdDisplayStyleSurface& other) = default;
    CmdDisplayStyleSurface& operator=(const CmdDisplayStyleSurface& other) = default;
    ~CmdDisplayStyleSurface() override;

    // The "surfacestyle" script line: "None", "Solvent", "Soft" or "VDW", or
    // "ColorScheme" and a scheme name.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // A SolidSurface is selected, or nothing is selected and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    // The first surface's schemes; the style (-1 when no surface applies) and
    // colour or scheme of the first applicable surface; the probe radius
    // (within 0.01), transparency and wire mesh that all applicable surfaces share.
    void SetInitialValues(const TreeRoot* root) override;
    HowBadly WantsCheckpoint() const override;

    // The setters store the value as given; callers check it first.
    double GetProbeRadius() const { return m_probeRadius; }
    void SetProbeRadius(double radius);
    bool IsProbeRadiusDefined() const { return m_probeRadiusDefined; }
    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool IsTransparentDefined() const { return m_transparentDefined; }
    bool GetWireMesh() const { return m_wireMesh; }
    void SetWireMesh(bool wireMesh);
    bool IsWireMeshDefined() const { return m_wireMeshDefined; }

    double GetProbeRadiusMinimum() const { return 0.1; }
    double GetProbeRadiusMaximum() const { return 5.0; }
    bool ValidateProbeRadius(double radius) const;

private:
    bool m_transparent = false;
    bool m_transparentDefined = false;
    bool m_wireMesh = false;
    bool m_wireMeshDefined = false;
    bool m_probeRadiusDefined = false;
    double m_probeRadius = 1.4;
};
