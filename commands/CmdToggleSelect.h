#pragma once
// Makes one object (with its subtree) the whole selection, or clears the
// selection: a click in a view.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

namespace Orlun_MolecularDataModel {
class Object;
} // namespace Orlun_MolecularDataModel

class CmdToggleSelect : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;

    // No object: the run clears the selection.
    CmdToggleSelect();
    // Deselects the object when it is selected now, else selects it.
    explicit CmdToggleSelect(Object* object);
    CmdToggleSelect(Object* object, bool select);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // The tree root has children.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    Orlun_MolecularDataModel::OIV m_object;
    bool m_deselect = false;
};
