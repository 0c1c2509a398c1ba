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
    // The sigma positions: the common oxidation state, less 2 for Sp and 1 for
    // Sp2 (not for nitrogen), plus the formal charge; at least 0.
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
    // From the common oxidation state, the formal charge (its numerator, within
    // -2 .. 2) and the valence used; "nLP" allows one more hydrogen.
    virtual int GetNumHydrogensToAdd() const;
    virtual int GetNumHydrogensToDelete() const;

    // The sizes every new atom takes (1.00, 0.40 and 0.20 at start).
    static float GetCPKScaleDefault();
    static float GetBallSizeDefault();
    static float GetStickRadiusDefault();
    static void SetCPKScaleDefault(float scale);
    static void SetBallSizeDefault(float size);
    static void SetStickRadiusDefault(float radius);

protected:
    friend class ClassFactory<Atom3d>;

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
