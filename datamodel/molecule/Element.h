#pragma once
// One chemical element: symbol, name, radii, weights, oxidation states and the
// default colour of its atoms. Elements live in the one table of the process,
// ElementFactory, which alone creates and changes them; atoms share them by
// pointer, so a change made through the factory reaches every atom at once.

#include "core/Color.h"
#include "datamodel/molecule/ElementType.h"
#include "platform/CObject.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class Element : public CObject {
public:
    static constexpr int maxOxidationStates = 5;

    ~Element() override;

    const std::string& GetName() const { return m_name; }
    const std::string& GetSymbol() const { return m_symbol; }
    ElementType GetType() const { return m_type; }
    int GetAtomicNumber() const { return m_atomicNumber; }
    float GetAtomicWeight() const { return m_atomicWeight; }
    // The mass of the principal isotope.
    double GetExactMass() const { return m_exactMass; }
    Color GetColor() const { return m_color; }
    // The usual valence of the element.
    int GetCommonOxidationState() const { return m_commonOxidationState; }
    int GetNumOxidationStates() const { return m_numOxidationStates; }
    // The bonds, hydrogens included, that an atom of the element with that
    // formal charge takes: the usual valence, moved along the row as the
    // charge changes the outer electrons. Right of carbon a positive charge
    // adds a bond (N+, O+) and a negative one takes one away; left of carbon
    // the other way round (B- gains one, Na+ and Mg2+ keep none); carbon
    // loses one either way. Charged hydrogen takes none.
    int GetValenceForCharge(int charge) const;
    // The metals of the d and f blocks: their atoms take no hydrogens.
    bool IsTransitionMetal() const;
    float GetCovalentRadius() const { return m_covalentRadius; }
    float GetVDWRadius() const { return m_vdwRadius; }
    // True for an element added by the user and for a copy made by the factory.
    bool GetUser() const { return m_user; }

    // Copies the meaningful states (magnitudes, at most five) in stored order.
    void GetOxidationStates(int* const states) const;

    // The radius with which bonds are found by distance: the covalent radius
    // times 1.15, or 0 for the alkali and alkaline-earth metals, the
    // lanthanides up to ytterbium and the actinides up to nobelium, which are
    // not bonded by distance.
    float GetBondingRadius() const;

    // Colour, name, symbol, type, atomic number, weight, exact mass, all five
    // oxidation states, their number, the common state and the two radii. The
    // user flag is not stored. A failed read leaves the element as it was.
    void Serialize(CArchive& ar) override;

private:
    friend class ElementFactory;
    friend struct ElementTestAccess;

    // Empty texts and a zero colour; the factory fills the rest at once.
    Element();
    // Copy every field and mark the result as a user element.
    Element(const Element& other);
    Element& operator=(const Element& other);

    void SetName(const char* name);
    void SetName(const std::string& name) { m_name = name; }
    void SetSymbol(const char* symbol);
    void SetSymbol(const std::string& symbol) { m_symbol = symbol; }
    void SetType(ElementType type) { m_type = type; }
    void SetAtomicNumber(int number) { m_atomicNumber = number; }
    void SetAtomicWeight(float weight) { m_atomicWeight = weight; }
    void SetExactMass(double mass) { m_exactMass = mass; }
    void SetColor(Color color) { m_color = color; }
    void SetCommonOxidationState(int state) { m_commonOxidationState = state; }
    void SetCovalentRadius(float radius) { m_covalentRadius = radius; }
    void SetVDWRadius(float radius) { m_vdwRadius = radius; }
    void SetUser(bool user) { m_user = user; }
    // Copies the first count states (count taken within 0 to 5), clears the
    // other slots and sets the number of states to count.
    void SetOxidationStates(const int* const states, int count);
    // Index 0 to 4; any other index is ignored (and reads 0).
    void SetIthOxidationState(int i, int value);
    int GetIthOxidationState(int i) const;

    std::string m_name;
    std::string m_symbol;
    ElementType m_type = UnknownElement;
    int32_t m_atomicNumber = 0;
    float m_atomicWeight = 0.0f;
    double m_exactMass = 0.0;
    Color m_color;
    int32_t m_oxidationStates[maxOxidationStates] = {0, 0, 0, 0, 0};
    int32_t m_numOxidationStates = 0;
    int32_t m_commonOxidationState = 0;
    float m_covalentRadius = 0.0f;
    float m_vdwRadius = 0.0f;
    bool m_user = false;
};

} // namespace Orlun_MolecularDataModel
