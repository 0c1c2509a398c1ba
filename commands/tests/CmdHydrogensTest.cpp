/*
 * Tests that the hybridization, hydrogen and marker commands turn words into settings and
 * captions, then runs them on small documents. The word tables show which spellings are accepted
 * and what every other text falls back to. The Methylamine fixture builds hydrogens and hides
 * them, so show, hide, add-polar and remove can be checked against the document's hide-hydrogens
 * setting. The marker tests check where a head marker is placed and when a marker command declines
 * to change anything.
 */
#include "commands/CmdAddMarker.h"
#include "commands/CmdHybridization.h"
#include "commands/CmdHydrogens.h"
#include "commands/tests/SketchDocs.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;
using namespace SketchDocs;

TEST(HybridizationWords, TheWholeTextIsOneWordWithoutRegardToCase)
{
    const struct {
        const char* word;
        int value;
    } cases[] = {
        {"sp", 1},           {"LINEAR", 1},          {"sp2", 2},          {"Trigonal", 2},
        {"SP3", 3},          {"tetrahedral", 3},     {"squareplanar", 4}, {"trigonalbipyramid", 5},
        {"squarepyramid", 6}, {"trigonalantiprism", 7}, {"trigonalprism", 8}, {"octahedral", 9},
        {"pentagonalbipyramid", 10}, {"squareantiprism", 11}, {"autodetect", 12}, {"sp 3", 12},
        {" sp3", 12},        {"", 12},
    };
    // Matching ignores case but covers the whole text, so "SP3" gives 3 while "sp 3", " sp3" and
    // the empty word fall back to 12, the same as "autodetect".
    for (const auto& c : cases) {
        std::unique_ptr<Command> command(CmdHybridization::Create(c.word));
        EXPECT_EQ(static_cast<CmdHybridization&>(*command).GetHybridization(), c.value) << '"' << c.word << '"';
        EXPECT_EQ(command->GetName(), "Change Hybridization");
    }
}

TEST(HydrogenWords, LowerCasedThenComparedExactly)
{
    const struct {
        const char* text;
        // Lower-casing applies before an exact match, so "DELETE" removes, while "hide " with its
        // trailing space and "remove" fall back to adding for all atoms.
        CmdHydrogens::hOperation operation;
        Atom::HydrogenSet set;
        const char* caption;
    } cases[] = {
        {"add", CmdHydrogens::hAdd, Atom::AllAtoms, "Add Hydrogens"},
        {"AddPolar", CmdHydrogens::hAdd, Atom::AllButCarbon, "Add Hydrogens"},
        {"show", CmdHydrogens::hShow, Atom::AllAtoms, "Show Hydrogens"},
        {"DELETE", CmdHydrogens::hRemove, Atom::AllAtoms, "Remove Hydrogens"},
        {"hide", CmdHydrogens::hHide, Atom::AllAtoms, "Hide Hydrogens"},
        {"hide ", CmdHydrogens::hAdd, Atom::AllAtoms, "Add Hydrogens"},
        {"remove", CmdHydrogens::hAdd, Atom::AllAtoms, "Add Hydrogens"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Command> command(CmdHydrogens::Create(c.text));
        const auto& hydrogens = static_cast<CmdHydrogens&>(*command);
        EXPECT_EQ(hydrogens.GetOperation(), c.operation) << '"' << c.text << '"';
        EXPECT_EQ(hydrogens.GetHydrogenSet(), c.set) << '"' << c.text << '"';
        EXPECT_EQ(command->GetName(), c.caption);
    }
}

TEST(MarkerWords, KindsAndCaptions)
{
    const struct {
        const char* text;
        int type;
        const char* caption;
    } cases[] = {
        {"RGroup", 1, "Add RGroup(s)"}, {"head", 2, "Add Head Marker"}, {"TAIL", 3, "Add Tail Marker"},
        {"other", 1, "Add RGroup(s)"},  {"", 1, "Add RGroup(s)"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Command> command(CmdAddMarker::Create(c.text));
        EXPECT_EQ(static_cast<CmdAddMarker&>(*command).GetMarkerType(), c.type) << '"' << c.text << '"';
        EXPECT_EQ(command->GetName(), c.caption);
    }
    // A default-constructed marker command has no kind and its own generic caption.
    EXPECT_EQ(CmdAddMarker().GetName(), "Add Marker Atom");
}

// Of three selected atoms, only the middle carbon has hydrogens before the change; afterwards the
// first carbon stays bare while the oxygen gains hydrogens, so each atom's result does not depend
// only on whether it had hydrogens itself.
TEST(Hybridization, HydrogensAreMadeAgainFromTheFirstAtomThatHasThemOn)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    Atom3d* bare = AddAtom(molecule, "C", Point3d(0.0, 0.0, 0.0));
    Atom3d* withHydrogens = AddAtom(molecule, "C", Point3d(5.0, 0.0, 0.0));
    Atom3d* oxygen = AddAtom(molecule, "O", Point3d(10.0, 0.0, 0.0));
    withHydrogens->UpdateHydrogens(Atom::AllAtoms, true);
    ASSERT_EQ(Hydrogens(*withHydrogens).size(), 4u);
    for (Atom3d* atom : {bare, withHydrogens, oxygen})
        atom->Select(false);
    CmdHybridization command(Atom::Sp2);
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_TRUE(Hydrogens(*bare).empty());
    EXPECT_FALSE(Hydrogens(*withHydrogens).empty());
    EXPECT_FALSE(Hydrogens(*oxygen).empty());
    for (Atom3d* atom : {bare, withHydrogens, oxygen})
        EXPECT_EQ(atom->GetHybridization(), Atom::Sp2);
}

// No atoms are selected, so the command applies to every atom in the document.
TEST(Hybridization, WithNothingSelectedEveryAtomChanges)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 3, Point3d());
    CmdHybridization command(Atom::Sp);
    ASSERT_TRUE(command.Do(&doc));
    for (Atom3d* atom : chain)
        EXPECT_EQ(atom->GetHybridization(), Atom::Sp);
}

namespace {

// Methylamine with its hydrogens made and hidden.
class Methylamine : public testing::Test {
protected:
    // Each heavy atom gets hydrogens added and then deactivated, which is how the tests below
    // represent hidden hydrogens.
    Methylamine()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        carbon = AddAtom(molecule, "C", Point3d());
        nitrogen = AddAtom(molecule, "N", Point3d(1.47, 0.0, 0.0));
        carbon->MakeBond(nitrogen, Bond::Single);
        for (Atom3d* atom : {carbon, nitrogen}) {
            atom->UpdateHydrogens(Atom::AllAtoms, true);
            for (Atom* hydrogen : Hydrogens(*atom))
                hydrogen->Deactivate();
        }
    }

    static bool AllShown(const Atom& atom)
    {
        for (const Atom* hydrogen : Hydrogens(atom))
            if (!hydrogen->IsActive())
                return false;
        // An atom with no hydrogens does not count as all shown.
        return !Hydrogens(atom).empty();
    }
    // An atom with no hydrogens counts as all hidden.
    static bool AllHidden(const Atom& atom)
    {
        for (const Atom* hydrogen : Hydrogens(atom))
            if (hydrogen->IsActive())
                return false;
        return true;
    }

    ChemDoc doc;
    Atom3d* carbon = nullptr;
    Atom3d* nitrogen = nullptr;
};

} // namespace

// Add-polar excludes carbon, so only nitrogen's hydrogens become active; carbon keeps its three
// hidden ones, and the document's hide setting stays off.
TEST_F(Methylamine, AddPolarShowsTheHydrogensOfNitrogenOnly)
{
    std::unique_ptr<Command> command(CmdHydrogens::Create("addpolar"));
    ASSERT_TRUE(command->Do(&doc));
    EXPECT_TRUE(AllShown(*nitrogen));
    EXPECT_TRUE(AllHidden(*carbon));
    EXPECT_EQ(Hydrogens(*carbon).size(), 3u);
    EXPECT_FALSE(doc.GetHideHydrogens());
}

// Each command is suitable only while some hydrogen is in the state it would change, and hide,
// show and remove each update the document's hide-hydrogens setting.
TEST_F(Methylamine, HideShowAndRemoveKeepTheSettingInStep)
{
    CmdHydrogens hide(CmdHydrogens::hHide, Atom::AllAtoms);
    CmdHydrogens show(CmdHydrogens::hShow, Atom::AllAtoms);
    CmdHydrogens remove(CmdHydrogens::hRemove, Atom::AllAtoms);
    // Hidden hydrogens are no applicable atoms.
    EXPECT_FALSE(hide.IsSuitable(&doc));
    EXPECT_TRUE(show.IsSuitable(&doc));
    ASSERT_TRUE(show.Do(&doc));
    EXPECT_TRUE(AllShown(*carbon) && AllShown(*nitrogen));
    EXPECT_FALSE(show.IsSuitable(&doc));
    EXPECT_TRUE(hide.IsSuitable(&doc));
    ASSERT_TRUE(hide.Do(&doc));
    EXPECT_TRUE(AllHidden(*carbon) && AllHidden(*nitrogen));
    EXPECT_TRUE(doc.GetHideHydrogens());
    ASSERT_TRUE(show.Do(&doc));
    EXPECT_TRUE(remove.IsSuitable(&doc));
    ASSERT_TRUE(remove.Do(&doc));
    // Removing the hydrogens leaves only the carbon and the nitrogen.
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 2);
    EXPECT_FALSE(remove.IsSuitable(&doc));
    EXPECT_FALSE(doc.GetHideHydrogens());
}

// Propane has 3 carbons and 8 hydrogens; replacing the terminal CH3 with a head leaves 2 carbons,
// 3 + 2 hydrogens and the marker, 8 atoms in all.
TEST(AddMarker, AHeadMarkerReplacesATerminalMethyl155FromItsNeighbour)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 3, Point3d());
    for (Atom3d* atom : chain)
        atom->UpdateHydrogens(Atom::AllAtoms, true);
    chain[2]->SetDisplayStyle(Atom::BallAndStick);
    const Point3d from = chain[1]->GetXYZ();
    const Point3d direction = chain[2]->GetXYZ() - from;
    chain[2]->Select(false);
    std::unique_ptr<Command> command(CmdAddMarker::Create("Head"));
    ASSERT_TRUE(command->Do(&doc));
    ASSERT_EQ(CountOf(*doc.GetTreeRoot(), Head::classType), 1);
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 2 + 5 + 1);
    // The head is expected as the last atom attached to chain[1].
    auto* head = static_cast<Atom3d*>(chain[1]->GetAttached(chain[1]->GetNumBonds() - 1));
    ASSERT_TRUE(head->IsA(Head::classType));
    EXPECT_EQ(head->GetNumBonds(), 1);
    EXPECT_EQ(head->GetDisplayStyle(), Atom::BallAndStick);
    EXPECT_NEAR(head->GetXYZ().Distance(from), 1.55, 1e-6);
    // A zero cross product with the old C-C direction means the head sits on the same line, 1.55
    // from chain[1], and it copies the removed atom's display style.
    EXPECT_NEAR((head->GetXYZ() - from).Cross(direction).Length(), 0.0, 1e-6);
}

// The middle carbon has two heavy neighbours, so a tail marker passes IsSuitable but Do fails and
// the description must not change.
TEST(AddMarker, AnAtomWithTwoHeavyNeighboursOrNoKindMakesNothing)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const std::vector<Atom3d*> chain = AddChain(molecule, 3, Point3d());
    chain[1]->UpdateHydrogens(Atom::AllAtoms, true);
    chain[1]->Select(false);
    const std::string before = Describe(doc);
    CmdAddMarker tail(CmdAddMarker::TailMarker);
    EXPECT_TRUE(tail.IsSuitable(&doc));
    EXPECT_FALSE(tail.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(Describe(doc), before), "");

    chain[1]->UnSelect(false);
    chain[0]->Select(false);
    CmdAddMarker none;
    EXPECT_FALSE(none.Do(&doc));
    // Only the middle carbon received hydrogens, two of them, so the count stays at 3 + 2 after
    // the command with no marker kind fails.
    EXPECT_EQ(CountOf(*doc.GetTreeRoot(), Atom::classType), 3 + 2);
    doc.GetTreeRoot()->UnSelect(true);
    // With nothing selected the tail command is no longer suitable.
    EXPECT_FALSE(tail.IsSuitable(&doc));
}
