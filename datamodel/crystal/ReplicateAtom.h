#pragma once
// An atom that images another: the image of a source atom under one operator
// of the cell's space group (a symmetry atom), the image of an atom under a
// lattice translation (a periodic atom), or both. It is a child of the atom
// it images and has no chemistry of its own: element, charges, radii and
// hydrogens are those of its chemical parent, the nearest Atom3d ancestor, and
// its setters change that atom.

#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/LatticeOffset.h"

#include <cstdint>
#include <iosfwd>

namespace Orlun_MolecularDataModel {

class Atom3d;
class Cell;
class Symmetry;
class SymmetryOp;

class ReplicateAtom : public Atom {
    DECLARE_MODEL_CLASS(ReplicateAtom)
    friend class ClassFactory<ReplicateAtom>;

public:
    ReplicateAtom();

    // "PeriodicAtom", else "SymmetryAtom", else "ReplicateAtom".
    std::string GetCommonName() const override;
    // The object form is read, never written.
    void Serialize(CArchive& ar) override;
    // The class-wide tolerance is written with every replicate but never taken
    // back from a file: one document must not change every other's searches.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    // Chemistry, from the chemical parent; neutral answers without one.
    const Element* GetElement() const override;
    std::string GetElementName() const override;
    ElementType GetElementType() const override;
    int GetAtomicNumber() const override;
    std::string GetElementSymbol() const override;
    double GetCharge() const override;
    void SetCharge(double charge) override;
    float GetVDWRadius() const override;
    float GetCovalentRadius() const override;
    float GetBondingRadius() const override;
    Rational GetFormalCharge() const override;
    void SetFormalCharge(const Rational& charge) override;
    void SetFormalCharge(int numerator, int denominator) override;
    void SetElement(ElementType type) override;
    void SetElement(const std::string& symbol) override;
    float GetMass() const override;
    void SetHybridization(HybridizationType hybridization) override;
    HybridizationType GetHybridization() const override;
    HybridizationType PerceiveHybridization() const override;
    int GetValence() const override;
    int GetValenceSproutVectors(Point3d::Array& directions) const override;
    Chirality GetChirality(bool recalculate) override;
    int GetNumLonePairs() const override;
    int GetNumHydrogens() const override;
    int GetHydrogens(BaseCollection& hydrogens) const override;
    int UpdateHydrogens(HydrogenSet set, bool add) override;
    void RemoveHydrogens(HydrogenSet set) override;
    bool IsHBondDonor() const override;
    bool IsHBondAcceptor() const override;
    bool IsHeteroatom() const override;
    float GetCPKScale() const override;
    void SetCPKScale(float scale) override;
    float GetBallSize() const override;
    void SetBallSize(float size) override;
    float GetStickRadius() const override;
    void SetStickRadius(float radius) override;

    // The offset is not (0, 0, 0).
    bool IsPeriodic() const override;
    // The operator index is above 0.
    bool IsSymmetric() const override;
    short GetSymmetryOperator() const override;
    LatticeOffset GetLatticeOffset() const override;
    // Bonds this image to the images of the neighbours of atom, the atom it
    // images.
    virtual void ConstructBonds(Atom* atom);
    virtual void Print(std::ostream& os) const;

    // False without a chemical parent.
    bool HasAncestor(const TreeNode* node) const override;
    bool HasAncestor(unsigned classType) const override;
    // Only within the chemical parent's line: its ancestors or its subtree.
    bool IsValidParent(TreeNode* node) override;
    // "Fractional XYZ" and "Operator", both read-only.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    bool IsPeriodicPacked() const;
    bool IsPeriodicTiled() const;
    // The nearest Atom3d ancestor.
    Atom3d* GetChemicalParent() const;
    Atom3d* GetAsymmetricParent() const;
    // Periodic images only: the chemical parent's symmetry atom of the same
    // operator for a symmetric one, else the chemical parent.
    Atom* GetPeriodicParent() const;

    // Each takes the nearest Cell ancestor for a null cell and answers false
    // when there is none.
    bool MakeSymmetric(Atom* parent, int op, Cell* cell);
    bool MakeSymmetric(Atom* parent, int op, Cell* cell, SymmetryOp* symmetryOp, const Point3d& fractional,
                       const Matrix3x3& fracToCart);
    bool MakeSymmetric(Atom* parent, int op, Cell* cell, const Point3d& cartesian, const LatticeOffset& offset);
    bool MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell);
    bool MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell, const Point3d& fractional,
                      const Matrix3x3& fracToCart);
    bool MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell, const Point3d& cartesian);

    void SetLatticeOffset(const LatticeOffset& offset);
    bool SameOffset(const LatticeOffset& offset) const;
    // (f + offset) x fracToCart.
    void SetPeriodicCoord(const Point3d& f, const Matrix3x3& fracToCart);
    // op(f) x fracToCart, op being this image's operator in symmetry.
    void SetSymmetricCoord(const Point3d& f, const Matrix3x3& fracToCart, Symmetry* symmetry);
    void SetSymmetricCoord(const Point3d& f, const Matrix3x3& fracToCart, Symmetry* symmetry,
                           const LatticeOffset& offset);
    // Position x CartToFrac of the given or nearest cell; (0, 0, 0) without one.
    void GetCrystalCoordinate(Point3d& fractional, const Cell* cell) const;
    // Re-placed from the parent's position.
    void UpdateCoordinate(const Cell* cell);

    static void SetSameCoordTol(double tol);
    static double GetSameCoordTol();
    static ReplicateAtom* FindReplicateAtom(const Atom* atom, short op, const LatticeOffset& offset);
    // Within the same-coordinate tolerance (sum of the absolute differences),
    // among the images of the atom's chemical parent when it is an image.
    static ReplicateAtom* FindReplicateAtom(const Atom* atom, Point3d& cartesian);
    static ReplicateAtom* FindPeriodicAtom(const Atom* atom, const LatticeOffset& offset);
    static ReplicateAtom* FindSymmetryAtom(const Atom* atom, short op);
    static bool RemoveAllPeriodicChildren(Atom* atom);
    // Their periodic children go with them.
    static bool RemoveAllSymmetryChildren(Atom3d* atom);
    // A symmetry atom for every operator but the identity.
    static void ConstructSymmetryAtoms(const Atom* atom, Cell* cell, const Matrix3x3& fracToCart,
                                       const Matrix3x3& cartToFrac, const Symmetry* symmetry);
    static void UpdateCoords(const Atom* atom, const Cell* cell);
    // Re-places every image below atom; an image whose operator the symmetry
    // lacks keeps its position.
    static void UpdateCoords(const Atom* atom, const Cell* cell, const Matrix3x3& fracToCart,
                             const Matrix3x3& cartToFrac, const Symmetry* symmetry);
    static void SetCrystalCoordinate(Atom3d& atom, const Point3d& fractional, const Cell* cell);
    // An Atom3d, a symmetry atom or a packed periodic image.
    static bool VerifyPeriodicParent(const Atom* atom);
    static bool IsValidParent(const Atom* atom, int kind);

protected:
    ReplicateAtom(const ReplicateAtom& other);

private:
    // The nearest Cell ancestor of node.
    static Cell* FindCellOf(const Object* node);
    static void DeleteImages(Atom* atom, bool symmetric);

    int16_t m_operator = 0;
    LatticeOffset m_offset;

    static double m_sameCoordTol;
};

} // namespace Orlun_MolecularDataModel
