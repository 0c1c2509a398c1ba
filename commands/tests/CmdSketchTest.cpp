/*
 * Tests for the sketching commands, each run through Do on a ChemDoc built with the SketchDocs
 * helpers. CmdSketchAtom places a new atom bonded to an existing one, CmdSproutAtom grows from a
 * hydrogen, and CmdSketchBond joins two atoms. A parameterised suite crosses the document's
 * hydrogen-update option with whether the source atom has no hydrogens, shown ones or hidden ones.
 * It then checks the new atom's hydrogens against flags in each row. Other tests check where the
 * new atom lands and which objects end up selected. They also cover which container absorbs which
 * when a bond joins two molecules or chains, ring flags on a closing bond, and that a failed Do
 * leaves the document's description unchanged.
 */
#include "commands/CmdSketchAtom.h"
#include "commands/CmdSketchBond.h"
#include "commands/CmdSproutAtom.h"
#include "commands/tests/SketchDocs.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;
using namespace SketchDocs;

namespace {

// How the source atom's hydrogens are prepared: none added, added and left active, or added and
// then deactivated.
enum class SourceHydrogens { none, shown, hidden };

// One row of the hydrogen table; name also becomes the gtest case name through the lambda passed
// to the instantiation.
struct HydrogenCase {
    const char* name;
    // Passed to SetUpdateHydrogens before any atom is built.
    bool option;
    SourceHydrogens hydrogens;
    // Sprout from one of the source's hydrogens instead of the source itself.
    bool fromHydrogen;
    // Whether the new atom should end with at least one hydrogen; presence is checked, not the
    // count.
    bool expectHydrogens;
    // Expected IsActive of every hydrogen of the new atom and, when sketching from the source
    // itself, of every hydrogen of the source too.
    bool expectShown;
};

class HydrogenRule : public testing::TestWithParam<HydrogenCase> {};

} // namespace

// A terminal carbon C1 (bonded to C0); the new atom is checked.
TEST_P(HydrogenRule, NewAtomsGetHydrogensShownOrHiddenAsTheSourceHad)
{
    const HydrogenCase& c = GetParam();
    ChemDoc doc;
    doc.SetUpdateHydrogens(c.option);
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
    Atom3d* source = chain[1];
    if (c.hydrogens != SourceHydrogens::none) {
        // Both chain atoms get hydrogens, the neighbour first; only the source's are then
        // deactivated in the hidden case.
        chain[0]->UpdateHydrogens(Atom::AllAtoms, true);
        source->UpdateHydrogens(Atom::AllAtoms, true);
        // Without hydrogens the deactivation loop and the later checks on the source's hydrogens
        // would pass with nothing to check.
        ASSERT_FALSE(Hydrogens(*source).empty());
        if (c.hydrogens == SourceHydrogens::hidden)
            for (Atom* hydrogen : Hydrogens(*source))
                hydrogen->Deactivate();
    }

    Atom3d* made = nullptr;
    // CmdSproutAtom gives no created atom here, so the new atom is read back from the selection,
    // which must hold exactly one Atom3d.
    if (c.fromHydrogen) {
        auto* hydrogen = static_cast<Atom3d*>(Hydrogens(*source).front());
        CmdSproutAtom command(hydrogen, "C", Bond::Single);
        ASSERT_TRUE(command.Do(&doc));
        OrdCollection selected;
        doc.GetTreeRoot()->GetSelectionSet(selected, Atom3d::classType, TreeRoot::allObjects);
        ASSERT_EQ(selected.GetSize(), 1);
        made = static_cast<Atom3d*>(selected.GetAt(0));
    } else {
        // The new carbon is placed 1.54 along +z from the source.
        CmdSketchAtom command(source, source->GetXYZ() + Point3d(0.0, 0.0, 1.54), "C", Bond::Single);
        ASSERT_TRUE(command.Do(&doc));
        made = command.GetCreatedAtom();
    }
    ASSERT_NE(made, nullptr);
    const std::vector<Atom*> hydrogens = Hydrogens(*made);
    EXPECT_EQ(!hydrogens.empty(), c.expectHydrogens);
    for (const Atom* hydrogen : hydrogens)
        EXPECT_EQ(hydrogen->IsActive(), c.expectShown);
    // The source's hydrogens are only checked when the command started from the source itself; in
    // the other path one of them was the starting point.
    if (!c.fromHydrogen) {
        for (const Atom* hydrogen : Hydrogens(*source))
            EXPECT_EQ(hydrogen->IsActive(), c.expectShown);
    }
}

// For example offHidden: option off and the source's hydrogens hidden, so the new atom gets
// hydrogens but they stay inactive; with the option on every row expects shown hydrogens, onNone
// included, where the source had none.
INSTANTIATE_TEST_SUITE_P(
    Cases, HydrogenRule,
    testing::Values(HydrogenCase{"offNone", false, SourceHydrogens::none, false, false, false},
                    HydrogenCase{"offShown", false, SourceHydrogens::shown, false, true, true},
                    HydrogenCase{"offHidden", false, SourceHydrogens::hidden, false, true, false},
                    HydrogenCase{"onNone", true, SourceHydrogens::none, false, true, true},
                    HydrogenCase{"onShown", true, SourceHydrogens::shown, false, true, true},
                    HydrogenCase{"onHidden", true, SourceHydrogens::hidden, false, true, true},
                    HydrogenCase{"offFromShownHydrogen", false, SourceHydrogens::shown, true, true, true},
                    HydrogenCase{"offFromHiddenHydrogen", false, SourceHydrogens::hidden, true, true, false},
                    HydrogenCase{"onFromHiddenHydrogen", true, SourceHydrogens::hidden, true, true, true}),
    [](const testing::TestParamInfo<HydrogenCase>& info) { return std::string(info.param.name); });

// chain[0] is selected first, so the final selection proves that older selection is cleared; the
// new atom must sit exactly at the given point, inside the source's molecule.
TEST(SketchAtom, SproutsAtThePointAndSelectsOnlyTheNewAtomAndBond)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 3, Point3d());
    chain[0]->Select(false);
    CmdSketchAtom command(chain[1], Point3d(1.0, 2.0, 3.0), "N", Bond::Double);
    ASSERT_TRUE(command.Do(&doc));
    Atom3d* made = command.GetCreatedAtom();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetElementSymbol(), "N");
    EXPECT_EQ(made->GetXYZ(), Point3d(1.0, 2.0, 3.0));
    EXPECT_EQ(made->GetParent(), molecule);
    Bond* bond = chain[1]->FindBond(made);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->GetType(), Bond::Double);
    // Selected lists invariants, here the new atom before its bond.
    EXPECT_EQ(Selected(*doc.GetTreeRoot()), (std::vector<std::string>{made->GetInvariant(), bond->GetInvariant()}));
}

// After one run both the created atom and the source are deleted, so a second Do cannot resolve
// its atom: it must return false, report no created atom and leave the description with no first
// difference.
TEST(SketchAtom, AnAtomThatNoLongerResolvesChangesNothing)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
    CmdSketchAtom command(chain[1], Point3d(0.0, 0.0, 1.5), "C", Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    // The created atom is deleted before the source it is bonded to.
    delete command.GetCreatedAtom();
    delete chain[1];
    chain[0]->Select(false);
    const std::string before = Describe(doc);
    EXPECT_FALSE(command.Do(&doc));
    EXPECT_EQ(command.GetCreatedAtom(), nullptr);
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), before), "");
}

namespace {

// Two atoms to bond, each in its own place, and what the bond leaves behind.
class SketchBondTest : public testing::Test {
protected:
    int Children(const Object* object) const { return object->GetNumChildren(); }

    ChemDoc doc;
    // Taken once at construction; one test checks the document's tree root is still this object
    // after a bond.
    TreeRoot* root = doc.GetTreeRoot();
};

} // namespace

// Joining atoms of two molecules leaves one molecule: the first molecule's atoms move into the
// second, so 2 + 3 = 5 atoms remain.
TEST_F(SketchBondTest, TheFirstMoleculeJoinsTheSecond)
{
    auto* first = new Molecule(root);
    auto* second = new Molecule(root);
    const std::vector<Atom3d*> a = AddChain(first, 2, Point3d());
    const std::vector<Atom3d*> b = AddChain(second, 3, Point3d(0.0, 5.0, 0.0));
    CmdSketchBond command(a[1], b[0], Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    ASSERT_EQ(CountOf(*root, Molecule::classType), 1);
    EXPECT_EQ(a[0]->GetParent(), second);
    EXPECT_EQ(a[1]->GetParent(), second);
    EXPECT_TRUE(a[1]->IsBonded(b[0]));
    EXPECT_EQ(CountOf(*root, Atom::classType), 5);
}

// Within one molecule the direction is reversed: the second chain's atoms move into the first
// chain, leaving one chain.
TEST_F(SketchBondTest, TheSecondChainJoinsTheFirst)
{
    auto* molecule = new Molecule(root);
    auto* chainA = new Chain(molecule);
    auto* chainB = new Chain(molecule);
    const std::vector<Atom3d*> a = AddChain(chainA, 2, Point3d());
    const std::vector<Atom3d*> b = AddChain(chainB, 2, Point3d(0.0, 5.0, 0.0));
    CmdSketchBond command(a[1], b[0], Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(CountOf(*root, Chain::classType), 1);
    EXPECT_EQ(b[0]->GetParent(), chainA);
    EXPECT_EQ(b[1]->GetParent(), chainA);
}

// Two bonded atoms sit directly under the root next to an unbonded O; only the bonded fragment,
// its bond included, moves into the molecule, while the O stays under the root.
TEST_F(SketchBondTest, AnAtomUnderTheRootBringsOnlyItsFragment)
{
    const std::vector<Atom3d*> loose = AddChain(root, 2, Point3d());
    Atom3d* other = AddAtom(root, "O", Point3d(9.0, 9.0, 9.0));
    auto* molecule = new Molecule(root);
    const std::vector<Atom3d*> b = AddChain(molecule, 2, Point3d(0.0, 5.0, 0.0));
    CmdSketchBond command(loose[1], b[0], Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(doc.GetTreeRoot(), root);
    EXPECT_EQ(loose[0]->GetParent(), molecule);
    EXPECT_EQ(loose[1]->GetParent(), molecule);
    EXPECT_EQ(loose[0]->FindBond(loose[1])->GetParent(), molecule);
    EXPECT_EQ(other->GetParent(), root);
    EXPECT_TRUE(loose[1]->IsBonded(b[0]));
}

// One molecule is nested in the other, so bonding across them must move neither atoms nor
// containers.
TEST_F(SketchBondTest, NestedContainersMoveNothing)
{
    auto* outer = new Molecule(root);
    auto* inner = new Molecule(outer);
    const std::vector<Atom3d*> a = AddChain(outer, 2, Point3d());
    const std::vector<Atom3d*> b = AddChain(inner, 2, Point3d(0.0, 5.0, 0.0));
    // The same check with the atoms in both orders, outer to inner and then inner to outer.
    for (const auto& [first, second] : {std::pair{a[1], b[0]}, std::pair{b[1], a[0]}}) {
        CmdSketchBond command(first, second, Bond::Single);
        ASSERT_TRUE(command.Do(&doc));
        EXPECT_EQ(inner->GetParent(), outer);
        EXPECT_EQ(a[0]->GetParent(), outer);
        EXPECT_EQ(b[0]->GetParent(), inner);
        EXPECT_TRUE(first->IsBonded(second));
    }
    EXPECT_EQ(CountOf(*root, Molecule::classType), 2);
}

// A bond from an atom to itself returns false, and the description, selection of a[0] included,
// has no first difference.
TEST_F(SketchBondTest, AnAtomToItselfFailsAndChangesNothing)
{
    auto* molecule = new Molecule(root);
    const std::vector<Atom3d*> a = AddChain(molecule, 2, Point3d());
    a[0]->Select(false);
    const std::string before = Describe(doc);
    CmdSketchBond command(a[1], a[1], Bond::Single);
    EXPECT_FALSE(command.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), before), "");
}

// a[1] and a[2] are already bonded, so the bond count stays 2 and the existing bond turns double;
// the selection becomes the second argument and that bond, clearing a[0].
TEST_F(SketchBondTest, AnExistingBondIsRetypedAndOnlyTheSecondAtomAndBondAreSelected)
{
    auto* molecule = new Molecule(root);
    const std::vector<Atom3d*> a = AddChain(molecule, 3, Point3d());
    a[0]->Select(false);
    CmdSketchBond command(a[2], a[1], Bond::Double);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(CountOf(*root, Bond::classType), 2);
    Bond* bond = a[1]->FindBond(a[2]);
    EXPECT_EQ(bond->GetType(), Bond::Double);
    EXPECT_EQ(Selected(*root), (std::vector<std::string>{a[1]->GetInvariant(), bond->GetInvariant()}));
}

// Bonding a[5] to a[0] closes a six-membered ring; the tail bonded to a[0] hangs outside it.
TEST_F(SketchBondTest, ABondWithinOneFragmentFlagsTheRingItCloses)
{
    auto* molecule = new Molecule(root);
    const std::vector<Atom3d*> a = AddChain(molecule, 6, Point3d());
    Atom3d* tail = AddAtom(molecule, "C", Point3d(-1.5, 0.0, 0.0));
    tail->MakeBond(a[0], Bond::Single);
    CmdSketchBond command(a[5], a[0], Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(a[i]->FindBond(a[(i + 1) % 6])->IsInRing()) << i;
    EXPECT_FALSE(tail->FindBond(a[0])->IsInRing());
}

// Hidden hydrogens selected with everything must not show up selected later.
TEST(SketchAtom, UnselectsHiddenObjectsToo)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
    chain[0]->UpdateHydrogens(Atom::AllAtoms, true);
    const std::vector<Atom*> hydrogens = Hydrogens(*chain[0]);
    ASSERT_FALSE(hydrogens.empty());
    // Everything is selected, hydrogens included, before they are deactivated; they are
    // reactivated after the command so Selected would list any that stayed selected.
    doc.GetTreeRoot()->Select(true);
    for (Atom* hydrogen : hydrogens)
        hydrogen->Deactivate();
    CmdSketchAtom command(chain[1], Point3d(0.0, 0.0, 1.5), "C", Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    for (Atom* hydrogen : hydrogens)
        hydrogen->Activate();
    Bond* bond = chain[1]->FindBond(command.GetCreatedAtom());
    EXPECT_EQ(Selected(*doc.GetTreeRoot()),
              (std::vector<std::string>{command.GetCreatedAtom()->GetInvariant(), bond->GetInvariant()}));
}
