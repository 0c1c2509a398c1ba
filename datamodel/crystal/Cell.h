#pragma once
// A periodic cell: the matrices between fractional and Cartesian coordinates,
// the clip box, and the tests that place a point inside the cell, outside it
// or on its faces. Bonds find the cell that holds them as their nearest
// ancestor of this class and draw periodic bonds up to its faces.
//
// This class answers only the geometry that bonds need; the concrete cells
// supply the matrices and the dimensionality. A cell of dimensionality 0 has
// no periodic axis: it contains every point and has no faces.
//
// Matrices act on row vectors: Cartesian = fractional x FracToCart, whose rows
// are the cell vectors a, b, c.

#include "core/Matrix3x3.h"
#include "core/Point3d.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/objects/Object.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Cell : public Object {
    DECLARE_MODEL_CLASS(Cell)

public:
    Cell();
    // Grey, not drawn (display style 0), clip (1, 1, 1), zero matrices.
    explicit Cell(Object* parent);

    // "Cell".
    std::string GetCommonName() const override;

    virtual void GetFracToCart(Matrix3x3& m) const;
    virtual Matrix3x3 GetFracToCart() const;
    virtual void GetCartToFrac(Matrix3x3& m) const;
    virtual Matrix3x3 GetCartToFrac() const;
    // The clip extents along a, b, c in cell units; a component that is not
    // greater than 0 leaves that extent unchanged.
    virtual void SetClip(LatticeOffset& clip);
    virtual void SetClip(Point3d& clip);
    virtual void SetClip(double x, double y, double z);
    virtual Point3d GetClip() const;
    virtual double GetClipX() const;
    virtual double GetClipY() const;
    virtual double GetClipZ() const;
    // The number of periodic axes; the tests below look at that many
    // fractional components only.
    virtual int GetDimensionality() const;
    // The number of fractional components within single-precision epsilon of
    // 0 or 1. The list form takes the point as fractional and leaves the list
    // as it is; the offset form adds the offset to the fractional point first.
    virtual int OnCellEdge(Point3d& p, std::vector<LatticeOffset>& faces) const;
    virtual int OnCellEdge(Point3d& p, bool fractional) const;
    virtual int OnCellEdge(Point3d& p, LatticeOffset& offset, bool fractional) const;
    // Inside when every component v + tol lies in [0, bound], bound being the
    // clip extent with useClip, else 1. cellIndex gets floor(v + tol) of each
    // component outside; nearFace 1 where v lies within tol of a face of the
    // cell it is in.
    virtual bool InsideCell(Point3d& p, LatticeOffset& cellIndex, LatticeOffset& nearFace, double tol,
                            bool fractional, bool useClip) const;
    // The same with tol single-precision epsilon and no face flags.
    virtual bool InsideCell(Point3d& p, LatticeOffset& cellIndex, bool fractional, bool useClip) const;
    // Inside when every component lies within epsilon of [0, bound].
    virtual bool InsideCell(Point3d& p, bool fractional, bool useClip) const;
    // Where the segment from `from` towards `to` leaves the clip box: `to`
    // itself when it is inside. Fractional when fractional, else Cartesian.
    virtual Point3d ClipVector(Point3d& from, Point3d& to, bool fractional);

protected:
    Cell(const Cell& other);

    Matrix3x3 m_fracToCart;
    Matrix3x3 m_cartToFrac;

private:
    Point3d ToFractional(const Point3d& p, bool fractional) const;
    int CountOnEdge(const Point3d& fractional) const;
    int GetPeriodicAxes() const;
    double GetBound(int axis, bool useClip) const;

    Point3d m_clip{1.0, 1.0, 1.0};
};

} // namespace Orlun_MolecularDataModel
