#pragma once
// The crystal unit cell: a cell with three edge lengths (a, b, c, in
// angstroms), three angles (alpha between b and c, beta between a and c, gamma
// between a and b, in degrees) and a space group.
//
// This class holds what the crystallographic readers and writers need so far:
// a cell made from lattice parameters and a space group with its operators,
// and its parameters and group read back. Its matrices stay zero, so it is never
// built or drawn.

#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/Symmetry.h"

namespace Orlun_MolecularDataModel {

class Cell3d : public Cell {
    DECLARE_MODEL_CLASS(Cell3d)
    friend class ClassFactory<Cell3d>;

public:
    // The angles (alpha, beta, gamma) come first, then the lengths (a, b, c).
    // Only when the geometry is valid (every length at least single-precision
    // epsilon; beta + gamma - alpha, gamma + alpha - beta and alpha + beta -
    // gamma each greater than it; the three angles summing to below 360) does
    // the cell take the group and go under parent. Otherwise it stays outside
    // the tree with lengths 10, angles 90 and group P1, and the caller deletes
    // it.
    Cell3d(Object* parent, double* const angles, double* const lengths, const char* const symbol,
           const char* const qualifier, int choice);

    // 3.
    int GetDimensionality() const override;

    double GetA() const { return m_lengths[0]; }
    double GetB() const { return m_lengths[1]; }
    double GetC() const { return m_lengths[2]; }
    double GetAlpha() const { return m_angles[0]; }
    double GetBeta() const { return m_angles[1]; }
    double GetGamma() const { return m_angles[2]; }
    const Symmetry* GetSymmetry() const { return &m_symmetry; }

protected:
    // Lengths 10, angles 90, group P1, in no tree.
    Cell3d();
    // The group with its operators.
    Cell3d(const Cell3d& other);

private:
    // Stores the six parameters when they are valid; otherwise changes nothing.
    bool SetGeometry(const double* lengths, const double* angles);

    double m_lengths[3] = {10.0, 10.0, 10.0};
    double m_angles[3] = {90.0, 90.0, 90.0};
    Symmetry m_symmetry;
};

} // namespace Orlun_MolecularDataModel
