#pragma once
// Adds a molecular surface over the selected atoms (all atoms when none is
// selected), coloured by electrostatic potential. The molecules concerned get
// Gasteiger charges first, unless they carry the user property "KeepCharges".

#include "commands/CmdMonitor.h"

class CmdSurface : public CmdMonitor {
public:
    // The surface's display style.
    enum SurfaceStyle : int { none = 0, solvent = 1, soft = 2 };

    CmdSurface() = default;
    explicit CmdSurface(SurfaceStyle style) : m_style(style) {}
    CmdSurface(const CmdSurface& other) = default;
    CmdSurface& operator=(const CmdSurface& other) = default;

    // A soft surface; the arguments are not used.
    static Command* Create(const char* args);

    SurfaceStyle GetSurfaceStyle() const { return m_style; }
    void SetSurfaceStyle(SurfaceStyle style) { m_style = style; }

    Command* Copy() const override { return new CmdSurface(*this); }
    std::string GetName() const override { return "Surface"; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }
    // An atom is selected, or nothing is and the document holds an atom.
    bool IsSuitable(const ChemDoc* doc) const override;

    // Null when no visible atom is left to cover.
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
    // The selection stays as it was.
    void UpdateMonitor(ChemDoc& doc, Monitor& monitor) const override;
    virtual bool ModifiesDocument() const { return true; }

private:
    SurfaceStyle m_style = soft;
};
