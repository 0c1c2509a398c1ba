/*
 * Tests for the commands that change selected atoms and bonds, and for atom creation. Each test
 * builds a small document with the SketchDocs helpers, selects what should change, runs Do and
 * checks the atoms, bonds, labels, hydrogens and selection afterwards. The RingDoc fixture gives
 * the element tests a six-carbon ring with alternating bond types and one methyl carbon.
 */
#include "commands/CmdChangeBondType.h"
#include "commands/CmdChangeElement.h"
#include "commands/CmdChangeFormalCharge.h"
#include "commands/CmdCreateAtom.h"
#include "commands/tests/SketchDocs.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orlun_MolecularDataModel;
using namespace SketchDocs;

namespace {

// A six-ring of carbons with alternating single and double bonds, and a
// methyl on its first atom.
class RingDoc : public testing::Test {
protected:
    RingDoc()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        for (int i = 0; i < 6; ++i)
            ring.push_back(AddAtom(molecule, "C", Point3d(1.4 * std::cos(i * 1.0472), 1.4 * std::sin(i * 1.0472), 0.0)));
        for (int i = 0; i < 6; ++i)
            ring[i]->MakeBond(ring[(i + 1) % 6], i % 2 == 0 ? Bond::Double : Bond::Single);
        // The methyl lies 1.54 further out along x from ring[0].
        methyl = AddAtom(molecule, "C", Point3d(2.94, 0.0, 0.0));
        ring[0]->MakeBond(methyl, Bond::Single);
    }

    ChemDoc doc;
    std::vector<Atom3d*> ring;
    Atom3d* methyl = nullptr;
};

} // namespace

TEST_F(RingDoc, AnAtomChangedToHydrogenHasOnlySingleBondsAndRingsArePerceivedAgain)
{
    // ring[1] starts with a double bond to ring[0]. Once it becomes hydrogen every bond it has
    // must be single, and nothing stays selected.
    ring[1]->Select(false);
    CmdChangeElement command("H");
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(ring[1]->GetElementSymbol(), "H");
    for (int i = 0; i < ring[1]->GetNumBonds(); ++i)
        EXPECT_EQ(ring[1]->GetBond(i)->GetType(), Bond::Single);
    EXPECT_TRUE(Selected(*doc.GetTreeRoot()).empty());
    // The other ring bonds keep their flags as the perception finds them.
    EXPECT_TRUE(ring[3]->FindBond(ring[4])->IsInRing());
    EXPECT_FALSE(ring[0]->FindBond(methyl)->IsInRing());
}

TEST_F(RingDoc, ChangingAnElementDropsTheChargeLabelAndLonePairsButKeepsOtherLabels)
{
    // The atom gets a +1 charge with its FormalCharge label, a "CA" annotation and a lone-pair
    // count. After the change to nitrogen, only the "CA" child and no lone-pair property may
    // remain.
    ring[2]->SetFormalCharge(Rational(1, 1));
    ASSERT_NE(AnnotationProperty::Create(ring[2], "FormalCharge", false), nullptr);
    Annotation::Create(ring[2], "CA");
    ring[2]->SetProperty("nLP", 1, 0);
    ring[2]->Select(false);
    CmdChangeElement command("N");
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(ring[2]->GetElementSymbol(), "N");
    EXPECT_FALSE(ring[2]->HasProperty("nLP"));
    std::vector<std::string> labels;
    for (int i = 0; i < ring[2]->GetNumChildren(); ++i)
        labels.push_back(ring[2]->GetChild(i)->GetLabel());
    EXPECT_EQ(labels, std::vector<std::string>{"CA"});
}

TEST(ChangeElement, AMarkerTurnedIntoAnAtomTakesItsPlaceAndGetsHydrogens)
{
    // One factory each for a Head, a Tail and an RGroup marker; each runs in its own fresh
    // document.
    const std::function<Atom3d*(Object*)> markers[] = {
        [](Object* parent) -> Atom3d* { return new Head(parent); },
        [](Object* parent) -> Atom3d* { return new Tail(parent); },
        [](Object* parent) -> Atom3d* { return new RGroup(parent); },
    };
    for (const auto& makeMarker : markers) {
        ChemDoc doc;
        // Hydrogen updating is on so the new nitrogen is given hydrogens.
        doc.SetUpdateHydrogens(true);
        auto* molecule = new Molecule(doc.GetTreeRoot());
        const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
        Atom3d* marker = makeMarker(molecule);
        marker->SetXYZ(Point3d(3.0, 0.0, 0.0));
        marker->SetDisplayStyle(Atom::Stick);
        // The double bond to the marker is expected to become single, and with one single bond the
        // nitrogen gets two hydrogens, while its stick display style is kept.
        chain[1]->MakeBond(marker, Bond::Double);
        marker->Select(false);
        SCOPED_TRACE(marker->GetClassName());
        CmdChangeElement command("N");
        ASSERT_TRUE(command.Do(&doc));
        // No marker of any of the three kinds may remain, so the nitrogen is a new atom in the
        // marker's place.
        EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Head::classType) + CountOf(*doc.GetTreeRoot(), Tail::classType) +
                      CountOf(*doc.GetTreeRoot(), RGroup::classType),
                  0);
        Atom3d* nitrogen = nullptr;
        // The nitrogen is found among chain[1]'s neighbours by atomic number 7, because the marker
        // pointer no longer names it.
        for (int i = 0; i < chain[1]->GetNumBonds(); ++i)
            if (auto* atom = dynamic_cast<Atom3d*>(chain[1]->GetAttached(i)); atom && atom->GetAtomicNumber() == 7)
                nitrogen = atom;
        ASSERT_NE(nitrogen, nullptr);
        EXPECT_EQ(chain[1]->FindBond(nitrogen)->GetType(), Bond::Single);
        EXPECT_EQ(nitrogen->GetDisplayStyle(), Atom::Stick);
        EXPECT_EQ(Hydrogens(*nitrogen).size(), 2u);
    }
}

TEST(ChangeBondType, CyclesOrSetsTheTypeOfBondsBetweenHeavyAtoms)
{
    // Command 0 cycles Single to Double to Triple and back to Single, and Aromatic or
    // PartialDouble go to Single. A nonzero command sets a type instead: here 6 gives Triple and 3
    // gives Aromatic. The bond to hydrogen is selected too but must stay Single every time.
    const struct {
        Bond::BondType before;
        int command;
        Bond::BondType after;
    } cases[] = {
        {Bond::Single, 0, Bond::Double},  {Bond::Double, 0, Bond::Triple}, {Bond::Triple, 0, Bond::Single},
        {Bond::Aromatic, 0, Bond::Single}, {Bond::PartialDouble, 0, Bond::Single}, {Bond::Single, 6, Bond::Triple},
        {Bond::Double, 3, Bond::Aromatic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " by " + std::to_string(c.command));
        ChemDoc doc;
        auto* molecule = new Molecule(doc.GetTreeRoot());
        const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
        Atom3d* hydrogen = AddAtom(molecule, "H", Point3d(-1.0, 0.0, 0.0));
        Bond* bond = chain[0]->FindBond(chain[1]);
        bond->SetType(c.before);
        Bond* toHydrogen = chain[0]->MakeBond(hydrogen, Bond::Single);
        bond->Select(false);
        toHydrogen->Select(false);
        CmdChangeBondType command(c.command);
        ASSERT_TRUE(command.Do(&doc));
        EXPECT_EQ(bond->GetType(), c.after);
        EXPECT_EQ(toHydrogen->GetType(), Bond::Single);
    }
}

// Step 0 resets the charge to zero. Any other step adds to the numerator: 1/2 plus 1 gives 2, and
// -1 plus 1 gives 0. A nonzero result gets an AnnotationProperty child named like "+2" for the
// FormalCharge property, while a zero result leaves the atom with no children.
TEST(ChangeFormalCharge, StepsFromTheNumeratorAndLabelsTheCharge)
{
    const struct {
        Rational before;
        int step;
        int after;
        const char* label;
    } cases[] = {
        {Rational(-1, 1), 1, 0, nullptr}, {Rational(2, 1), 0, 0, nullptr}, {Rational(1, 2), 1, 2, "+2"},
        {Rational(0, 1), -1, -1, "-1"},   {Rational(1, 1), 2, 3, "+3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " to " + std::to_string(c.after));
        ChemDoc doc;
        auto* molecule = new Molecule(doc.GetTreeRoot());
        Atom3d* atom = AddAtom(molecule, "N", Point3d());
        atom->SetFormalCharge(c.before);
        atom->Select(false);
        CmdChangeFormalCharge command(c.step);
        ASSERT_TRUE(command.Do(&doc));
        EXPECT_EQ(atom->GetFormalCharge(), Rational(c.after, 1));
        // When no label is expected an empty name is searched, but only the child count is
        // checked.
        Object* label = atom->FindChild(std::string(c.label != nullptr ? c.label : ""), AnnotationProperty::classType);
        if (c.label != nullptr) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(static_cast<AnnotationProperty*>(label)->GetPropertyName(), "FormalCharge");
        } else {
            EXPECT_EQ(atom->GetNumChildren(), 0);
        }
    }
}

TEST(CreateAtom, MakesAMoleculeOfOneAtomAndSelectsOnlyIt)
{
    ChemDoc doc;
    auto* other = new Molecule(doc.GetTreeRoot());
    // A carbon in another molecule starts selected, so the test can show that the new atom
    // replaces the selection.
    AddAtom(other, "C", Point3d())->Select(false);
    CmdCreateAtom command(Point3d(1.0, 2.0, 3.0), "O", Atom::Sp3, Atom::Stick);
    ASSERT_TRUE(command.Do(&doc));
    Atom3d* atom = command.GetCreatedAtom();
    ASSERT_NE(atom, nullptr);
    EXPECT_EQ(atom->GetElementSymbol(), "O");
    EXPECT_EQ(atom->GetXYZ(), Point3d(1.0, 2.0, 3.0));
    EXPECT_EQ(atom->GetDisplayStyle(), Atom::Stick);
    EXPECT_EQ(atom->GetHybridization(), Atom::Sp3);
    EXPECT_TRUE(atom->GetParent()->IsA(Molecule::classType));
    // Selected lists the invariants of selected objects, here the new molecule and then its atom,
    // and nothing else.
    EXPECT_EQ(Selected(*doc.GetTreeRoot()),
              (std::vector<std::string>{atom->GetParent()->GetInvariant(), atom->GetInvariant()}));
    EXPECT_TRUE(Hydrogens(*atom).empty());

    // Running the same command again with hydrogen updating on gives a new created atom, which
    // receives two hydrogens.
    doc.SetUpdateHydrogens(true);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(Hydrogens(*command.GetCreatedAtom()).size(), 2u);
}
