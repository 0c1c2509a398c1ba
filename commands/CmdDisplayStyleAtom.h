#pragma once
// Sets how atoms, and through them their bonds, are drawn: the atom display
// style, the three atom sizes (CPK scale, ball size, stick radius), and the
// colour or colour scheme. It acts on the applicable atoms: the visible
// selected ones when anything is selected, else every visible atom.
//
// A defined size also becomes the program-wide default for atoms made later;
// undo does not restore those defaults. An atom keeps its sizes in hundredths
// from 0 to 2.55, so Execute clamps sizes into that range.

#include "commands/CmdDisplayStyle.h"

class CmdDisplayStyleAtom : public CmdDisplayStyle {
public:
    CmdDisplayStyleAtom() = default;
    CmdDisplayStyleAtom(const CmdDisplayStyleAtom& other) = default;
    CmdDisplayStyleAtom& operator=(const CmdDisplayStyleAtom& other) = default;
    ~CmdDisplayStyleAtom() override;

    // The "atomstyle" script line: a style keyword, or "ColorScheme" and a
    // scheme name; any other word defines nothing.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // An Atom is selected, or nothing is selected and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    // The style, sizes (within 0.01) and colour that all applicable atoms
    // share; the scheme list of the atoms.
    void SetInitialValues(const TreeRoot* root) override;

    // The setters store the value as given; callers check it first.
    float GetCPKScale() const { return m_cpkScale; }
    void SetCPKScale(float scale);
    bool IsCPKScaleDefined() const { return m_cpkScaleDefined; }
    float GetBallSize() const { return m_ballSize; }
    void SetBallSize(float size);
    bool IsBallSizeDefined() const { return m_ballSizeDefined; }
    float GetStickSize() const { return m_stickSize; }
    void SetStickSize(float size);
    bool IsStickSizeDefined() const { return m_stickSizeDefined; }

    // Bounds for dialogs; a value is valid when minimum <= value <= maximum.
    double GetCPKScaleMinimum() const { return 0.1; }
    double GetCPKScaleMaximum() const { return 2.55; }
    double GetBallSizeMinimum() const { return 0.1; }
    double GetBallSizeMaximum() const { return 2.0; }
    double GetStickSizeMinimum() const { return 0.1; }
    double GetStickSizeMaximum() const { return 1.0; }
    bool ValidateCPKScale(double scale) const;
    bool ValidateBallSize(double size) const;
    bool ValidateStickSize(double size) const;

private:
    float m_cpkScale = 0.0f;
    bool m_cpkScaleDefined = false;
    float m_ballSize = 0.0f;
    bool m_ballSizeDefined = false;
    float m_stickSize = 0.0f;
    bool m_stickSizeDefined = false;
};
