/*
 * Holds one element's data and derives three things from it: the valence of a charged atom, the
 * bonding radius, and whether the element is a d- or f-block metal. The valence and metal tests
 * share OuterElectrons, which reads the outer-shell count from runs of atomic numbers. Copies go
 * through operator=, which also sets the user flag. Serialize writes a fixed layout that a load
 * reads whole into locals before any field changes.
 */
#include "datamodel/molecule/Element.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdlib>

namespace Orlun_MolecularDataModel {

Element::Element() = default;

Element::Element(const Element& other) : CObject(other)
{
    *this = other;
}

Element& Element::operator=(const Element& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_symbol = other.m_symbol;
        m_type = other.m_type;
        m_atomicNumber = other.m_atomicNumber;
        m_atomicWeight = other.m_atomicWeight;
        m_exactMass = other.m_exactMass;
        m_color = other.m_color;
        std::copy(std::begin(other.m_oxidationStates), std::end(other.m_oxidationStates),
                  std::begin(m_oxidationStates));
        m_numOxidationStates = other.m_numOxidationStates;
        m_commonOxidationState = other.m_commonOxidationState;
        m_covalentRadius = other.m_covalentRadius;
        m_vdwRadius = other.m_vdwRadius;
    }
    // Set even on self-assignment, so every assignment marks the element as a user one.
    m_user = true;
    return *this;
}

Element::~Element() = default;

namespace {

constexpr int noOuterShell = -1;

// The electrons of a main-group element's outer shell; noOuterShell for the
// metals of the d and f blocks and for numbers outside the table.
int OuterElectrons(int atomicNumber)
{
    // Runs of the s and p blocks: first and last atomic number, and the
    // electrons of the first.
    struct Run {
        int first, last, electrons;
    };
    // Example: chlorine, 17, falls in {11, 18, 1} and gets 1 + 17 - 11 = 7; numbers 21 to 30 lie
    // between runs and return noOuterShell.
    static constexpr Run mainGroups[] = {{1, 2, 1},   {3, 10, 1},  {11, 18, 1}, {19, 20, 1}, {31, 36, 3},
                                         {37, 38, 1}, {49, 54, 3}, {55, 56, 1}, {81, 86, 3}, {87, 88, 1}};
    for (const Run& run : mainGroups)
        if (atomicNumber >= run.first && atomicNumber <= run.last)
            return run.electrons + atomicNumber - run.first;
    return noOuterShell;
}

} // namespace

bool Element::IsTransitionMetal() const
{
    // Zero, negative numbers and numbers past 118 are excluded here, although OuterElectrons also
    // returns noOuterShell for them.
    return m_atomicNumber > 0 && m_atomicNumber <= 118 && OuterElectrons(m_atomicNumber) == noOuterShell;
}

int Element::GetValenceForCharge(int charge) const
{
    // No shell holds more than eight.
    charge = std::clamp(charge, -8, 8);
    const int outer = OuterElectrons(m_atomicNumber);
    int valence = m_commonOxidationState;
    // Examples, each with a common state of 3: nitrogen (outer 5) at +1 gives 3 + 1 = 4, and boron
    // (outer 3) at -1 gives 3 + 1 = 4.
    if (m_atomicNumber <= 2 && outer != noOuterShell) {
        // Hydrogen and helium: a charged atom has an empty or a full shell.
        valence = charge == 0 ? valence : 0;
    } else if (outer == 4) {
        valence -= std::abs(charge);
    } else if (outer != noOuterShell && outer < 4) {
        valence -= charge;
    } else {
        // The d- and f-block metals also land here, so their valence rises with a positive charge.
        valence += charge;
    }
    // Left of carbon, a charge larger than the valence would go below zero; for example, a common
    // state of 2 at +3 gives -1, which is floored to 0.
    return std::max(0, valence);
}

void Element::GetOxidationStates(int* const states) const
{
    // The caller's array needs room for GetNumOxidationStates() entries, which is at most five.
    for (int i = 0; i < m_numOxidationStates; ++i)
        states[i] = m_oxidationStates[i];
}

float Element::GetBondingRadius() const
{
    switch (m_atomicNumber) {
    case 3: case 4: case 11: case 12: case 19: case 20:
    case 37: case 38: case 55: case 56: case 87: case 88:
        return 0.0f;
    default:
        break;
    }
    if ((m_atomicNumber >= 57 && m_atomicNumber <= 70) || (m_atomicNumber >= 89 && m_atomicNumber <= 102))
        return 0.0f;
    return m_covalentRadius * 1.15f;
}

void Element::SetName(const char* name)
{
    // A null name becomes an empty string instead of being dereferenced.
    m_name = name != nullptr ? name : "";
}

void Element::SetSymbol(const char* symbol)
{
    m_symbol = symbol != nullptr ? symbol : "";
}

void Element::SetOxidationStates(const int* const states, int count)
{
    // Example: a count of 7 copies five states, and a count of -2 clears every slot; states must
    // hold at least the clamped count.
    count = std::clamp(count, 0, maxOxidationStates);
    for (int i = 0; i < maxOxidationStates; ++i)
        m_oxidationStates[i] = i < count ? states[i] : 0;
    m_numOxidationStates = count;
}

void Element::SetIthOxidationState(int i, int value)
{
    if (i >= 0 && i < maxOxidationStates)
        m_oxidationStates[i] = value;
}

int Element::GetIthOxidationState(int i) const
{
    return i >= 0 && i < maxOxidationStates ? m_oxidationStates[i] : 0;
}

void Element::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_color.GetR() << m_color.GetG() << m_color.GetB() << m_color.GetA();
        ar << m_name << m_symbol;
        // The type is written as a 32-bit integer, and all five slots are written whatever their
        // number, so every record has the same fields in the same order for the load to read back.
        ar << static_cast<int32_t>(m_type) << m_atomicNumber << m_atomicWeight << m_exactMass;
        for (int32_t state : m_oxidationStates)
            ar << state;
        ar << m_numOxidationStates << m_commonOxidationState << m_covalentRadius << m_vdwRadius;
        return;
    }

    unsigned char r = 0, g = 0, b = 0, a = 0;
    std::string name, symbol;
    int32_t type = 0, atomicNumber = 0, numStates = 0, commonState = 0;
    float weight = 0.0f, covalentRadius = 0.0f, vdwRadius = 0.0f;
    double exactMass = 0.0;
    int32_t states[maxOxidationStates];
    // Everything is read into locals first, so an exception thrown here or by the check below
    // leaves every field untouched.
    ar >> r >> g >> b >> a >> name >> symbol >> type >> atomicNumber >> weight >> exactMass;
    for (int32_t& state : states)
        ar >> state;
    ar >> numStates >> commonState >> covalentRadius >> vdwRadius;
    // The number of states bounds every copy of them: a stored one beyond
    // the five slots is damage.
    if (numStates < 0 || numStates > maxOxidationStates)
        ar.ThrowArchiveException(CArchiveException::genericException);

    m_color = Color(r, g, b, a);
    m_name = std::move(name);
    m_symbol = std::move(symbol);
    m_type = static_cast<ElementType>(type);
    m_atomicNumber = atomicNumber;
    m_atomicWeight = weight;
    m_exactMass = exactMass;
    std::copy(std::begin(states), std::end(states), std::begin(m_oxidationStates));
    m_numOxidationStates = numStates;
    m_commonOxidationState = commonState;
    m_covalentRadius = covalentRadius;
    m_vdwRadius = vdwRadius;
}

} // namespace Orlun_MolecularDataModel
