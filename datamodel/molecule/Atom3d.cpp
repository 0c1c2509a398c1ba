/*
 * Implements the stored atom. It holds a pointer to a shared element, which falls back to the
 * unknown element, plus a float partial charge, a hybridization byte and three display sizes kept
 * as bytes of hundredths. Constructors that take a parent first set this level's event mask and
 * then run Initialize, so the events its setters raise are checked against that mask. Data goes
 * out and comes back in two ways: Serialize uses fixed binary fields after the Atom part, and
 * GetSetObjectProperties counts, writes or reads named keys one at a time. Formal charge and the
 * "nLP" mark are user properties, not fields.
 */
#include "datamodel/molecule/Atom3d.h"

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <cmath>
#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(Atom3d, Atom)

uint8_t Atom3d::m_cpkScaleDefault = 100;
uint8_t Atom3d::m_ballSizeDefault = 40;
uint8_t Atom3d::m_stickRadiusDefault = 20;

namespace {

// Shared by GetCommonName and the one-time registration in the default constructor.
const char commonName[] = "Atom";

// The low eight bits of the hundredths of size, truncated toward zero.
uint8_t ToHundredths(float size)
{
    // Worked values: 2.56f is 2.55999994, so it keeps 255. -0.05f gives -5, which fmod leaves at
    // -5, and adding 256 stores 251.
    const double hundredths = std::trunc(static_cast<double>(size) * 100.0);
    // NaN and infinities store 0. Every other value is reduced by fmod to 0..255 before the cast,
    // so the cast never sees an out-of-range double.
    if (!std::isfinite(hundredths))
        return 0;
    double low = std::fmod(hundredths, 256.0);
    // fmod keeps the sign of the dividend, so negative hundredths are wrapped up into 0..255 here.
    if (low < 0.0)
        low += 256.0;
    return static_cast<uint8_t>(low);
}

float FromHundredths(uint8_t hundredths)
{
    // The inverse of ToHundredths for the stored byte: 40 reads back as 0.40f and 255 as 2.55f.
    return hundredths * 0.01f;
}

const ElementFactory& Elements()
{
    return *ElementFactory::GetElementFactory();
}

// Getters such as GetElementName dereference m_element directly, so a null element is replaced by
// the table's unknown element.
const Element* OrUnknown(const Element* element)
{
    return element != nullptr ? element : Elements().FindElementByType(UnknownElement);
}

} // namespace

// No Initialize here: this is a loading target, whose fields keep their member defaults until
// read. The static lambda runs SetCommonName on the first atom built this way only.
Atom3d::Atom3d() : m_element(OrUnknown(nullptr))
{
    static const bool registered = [this] {
        SetCommonName(commonName);
        return true;
    }();
    (void)registered;
}

// Also a loading target: no Initialize, so element and sizes come from the archive or the property
// reader.
Atom3d::Atom3d(Object* parent) : Atom(parent), m_element(OrUnknown(nullptr))
{
    // The byte of this level is a member of Bondable, so it is set, not initialised.
    m_atomEventMask = AncestorTreeMask(classType);
}

// The mask is set before Initialize so that the events its setters raise are checked against it.
Atom3d::Atom3d(Object* parent, const Element* element) : Atom(parent), m_element(OrUnknown(element))
{
    m_atomEventMask = AncestorTreeMask(classType);
    Initialize();
}

// FindElementByType's result is not passed through OrUnknown here; Initialize's SetElement call
// does that.
Atom3d::Atom3d(Object* parent, ElementType type) : Atom(parent), m_element(Elements().FindElementByType(type))
{
    m_atomEventMask = AncestorTreeMask(classType);
    Initialize();
}

// A null symbol is never handed to FindElement.
Atom3d::Atom3d(Object* parent, const char* symbol)
    : Atom(parent), m_element(Elements().FindElement(symbol != nullptr ? symbol : ""))
{
    m_atomEventMask = AncestorTreeMask(classType);
    Initialize();
}

// The element pointer is copied, so both atoms share the same table entry.
Atom3d::Atom3d(const Atom3d& other)
    : Atom(other), m_element(other.m_element), m_charge(other.m_charge), m_hybridization(other.m_hybridization),
      m_cpkScale(other.m_cpkScale), m_ballSize(other.m_ballSize), m_stickRadius(other.m_stickRadius)
{
}

Atom3d::~Atom3d() = default;

void Atom3d::Initialize()
{
    SetDisplayStyle(Line);
    // SetElement runs m_element through OrUnknown, which the type and symbol constructors skip, so
    // it must come before the colour is read from the element.
    SetElement(m_element);
    SetColor(m_element->GetColor());
    // Each of these setters raises its own event through DoNotify.
    SetHybridization(Sp3);
    SetCharge(0.0);
}

std::string Atom3d::GetCommonName() const
{
    return commonName;
}

// The mask of this level is one byte, so only the low eight bits of code count: 0x0102 adds just
// 0x02.
void Atom3d::SetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Atom3d::classType)
        m_atomEventMask = static_cast<uint8_t>(m_atomEventMask | (code & 0xFF));
    else
        Atom::SetEventMask(classType, code);
}

void Atom3d::UnsetEventMask(unsigned classType, unsigned short code)
{
    // The complement is taken at full width and then truncated, so high bits of code leave the
    // byte unchanged.
    if (classType == Atom3d::classType)
        m_atomEventMask = static_cast<uint8_t>(m_atomEventMask & ~code);
    else
        Atom::UnsetEventMask(classType, code);
}

void Atom3d::ClearEventMask()
{
    m_atomEventMask = 0;
    Atom::ClearEventMask();
}

void Atom3d::Serialize(CArchive& ar)
{
    Atom::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(GetElementType()) << static_cast<int32_t>(m_hybridization) << m_charge;
        ar << m_cpkScale << m_ballSize << m_stickRadius;
        return;
    }
    // The colour loaded with the Atom part is saved here and put back after SetElement, so the
    // element change cannot replace it.
    const Color color = GetColor();
    int32_t type = 0;
    int32_t hybridization = 0;
    float charge = 0.0f;
    uint8_t cpkScale = 0;
    uint8_t ballSize = 0;
    ar >> type >> hybridization >> charge >> cpkScale >> ballSize;
    // An archive of schema 1 or below has no stick byte, so the radius set at construction is
    // kept.
    uint8_t stickRadius = m_stickRadius;
    if (ar.GetObjectSchema() > 1)
        ar >> stickRadius;
    SetElement(static_cast<ElementType>(type));
    m_hybridization = static_cast<uint8_t>(hybridization);
    m_charge = charge;
    m_cpkScale = cpkScale;
    m_ballSize = ballSize;
    m_stickRadius = stickRadius;
    SetColor(color);
}

void Atom3d::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    // A count call adds this level's six keys to the base count: if Atom counts 10, index ends at
    // 16.
    if (mode == modeCount) {
        Atom::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 6;
        return;
    }
    if (mode == modeValue && ar.IsStoring()) {
        Atom::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "Element", Storage::IntStorage, static_cast<int32_t>(GetElementType()));
        Storage::WriteProperty(ar, index, "Hybridization", Storage::UnsignedCharStorage, m_hybridization);
        Storage::WriteProperty(ar, index, "Charge", Storage::FloatStorage, m_charge);
        Storage::WriteProperty(ar, index, "CPKScale", Storage::UnsignedCharStorage, m_cpkScale);
        Storage::WriteProperty(ar, index, "BallSize", Storage::UnsignedCharStorage, m_ballSize);
        Storage::WriteProperty(ar, index, "StickRadius", Storage::UnsignedCharStorage, m_stickRadius);
        return;
    }
    // Every mode other than value, in either direction, belongs wholly to Atom.
    if (mode != modeValue) {
        Atom::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    // A read delivers one key per call. Only "Element" goes through a setter, which raises
    // eventElementChanged and drops "nLP". The other keys set fields with no event. Unmatched keys
    // fall through to Atom.
    if (key == "Element"sv)
        SetElement(static_cast<ElementType>(storage->GetNumber<int32_t>()));
    else if (key == "Hybridization"sv)
        m_hybridization = storage->GetNumber<uint8_t>();
    else if (key == "Charge"sv)
        m_charge = storage->GetNumber<float>();
    else if (key == "CPKScale"sv)
        m_cpkScale = storage->GetNumber<uint8_t>();
    else if (key == "BallSize"sv)
        m_ballSize = storage->GetNumber<uint8_t>();
    else if (key == "StickRadius"sv)
        m_stickRadius = storage->GetNumber<uint8_t>();
    else
        Atom::GetSetObjectProperties(ar, mode, index, key, storage);
}

// These queries read straight from the shared element, so they change whenever SetElement swaps
// it.
std::string Atom3d::GetElementName() const
{
    return m_element->GetName();
}

ElementType Atom3d::GetElementType() const
{
    return m_element->GetType();
}

int Atom3d::GetAtomicNumber() const
{
    return m_element->GetAtomicNumber();
}

std::string Atom3d::GetElementSymbol() const
{
    return m_element->GetSymbol();
}

// Narrowed to float: 0.1 is stored as 0.1f, and GetCharge returns that value widened.
void Atom3d::SetCharge(double charge)
{
    m_charge = static_cast<float>(charge);
    DoNotify(Object::classType, eventPropertySet, "Partial Charge");
}

float Atom3d::GetVDWRadius() const
{
    return m_element->GetVDWRadius();
}

float Atom3d::GetCovalentRadius() const
{
    return m_element->GetCovalentRadius();
}

float Atom3d::GetBondingRadius() const
{
    return m_element->GetBondingRadius();
}

Rational Atom3d::GetFormalCharge() const
{
    // Asked of every atom of a protein when its charges are computed.
    static const std::string numeratorName = "_NFC", denominatorName = "_DFC";
    // Returned when either key is missing, even if the other one is set.
    static const Rational none(0, 1);
    int32_t numerator = 0;
    int32_t denominator = 0;
    if (!GetProperty(numeratorName, numerator) || !GetProperty(denominatorName, denominator))
        return none;
    return Rational(numerator, denominator);
}

void Atom3d::SetFormalCharge(const Rational& charge)
{
    SetFormalCharge(charge.GetNumerator(), charge.GetDenominator());
}

void Atom3d::SetFormalCharge(int numerator, int denominator)
{
    // Only the pair 0, 0 clears the charge; 0, 1 stores both keys, which GetFormalCharge then
    // reads back. Each key is removed only if it is present. The event is raised in both branches.
    if (numerator == 0 && denominator == 0) {
        if (HasProperty("_NFC"))
            RemoveProperty("_NFC");
        if (HasProperty("_DFC"))
            RemoveProperty("_DFC");
    } else {
        SetProperty("_NFC", numerator, 0);
        SetProperty("_DFC", denominator, 0);
    }
    DoNotify(Atom3d::classType, eventFormalChargeChanged);
}

void Atom3d::SetElement(const Element* element)
{
    // "nLP" is dropped on every element change, even when the element stays the same.
    m_element = OrUnknown(element);
    // Most atoms hold no user property: no key to make and look for then.
    if (GetUserPropertyTable() != nullptr && HasProperty("nLP"))
        RemoveProperty("nLP");
    DoNotify(Atom3d::classType, eventElementChanged);
}

void Atom3d::SetElement(ElementType type)
{
    SetElement(Elements().FindElementByType(type));
}

void Atom3d::SetElement(const std::string& symbol)
{
    SetElement(Elements().FindElement(symbol));
}

float Atom3d::GetMass() const
{
    return m_element->GetAtomicWeight();
}

void Atom3d::SetHybridization(HybridizationType hybridization)
{
    // Perceive is resolved when set, so this path never stores Perceive itself.
    m_hybridization = static_cast<uint8_t>(hybridization == Perceive ? PerceiveHybridization() : hybridization);
    DoNotify(Object::classType, eventPropertySet);
}

Atom::HybridizationType Atom3d::GetHybridization() const
{
    return static_cast<HybridizationType>(m_hybridization);
}

Atom::HybridizationType Atom3d::PerceiveHybridization() const
{
    // The first partial double, aromatic or triple bond, in bond order, decides at once. Example:
    // double, double and single on three bonds matches neither double rule and falls through to
    // the bond count, giving Sp3.
    const int bonds = GetNumBonds();
    int doubles = 0;
    for (int i = 0; i < bonds; ++i) {
        switch (GetBond(i)->GetType()) {
        case Bond::PartialDouble:
        case Bond::Aromatic:
            return Sp2;
        case Bond::Triple:
            return Sp;
        case Bond::Double:
            ++doubles;
            break;
        default:
            break;
        }
    }
    if (doubles == 1)
        return Sp2;
    if (doubles == 2 && bonds == 2)
        return Sp;
    // The nitrogen of an amide or an aniline.
    if (GetElementType() == ElementType(7)) {
        for (int i = 0; i < bonds; ++i) {
            const Bondable* neighbour = GetAttached(i);
            if (neighbour->IsA(Atom::classType) && static_cast<const Atom*>(neighbour)->GetHybridization() == Sp2)
                return Sp2;
        }
    }
    // Four or fewer bonds, and eight or more, give Sp3.
    switch (bonds) {
    case 5:
        return TrigonalBipyramid;
    case 6:
        return Octahedral;
    case 7:
        return PentagonalBipyramid;
    default:
        return Sp3;
    }
}

float Atom3d::GetCPKScale() const
{
    return FromHundredths(m_cpkScale);
}

void Atom3d::SetCPKScale(float scale)
{
    m_cpkScale = ToHundredths(scale);
}

float Atom3d::GetBallSize() const
{
    return FromHundredths(m_ballSize);
}

void Atom3d::SetBallSize(float size)
{
    m_ballSize = ToHundredths(size);
}

float Atom3d::GetStickRadius() const
{
    return FromHundredths(m_stickRadius);
}

void Atom3d::SetStickRadius(float radius)
{
    m_stickRadius = ToHundredths(radius);
}

float Atom3d::GetCPKScaleDefault()
{
    return FromHundredths(m_cpkScaleDefault);
}

float Atom3d::GetBallSizeDefault()
{
    return FromHundredths(m_ballSizeDefault);
}

float Atom3d::GetStickRadiusDefault()
{
    return FromHundredths(m_stickRadiusDefault);
}

// Member initialisers copy a default at construction, so a new default only reaches atoms built
// later.
void Atom3d::SetCPKScaleDefault(float scale)
{
    m_cpkScaleDefault = ToHundredths(scale);
}

void Atom3d::SetBallSizeDefault(float size)
{
    m_ballSizeDefault = ToHundredths(size);
}

void Atom3d::SetStickRadiusDefault(float radius)
{
    m_stickRadiusDefault = ToHundredths(radius);
}

} // namespace Orlun_MolecularDataModel
