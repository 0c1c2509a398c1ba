#pragma once
// Adds, removes, shows or hides the hydrogens of the applicable atoms (the
// visible selected ones, or every visible one when nothing is selected) and
// keeps the document's hide-hydrogens setting in step.

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

class CmdHydrogens : public Orlun_MolecularDataModel::Command {
public:
    using Atom = Orlun_MolecularDataModel::Atom;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    enum hOperation : int {
        hAdd = 1,
        hRemove = 2,
        hShow = 3,
        hHide = 4,
    };

    CmdHydrogens() = default;
    CmdHydrogens(hOperation operation, Atom::HydrogenSet set);
    CmdHydrogens(const CmdHydrogens& other) = default;
    CmdHydrogens& operator=(const CmdHydrogens& other) = default;
    ~CmdHydrogens() override;

    // The "hydrogens" line, lower-cased: "add", "addpolar", "show", "delete",
    // "hide"; any other text adds all hydrogens.
    static Command* Create(const char* args);

    hOperation GetOperation() const { return static_cast<hOperation>(m_operation); }
    Atom::HydrogenSet GetHydrogenSet() const { return static_cast<Atom::HydrogenSet>(m_set); }

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Add: an atom is applicable; show: a hydrogen of the tree is hidden;
    // hide: an applicable hydrogen is shown; remove: an applicable atom has
    // hydrogens.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    int32_t m_operation = hAdd;
    int32_t m_set = Atom::AllAtoms;
};
