// The marker atoms Head, Tail and RGroup: labels, colours, constant chemistry,
// the tag they draw, their numbering and their stored form.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace KeyedTest;
using PointExpectations::ExpectPointNear;

// The colour expected after ChangeElement, which resets a marker's own colour even though the
// element type stays unknown.
const Color unknownElementColor(0xFF, 0x10, 0x93);

TEST(MarkerAtom, NewMarkers)
{
    Object root;
    Molecule* molecule = new Molecule(&root);
    // One row per marker kind. Each row goes through the same checks, and SCOPED_TRACE names the
    // failing row by class name.
    const struct {
        MarkerAtom* marker;
        const char* className;
        const char* commonName;
        const char* label;
        Color color;
    } rows[] = {
        {new Head(molecule), "XXHead", "Head", "J2", Color::Green()},
        {new Tail(molecule), "XXTail", "Tail", "J1", Color::Green()},
        {new RGroup(molecule), "XXRGroup", "RGroup", "R1", Color::White()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        MarkerAtom* m = row.marker;
        EXPECT_STREQ(m->GetClassName(), row.className);
        EXPECT_TRUE(m->IsA(Atom3d::classType));
        EXPECT_EQ(m->GetCommonName(), row.commonName);
        EXPECT_EQ(m->GetLabel(), row.label);
        // A marker's element symbol is its label: "J2" for a Head, "R1" for the first RGroup.
        EXPECT_EQ(m->GetElementSymbol(), row.label);
        EXPECT_EQ(m->GetColor(), row.color);
        EXPECT_EQ(m->GetElementType(), UnknownElement);
        EXPECT_EQ(m->GetDisplayStyle(), Atom::Line);
        EXPECT_FLOAT_EQ(m->GetMass(), 0.1f);
        EXPECT_EQ(m->GetHybridization(), Atom::NoHybridization);
        EXPECT_EQ(m->PerceiveHybridization(), Atom::NoHybridization);
        EXPECT_EQ(m->GetValence(), 0);
        // No hydrogens are added: the count is 0 and the marker still has no bonds afterwards.
        EXPECT_EQ(m->UpdateHydrogens(Atom::AllAtoms, true), 0);
        EXPECT_EQ(m->GetNumBonds(), 0);
        // The stored byte stays Sp3: a marker sprouts like an sp3 atom.
        Point3d::Array directions;
        EXPECT_EQ(m->GetValenceSproutVectors(directions), 4);
    }
    // A marker is no element of the formula.
    EXPECT_EQ(molecule->CalculateMolFormula(), "");
}

TEST(MarkerAtom, NoChemistry)
{
    Object root;
    Atom3d* c = NewAtom(root, "C");
    Head* head = new Head(&root);
    head->SetXYZ(Point3d(1.5, 0, 0));
    // The head ends with five bonds: this double bond and the four single bonds below.
    c->MakeBond(head, Bond::Double);
    // The setter is ignored, and the marker keeps no hybridization.
    head->SetHybridization(Atom::Sp);
    EXPECT_EQ(head->GetHybridization(), Atom::NoHybridization);
    // Three of the four neighbours are hydrogens, yet the head counts none of them and returns
    // none from GetHydrogens.
    for (const char* symbol : {"H", "H", "H", "Cl"})
        head->MakeBond(NewAtom(root, symbol, 0, 2, 0), Bond::Single);
    EXPECT_EQ(head->GetNumHydrogens(), 0);
    OrdCollection hydrogens;
    EXPECT_EQ(head->GetHydrogens(hydrogens), 0);
    EXPECT_EQ(hydrogens.GetNumItems(), 0);
    EXPECT_EQ(head->GetChirality(true), Atom::NotStereocentre);
    // Removing hydrogens leaves all five bonds: one double and four single.
    head->RemoveHydrogens(Atom::AllAtoms);
    EXPECT_EQ(head->GetNumBonds(), 5);
    // Its neighbour counts it as a heavy atom.
    EXPECT_EQ(c->GetNumHydrogensToAdd(), 2);
}

TEST(MarkerAtom, TheElementNeverChanges)
{
    Object root;
    // The two carbons make the tail root's third child, which is the 3 in the expected label "?3".
    new Atom3d(&root, "C");
    new Atom3d(&root, "C");
    Tail* tail = new Tail(&root);
    // Setting the element by symbol or by number leaves the type unknown.
    tail->SetElement(std::string("N"));
    tail->SetElement(ElementType(8));
    EXPECT_EQ(tail->GetElementType(), UnknownElement);
    // The third child keeps its label: it is the marker's symbol.
    tail->ChangeElement("N");
    tail->ChangeElement("O");
    EXPECT_EQ(tail->GetElementType(), UnknownElement);
    // The tail started green; ChangeElement changed only its colour.
    EXPECT_EQ(tail->GetColor(), unknownElementColor);
    EXPECT_EQ(tail->GetLabel(), "J1");
    EXPECT_EQ(tail->GetElementSymbol(), "J1");
    // Without a label of its own, the symbol of the unknown element.
    tail->SetLabel("");
    EXPECT_EQ(tail->GetElementSymbol(), "?");
    EXPECT_EQ(tail->GetLabel(), "?3");
}

TEST(MarkerAtom, ChargesOfHeadsAndTailsButNotOfRGroups)
{
    Object root;
    Head* head = new Head(&root);
    RGroup* r = new RGroup(&root);
    for (Atom3d* marker : {static_cast<Atom3d*>(head), static_cast<Atom3d*>(r)}) {
        // The second call wins on the head, leaving numerator 2. The RGroup ignores all three
        // setters: its formal charge stays 0/1, no "_NFC" property is stored and its partial
        // charge stays 0.
        marker->SetFormalCharge(1, 1);
        marker->SetFormalCharge(Rational(2, 1));
        marker->SetCharge(0.5);
    }
    EXPECT_EQ(head->GetFormalCharge().GetNumerator(), 2);
    EXPECT_DOUBLE_EQ(head->GetCharge(), 0.5);
    EXPECT_EQ(r->GetFormalCharge().GetNumerator(), 0);
    EXPECT_EQ(r->GetFormalCharge().GetDenominator(), 1);
    EXPECT_FALSE(r->HasProperty("_NFC"));
    EXPECT_DOUBLE_EQ(r->GetCharge(), 0.0);
}

TEST(MarkerAtom, RGroupsAreNumberedUniquely)
{
    Object root;
    Object* scaffold = new Object(&root);
    RGroup* r1 = new RGroup(scaffold);
    // A plain atom between R-groups uses no number, so the next RGroup is R2, not R3.
    new Atom3d(scaffold, "C");
    RGroup* r2 = new RGroup(scaffold);
    RGroup* r3 = new RGroup(scaffold);
    EXPECT_EQ(r1->GetLabel(), "R1");
    EXPECT_EQ(r2->GetElementSymbol(), "R2");
    EXPECT_EQ(r3->GetLabel(), "R3");
    EXPECT_EQ(r1->GetID(), 1);
    EXPECT_EQ(r2->GetID(), 2);
    EXPECT_EQ(r3->GetID(), 3);
    // After a deletion the next number is still a new one.
    delete r1;
    // R1 is gone, yet the new group gets 4 rather than reusing 1.
    RGroup* r4 = new RGroup(scaffold);
    EXPECT_EQ(r4->GetLabel(), "R4");
    EXPECT_EQ(r4->GetID(), 4);
    // Another parent counts its own.
    RGroup* other = new RGroup(&root);
    EXPECT_EQ(other->GetLabel(), "R1");
}

TEST(MarkerAtom, TheTagBesideTheAtom)
{
    Object root;
    Head* head = new Head(&root);
    head->SetXYZ(Point3d(1, 2, 3));
    RGroup* r = new RGroup(&root);
    // The head stays in Line style and the RGroup draws as ball-and-stick. The check below accepts
    // one dot or one opaque sphere, so it holds for both.
    r->SetDisplayStyle(Atom::BallAndStick);
    for (MarkerAtom* marker : {static_cast<MarkerAtom*>(head), static_cast<MarkerAtom*>(r)}) {
        DisplayList3D list;
        list.SetRenderMode(DisplayList3D::Normal);
        marker->Display(list);
        // The atom's own picture first.
        EXPECT_EQ(list.GetNumDots() + list.GetNumOpaqueSpheres(), 1);
        ASSERT_EQ(list.GetNumText3D(), 1);
        const Text3DPrimitive& tag = list.GetText3D(0);
        // The Head's tag is its common name, not its label "J2"; the RGroup's tag is its label.
        EXPECT_STREQ(tag.GetText(), marker == head ? "Head" : "R1");
        ExpectPointNear(tag.GetPosition(), marker->GetAnnotationXYZ());
        EXPECT_EQ(tag.GetColor(), marker->GetColor());
        EXPECT_EQ(tag.GetFontFamily(), TextPrimitive::Helvetica);
        EXPECT_EQ(tag.GetSize(), 12);
        EXPECT_EQ(tag.GetID(), marker->GetOID());
        EXPECT_EQ(tag.GetZOffset(), 0.0);
        EXPECT_FALSE(tag.GetIsAnnotation());
    }
    // For a head at (1, 2, 3), the tag sits 0.1 higher in z.
    ExpectPointNear(head->GetAnnotationXYZ(), Point3d(1, 2, 3.1));
}

TEST(MarkerAtom, StoredAndReadBack)
{
    Object root;
    Object* scaffold = new Object(&root);
    // This first RGroup is R1, so r2 becomes R2 and child 1.
    new RGroup(scaffold);
    RGroup* r2 = new RGroup(scaffold);
    r2->SetColor(Color::Blue());
    Tail* tail = new Tail(scaffold);
    tail->SetLabel("J7");
    // The bond is a fourth child of the scaffold, after R1, R2 and the tail, which gives the count
    // of 4 checked below.
    r2->MakeBond(tail, Bond::Single);

    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(root)));
    ASSERT_NE(back, nullptr);
    auto* copy = static_cast<Object*>(back.get())->GetChild(0);
    ASSERT_EQ(copy->GetNumChildren(), 4);
    const auto* r = static_cast<RGroup*>(copy->GetChild(1));
    ASSERT_STREQ(r->GetClassName(), "XXRGroup");
    EXPECT_EQ(r->GetLabel(), "R2");
    EXPECT_EQ(r->GetID(), 2);
    EXPECT_EQ(r->GetColor(), Color::Blue());
    EXPECT_EQ(r->GetElementType(), UnknownElement);
    const auto* t = static_cast<Tail*>(copy->GetChild(2));
    ASSERT_STREQ(t->GetClassName(), "XXTail");
    EXPECT_EQ(t->GetElementSymbol(), "J7");
    // The tail's default green and its hand-set label come back, as does r2's hand-set blue.
    EXPECT_EQ(t->GetColor(), Color::Green());
    ASSERT_EQ(r->GetNumBonds(), 1);
    // The bond links the objects that were read, not the originals.
    EXPECT_EQ(r->GetAttached(0), t);
}

} // namespace
} // namespace Orlun_MolecularDataModel
