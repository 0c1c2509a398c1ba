#pragma once
// Turns a set of atoms about an axis by an angle: one step of a torsion drag.
// The axis is given as a direction and a point on it, as the torsion tool
// passes them. A drag's steps merge into one command when they turn the same
// atoms about the same axis.

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

class CmdTorsion : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using OIV = Orlun_MolecularDataModel::OIV;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdTorsion() = default;
    CmdTorsion(const Point3d& axisDirection, const Point3d& axisPoint, const OIV::Array& atoms, double angle);
    CmdTorsion(const CmdTorsion& other) = default;
    CmdTorsion& operator=(const CmdTorsion& other) = default;
    ~CmdTorsion() override;

    Command* Copy() const override;
    // Atoms that no longer resolve are skipped.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Adds the angle of a newer torsion of the same atoms about the same axis.
    bool Merge(const Command* other) override;

    double GetAngle() const { return m_angle; }

private:
    Point3d m_axisDirection;
    Point3d m_axisPoint;
    OIV::Array m_atoms;
    double m_angle = 0.0;
};
