#pragma once
// Adds to the selection the objects near the selected Geometric objects (not
// farther than the radius from one of them), or far from them all, each with
// its descendants; the current selection stays. Optionally only the objects
// of one class. The "selectbyradius" script line.

#include "datamodel/objects/Command.h"

class CmdSelectByRadius : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    // "[inside|outside] radius [class name]"; null for an empty text, a radius
    // that is not a finite number at least 0, or a class name not registered.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    using Command::IsSuitable;
    // Some Geometric object is selected.
    bool IsSuitable(ChemDoc* doc) const;

protected:
    // classType 0 for any class.
    CmdSelectByRadius(bool outside, double radius, unsigned classType);

private:
    double m_radius;
    bool m_outside;
    unsigned m_classType;
};
