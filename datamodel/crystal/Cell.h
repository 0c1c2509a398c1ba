#pragma once
// A periodic cell of any dimensionality: its space or plane group, the
// matrices between fractional and Cartesian coordinates, the clip box, the
// tolerances and hints that steer building, and the tests that place a point
// inside the cell, outside it or on its faces. The atoms of the crystal are
// its descendants; the images derived from them are children of those atoms.
//
// The concrete cells supply the geometry and the dimensionality. A cell of
// dimensionality 0 has no periodic axis: it contains every point and has no
// faces.
//
// Matrices act on row vectors: Cartesian = fractional x FracToCart, whose rows
// are the cell vectors a, b, c.

#include "core/Matrix3x3.h"
#include "core/Point3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/objects/Object.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;

class Cell : public Object {
    DECLARE_MODEL_CLASS(Cell)

public:
    // An atom and its fractional position, as the build steps pass them.
    struct AtomData {
        Atom* atom = nullptr;
        Point3d fractional;
    };
    // Which descendants the build steps take.
    enum BuildAtomMode : int { SourceAtoms = 1, AllAtoms = 3, SymmetryImages = 4 };
    // Which kinds of images the last build made.
    enum ReplicateHint : int32_t {
        SymmetryHint = 1,
        PeriodicShownHint = 2,
        PeriodicClippedHint = 4,
        AllHints = 255,
    };
    // 0 only the source atoms, 1 default packing, 2 every atom brought back
    // into the cell.
    enum SymBuildHint : int32_t { SourceOnly = 0, DefaultPacking = 1, WrapIntoCell = 2 };
    // Stored and returned only.
    enum DimensionType : int32_t {};

    Cell();
    // Grey, not drawn (display style 0), clip (1, 1, 1), zero matrices, P1.
    explicit Cell(Object* parent);
    ~Cell() override;

    // "Cell".
    std::string GetCommonName() const override;
    // The object form is read, never written.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    virtual void SetSpecialPositionTol(double tol);
    virtual double GetSpecialPositionTol() const;
    virtual void SetPeriodicity(DimensionType periodicity);
    virtual DimensionType GetPeriodicity() const;
    // Takes ownership and deletes the previous symmetry.
    virtual void SetSymmetry(Symmetry* symmetry);
    virtual Symmetry* GetSymmetry() const;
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
    // Turns a cell index into the shift that brings it back: its negation
    // without clip or for an extent of 1; else, with extent n, the shift that
    // lands in [0, n).
    virtual void NormalizeOffset(LatticeOffset& offset, bool useClip) const;
    // Where the segment from `from` towards `to` leaves the clip box: `to`
    // itself when it is inside. Fractional when fractional, else Cartesian.
    virtual Point3d ClipVector(Point3d& from, Point3d& to, bool fractional);
    // Moves the source atoms so that they keep their fractional coordinates
    // under previousCartToFrac in the present geometry, and their images with
    // them. A singular present matrix moves nothing.
    virtual void UpdateASU(Matrix3x3& previousCartToFrac);
    virtual void SetAuxDisplay(int flags);
    virtual int GetAuxDisplay() const;
    // 0 any image, 1 symmetry, 2 periodic, 3 packed periodic, 4 tiled periodic.
    virtual bool ReplicateAtomsExist(int kind) const;
    // Whether the replicate hint has any of the bits.
    virtual bool ReplicateAtomsExist(ReplicateHint bits) const;
    // 0 every image, 1 the symmetry images (and theirs), 3 the packed and 4
    // the tiled periodic images; 2 nothing. True when anything went.
    virtual bool RemoveReplicateAtoms(int kind);
    // With images present: rebuilds the symmetry images of every source atom,
    // or only re-places every image.
    virtual void Refresh(bool rebuild);
    virtual void Print(std::ostream& os) const;

    void SetStickRadius(float radius);
    float GetStickRadius() const;
    // Adds bits.
    void SetReplicateHint(ReplicateHint bits);
    // Removes bits.
    void ClearReplicateHint(ReplicateHint bits);
    ReplicateHint GetReplicateHint() const;
    Point3d GetLabelOffset() const { return m_labelOffset; }
    // Loading: the pass before keeps the present symmetry until a stored one
    // replaces it, so that a cell stored without one stays P1.
    void PreProcess(bool storing);
    // Loading: attaches the stored symmetry.
    void PostProcess(bool storing);

    // True when the matrix maps some non-zero vector to zero.
    static bool IsSingular(const Matrix3x3& m);

protected:
    // The fields and a copy of the symmetry.
    Cell(const Cell& other);

    // Every field but the symmetry.
    virtual void CopyStaticData(const Cell& other);
    // A copy of the source's symmetry, attached to this cell.
    virtual void CopySymmetryData(const Cell& other);
    // The selected descendants with their fractional positions, in tree order,
    // behind the list's entries (append) or from its start; none leaves the
    // list alone.
    virtual int SetupBuilderAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append) const;
    // The same without clipped atoms; the list is always cut to what it got.
    virtual int SetupDisplayAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append) const;
    virtual void SetDirty(bool dirty);
    virtual bool IsDirty() const;
    virtual void SetNetworkHint(int hint);
    virtual int GetNetworkHint() const;
    // Sets both matrices from FracToCart; a singular one leaves CartToFrac
    // zero.
    void SetMatrices(const Matrix3x3& fracToCart);
    // Orientation as stored, for the concrete cells.
    int32_t GetStoredOrientation() const { return m_orientation; }
    void SetStoredOrientation(int32_t orientation) { m_orientation = orientation; }

    Matrix3x3 m_fracToCart;
    Matrix3x3 m_cartToFrac;

private:
    Point3d ToFractional(const Point3d& p, bool fractional) const;
    int CountOnEdge(const Point3d& fractional) const;
    int GetPeriodicAxes() const;
    double GetBound(int axis, bool useClip) const;
    int CollectAtoms(BuildAtomMode mode, std::vector<AtomData>& atoms, bool append, bool skipClipped) const;
    // Calls visit on every Atom3d descendant outside the images, in tree order.
    template <typename Visit>
    void VisitSourceAtoms(Visit visit) const;

    int32_t m_replicateHint = 0;
    int32_t m_orientation = 0;
    Point3d m_labelOffset{0.1, 0.1, 0.0};
    Point3d m_clip{1.0, 1.0, 1.0};
    int32_t m_auxDisplay = 0;
    float m_stickRadius = 0.2f;
    int32_t m_periodicity = 0;
    double m_specialTol = 0.001;
    Symmetry* m_symmetry = nullptr;
    bool m_dirty = false;
    int32_t m_networkHint = 0;
    // Loading: the symmetry read, until the pass after the read attaches it.
    Symmetry* m_storedSymmetry = nullptr;
    // Loading: the symmetry attached came from the read, which owns it until
    // the read succeeds.
    bool m_symmetryFromRead = false;
};

} // namespace Orlun_MolecularDataModel
