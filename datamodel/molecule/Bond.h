#pragma once
// A bond between two bondable objects (atoms): a type that sets its order, a
// stereo wedge for 2-D drawings, a ring flag and, for a bond to an image of
// atom 2 in a neighbouring cell, a lattice offset. A bond lives in the tree as
// a child of a common ancestor of its atoms and is held in the bond arrays of
// both atoms; it never owns them. Its position is the midpoint of its atoms.
//
// Structures reach millions of bonds, so a bond is small: type, wedge and
// flags are bytes, a lattice offset is kept outside the bond and only while
// it is not (0, 0, 0), and following the atoms' selection costs nothing per
// bond (the atoms tell their bonds, Bondable::Select).
//
// Bonds are made by Bondable::MakeBond, and by the class factory for loading.

#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/objects/Geometric.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class Atom;
class Bondable;
class Cell;
class DisplayList3D;
class OrdCollection;

class Bond : public Geometric {
    DECLARE_MODEL_CLASS(Bond)

public:
    enum BondType : int {
        Ionic = 0,
        Single = 1,
        PartialDouble = 2,
        Aromatic = 3,
        Double = 4,
        PartialTriple = 5,
        Triple = 6,
        Quadruple = 7,
        Pi = 10,
        Dative = 11,
        DativeDouble = 12,
        DativeTriple = 13,
        DativeQuadruple = 14,
    };
    enum WedgeType : int {
        NoWedge = 0,
        SolidWedge = 1,  // up
        HashedWedge = 2, // down
        EitherWedge = 3, // stereo undetermined
    };
    // Event codes of the Bond level.
    enum EventCode : unsigned short {
        eventTypeChanged = 1,
    };

    // Leaves both atoms' bond arrays (unless a failed legacy read deletes it).
    ~Bond() override;

    // The legacy form: the Object part (a bond stores no position), the lattice
    // offset, atom 1 and atom 2 as object references, type, wedge, order and
    // the ring byte. A bond read joins its atoms' bond arrays at once; the
    // atoms check, once the read is complete, that they listed it.
    void Serialize(CArchive& ar) override;
    // Keys "Atom1", "Atom2", "BondType", "WedgeType", "BondInRing", then the
    // arrays "BondOrder" (the order, only when the type gives another) and
    // "LatticeOffset" (i, j, k, only for a periodic bond). A read fails unless
    // both atoms are given, differ and list the bond exactly once.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Links the copy to the copies of its atoms, in the place its original holds
    // in their bond arrays.
    void DeepenShallowCopy() override;
    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;
    // Both atoms visible; the bond's own flag is not consulted.
    bool IsVisible() const override;
    // The own label; else "A1 - A2" with the atoms' labels, each preceded by
    // its nearest non-atom ancestor's label and a colon when those differ.
    std::string GetLabel() const override;
    // From the atoms' styles: 6 when either atom has 6, else the smaller one.
    int GetDisplayStyle() const override;
    // "Order", "Type" and "Length" (names compared without regard to case);
    // other names go to Object.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's, then "Order", "Type", "Length".
    int GetProperties(ObjectProperty::Array& properties) const override;
    // Also "Stereochemistry": "E/Z" for 1 < order < 2.5.
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Type" by its name, "Length" within 0 < x <= 100000; "Order" and
    // "Stereochemistry" are refused.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // The midpoint of the atoms.
    Point3d GetXYZ() const override;
    Point3d CalculateCenter() const override;
    // Beside the bond: the midpoint moved across it by the display size + 0.1.
    Point3d GetAnnotationXYZ() const override;
    // Lines in the line styles and CPK, sticks in the stick styles; nothing in
    // styles 0 and 5. Each half takes its atom's colour; in a line the quarter
    // next to each atom picks the atom and the middle half the bond.
    void NormalDisplay(DisplayList3D& list) override;
    // A single line in every style but 0.
    void FastDisplay(DisplayList3D& list) override;

    virtual Bondable* GetAtom1() const;
    virtual Bondable* GetAtom2() const;
    virtual void GetAtoms(Bondable*& atom1, Bondable*& atom2) const;
    // The midpoint of the atoms' positions; the origin while an atom is missing.
    virtual Point3d GetMidPoint() const;
    virtual LatticeOffset GetLatticeOffset() const;
    // The order; for a dative bond one more at atom 1 and one less at atom 2.
    virtual double GetValenceContribution(const Bondable* atom) const;
    virtual BondType GetType() const;
    // By the names of GetOrderName, without regard to case ("Dative double" ...
    // for 12 to 14); false, and nothing changes, for any other text.
    virtual bool SetType(const std::string& name);
    // Sets the order the type gives (Pi and values without a type keep it),
    // raises Object 16 and Bond 1, and has both atoms perceive their
    // hybridization again.
    virtual void SetType(BondType type);
    virtual double GetOrder() const;
    // "Dative" for 11 to 14, "Unknown" for values without a type.
    virtual std::string GetOrderName() const;
    // No event.
    virtual void SetOrder(double order);
    virtual WedgeType GetWedge() const;
    virtual void SetWedge(WedgeType wedge);
    virtual double GetLength() const;
    // Moves atom 1 alone when the bond closes a cycle, else atom 2's side of
    // the structure.
    virtual void SetLength(double length);
    // a is atom 1, b atom 2 and the offsets equal; or the other way round with
    // the opposite offset.
    virtual bool FindBond(const Bondable* a, const Bondable* b, LatticeOffset offset) const;
    // {a, b} are the two atoms, in either order.
    virtual bool FindBond(const Bondable* a, const Bondable* b) const;
    // Either atom is terminal.
    virtual bool IsTerminal() const;
    virtual bool IsInRing() const;
    // No event.
    virtual void SetIsInRing(bool inRing);
    virtual bool IsPeriodic() const;
    // The stick radius of atom 1 in the stick styles, its van der Waals radius
    // times its CPK scale in CPK, else 0.
    virtual float GetDisplaySize() const;

    // Clipped exactly when both atoms are (when both are set).
    void UpdateClipped();

    // Sketching. Lays the ring (its atoms in ring order) onto this bond, ring
    // atom index on atom 1 and idx on atom 2, in the plane of a neighbour of
    // the bond and on the side away from it, and merges those two into the
    // bond's atoms (a hydrogen among them becomes carbon first); every other
    // ring atom within overlap of an existing atom is merged into it. The
    // bond takes the larger of its type and the ring bond's. The ring keeps
    // the atoms not merged. Indices outside the ring or equal, a hydrogen to
    // land on the bond, or a bond atom in the ring, change nothing.
    void FuseRing(OrdCollection& ring, float overlap, int index, int idx);
    // Lays the fragment's bond f1 - f2 (null: its objects 0 and 1) onto this
    // bond, f1 on atom 1, turned about the bond so that ref2 (null: a heavy
    // neighbour or a free valence of f2) falls into the half-plane of ref1
    // (null: a free valence of atom 2), and merges f1 and f2 into the bond's
    // atoms and every other fragment atom within overlap of an existing atom
    // into it. The fragment keeps the objects that still exist, in order.
    // Ends that are not two atoms of the fragment, a hydrogen end to land on
    // a hydrogen, or a bond atom in the fragment, change nothing.
    void FuseFragment(OrdCollection& fragment, float overlap, Atom* f1, Atom* f2, Atom* ref1, Atom* ref2);

protected:
    friend class Bondable;
    friend class ClassFactory<Bond>;

    // Targets of loading: no atoms, type 0, order 1.
    Bond();
    explicit Bond(Object* parent);
    // A new bond under the nearest common ancestor of the atoms (which must
    // have one), or under parent; it joins both atoms' bond arrays.
    Bond(Bondable* atom1, Bondable* atom2, LatticeOffset offset, BondType type);
    Bond(Bondable* atom1, Bondable* atom2, BondType type);
    Bond(Object* parent, Bondable* atom1, Bondable* atom2, BondType type);
    // Copies atoms (those of the original until DeepenShallowCopy), offset,
    // type, wedge, order and ring flag.
    Bond(const Bond& other);

    // Where the bond crosses the faces of its cell, from its end inside the
    // cell; atom 2's position when the bond has no cell.
    virtual Point3d CalcClippedXYZ();
    // The far end and the middle of a periodic bond drawn in its cell: up to
    // the image of atom 2, or to the face where the bond leaves the clip box.
    // False when neither end is inside the clip box (nothing is drawn). p2
    // enters as atom 2's position. Without a cell nothing changes.
    virtual bool CalcPeriodicPoints(Point3d& mid, Point3d& p2) const;
    // single: one line whatever the type.
    virtual void DisplayLine(DisplayList3D& list, bool single);
    // scale: of atom 1's stick radius.
    virtual void DisplayStick(DisplayList3D& list, bool single, float scale);

    // The unit vector across the bond, in the plane of the bond and the
    // reference neighbour, pointing away from the neighbour's side; a
    // perpendicular of the bond when the neighbour lies on its line.
    Point3d GetBondOffset(const Point3d& p1, const Point3d& p2) const;
    // The neighbour that fixes the side of the extra lines: inside the ring
    // for a ring bond.
    Bondable* FindBestNeighbor(Bondable* a1, Bondable* a2) const;
    void DisplayBondLine(DisplayList3D& list, const Point3d& p1, const Point3d& mid, const Point3d& p2,
                         const Color& c1, const Color& c2, bool dashed) const;
    void DisplayBondStick(DisplayList3D& list, const Point3d& p1, const Point3d& mid, const Point3d& p2,
                          const Color& c1, const Color& c2, float radius, unsigned id) const;
    // A stick between the drawn ends with two short dashes beside it, on both
    // sides when both atoms have three delocalized bonds.
    void DisplayBondAromatic(DisplayList3D& list, const Point3d& p1, const Point3d& mid, const Point3d& p2,
                             const Color& c1, const Color& c2, float radius) const;

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == Bond::classType ? (m_bondEventMask & code) != 0
                                            : Geometric::IsEventMaskSet(classType, code);
    }
    void DoNotify(unsigned classType, unsigned short code, const char* attribute = nullptr)
    {
        RaiseEvent(classType, code, attribute, IsEventMaskSet(classType, code));
    }

private:
    // The ends and the middle as drawn: half bonds to a clipped atom, periodic
    // bonds within their cell. False when nothing is to be drawn.
    bool GetClippedPoints(Point3d& p1, Point3d& mid, Point3d& p2) const;
    // Outside the clip box of the bond's cell.
    bool IsCoordClipped(const Point3d& p) const;
    // The nearest Cell ancestor, or null; null as well when that cell has no
    // periodic axis.
    Cell* FindCell() const;

    enum Flag : uint8_t {
        flagInRing = 1,
        flagOffset = 2,      // the lattice offset is kept outside the bond
        flagOrderStored = 4, // keyed load: "BondOrder" was read
    };

    // Joins both atoms' bond arrays and sets the type.
    void Attach(BondType type);
    void SetLatticeOffset(const LatticeOffset& offset);
    void ReadLegacy(CArchive& ar);
    void PostProcess(bool storing);
    void CheckLoadedAtoms(CArchive& ar) const;
    static Object* CommonParent(Bondable* atom1, Bondable* atom2);
    // The order that a type sets, or keep for types that set none.
    static float OrderOfType(int type, float keep);

    // The bytes come first: they fill the room Geometric leaves before the pointers.
    uint8_t m_type = Ionic;
    uint8_t m_wedge = NoWedge;
    uint8_t m_flags = 0;
    Bondable* m_atom1 = nullptr;
    Bondable* m_atom2 = nullptr;
    float m_order = 1.0f;
    uint8_t m_bondEventMask = 0;
};

static_assert(sizeof(Bond) <= 120, "a bond must stay small: millions of them make a structure");

} // namespace Orlun_MolecularDataModel
