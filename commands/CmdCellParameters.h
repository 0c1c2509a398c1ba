#pragma once
// Sets the lengths and angles of the document's first 3-D cell; without a
// cell, makes one around everything below the tree root and builds it. With
// the fix-fractional flag atoms keep their fractional coordinates while the
// cell changes shape, else their Cartesian positions.

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

class CmdCellParameters : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdCellParameters() = default;
    CmdCellParameters(const Point3d& angles, const Point3d& lengths, bool fixFractional);

    // The "cellparameters" script line: a, b, c, alpha, beta, gamma; null when
    // a word is missing. A length that is not a number is 10, an angle 90;
    // values are taken as absolute, angles at most 180. Fractional
    // coordinates are kept.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // True once the cell has its geometry, a new cell also when its build
    // found nothing to build.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

    Point3d GetLengths() const { return Point3d(m_a, m_b, m_c); }
    Point3d GetAngles() const { return Point3d(m_alpha, m_beta, m_gamma); }
    bool GetFixFractional() const { return m_fixFractional; }

private:
    bool MakeCell(ChemDoc& doc) const;

    float m_a = 10.0f;
    float m_b = 10.0f;
    float m_c = 10.0f;
    float m_alpha = 90.0f;
    float m_beta = 90.0f;
    float m_gamma = 90.0f;
    bool m_fixFractional = false;
};
