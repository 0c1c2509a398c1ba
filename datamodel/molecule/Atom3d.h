#pragma once
// The atom that the system stores and shows: its element (shared from the
// element table, never owned), partial charge, hybridization and the three
// sizes of the display styles, each a byte of hundredths (0 to 2.55). The
// formal charge, the stored chirality and a few marks are private user
// properties ("_NFC" and "_DFC", "Chirality", "ChiralityPlus", "nLP").
//
// An atom is 120 bytes: millions of them make a structure.

#include "datamodel/molecule/Atom.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class Atom3d : public Atom {
    DECLARE_MODEL_CLASS(Atom3d)

public:
    // Event codes of the Atom3d level.
    enum EventCode : unsigned short {
        eventElementChanged = 1,
        eventFormalChargeChanged = 2,
    };

    // A new atom under parent in the line style, with the element (the unknown
    // element when the type or symbol names none), its colour, Sp3, no partial
    // charge and the class-wide default sizes.
    Atom3d(Object* parent, const Element* element);
    Atom3d(Object* parent, ElementType type);
    Atom3d(Object* parent, const char* symbol);
    ~Atom3d() override;

    // "Atom".
    std::string GetCommonName() const override;
    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;
    // The legacy form: the Bondable part, then element type, hybridization and
    // partial charge (32 bits each) and the three size bytes (the stick radius
    // only from object schema 2 on). The stored colour survives the element.
    void Serialize(CArchive& ar) override;
    // Keys "Element", "Hybridization", "Charge", "CPKScale", "BallSize", "StickRadius".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    const Element* GetElement() const override { return m_element; }
    std::string GetElementName() const override;
    ElementType GetElementType() const override;
    int GetAtomicNumber() const override;
    std::string GetElementSymbol() const override;
    double GetCharge() const override { return m_charge; }
    // Raises Object 16 with the attribute "Partial Charge".
    void SetCharge(double charge) override;
    float GetVDWRadius() const override;
    float GetCovalentRadius() const override;
    float GetBondingRadius() const override;
    // 0/1 unless both "_NFC" and "_DFC" are set.
    Rational GetFormalCharge() const override;
    void SetFormalCharge(const Rational& charge) override;
    // 0, 0 removes the formal charge; raises Atom3d 2.
    void SetFormalCharge(int numerator, int denominator) override;
    void SetElement(ElementType type) override;
    // By symbol, with the element table's case rules.
    void SetElement(const std::string& symbol) override;
    float GetMass() const override;
    // Perceive stores the perceived value; raises Object 16.
    void SetHybridization(HybridizationType hybridization) override;
    HybridizationType GetHybridization() const override;
    // From the bond types: a partial double or aromatic bond gives Sp2, a
    // triple Sp, one double Sp2, two doubles and nothing else Sp; a nitrogen
    // next to an Sp2 atom is Sp2; else by the number of bonds.
    HybridizationType PerceiveHybridization() const override;
    // The sigma positions: the element's valence for the formal charge, less
    // 2 for Sp and 1 for Sp2 (not for nitrogen, nor for an atom marked "nLP",
    // whose share of its ring's pi system is no bond); at least 0.
    int GetValence() const override;
    // The valence directions, heavy neighbours first; returns their number.
    int GetValenceSproutVectors(Point3d::Array& directions) const override;
    // Not a stereocentre unless the atom has 4 bonds and at most one hydrogen.
    // Recalculating stores the result quietly (no event, no modified mark);
    // otherwise the stored value, or a calculation when none is stored.
    Chirality GetChirality(bool recalculate) override;
    int GetNumLonePairs() const override;
    int GetNumHydrogens() const override;
    int GetHydrogens(BaseCollection& hydrogens) const override;
    // Deletes hydrogens in excess (at most the excess), adds the missing ones
    // when add is set, and places every hydrogen neighbour 1.0 from the atom
    // along a free valence direction. Returns the number added, or minus the
    // excess; 0 when the set leaves the atom out.
    int UpdateHydrogens(HydrogenSet set, bool add) override;
    // Places the hydrogen neighbours as UpdateHydrogens does, without adding
    // or deleting any.
    void PlaceHydrogens();
    // Deletes the hydrogen neighbours, whatever the set.
    void RemoveHydrogens(HydrogenSet set) override;
    bool IsHBondDonor() const override;
    bool IsHBondAcceptor() const override;
    // Nitrogen, oxygen, phosphorus and sulfur.
    bool IsHeteroatom() const override;
    float GetCPKScale() const override;
    // Sizes are stored as the low eight bits of the hundredths truncated
    // toward zero: 0.29 (0.28999999 as a float) keeps 28, 3.0 keeps 44.
    void SetCPKScale(float scale) override;
    float GetBallSize() const override;
    void SetBallSize(float size) override;
    float GetStickRadius() const override;
    void SetStickRadius(float radius) override;

    // Stores the marks 6 and 7 as "ChiralityPlus"; ignores other values.
    virtual void SetChiralityExt(Chirality chirality);
    // The sum of the bonds' valence contributions plus 0.9, truncated.
    virtual int GetValenceUsed() const;
    virtual bool IsValenceSatisfied() const;
    // From the element's valence for the formal charge (its numerator, within
    // -2 .. 2) and the valence used; "nLP" marks a ring atom whose share of
    // the ring's pi system is a lone pair or an empty orbital, so that its
    // aromatic bonds use one valence less. In excess, half an aromatic bond
    // does not count. A metal of the d or f block, or an atom of no element,
    // takes none and has none in excess.
    virtual int GetNumHydrogensToAdd() const;
    virtual int GetNumHydrogensToDelete() const;
    // The hydrogens UpdateHydrogens adds: those the atom lacks, when it has
    // free valence directions, up to four bonds' worth; none on a hydrogen.
    int GetNumHydrogensToSprout() const;

    // Sketching. A new atom of the symbol at position, bonded to this one with
    // the type and given this atom's display style; this atom perceives its
    // hybridization again. updateHydrogens: both atoms' hydrogens are made
    // again; fuseOverlaps: the new atom closes a ring within 8 bonds
    // (FuseOverlaps). Null, and nothing made, for an atom without a parent.
    Atom3d* SproutAtom(const Point3d& position, const std::string& symbol, Bond::BondType type,
                       bool updateHydrogens, bool fuseOverlaps);
    // On a terminal atom: a new atom sprouted from its neighbour N along the
    // bond, at twice N's covalent radius from N (with updateHydrogens, a
    // hydrogen is replaced). Null unless the atom has exactly one bond.
    Atom3d* SproutAtom(const std::string& symbol, Bond::BondType type, bool updateHydrogens, bool fuseOverlaps);
    // Moves the ring (its atoms in ring order) by the best rigid motion so that
    // ring atom index lands on this atom and the ring grows away from this
    // atom's neighbours, then merges that ring atom into this one, which takes
    // its element. The ring keeps the atoms that still exist. An index outside
    // the ring changes nothing.
    void FuseRing(OrdCollection& ring, int index);

    // Carbons under parent (none without one), bonded in a chain by single
    // bonds; the collections are emptied first.
    static void CreateChain(Object* parent, int n, OrdCollection& atoms, OrdCollection& bonds);
    // The same in a cycle, each bond flagged in a ring and aromatic or single;
    // nothing below 3 atoms.
    static void CreateRing(Object* parent, int n, bool aromatic, OrdCollection& atoms, OrdCollection& bonds);
    // With the coordinates of GetChainCoords (y negated when mirror), turned
    // from +x onto direction (unless it is zero) and moved by origin.
    static void CreateChain(Object* parent, int n, double bondLength, const Point3d& origin,
                            const Point3d& direction, bool mirror, OrdCollection& atoms, OrdCollection& bonds);
    // With the coordinates of GetRingCoords, turned from +z onto normal
    // (unless it is zero) and moved by origin.
    static void CreateRing(Object* parent, int n, double bondLength, const Point3d& origin, const Point3d& normal,
                           bool aromatic, OrdCollection& atoms, OrdCollection& bonds);
    // A zig-zag of n points along +x in the xy-plane from the origin, bond
    // angles 120 degrees; empty for n < 1.
    static void GetChainCoords(double bondLength, int n, Point3d::Array& out);
    // The zig-zag of as many bonds as fit length; empty below 2 points, and
    // for a bond length that is not above 0.
    static void GetChainCoords(double bondLength, double length, Point3d::Array& out);
    // A regular n-gon of side bondLength in the xy-plane about the origin, the
    // first point on +y; empty for n < 3.
    static void GetRingCoords(double bondLength, int n, Point3d::Array& out);
    // The n-gon with as many sides of bondLength as fit a circle of radius;
    // empty unless both are above 0.
    static void GetRingCoords(double bondLength, double radius, Point3d::Array& out);

    // The sizes every new atom takes (1.00, 0.40 and 0.20 at start).
    static float GetCPKScaleDefault();
    static float GetBallSizeDefault();
    static float GetStickRadiusDefault();
    static void SetCPKScaleDefault(float scale);
    static void SetBallSizeDefault(float size);
    static void SetStickRadiusDefault(float radius);

protected:
    friend class ClassFactory<Atom3d>;

    // n points (R sin a, R cos a, 0), a growing by step radians from 0.
    static void AssignRingCoords(double radius, double step, int n, Point3d::Array& out);

    // Targets of loading: the unknown element and the default sizes.
    Atom3d();
    explicit Atom3d(Object* parent);
    // No bonds: the copies of the bonds join the copy.
    Atom3d(const Atom3d& other);

    // Removes "nLP" and raises Atom3d 1; the colour, label and charges stay.
    virtual void SetElement(const Element* element);
    // R or S by the ranking of the first four neighbours; not a stereocentre
    // when two identical substituents are exhausted; undetermined when the
    // ranking gives up or the centre is flat.
    virtual Chirality CalculateChirality();
    // 6 and 7 go to SetChiralityExt; other values are stored as "Chirality".
    virtual void SetChirality(Chirality chirality);

    // The directions of the valences of the stored hybridization (Sp, Sp2,
    // Sp3; none for the others): the vectors to the first neighbours (heavy
    // ones only with sprout), then unit directions for the free valences.
    void GetValenceVectors(Point3d::Array& out, int& n, bool sprout) const;

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == Atom3d::classType ? (m_atomEventMask & code) != 0
                                              : Atom::IsEventMaskSet(classType, code);
    }
    void DoNotify(unsigned classType, unsigned short code, const char* attribute = nullptr)
    {
        RaiseEvent(classType, code, attribute, IsEventMaskSet(classType, code));
    }

private:
    // The settings of a new atom, its element given.
    void Initialize();
    // The element's valence for the atom's formal charge.
    int ChargedValence() const;
    // False for the metals of the d and f blocks and atoms of no element:
    // they bond as they will.
    bool HasValenceRule() const;
    // 1 for an atom marked "nLP", else 0.
    int RingShareMark() const;
    // The sum of the bonds' valence contributions.
    double BondValenceSum() const;
    // GetNumHydrogensToSprout, the valence directions counted.
    int HydrogensToSprout(int directions) const;
    // Each hydrogen neighbour 1.0 from the atom along the next free one of
    // the valence directions (GetValenceSproutVectors).
    void PlaceHydrogensAlong(const Point3d::Array& directions);

    static uint8_t m_cpkScaleDefault;
    static uint8_t m_ballSizeDefault;
    static uint8_t m_stickRadiusDefault;

    const Element* m_element;
    float m_charge = 0.0f;
    uint8_t m_hybridization = NoHybridization;
    uint8_t m_cpkScale = m_cpkScaleDefault;
    uint8_t m_ballSize = m_ballSizeDefault;
    uint8_t m_stickRadius = m_stickRadiusDefault;
};

static_assert(sizeof(Atom3d) <= 120, "an atom must stay small: millions of them make a structure");

} // namespace Orlun_MolecularDataModel
