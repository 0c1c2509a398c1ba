#pragma once
// Sets how the applicable 3-D crystal cells are drawn: edges as lines or
// sticks (0 none, 1 line, 2 stick), the stick radius, the axes (the lowest
// bit of the cell's auxiliary display bits) and the colour. The colour starts
// defined as grey. Asks for a checkpoint, so undo restores the document.

#include "commands/CmdDisplayStyle.h"

class CmdDisplayStyleCell : public CmdDisplayStyle {
public:
    CmdDisplayStyleCell();
    CmdDisplayStyleCell(const CmdDisplayStyleCell& other) = default;
    CmdDisplayStyleCell& operator=(const CmdDisplayStyleCell& other) = default;
    ~CmdDisplayStyleCell() override;

    // The "cellstyle" script line: "Off", "Line" or "Stick"; the grey colour
    // is defined whatever the word.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // A Cell is selected, or nothing is selected and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    // The style, stick radius (within 0.01), axis flag and colour that all
    // applicable cells (2-D and 3-D) share.
    void SetInitialValues(const TreeRoot* root) override;
    HowBadly WantsCheckpoint() const override;

    // The setters store the value as given; callers check it first.
    float GetStickRadius() const { return m_stickRadius; }
    void SetStickRadius(float radius);
    bool IsStickRadiusDefined() const { return m_stickRadiusDefined; }
    bool GetAxisFlag() const { return m_axisFlag; }
    void SetAxisFlag(bool axis);
    bool IsAxisFlagDefined() const { return m_axisFlagDefined; }

    double GetStickRadiusMinimum() const { return 0.1; }
    double GetStickRadiusMaximum() const { return 1.0; }
    bool ValidateStickRadius(double radius) const;

private:
    float m_stickRadius = 0.0f;
    bool m_stickRadiusDefined = false;
    bool m_axisFlag = false;
    bool m_axisFlagDefined = false;
};
