#pragma once
// Adds one pharmacophore feature or query object, named by a kind, built on
// the selection, to the document's query (made when there is none); the
// molecules of the selected objects move under the query.

#include "datamodel/objects/Command.h"

#include <string>

namespace Orlun_MolecularDataModel {
class Object;
}

class CmdCreateFeature : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;

    // The kind in any case ("Distance", "QueryAtom", ...); the parameters as
    // text ("2.5 4.0", "50%", an element list); an empty label sets none.
    CmdCreateFeature(const std::string& kind, const std::string& parameters, const std::string& label);
    // The kind, then the parameters from the first blank on; no label.
    static Command* Create(const char* args);

    Command* Copy() const override { return new CmdCreateFeature(*this); }
    // False, leaving the document as it was, when the kind is unknown or its
    // class refuses the selection.
    bool Do(ChemDoc* doc) override;
    // The kind as the caller wrote it.
    std::string GetName() const override { return m_kind; }
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }
    // Anything is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

    // The ancestor of object (or object itself) whose parent is the tree root.
    static Object* FindParentUnderRoot(Object* object);

private:
    std::string m_kind;
    std::string m_parameters;
    std::string m_label;
};
