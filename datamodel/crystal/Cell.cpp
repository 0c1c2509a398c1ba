#include "datamodel/crystal/Cell.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Cell, Object)

namespace {

const char commonName[] = "Cell";

// Single-precision epsilon, 2^-23: how far outside its faces a point still
// counts as in the cell or on a face.
constexpr double epsilon = 1.1920929e-7;

// floor(v) as a cell index; a value that is not a number or does not fit an
// int gives 0 or the nearest int.
int CellIndex(double v)
{
    if (std::isnan(v))
        return 0;
    const double index = std::floor(v);
    return static_cast<int>(std::clamp(index, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

} // namespace

Cell::Cell() = default;

Cell::Cell(Object* parent) : Object(parent)
{
    SetColor(Color::Grey());
}

Cell::Cell(const Cell& other)
    : Object(other), m_fracToCart(other.m_fracToCart), m_cartToFrac(other.m_cartToFrac), m_clip(other.m_clip)
{
}

std::string Cell::GetCommonName() const
{
    return commonName;
}

void Cell::GetFracToCart(Matrix3x3& m) const
{
    m = m_fracToCart;
}

Matrix3x3 Cell::GetFracToCart() const
{
    return m_fracToCart;
}

void Cell::GetCartToFrac(Matrix3x3& m) const
{
    m = m_cartToFrac;
}

Matrix3x3 Cell::GetCartToFrac() const
{
    return m_cartToFrac;
}

void Cell::SetClip(LatticeOffset& clip)
{
    SetClip(clip.GetAt(0), clip.GetAt(1), clip.GetAt(2));
}

void Cell::SetClip(Point3d& clip)
{
    SetClip(clip.GetX(), clip.GetY(), clip.GetZ());
}

void Cell::SetClip(double x, double y, double z)
{
    const double extents[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
        if (extents[axis] > 0.0)
            m_clip[axis] = static_cast<float>(extents[axis]);
}

Point3d Cell::GetClip() const
{
    return m_clip;
}

double Cell::GetClipX() const
{
    return m_clip.GetX();
}

double Cell::GetClipY() const
{
    return m_clip.GetY();
}

double Cell::GetClipZ() const
{
    return m_clip.GetZ();
}

int Cell::GetDimensionality() const
{
    return 0;
}

Point3d Cell::ToFractional(const Point3d& p, bool fractional) const
{
    return fractional ? p : p * m_cartToFrac;
}

int Cell::GetPeriodicAxes() const
{
    return std::clamp(GetDimensionality(), 0, 3);
}

double Cell::GetBound(int axis, bool useClip) const
{
    return useClip ? m_clip[axis] : 1.0;
}

int Cell::CountOnEdge(const Point3d& fractional) const
{
    int count = 0;
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = fractional[axis];
        if (std::fabs(1.0 - v) < epsilon || std::fabs(v) < epsilon)
            ++count;
    }
    return count;
}

int Cell::OnCellEdge(Point3d& p, std::vector<LatticeOffset>&) const
{
    return CountOnEdge(p);
}

int Cell::OnCellEdge(Point3d& p, bool fractional) const
{
    return CountOnEdge(ToFractional(p, fractional));
}

int Cell::OnCellEdge(Point3d& p, LatticeOffset& offset, bool fractional) const
{
    return CountOnEdge(ToFractional(p, fractional) + Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2)));
}

bool Cell::InsideCell(Point3d& p, LatticeOffset& cellIndex, LatticeOffset& nearFace, double tol, bool fractional,
                      bool useClip) const
{
    cellIndex.Clear();
    nearFace.Clear();
    const Point3d f = ToFractional(p, fractional);
    bool inside = true;
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = f[axis];
        const double shifted = v + tol;
        // Written so that a coordinate that is not a number is outside.
        if (!(shifted <= GetBound(axis, useClip) && shifted >= 0.0)) {
            inside = false;
            cellIndex.SetAt(axis, CellIndex(shifted));
        }
        const double fromFace = v - cellIndex.GetAt(axis);
        if (-tol < fromFace && fromFace < tol)
            nearFace.SetAt(axis, 1);
    }
    return inside;
}

bool Cell::InsideCell(Point3d& p, LatticeOffset& cellIndex, bool fractional, bool useClip) const
{
    LatticeOffset nearFace;
    return InsideCell(p, cellIndex, nearFace, epsilon, fractional, useClip);
}

bool Cell::InsideCell(Point3d& p, bool fractional, bool useClip) const
{
    const Point3d f = ToFractional(p, fractional);
    for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
        const double v = f[axis];
        if (!(GetBound(axis, useClip) >= v - epsilon && v + epsilon >= 0.0))
            return false;
    }
    return true;
}

Point3d Cell::ClipVector(Point3d& from, Point3d& to, bool fractional)
{
    const Point3d f1 = ToFractional(from, fractional);
    Point3d f2 = ToFractional(to, fractional);
    Point3d result = f2;
    if (!InsideCell(f2, true, true)) {
        const Point3d d = f2 - f1;
        double t = 1.1;
        for (int axis = 0; axis < GetPeriodicAxes(); ++axis) {
            // A segment parallel to the faces of an axis never crosses them.
            if (d[axis] == 0.0f)
                continue;
            const double bound = GetBound(axis, true);
            if (f2[axis] - epsilon > bound)
                t = std::min(t, (bound - f1[axis]) / d[axis]);
            else if (f2[axis] + epsilon < 0.0)
                t = std::min(t, -double(f1[axis]) / d[axis]);
        }
        result = f1 + d * t;
    }
    return fractional ? result : result * m_fracToCart;
}

} // namespace Orlun_MolecularDataModel
