#pragma once
// Writes several named values on one object (the properties dialog), keeping
// whether each value was taken. A run succeeds when any value was taken, so
// a partly refused change still gets its undo entry; the flags name the
// refused ones and the error text holds the first reason the object gave.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
class Object;
} // namespace Orlun_MolecularDataModel

class CmdModifyProperty : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;

    CmdModifyProperty();
    // Lists of different lengths leave the command without properties.
    CmdModifyProperty(Object* object, std::vector<std::string>& names, std::vector<std::string>& values);

    // No properties, whatever the words.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    // "Modify Property" for one property, else "Modify Properties".
    std::string GetName() const override;
    // An Object is selected, or nothing is and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    virtual bool ModifiesDocument() const;

    // The flag of each property: whether the last run's object took its value.
    void GetResults(std::vector<bool>& results) const;

private:
    Orlun_MolecularDataModel::OIV m_object;
    std::vector<std::string> m_names;
    std::vector<std::string> m_values;
    std::vector<bool> m_results;
};
