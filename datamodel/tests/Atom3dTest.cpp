// The concrete atom: construction, element, charges, sizes, hybridization
// perception, events and footprint.

#include "AtomTestSupport.h"

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

TEST(Atom3d, ANewCarbon)
{
    Object root;
    // NewAtom creates the atom under root by element symbol.
    Atom3d* atom = NewAtom(root, "C");
    EXPECT_EQ(atom->GetParent(), &root);
    EXPECT_EQ(atom->GetElementName(), "Carbon");
    EXPECT_EQ(atom->GetElementSymbol(), "C");
    EXPECT_EQ(atom->GetElementType(), ElementType(6));
    EXPECT_EQ(atom->GetAtomicNumber(), 6);
    EXPECT_EQ(atom->GetDisplayStyle(), Atom::Line);
    EXPECT_EQ(atom->GetColor(), Color(0x92, 0x92, 0x92));
    EXPECT_EQ(atom->GetHybridization(), Atom::Sp3);
    EXPECT_EQ(atom->GetCharge(), 0.0);
    EXPECT_EQ(atom->GetFormalCharge().GetNumerator(), 0);
    EXPECT_EQ(atom->GetFormalCharge().GetDenominator(), 1);
    EXPECT_FLOAT_EQ(atom->GetCPKScale(), 1.0f);
    EXPECT_FLOAT_EQ(atom->GetBallSize(), 0.4f);
    EXPECT_FLOAT_EQ(atom->GetStickRadius(), 0.2f);
    // The radii and the mass are not copies: each matches the Element the atom points to.
    EXPECT_FLOAT_EQ(atom->GetVDWRadius(), atom->GetElement()->GetVDWRadius());
    EXPECT_FLOAT_EQ(atom->GetBondingRadius(), atom->GetElement()->GetBondingRadius());
    EXPECT_FLOAT_EQ(atom->GetMass(), atom->GetElement()->GetAtomicWeight());
    EXPECT_EQ(atom->GetCommonName(), "Atom");
    // The lookup by the lowercase "atom" finds the class whose common name is "Atom".
    EXPECT_EQ(Object::FindClassTypeCommon("atom"), Atom3d::classType);
}

TEST(Atom3d, ElementsBySymbolTypeAndPointer)
{
    Object root;
    // Symbols match in any case; an unknown symbol, an out-of-range type such as 500 and a null
    // Element all give UnknownElement, shown as "?".
    EXPECT_EQ(NewAtom(root, "cl")->GetElementName(), "Chlorine");
    EXPECT_EQ(NewAtom(root, "Xx")->GetElementType(), UnknownElement);
    EXPECT_EQ(NewAtom(root, "Xx")->GetElementSymbol(), "?");
    EXPECT_EQ((new Atom3d(&root, ElementType(8)))->GetElementSymbol(), "O");
    EXPECT_EQ((new Atom3d(&root, ElementType(500)))->GetElementType(), UnknownElement);
    const Element* iron = ElementFactory::GetElementFactory()->FindElement("Fe");
    EXPECT_EQ((new Atom3d(&root, iron))->GetElement(), iron);
    EXPECT_EQ((new Atom3d(&root, static_cast<const Element*>(nullptr)))->GetElementType(), UnknownElement);
}

TEST(Atom3d, SizesAreBytesOfHundredths)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    const struct {
        float set;
        float get;
    } rows[] = {{0.4f, 0.4f}, {0.29f, 0.28f}, {2.56f, 2.55f}, {2.55f, 2.54f},
                {0.0f, 0.0f}, {3.0f, 0.44f}, {-0.5f, 2.06f}};
    for (const auto& row : rows) {
        atom->SetBallSize(row.set);
        atom->SetCPKScale(row.set);
        atom->SetStickRadius(row.set);
        EXPECT_FLOAT_EQ(atom->GetBallSize(), row.get) << row.set;
        EXPECT_FLOAT_EQ(atom->GetCPKScale(), row.get) << row.set;
        EXPECT_FLOAT_EQ(atom->GetStickRadius(), row.get) << row.set;
    }

    // The class-wide defaults reach new atoms.
    Atom3d::SetBallSizeDefault(0.5f);
    Atom3d::SetCPKScaleDefault(0.8f);
    Atom3d::SetStickRadiusDefault(0.15f);
    Atom3d* later = NewAtom(root, "C");
    EXPECT_FLOAT_EQ(later->GetBallSize(), 0.5f);
    EXPECT_FLOAT_EQ(later->GetCPKScale(), 0.8f);
    EXPECT_FLOAT_EQ(later->GetStickRadius(), 0.15f);
    EXPECT_FLOAT_EQ(Atom3d::GetBallSizeDefault(), 0.5f);
    // Restored to the values ANewCarbon expects, since static state outlives this test.
    Atom3d::SetBallSizeDefault(0.4f);
    Atom3d::SetCPKScaleDefault(1.0f);
    Atom3d::SetStickRadiusDefault(0.2f);
    EXPECT_FLOAT_EQ(NewAtom(root, "C")->GetCPKScale(), 1.0f);
}

TEST(Atom3d, TheFormalChargeIsKeptAsTwoProperties)
{
    Object root;
    Atom3d* atom = NewAtom(root, "N");
    // The fraction is kept as two integer properties, _NFC for the numerator and _DFC for the
    // denominator.
    atom->SetFormalCharge(Rational(-1, 2));
    int32_t numerator = 0;
    int32_t denominator = 0;
    EXPECT_TRUE(atom->GetProperty("_NFC", numerator));
    EXPECT_TRUE(atom->GetProperty("_DFC", denominator));
    EXPECT_EQ(numerator, -1);
    EXPECT_EQ(denominator, 2);
    EXPECT_DOUBLE_EQ(atom->GetFormalCharge().CalcValue(), -0.5);
    // 0/1 still stores both properties, while 0/0 removes them both, and the charge then reads
    // back as 0/1.
    atom->SetFormalCharge(0, 1);
    EXPECT_TRUE(atom->HasProperty("_NFC"));
    EXPECT_EQ(atom->GetFormalCharge().GetNumerator(), 0);
    atom->SetFormalCharge(0, 0);
    EXPECT_FALSE(atom->HasProperty("_NFC"));
    EXPECT_FALSE(atom->HasProperty("_DFC"));
    EXPECT_EQ(atom->GetFormalCharge().GetDenominator(), 1);
    // One property alone is no formal charge.
    atom->SetProperty("_NFC", 2, 0);
    EXPECT_EQ(atom->GetFormalCharge().GetNumerator(), 0);
}

TEST(Atom3d, ANewElementDropsTheLonePairMarkAndKeepsTheColour)
{
    Object root;
    Atom3d* atom = NewAtom(root, "N");
    atom->SetColor(Color(1, 2, 3));
    // Changing the element removes the nLP property but keeps a colour that was set explicitly.
    atom->SetProperty("nLP", 1, 0);
    atom->SetElement(std::string("O"));
    EXPECT_EQ(atom->GetElementSymbol(), "O");
    EXPECT_FALSE(atom->HasProperty("nLP"));
    EXPECT_EQ(atom->GetColor(), Color(1, 2, 3));
    atom->SetElement(ElementType(16));
    EXPECT_EQ(atom->GetElementSymbol(), "S");
}

void Record(Event& event)
{
    auto* events = static_cast<std::vector<std::string>*>(event.GetData());
    events->push_back(std::to_string(event.GetEventType()) +
                      (event.GetClassType() == Atom3d::classType ? " atom" : " object"));
}

TEST(Atom3d, ItsOwnEvents)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    std::vector<std::string> events;
    atom->RegisterEvent(Atom3d::classType, Atom3d::eventElementChanged, &Record, false, &events);
    atom->RegisterEvent(Atom3d::classType, Atom3d::eventFormalChargeChanged, &Record, false, &events);
    // The property-set registration is limited to "Partial Charge", which SetCharge writes, and
    // the recorded order matches the order of the calls.
    atom->RegisterEvent(Object::classType, Object::eventPropertySet, &Record, false, &events, "Partial Charge");
    atom->SetElement(std::string("N"));
    atom->SetFormalCharge(1, 1);
    atom->SetCharge(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"1 atom", "2 atom", "16 object"}));

    // A tree registration above the atom receives them too.
    atom->UnregisterAllEvents();
    events.clear();
    // The true flag lets the registration on root receive events from the atom below it.
    root.RegisterEvent(Atom3d::classType, Atom3d::eventElementChanged, &Record, true, &events);
    atom->SetElement(std::string("O"));
    EXPECT_EQ(events, (std::vector<std::string>{"1 atom"}));
    root.UnregisterAllEvents();
    events.clear();
    atom->SetElement(std::string("S"));
    // After UnregisterAllEvents on root nothing is heard, even though the atom's element changes.
    EXPECT_TRUE(events.empty());
}

TEST(Atom3d, HybridizationIsPerceivedFromTheBonds)
{
    const struct {
        const char* name;
        const char* centre;
        std::vector<Bond::BondType> bonds;
        const char* neighbour; // element of the neighbours
        Atom::HybridizationType neighbourHybridization;
        Atom::HybridizationType expected;
    } rows[] = {
        {"lone atom", "C", {}, "C", Atom::Sp3, Atom::Sp3},
        {"carbonyl carbon", "C", {Bond::Single, Bond::Single, Bond::Double}, "C", Atom::Sp3, Atom::Sp2},
        {"alkyne carbon", "C", {Bond::Single, Bond::Triple}, "C", Atom::Sp3, Atom::Sp},
        {"allene centre", "C", {Bond::Double, Bond::Double}, "C", Atom::Sp3, Atom::Sp},
        {"aromatic carbon", "C", {Bond::Aromatic, Bond::Aromatic, Bond::Single}, "C", Atom::Sp3, Atom::Sp2},
        {"partial double", "C", {Bond::Single, Bond::PartialDouble}, "C", Atom::Sp3, Atom::Sp2},
        {"sulfone sulfur", "S", {Bond::Double, Bond::Double, Bond::Single, Bond::Single}, "O", Atom::Sp3, Atom::Sp3},
        {"amide nitrogen", "N", {Bond::Single, Bond::Single, Bond::Single}, "C", Atom::Sp2, Atom::Sp2},
        {"amine carbon", "C", {Bond::Single, Bond::Single, Bond::Single}, "C", Atom::Sp2, Atom::Sp3},
        {"five bonds", "P", std::vector<Bond::BondType>(5, Bond::Single), "F", Atom::Sp3, Atom::TrigonalBipyramid},
        {"six bonds", "S", std::vector<Bond::BondType>(6, Bond::Single), "F", Atom::Sp3, Atom::Octahedral},
        {"seven bonds", "I", std::vector<Bond::BondType>(7, Bond::Single), "F", Atom::Sp3, Atom::PentagonalBipyramid},
        {"eight bonds", "U", std::vector<Bond::BondType>(8, Bond::Single), "F", Atom::Sp3, Atom::Sp3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        Atom3d* centre = NewAtom(root, row.centre);
        for (Bond::BondType type : row.bonds) {
            Atom3d* neighbour = NewAtom(root, row.neighbour);
            // Set again after the bond is made, so the neighbour holds the row's value whatever
            // MakeBond does to it.
            neighbour->SetHybridization(row.neighbourHybridization);
            // Each bond is made single and then retyped to the row's type.
            centre->MakeBond(neighbour, Bond::Single)->SetType(type);
            neighbour->SetHybridization(row.neighbourHybridization);
        }
        // The rows show that neighbours matter: an N with three single bonds to sp2 carbons is Sp2
        // while a C with the same neighbours stays Sp3; five to seven bonds give the larger
        // geometries, and eight fall back to Sp3.
        EXPECT_EQ(centre->PerceiveHybridization(), row.expected);
        // Setting Perceive stores the perceived result, so the getter returns the same value.
        centre->SetHybridization(Atom::Perceive);
        EXPECT_EQ(centre->GetHybridization(), row.expected);
    }
}

TEST(Atom3d, AnAtomFitsInASmallBlock)
{
    // The check holds the in-memory size of an atom and of a bond to at most 120 bytes each.
    EXPECT_LE(sizeof(Atom3d), 120u);
    EXPECT_LE(sizeof(Bond), 120u);
}

} // namespace
} // namespace Orlun_MolecularDataModel
