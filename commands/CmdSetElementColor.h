#pragma once
// Brings every atom's colour (visible or not, selected or not) in line with its
// element's colour, after the element table's colours changed.
//
// The first run records the colour each element had then; the stored copy
// paints those, so that undo and redo replay the first run even after the
// table changed again.

#include "core/Color.h"
#include "datamodel/objects/Command.h"

#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
class Element;
}

class CmdSetElementColor : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Element = Orlun_MolecularDataModel::Element;

    CmdSetElementColor() = default;

    Command* Copy() const override;
    // True when at least one atom took a new colour.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    // The element's colour as the first run found it.
    Color ColorOf(const Element& element);

    bool m_recorded = false;
    std::vector<std::pair<const Element*, Color>> m_colors;
};
