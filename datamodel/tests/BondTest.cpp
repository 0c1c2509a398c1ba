// Bonds: types and orders, finding, lengths, labels, properties, pictures'
// inputs and copies.

#include "AtomTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Each row gets a fresh Pair: two carbons 1.5 apart on the x axis joined by a single bond. The
// members are set up in the order they are declared, so root must come before the atoms made under
// it, and both atoms before the bond. Later tests rely on its midpoint (0.75, 0, 0) and its
// length, shown as "1.500".
struct Pair {
    Object root;
    Atom3d* a = NewAtom(root, "C", 0, 0, 0);
    Atom3d* b = NewAtom(root, "C", 1.5, 0, 0);
    Bond* bond = a->MakeBond(b, Bond::Single);
};

// Every row first sets the order to 2.25 and then the type. A type with a fixed order replaces the
// 2.25, so only Pi and the values with no type show it still there. The dative types all have the
// name "Dative" but take orders 1 to 4 from their multiplicity.
TEST(Bond, TheTypeSetsTheOrder)
{
    const struct {
        Bond::BondType type;
        double order;
        const char* name;
    } rows[] = {
        {Bond::Ionic, 0, "Ionic"},
        {Bond::Single, 1, "Single"},
        {Bond::PartialDouble, 1.5, "Partial double"},
        {Bond::Aromatic, 1.5, "Aromatic"},
        {Bond::Double, 2, "Double"},
        {Bond::PartialTriple, 2.5, "Partial Triple"},
        {Bond::Triple, 3, "Triple"},
        {Bond::Quadruple, 4, "Quadruple"},
        {Bond::Dative, 1, "Dative"},
        {Bond::DativeDouble, 2, "Dative"},
        {Bond::DativeTriple, 3, "Dative"},
        {Bond::DativeQuadruple, 4, "Dative"},
        // Pi and values without a type keep the order.
        {Bond::Pi, 2.25, "Pi"},
        {static_cast<Bond::BondType>(8), 2.25, "Unknown"},
        {static_cast<Bond::BondType>(99), 2.25, "Unknown"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh Pair for each row, so no row starts from the type or order left by the one
        // before.
        Pair pair;
        pair.bond->SetOrder(2.25);
        pair.bond->SetType(row.type);
        EXPECT_EQ(pair.bond->GetType(), row.type);
        EXPECT_DOUBLE_EQ(pair.bond->GetOrder(), row.order);
        EXPECT_EQ(pair.bond->GetOrderName(), row.name);
    }
    Object root;
    Atom3d* a = NewAtom(root, "C");
    // A Pi bond made directly has order 1.0, so the 2.25 kept in the rows comes only from
    // SetOrder.
    EXPECT_DOUBLE_EQ(a->MakeBond(NewAtom(root, "C"), Bond::Pi)->GetOrder(), 1.0);
}

// Names match whole words without regard to case ("dative DOUBLE" is accepted). A shortened name,
// an empty string, a trailing space and "Unknown" are all refused, and the PartialTriple type with
// order 2.5 stays in place.
TEST(Bond, TheTypeByName)
{
    Pair pair;
    EXPECT_TRUE(pair.bond->SetType(std::string("dative DOUBLE")));
    EXPECT_EQ(pair.bond->GetType(), Bond::DativeDouble);
    EXPECT_DOUBLE_EQ(pair.bond->GetOrder(), 2.0);
    EXPECT_EQ(pair.bond->GetOrderName(), "Dative");
    EXPECT_TRUE(pair.bond->SetType(std::string("partial triple")));
    EXPECT_EQ(pair.bond->GetType(), Bond::PartialTriple);
    for (const char* text : {"Dativ", "", "Single ", "Unknown"}) {
        EXPECT_FALSE(pair.bond->SetType(std::string(text))) << text;
        EXPECT_EQ(pair.bond->GetType(), Bond::PartialTriple);
        EXPECT_DOUBLE_EQ(pair.bond->GetOrder(), 2.5);
    }
}

// The data pointer given at registration is the test's vector. Each event is stored as class type
// * 1000 + event type, so one vector records both kinds of event in the order they arrive.
void RecordBondEvent(Event& event)
{
    static_cast<std::vector<unsigned>*>(event.GetData())->push_back(event.GetClassType() * 1000 + event.GetEventType());
}

// Setting a type raises the property-set event (type 16) before the type-changed event (type 1).
// It also perceives both atoms again: Sp after a triple bond, Sp2 after a double bond.
TEST(Bond, SettingTheTypeNotifiesAndPerceivesTheAtoms)
{
    Pair pair;
    std::vector<unsigned> events;
    pair.bond->RegisterEvent(Object::classType, Object::eventPropertySet, &RecordBondEvent, false, &events);
    pair.bond->RegisterEvent(Bond::classType, Bond::eventTypeChanged, &RecordBondEvent, false, &events);
    pair.bond->SetType(Bond::Triple);
    EXPECT_EQ(events, (std::vector<unsigned>{Object::classType * 1000 + 16, Bond::classType * 1000 + 1}));
    EXPECT_EQ(pair.a->GetHybridization(), Atom::Sp);
    EXPECT_EQ(pair.b->GetHybridization(), Atom::Sp);
    pair.bond->SetType(Bond::Double);
    EXPECT_EQ(pair.a->GetHybridization(), Atom::Sp2);
    // Order, wedge and ring flag raise nothing.
    events.clear();
    pair.bond->SetOrder(1.7);
    pair.bond->SetWedge(Bond::HashedWedge);
    pair.bond->SetIsInRing(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pair.bond->GetWedge(), Bond::HashedWedge);
    // pair is declared before events, so events is destroyed first. Unregistering here means
    // nothing can later write into the vector after it is gone.
    pair.bond->UnregisterAllEvents();
}

// For a dative bond of order 1, atom 1 gets 2.0 toward its valence and atom 2 gets 0.0. A double
// bond gives 2.0 to either atom.
TEST(Bond, ADativeBondGivesAtom1OneMore)
{
    Pair pair;
    pair.bond->SetType(Bond::Dative);
    EXPECT_DOUBLE_EQ(pair.bond->GetValenceContribution(pair.a), 2.0);
    EXPECT_DOUBLE_EQ(pair.bond->GetValenceContribution(pair.b), 0.0);
    pair.bond->SetType(Bond::Double);
    EXPECT_DOUBLE_EQ(pair.bond->GetValenceContribution(pair.b), 2.0);
}

// Both atoms sit at the origin. A lattice offset only matches when the atoms are given in the
// bond's own order; swapping them needs the negated offset, (-1, 0, 1) here. FindBond with no
// offset matches either order. The atom's own lookup with a zero offset returns the plain bond,
// even though a second bond to b exists.
TEST(Bond, FindingAPeriodicBond)
{
    Object root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C");
    Bond* plain = a->MakeBond(b, Bond::Single);
    EXPECT_FALSE(plain->IsPeriodic());
    EXPECT_TRUE(plain->FindBond(b, a, LatticeOffset()));
    const LatticeOffset offset(1, 0, -1);
    Bond* bond = a->MakeBond(b, offset, Bond::Single);
    EXPECT_NE(bond, plain);
    EXPECT_TRUE(bond->IsPeriodic());
    EXPECT_TRUE(bond->GetLatticeOffset().IsSame(offset));
    EXPECT_TRUE(bond->FindBond(a, b, offset));
    EXPECT_TRUE(bond->FindBond(b, a, LatticeOffset(-1, 0, 1)));
    EXPECT_FALSE(bond->FindBond(b, a, offset));
    EXPECT_FALSE(bond->FindBond(a, b, LatticeOffset()));
    EXPECT_TRUE(bond->FindBond(b, a));
    EXPECT_EQ(a->FindBond(b, LatticeOffset()), plain);
    EXPECT_EQ(a->FindBond(b, LatticeOffset(1, 1, 1)), nullptr);
}

TEST(Bond, SettingTheLength)
{
    // A chain a - b - c: b's side moves.
    Object root;
    const auto chain = NewChain(root, 3);
    Bond* ab = chain[0]->GetBond(0);
    // Atom 1 stays at the origin, and b moves from 1.5 to 2.0 taking c with it, so c goes from 3.0
    // to 3.5.
    ab->SetLength(2.0);
    EXPECT_NEAR(ab->GetLength(), 2.0, 1e-6);
    EXPECT_EQ(chain[0]->GetXYZ(), Point3d(0, 0, 0));
    EXPECT_NEAR(chain[2]->GetXYZ().GetX(), 3.5, 1e-6);

    // A ring: only atom 1 moves.
    Object ringRoot;
    const auto ring = NewChain(ringRoot, 4);
    // MakeBond is called on ring[3], so it is atom 1 of the closure bond. Because the ring leads
    // back to atom 2, only ring[3] is moved.
    Bond* closure = ring[3]->MakeBond(ring[0], Bond::Single);
    const Point3d other = ring[0]->GetXYZ();
    closure->SetLength(1.0);
    EXPECT_NEAR(closure->GetLength(), 1.0, 1e-6);
    EXPECT_EQ(ring[0]->GetXYZ(), other);
    EXPECT_NEAR(ring[3]->GetXYZ().GetX(), 1.0, 1e-6);

    // By text: within 0 < x <= 100000 only.
    for (const char* refused : {"0", "-1", "200000", "long"}) {
        // A refused text leaves the length at the 2.0 set above.
        EXPECT_FALSE(ab->SetPropertyFromString("Length", refused)) << refused;
        EXPECT_NEAR(ab->GetLength(), 2.0, 1e-6);
    }
    // The property name matches without regard to case.
    EXPECT_TRUE(ab->SetPropertyFromString("length", "1.54"));
    EXPECT_NEAR(ab->GetLength(), 1.54, 1e-6);
}

// If both atoms share a parent, the label gives just the atom labels. If their parents differ,
// each atom label has its parent's label and a colon in front. A label set on the bond replaces
// both forms.
TEST(Bond, LabelsNameTheAtomsAndTheirGroups)
{
    Object root;
    Object* first = new Object(&root);
    Object* second = new Object(&root);
    first->SetLabel("ALA1");
    second->SetLabel("GLY2");
    Atom3d* ca = NewAtom(*first, "C");
    Atom3d* c = NewAtom(*first, "C");
    Atom3d* n = NewAtom(*second, "N");
    ca->SetLabel("CA");
    c->SetLabel("C");
    n->SetLabel("N");
    Bond* inner = ca->MakeBond(c, Bond::Single);
    Bond* peptide = c->MakeBond(n, Bond::Single);
    EXPECT_EQ(inner->GetLabel(), "CA - C");
    EXPECT_EQ(peptide->GetLabel(), "ALA1:C - GLY2:N");
    peptide->SetLabel("peptide");
    EXPECT_EQ(peptide->GetLabel(), "peptide");
}

TEST(Bond, PropertiesByName)
{
    Pair pair;
    pair.bond->SetType(Bond::Double);
    ObjectProperty::Array properties;
    // The test expects the bond's own properties to be the last three, in the order Order, Type,
    // Length. Order is read-only and shown with two decimals; Length is writable and shown with
    // three.
    const int count = pair.bond->GetProperties(properties);
    ASSERT_EQ(count, static_cast<int>(properties.size()));
    ASSERT_GE(count, 3);
    const ObjectProperty& order = properties[static_cast<size_t>(count) - 3];
    const ObjectProperty& type = properties[static_cast<size_t>(count) - 2];
    const ObjectProperty& length = properties[static_cast<size_t>(count) - 1];
    EXPECT_EQ(order.GetName(), "Order");
    EXPECT_EQ(order.GetStringValue(), "2.00");
    EXPECT_FALSE(order.IsWritable());
    EXPECT_EQ(type.GetName(), "Type");
    EXPECT_EQ(type.GetStringValue(), "Double");
    EXPECT_EQ(type.GetPropertyType(), ObjectProperty::ChoiceProperty);
    std::vector<std::string> choices;
    type.GetAllValues(choices);
    // The choice list offers only these five types. The dative, ionic and other types are not
    // among them.
    EXPECT_EQ(choices, (std::vector<std::string>{"Single", "Partial double", "Aromatic", "Double", "Triple"}));
    EXPECT_EQ(length.GetStringValue(), "1.500");
    EXPECT_TRUE(length.IsWritable());
    EXPECT_EQ(pair.bond->GetPropertyAsObjectProperty("LENGTH").GetName(), "Length");
    // Lookup ignores case. An unknown name gives a property whose name is empty.
    EXPECT_EQ(pair.bond->GetPropertyAsObjectProperty("XYZ").GetName(), "");

    // Stereochemistry reads "E/Z" for double and aromatic bonds and is empty for the other types
    // listed. An empty property name gives an empty string.
    const struct {
        const char* name;
        Bond::BondType type;
        const char* text;
    } texts[] = {
        {"Stereochemistry", Bond::Double, "E/Z"},
        {"Stereochemistry", Bond::Aromatic, "E/Z"},
        {"Stereochemistry", Bond::Single, ""},
        {"Stereochemistry", Bond::PartialTriple, ""},
        {"order", Bond::Aromatic, "1.50"},
        {"Type", Bond::DativeTriple, "Dative"},
        {"", Bond::Single, ""},
    };
    for (const auto& row : texts) {
        pair.bond->SetType(row.type);
        EXPECT_EQ(pair.bond->GetPropertyAsString(row.name), row.text) << row.name << " " << row.type;
    }
    // Order and Stereochemistry cannot be set from text, and neither can a property with an empty
    // name.
    for (const char* refused : {"", "Order", "Stereochemistry"})
        EXPECT_FALSE(pair.bond->SetPropertyFromString(refused, "2")) << refused;
    EXPECT_TRUE(pair.bond->SetPropertyFromString("TYPE", "aromatic"));
    EXPECT_EQ(pair.bond->GetType(), Bond::Aromatic);
    // "Triple bond" is not a whole type name, so it is refused and the type stays Aromatic.
    EXPECT_FALSE(pair.bond->SetPropertyFromString("Type", "Triple bond"));
    EXPECT_EQ(pair.bond->GetType(), Bond::Aromatic);
}

TEST(Bond, ItsPictureFollowsTheAtoms)
{
    Pair pair;
    EXPECT_TRUE(pair.bond->IsVisible());
    pair.b->SetInvisible(false);
    EXPECT_FALSE(pair.bond->IsVisible());
    pair.b->SetVisible(false);
    pair.bond->SetInvisible(false);
    EXPECT_TRUE(pair.bond->IsVisible());

    // Each row gives the styles of atom a and atom b and the bond style and size expected. The
    // sizes seen are 1.55 for CPK, 0.2 for Stick, and 0 for the line and polyhedron styles.
    const struct {
        int style1, style2, bond;
        float size;
    } styles[] = {
        {Atom::Line, Atom::CPK, Atom::Line, 0.0f},
        {Atom::CPK, Atom::CPK, Atom::CPK, 1.55f},
        {Atom::Stick, Atom::BallAndStick, Atom::Stick, 0.2f},
        {Atom::ScaledBallAndStick, Atom::CPK, Atom::CPK, 1.55f},
        {Atom::LineSingle, Atom::NoStyle, Atom::LineSingle, 0.0f},
        {Atom::Polyhedron, Atom::StickSingle, Atom::Polyhedron, 0.0f},
    };
    for (const auto& row : styles) {
        pair.a->SetDisplayStyle(row.style1);
        pair.b->SetDisplayStyle(row.style2);
        EXPECT_EQ(pair.bond->GetDisplayStyle(), row.bond) << row.style1 << " " << row.style2;
        EXPECT_FLOAT_EQ(pair.bond->GetDisplaySize(), row.size) << row.style1 << " " << row.style2;
    }

    // Each bond answers its own midpoint, also while another one is held.
    Atom3d* c = NewAtom(pair.root, "C", 1.5, 3, 0);
    // A second bond from b, so the test can check that each bond reports its own midpoint.
    Bond* second = pair.b->MakeBond(c, Bond::Single);
    const Point3d first = pair.bond->GetMidPoint();
    const Point3d other = second->GetMidPoint();
    EXPECT_EQ(first, Point3d(0.75, 0, 0));
    // The midpoint of (1.5, 0, 0) and (1.5, 3, 0) is (1.5, 1.5, 0).
    EXPECT_EQ(other, Point3d(1.5, 1.5, 0));
    EXPECT_EQ(pair.bond->GetXYZ(), first);
    EXPECT_EQ(pair.bond->CalculateCenter(), first);
    pair.a->SetDisplayStyle(Atom::Stick);
    pair.b->SetDisplayStyle(Atom::Stick);
    const Point3d across = Point3d(-1.5, 0, 0).Normal();
    const Point3d annotation = pair.bond->GetAnnotationXYZ();
    // With both atoms in Stick style, the annotation sits 0.3 from the midpoint along the Normal()
    // of the vector (-1.5, 0, 0).
    EXPECT_NEAR(Distance(annotation, first + across * 0.3), 0.0, 1e-6);
}

// TreeCopy of the parent must rebuild the bond inside the copy: its parent is the copy, and its
// atoms are the copied children at indices 0 and 1. The offset, type, order, wedge and ring flag
// must all be kept.
TEST(Bond, CopiesKeepEveryField)
{
    Object root;
    Object* molecule = new Object(&root);
    Atom3d* a = NewAtom(*molecule, "C");
    Atom3d* b = NewAtom(*molecule, "O");
    Bond* bond = a->MakeBond(b, LatticeOffset(0, -2, 1), Bond::Aromatic);
    bond->SetOrder(1.25);
    bond->SetWedge(Bond::SolidWedge);
    bond->SetIsInRing(true);
    {
        std::unique_ptr<Object> copy(molecule->TreeCopy());
        const auto* a2 = static_cast<const Atom3d*>(copy->GetChild(0));
        ASSERT_EQ(a2->GetNumBonds(), 1);
        const Bond* bond2 = a2->GetBond(0);
        EXPECT_NE(bond2, bond);
        EXPECT_EQ(bond2->GetParent(), copy.get());
        EXPECT_EQ(bond2->GetAtom1(), a2);
        EXPECT_EQ(bond2->GetAtom2(), copy->GetChild(1));
        EXPECT_TRUE(bond2->GetLatticeOffset().IsSame(LatticeOffset(0, -2, 1)));
        EXPECT_EQ(bond2->GetType(), Bond::Aromatic);
        EXPECT_DOUBLE_EQ(bond2->GetOrder(), 1.25);
        EXPECT_EQ(bond2->GetWedge(), Bond::SolidWedge);
        EXPECT_TRUE(bond2->IsInRing());
    }
    // The original keeps its offset once the copy is gone.
    EXPECT_TRUE(bond->GetLatticeOffset().IsSame(LatticeOffset(0, -2, 1)));
}

} // namespace
} // namespace Orlun_MolecularDataModel
