#pragma once
// Changes one element's van der Waals radius in the process-wide element
// table. The document is not touched and undo does not restore the radius.

#include "datamodel/molecule/ElementType.h"
#include "datamodel/objects/Command.h"

class CmdSetElementVDWRadius : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using ElementType = Orlun_MolecularDataModel::ElementType;

    CmdSetElementVDWRadius() = default;
    CmdSetElementVDWRadius(ElementType element, float radius);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    bool IsUndoable() const override;

private:
    ElementType m_element = Orlun_MolecularDataModel::UnknownElement;
    float m_radius = 1.0f;
};
