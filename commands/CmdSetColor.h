#pragma once
// Gives the applicable Geometric objects (the visible selected ones, or every
// visible one when nothing is selected) one explicit colour and unselects them.

#include "core/Color.h"
#include "datamodel/objects/Command.h"

class CmdSetColor : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;

    CmdSetColor() = default;
    explicit CmdSetColor(const Color& color);

    // The "color" script line: up to three numbers, red, green and blue, each
    // clamped to 0..255; a missing one (or one that is not a number) is 0.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False, nothing changed, when no Geometric object applies.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A Geometric object is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

    const Color& GetColor() const { return m_color; }

private:
    Color m_color;
};
