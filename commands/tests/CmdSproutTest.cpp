/*
 * Tests for the sprouting commands CmdSproutAtom, CmdSproutChain and CmdSproutRing. They check the
 * geometry of placed atoms, bonds and ring flags, hydrogen handling, and what Do returns. The
 * chain and ring commands take a start object (atom, bond or null), the atoms of a previous step,
 * an origin, a direction, a count and further flags. GetCreatedAtoms reports what the last run
 * built. The drag tests replay a drag as a series of steps, each fed the atoms of the step before
 * and merged into a copy of the first. Restoring a checkpoint and running that merged entry, or a
 * copy of it, must then reproduce the final document.
 */
#include "commands/CmdSproutAtom.h"
#include "commands/CmdSproutChain.h"
#include "commands/CmdSproutRing.h"
#include "commands/tests/SketchDocs.h"
#include "core/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orlun_MolecularDataModel;
using namespace SketchDocs;

namespace {

// Copies an OrdCollection of created atoms into a vector, casting each element to Atom3d.
std::vector<Atom3d*> AtomsOf(const OrdCollection& atoms)
{
    std::vector<Atom3d*> out;
    for (int i = 0; i < atoms.GetSize(); ++i)
        out.push_back(static_cast<Atom3d*>(atoms.GetAt(i)));
    return out;
}

// Compares by distance, so the 1e-3 tolerance bounds the whole offset rather than each coordinate.
void ExpectNear(const Point3d& actual, const Point3d& expected, const char* what)
{
    EXPECT_NEAR(actual.Distance(expected), 0.0, 1e-3) << what;
}

} // namespace

// Sprouting on terminal chain[1] bonds the new O to chain[0], which ends with two bonds.
TEST(SproutAtom, OnATerminalAtomGrowsFromItsNeighbourAndSelectsTheNewAtom)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 2, Point3d());
    CmdSproutAtom command(chain[1], "O", Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    ASSERT_EQ(chain[0]->GetNumBonds(), 2);
    auto* made = static_cast<Atom3d*>(chain[0]->GetAttached(1));
    EXPECT_EQ(made->GetElementSymbol(), "O");
    const Point3d along = chain[1]->GetXYZ() - chain[0]->GetXYZ();
    // The expected point lies along chain[0]→chain[1], scaled so it is 2r from chain[0], where r
    // is chain[0]'s covalent radius.
    ExpectNear(made->GetXYZ(), chain[0]->GetXYZ() + along * (2.0 * chain[0]->GetCovalentRadius() / along.Length()),
               "twice the neighbour's covalent radius along the bond");
    // Only the new atom ends up selected.
    EXPECT_EQ(Selected(*doc.GetTreeRoot()), std::vector<std::string>{made->GetInvariant()});
}

// On a middle atom with two neighbours Do still succeeds, but the atom count stays 3 and only that
// atom becomes selected.
TEST(SproutAtom, OnAnAtomWithTwoNeighboursMakesNothingAndSelectsIt)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 3, Point3d());
    CmdSproutAtom command(chain[1], "C", Bond::Single);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 3);
    EXPECT_EQ(Selected(*doc.GetTreeRoot()), std::vector<std::string>{chain[1]->GetInvariant()});
}

TEST(SproutChain, WithoutAStartAZigZagOf154)
{
    ChemDoc doc;
    OrdCollection none;
    // No start and no previous atoms: four atoms start at (1, 2, 3) heading along +y, in Stick
    // style.
    CmdSproutChain command(nullptr, none, Point3d(1.0, 2.0, 3.0), Point3d(0.0, 2.0, 0.0), 4, 0, Atom::Stick, 0);
    ASSERT_TRUE(command.Do(&doc));
    OrdCollection made;
    command.GetCreatedAtoms(made);
    const std::vector<Atom3d*> atoms = AtomsOf(made);
    ASSERT_EQ(atoms.size(), 4u);
    // Along +x turned onto +y: x steps of 0.866 and y steps of 0.5 bond lengths.
    const double along = 0.866 * 1.54;
    const double aside = 0.5 * 1.54;
    ExpectNear(atoms[0]->GetXYZ(), Point3d(1.0, 2.0, 3.0), "first atom at the origin");
    ExpectNear(atoms[3]->GetXYZ(), Point3d(1.0 - aside, 2.0 + 3 * along, 3.0), "last atom");
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(atoms[i]->GetXYZ().Distance(atoms[i - 1]->GetXYZ()), 1.54, 1e-4);
        EXPECT_TRUE(atoms[i]->IsBonded(atoms[i - 1]));
        EXPECT_EQ(atoms[i]->GetDisplayStyle(), Atom::Stick);
    }
    // Atoms one apart share x, so they are 2 × along ≈ 2.667 apart, the spacing of a 120° zigzag.
    EXPECT_NEAR(atoms[2]->GetXYZ().Distance(atoms[0]->GetXYZ()), 2.0 * along, 1e-4);
    // A chain built from nothing leaves nothing selected.
    EXPECT_TRUE(Selected(*doc.GetTreeRoot()).empty());
}

TEST(SproutChain, TwoAtomsDrawnOnTheScreenFollowTheViewRotationAndThreeDoNot)
{
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        ChemDoc plain;
        ChemDoc turned;
        *turned.GetMatrix() = Matrix4x4(Point3d(1.0, 2.0, 0.5), 70.0);
        OrdCollection none;
        // The same command object runs on both documents; GetCreatedAtoms after each Do reports
        // that run's atoms.
        CmdSproutChain command(nullptr, none, Point3d(1.0, 1.0, 1.0), Point3d(1.0, 0.0, 0.0), count, 0, 1, 1);
        ASSERT_TRUE(command.Do(&plain));
        OrdCollection flat;
        command.GetCreatedAtoms(flat);
        ASSERT_TRUE(command.Do(&turned));
        OrdCollection viewed;
        command.GetCreatedAtoms(viewed);
        const std::vector<Atom3d*> a = AtomsOf(flat);
        const std::vector<Atom3d*> b = AtomsOf(viewed);
        ASSERT_EQ(b.size(), static_cast<size_t>(count));
        ExpectNear(b[0]->GetXYZ(), a[0]->GetXYZ(), "the first atom stays");
        const Point3d drawn = b[1]->GetXYZ() - b[0]->GetXYZ();
        // For two atoms the drawn bond, rotated by the view matrix, equals the bond built without
        // a view turn: the direction is taken on screen; for three the bond vectors match
        // unrotated.
        if (count == 2)
            ExpectNear(turned.GetMatrix()->Rotate(drawn), a[1]->GetXYZ() - a[0]->GetXYZ(), "seen as drawn");
        else
            ExpectNear(drawn, a[1]->GetXYZ() - a[0]->GetXYZ(), "not turned");
    }
}

TEST(SproutChain, FromAHydrogenTheHydrogenBecomesTheFirstCarbon)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    Atom3d* carbon = AddAtom(molecule, "C", Point3d());
    carbon->UpdateHydrogens(Atom::AllAtoms, true);
    ASSERT_EQ(Hydrogens(*carbon).size(), 4u);
    auto* hydrogen = static_cast<Atom3d*>(Hydrogens(*carbon).front());
    OrdCollection none;
    // A chain of four starting at a hydrogen of a carbon that has four.
    CmdSproutChain command(hydrogen, none, hydrogen->GetXYZ(), Point3d(1.0, 0.0, 0.0), 4, 0, 1, 0);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(hydrogen->GetElementSymbol(), "C");
    OrdCollection made;
    command.GetCreatedAtoms(made);
    const std::vector<Atom3d*> atoms = AtomsOf(made);
    // The converted hydrogen counts as the first chain atom, so only three atoms are created.
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_TRUE(hydrogen->IsBonded(atoms[0]));
    int carbons = 0;
    DescendentIterator walk(doc.GetTreeRoot(), Atom::classType, false);
    while (Object* atom = walk.GetNext())
        carbons += static_cast<Atom*>(atom)->GetAtomicNumber() == 6 ? 1 : 0;
    // Five carbons: the original, the converted hydrogen and the three new atoms.
    EXPECT_EQ(carbons, 5);
    // The chain's atoms carry hydrogens: the start was one.
    EXPECT_EQ(Hydrogens(*atoms.back()).size(), 3u);
}

TEST(SproutChain, WithoutOriginAndDirectionTheChainIsFusedOnTheStart)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> start = AddChain(molecule, 2, Point3d());
    OrdCollection none;
    // With zero origin and direction the start atom is the chain's first of three, so two atoms
    // are created, the first 1.54 from the start, for four atoms in all.
    CmdSproutChain command(start[1], none, Point3d(), Point3d(), 3, 0, 1, 0);
    ASSERT_TRUE(command.Do(&doc));
    OrdCollection made;
    command.GetCreatedAtoms(made);
    const std::vector<Atom3d*> atoms = AtomsOf(made);
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_TRUE(start[1]->IsBonded(atoms[0]));
    EXPECT_NEAR(start[1]->GetXYZ().Distance(atoms[0]->GetXYZ()), 1.54, 1e-3);
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 4);
}

TEST(SproutRing, OnABondTakesItsLengthRegularAndPlanar)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    // Neither bond atom is terminal: a changed terminal atom moves along its bond.
    Atom3d* a = AddAtom(molecule, "C", Point3d(0.0, 0.0, 0.0));
    Atom3d* b = AddAtom(molecule, "C", Point3d(1.4, 0.0, 0.0));
    Atom3d* side = AddAtom(molecule, "C", Point3d(2.1, 1.2, 0.3));
    Atom3d* other = AddAtom(molecule, "C", Point3d(-0.7, 1.2, 0.2));
    // The 1.4 bond between a and b fixes the ring's side length.
    Bond* bond = a->MakeBond(b, Bond::Single);
    b->MakeBond(side, Bond::Single);
    a->MakeBond(other, Bond::Single);
    OrdCollection none;
    CmdSproutRing command(bond, none, Point3d(), Point3d(), 6, 0, 1);
    ASSERT_TRUE(command.Do(&doc));
    OrdCollection made;
    command.GetCreatedAtoms(made);
    // The ring is the bond's two atoms followed by the four created ones.
    std::vector<Atom3d*> ring = {a, b};
    for (Atom3d* atom : AtomsOf(made))
        ring.push_back(atom);
    ASSERT_EQ(ring.size(), 6u);
    // The normal of the plane through the first three atoms; every atom's offset from ring[0] must
    // be perpendicular to it.
    Point3d normal = (ring[1]->GetXYZ() - ring[0]->GetXYZ()).Cross(ring[2]->GetXYZ() - ring[0]->GetXYZ());
    normal.Normalize();
    for (size_t i = 0; i < 6; ++i) {
        Atom3d* next = ring[(i + 1) % 6];
        EXPECT_NEAR(ring[i]->GetXYZ().Distance(next->GetXYZ()), 1.4, 1e-3) << i;
        // In a regular hexagon atoms two apart are side × √3 apart, here 1.4 × 1.732 ≈ 2.425.
        EXPECT_NEAR(ring[i]->GetXYZ().Distance(ring[(i + 2) % 6]->GetXYZ()), 1.4 * std::sqrt(3.0), 1e-3) << i;
        EXPECT_NEAR(normal.Dot(ring[i]->GetXYZ() - ring[0]->GetXYZ()), 0.0, 1e-3) << i;
        ASSERT_TRUE(ring[i]->IsBonded(next)) << i;
        EXPECT_TRUE(ring[i]->FindBond(next)->IsInRing()) << i;
    }
    // The side atom's bond to b stays outside the ring.
    EXPECT_FALSE(b->FindBond(side)->IsInRing());
}

TEST(SproutRing, ALoneAtomIsReplacedAndAnAtomWithNeighboursFused)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    Atom3d* lone = AddAtom(molecule, "N", Point3d(5.0, 5.0, 5.0));
    OrdCollection none;
    // A five-ring on a lone N with direction +z and CPK style.
    CmdSproutRing onLone(lone, none, Point3d(), Point3d(0.0, 0.0, 1.0), 5, 0, Atom::CPK);
    ASSERT_TRUE(onLone.Do(&doc));
    OrdCollection made;
    onLone.GetCreatedAtoms(made);
    const std::vector<Atom3d*> ring = AtomsOf(made);
    ASSERT_EQ(ring.size(), 5u);
    // The lone atom is replaced: five atoms in the document, all carbon, the first at the N's old
    // place.
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 5);
    ExpectNear(ring[0]->GetXYZ(), Point3d(5.0, 5.0, 5.0), "the first ring atom takes the lone atom's place");
    for (Atom3d* atom : ring) {
        EXPECT_EQ(atom->GetElementSymbol(), "C");
        EXPECT_EQ(atom->GetDisplayStyle(), Atom::CPK);
    }

    // A three-ring on ring[0], which already has two ring neighbours, is fused on it.
    CmdSproutRing onAtom(ring[0], none, Point3d(), Point3d(), 3, 0, 1);
    ASSERT_TRUE(onAtom.Do(&doc));
    onAtom.GetCreatedAtoms(made);
    // made held five atoms and now holds two, so GetCreatedAtoms refills its collection rather
    // than adding to it; the three-ring adds two atoms and two bonds to ring[0].
    EXPECT_EQ(made.GetSize(), 2);
    EXPECT_EQ(ring[0]->GetNumBonds(), 4);
}

TEST(SproutRing, AnAromaticRingHasAromaticBondsAllRound)
{
    ChemDoc doc;
    OrdCollection none;
    // The sixth argument set to 1 makes every one of the six bonds aromatic.
    CmdSproutRing command(nullptr, none, Point3d(), Point3d(), 6, 1, 1);
    ASSERT_TRUE(command.Do(&doc));
    DescendentIterator walk(doc.GetTreeRoot(), Bond::classType, false);
    int bonds = 0;
    while (Object* bond = walk.GetNext()) {
        ++bonds;
        EXPECT_EQ(static_cast<Bond*>(bond)->GetType(), Bond::Aromatic);
    }
    EXPECT_EQ(bonds, 6);
}

TEST(SproutRing, TooFewAtomsBuildAndDeleteNothing)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    Atom3d* lone = AddAtom(molecule, "N", Point3d(5.0, 5.0, 5.0));
    lone->Select(false);
    OrdCollection none;
    // A free six-ring so the later copy has an earlier run to report.
    CmdSproutRing ring(nullptr, none, Point3d(), Point3d(), 6, 0, 1);
    ASSERT_TRUE(ring.Do(&doc));
    // Selected again after the ring run, so the snapshot holds it selected whatever that run did.
    lone->Select(false);
    const std::string before = Describe(doc);
    // A two-ring and a zero-atom chain both fail and must leave no first difference.
    CmdSproutRing two(lone, none, Point3d(), Point3d(), 2, 0, 1);
    EXPECT_FALSE(two.Do(&doc));
    CmdSproutChain empty(lone, none, Point3d(), Point3d(), 0, 0, 1, 0);
    EXPECT_FALSE(empty.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), before), "");

    // A run that builds nothing reports no atoms of an earlier run.
    std::unique_ptr<CmdSproutRing> copy(static_cast<CmdSproutRing*>(ring.Copy()));
    OrdCollection made;
    copy->GetCreatedAtoms(made);
    EXPECT_EQ(made.GetSize(), 6);
    CmdSproutRing shrunk(nullptr, none, Point3d(), Point3d(), 2, 0, 1);
    // Merging a two-atom step into the copy is accepted, but running it builds nothing, and
    // GetCreatedAtoms then reports zero atoms, not the six of the run it was copied from.
    ASSERT_TRUE(copy->Merge(&shrunk));
    EXPECT_FALSE(copy->Do(&doc));
    copy->GetCreatedAtoms(made);
    EXPECT_EQ(made.GetSize(), 0);
}

namespace {

// The steps of one drag, each built with the atoms of the step before, run
// as the command processor runs them with merging asked: the first step's
// copy is the undo entry, and every later step merges into it.
template <class Step, class MakeStep>
std::unique_ptr<Command> Drag(ChemDoc& doc, int steps, MakeStep makeStep)
{
    // Empty until the first step, whose copy becomes the entry; every later step must merge into
    // it.
    std::unique_ptr<Command> entry;
    OrdCollection previous;
    for (int i = 0; i < steps; ++i) {
        // makeStep gets the step index and the atoms of the step before; the first step sees an
        // empty collection.
        std::unique_ptr<Step> step(makeStep(i, previous));
        EXPECT_TRUE(step->Do(&doc));
        // Overwrites previous with this step's atoms for the next step.
        step->GetCreatedAtoms(previous);
        if (entry == nullptr)
            entry.reset(step->Copy());
        else
            EXPECT_TRUE(entry->Merge(step.get())) << "step " << i;
    }
    return entry;
}

// Undo restores the state before the drag; redo runs the entry's command.
void ExpectUndoRedo(ChemDoc& doc, const ChemDoc& before, Command& entry)
{
    const std::string after = Describe(doc);
    // Restoring the checkpoint plays the part of undo; running the entry again must match the
    // state after the drag.
    ASSERT_TRUE(doc.RestoreCheckpoint(&before));
    ASSERT_TRUE(entry.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), after), "") << "redo";
    // A copy of the merged entry must replay the same, so Copy keeps what was merged in.
    std::unique_ptr<Command> copy(entry.Copy());
    ASSERT_TRUE(doc.RestoreCheckpoint(&before));
    ASSERT_TRUE(copy->Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), after), "") << "redo of a copy";
}

} // namespace

TEST(SproutDrag, ThreeMergedChainStepsReplayAsTheLast)
{
    ChemDoc doc;
    doc.SetUpdateHydrogens(true);
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> base = AddChain(molecule, 3, Point3d());
    base[2]->UpdateHydrogens(Atom::AllAtoms, true);
    const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    Atom3d* start = base[2];
    const Point3d origin = start->GetXYZ();
    // Steps grow chains of 3, 4 and 5 atoms from base[2] in a turning direction, with the sixth
    // argument alternating 0, 1, 0.
    std::unique_ptr<Command> entry = Drag<CmdSproutChain>(doc, 3, [&](int i, OrdCollection& previous) {
        return new CmdSproutChain(start, previous, origin, Point3d(1.0, 0.3 * i, 0.1), 3 + i, i % 2, 1, 0);
    });
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType) - CountOf(*before->GetTreeRoot(), Atom::classType) > 0,
              true);
    ExpectUndoRedo(doc, *before, *entry);
}

TEST(SproutDrag, ThreeMergedRingStepsReplayAsTheLast)
{
    // The same drag without a start, then on the chain's middle bond.
    for (bool onBond : {false, true}) {
        SCOPED_TRACE(onBond ? "on a bond" : "alone");
        ChemDoc doc;
        auto* molecule = new Molecule(doc.GetTreeRoot());
        // A terminal bond atom would move when ring atoms merge into it, and
        // removing a step does not move it back: the bond is inside a chain.
        const std::vector<Atom3d*> base = AddChain(molecule, 4, Point3d());
        Object* start = onBond ? static_cast<Object*>(base[1]->FindBond(base[2])) : nullptr;
        const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
        std::unique_ptr<Command> entry = Drag<CmdSproutRing>(doc, 3, [&](int i, OrdCollection& previous) {
            // Ring sizes 4, 5 and 6 with the origin rising in z; only the last step is aromatic.
            return new CmdSproutRing(start, previous, Point3d(4.0, 0.0, i), Point3d(0.0, 0.0, 1.0), 4 + i, i == 2, 1);
        });
        // On the bond the last ring takes in the chain's end, which it overlaps.
        EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), onBond ? 7 : 10);
        ExpectUndoRedo(doc, *before, *entry);
    }
}

TEST(SproutDrag, AStepOnItsOwnEntryStillRemovesTheStepBefore)
{
    ChemDoc doc;
    OrdCollection none;
    CmdSproutChain first(nullptr, none, Point3d(), Point3d(1.0, 0.0, 0.0), 3, 0, 1, 0);
    ASSERT_TRUE(first.Do(&doc));
    OrdCollection previous;
    first.GetCreatedAtoms(previous);
    // The checkpoint is taken after the first chain, so undo of the second step returns here.
    const std::unique_ptr<ChemDoc> middle(doc.CreateCheckpoint());
    // Given the first step's atoms but run unmerged, the second step must still remove them: five
    // atoms and one molecule remain.
    CmdSproutChain second(nullptr, previous, Point3d(), Point3d(0.0, 1.0, 0.0), 5, 0, 1, 0);
    ASSERT_TRUE(second.Do(&doc));
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Molecule::classType), 1);
    // The second step alone serves as the entry, redone from the state after the first chain.
    ExpectUndoRedo(doc, *middle, second);
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 5);
}

TEST(SproutDrag, AnotherStartOrKindIsNoStepOfTheDrag)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> base = AddChain(molecule, 2, Point3d());
    OrdCollection none;
    CmdSproutChain chain(base[0], none, Point3d(), Point3d(), 3, 0, 1, 0);
    CmdSproutChain elsewhere(base[1], none, Point3d(), Point3d(), 3, 0, 1, 0);
    CmdSproutChain same(base[0], none, Point3d(), Point3d(), 4, 0, 1, 0);
    CmdSproutRing ring(base[0], none, Point3d(), Point3d(), 3, 0, 1);
    // Merge refuses a step with another start atom, and a step of the other command kind in either
    // direction; the same start with a different count merges.
    EXPECT_FALSE(chain.Merge(&elsewhere));
    EXPECT_FALSE(chain.Merge(&ring));
    EXPECT_FALSE(ring.Merge(&chain));
    EXPECT_TRUE(chain.Merge(&same));
}
