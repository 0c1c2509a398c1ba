#pragma once
// Removes objects from the document tree: the selection, a given list, or
// every object of one class (the selected ones when any is selected). An atom
// takes the hydrogens bonded to it alone with it. With nothing selected and
// nothing given it empties the document.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

namespace Orlun_MolecularDataModel {
class Object;
class OrdCollection;
} // namespace Orlun_MolecularDataModel

class CmdDelete : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;

    CmdDelete();
    explicit CmdDelete(unsigned classType);
    explicit CmdDelete(Object* object);
    // The collection's objects, in its order.
    explicit CmdDelete(OrdCollection* objects);

    // The "delete" line: the selection, whatever the words.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    using Command::IsSuitable;
    // By class: an object of the class is selected or exists; otherwise
    // anything is selected.
    bool IsSuitable(ChemDoc* doc) const;

private:
    unsigned m_classType = 0;
    int m_byClass = 0;
    Orlun_MolecularDataModel::OIV::Array m_objects;
};
