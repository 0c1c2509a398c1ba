#include "datamodel/crystal/Cell3d.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Cell3d, Cell)

namespace {

// Single-precision epsilon: the least length, and the least margin of the
// angle sums, that a cell may have.
constexpr double epsilon = 1.1920929e-7;

// Written so that a value that is not a number fails.
bool IsValidLength(double length)
{
    return length >= epsilon;
}

bool AreValidAngles(double alpha, double beta, double gamma)
{
    return beta + gamma - alpha > epsilon && gamma + alpha - beta > epsilon && alpha + beta - gamma > epsilon &&
           alpha + beta + gamma < 360.0;
}

} // namespace

Cell3d::Cell3d() : Cell(nullptr)
{
    m_symmetry.LoadSpaceGroup(1, "", 0);
}

Cell3d::Cell3d(const Cell3d& other) : Cell(other)
{
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = other.m_lengths[i];
        m_angles[i] = other.m_angles[i];
    }
    m_symmetry = other.m_symmetry;
}

Cell3d::Cell3d(Object* parent, double* const angles, double* const lengths, const char* const symbol,
               const char* const qualifier, int choice)
    : Cell(nullptr)
{
    m_symmetry.LoadSpaceGroup(1, "", 0);
    Symmetry symmetry;
    if (!symmetry.LoadSpaceGroup(symbol, qualifier, choice) || !SetGeometry(lengths, angles))
        return;
    m_symmetry = symmetry;
    SetParent(parent);
}

int Cell3d::GetDimensionality() const
{
    return 3;
}

bool Cell3d::SetGeometry(const double* lengths, const double* angles)
{
    if (!IsValidLength(lengths[0]) || !IsValidLength(lengths[1]) || !IsValidLength(lengths[2]) ||
        !AreValidAngles(angles[0], angles[1], angles[2]))
        return false;
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = lengths[i];
        m_angles[i] = angles[i];
    }
    return true;
}

} // namespace Orlun_MolecularDataModel
