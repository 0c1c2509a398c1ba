#pragma once
// "Atom": the style, sizes and colouring of atoms and bonds.

#include "app/dialogs/CDisplayStylePage.h"
#include "commands/CmdDisplayStyleAtom.h"

class CAtomStylePage : public CDisplayStylePage {
public:
    static constexpr unsigned templateId = 1002;
    // Radio numbers of the style group, in tab order.
    enum Style { off, line, stick, ballAndStick, scaledBallAndStick, cpk, polyhedron };
    enum Coloring { colorBy, custom };

    CAtomStylePage();

    // The tree holds an atom.
    bool IsApplicable() override;
    void PreparePage() override;
    CmdDisplayStyle* CreateCommand() override;

    // The radio of a command style code, -1 for none; whether the code shows
    // bond orders.
    static int RadioOfCode(long code, bool* bondOrders);
    // The command style code of a radio.
    static long CodeOfRadio(int radio, bool bondOrders);
    // The "Display Bond Order" choice, kept while the program runs.
    static bool GetDisplayBondOrder();
    static void SetDisplayBondOrder(bool display);

    QButtonGroup* GetStyleGroup() const { return m_style; }
    QButtonGroup* GetColoringGroup() const { return m_coloring; }
    QComboBox* GetSchemeList() const { return m_schemes; }
    QCheckBox* GetBondOrderCheck() const { return m_bondOrder; }
    CNumericEdit* GetStickSizeEdit() const { return m_stickSize; }
    CNumericEdit* GetBallSizeEdit() const { return m_ballSize; }
    CNumericEdit* GetCPKScaleEdit() const { return m_cpkScale; }

private:
    CmdDisplayStyleAtom m_command;
    QButtonGroup* m_style;
    QButtonGroup* m_coloring;
    QComboBox* m_schemes;
    QCheckBox* m_bondOrder;
    CNumericEdit* m_stickSize;
    CNumericEdit* m_ballSize;
    CNumericEdit* m_cpkScale;
};
