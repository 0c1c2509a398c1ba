/*
 * Tests the tether command, which either joins selected atoms of different molecules into a
 * TupleMonitor under the tree root or extends a selected tether. It also tests the two commands
 * that show or hide every tether and every tether's lines. Each test builds three three-carbon
 * molecules, selects through the document's tree and runs a command against the document. It then
 * finds the tethers by walking the tree for TupleMonitor objects.
 */
#include "commands/CmdTupleMonitor.h"
#include "commands/tests/BuiltMolecules.h"

#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;
using BuiltMolecules::ZigZag;

namespace {

// Scans the monitor's items by pointer identity and returns true at the first match; a monitor
// with no items gives false.
bool TupleWatches(const Monitor& monitor, const Object* object)
{
    for (int i = 0; i < monitor.GetNumItemsMonitoring(); ++i)
        if (monitor.GetItem(i) == object)
            return true;
    return false;
}

// Three molecules let a tether span two of them while the third stays free to extend it with.
struct ThreeMolecules {
    ChemDoc doc;
    std::vector<Atom3d*> a;
    std::vector<Atom3d*> b;
    std::vector<Atom3d*> c;
    // ZigZag(3) builds molecule a, and the second and third chains are offset to y = 6 and y = 12.
    ThreeMolecules()
        : a(Carbons(doc, ZigZag(3))), b(Carbons(doc, ZigZag(3, Point3d(0.0, 6.0, 0.0)))),
          c(Carbons(doc, ZigZag(3, Point3d(0.0, 12.0, 0.0))))
    {
    }
    TreeRoot& Root() { return *doc.GetTreeRoot(); }
    // A tether made by the command from the atoms, left unselected.
    TupleMonitor* Tether(const std::vector<Atom*>& atoms)
    {
        Root().UnSelect(true);
        for (Atom* atom : atoms)
            atom->Select(false);
        CmdTupleMonitor command;
        EXPECT_TRUE(command.Do(&doc));
        std::vector<TupleMonitor*> all = Tethers();
        // The newest tether is taken as the last one in tree order; the result is null only if the
        // walk finds no tether at all.
        return all.empty() ? nullptr : all.back();
    }
    std::vector<TupleMonitor*> Tethers()
    {
        std::vector<TupleMonitor*> tethers;
        DescendentIterator walk(&Root(), TupleMonitor::classType, false);
        while (Object* object = walk.GetNext())
            tethers.push_back(static_cast<TupleMonitor*>(object));
        return tethers;
    }
};

} // namespace

TEST(CmdTupleMonitor, AtomsOfTwoMoleculesMakeATetherNumberedByCount)
{
    ThreeMolecules three;
    three.a[0]->Select(false);
    three.b[0]->Select(false);
    CmdTupleMonitor command;
    EXPECT_TRUE(command.IsSuitable(&three.doc));
    EXPECT_EQ(command.GetMenuName(&three.doc), "&Create Tether");
    ASSERT_TRUE(command.Do(&three.doc));
    ASSERT_EQ(three.Tethers().size(), 1u);
    TupleMonitor* first = three.Tethers()[0];
    EXPECT_EQ(first->GetParent(), &three.Root());
    // IDs count the tethers made so far: the first is 1 and the next is 2.
    EXPECT_EQ(first->GetID(), 1);
    EXPECT_FALSE(first->GetDisplayLines());
    // Running the command clears the selection it was built from.
    EXPECT_FALSE(three.Root().IsAnySelected());

    // Lines follow the tethers that show them.
    first->SetDisplayLines(true);
    TupleMonitor* second = three.Tether({three.a[1], three.c[1]});
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetID(), 2);
    EXPECT_TRUE(second->GetDisplayLines());
}

TEST(CmdTupleMonitor, WhatATetherCanBeExtendedBy)
{
    ThreeMolecules three;
    TupleMonitor* tether = three.Tether({three.a[0], three.b[0]});
    ASSERT_NE(tether, nullptr);
    TupleMonitor* other = three.Tether({three.a[2], three.b[2]});
    const struct {
        const char* name;
        std::vector<Object*> selected;
        bool suitable;
    } cases[] = {
        {"an atom of a new molecule", {tether, three.c[0]}, true},
        {"an atom of a molecule it reaches", {tether, three.b[1]}, false},
        {"two atoms of one new molecule", {tether, three.c[0], three.c[1]}, false},
        {"two tethers", {tether, other}, false},
        {"one atom alone", {three.a[1]}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        three.Root().UnSelect(true);
        for (Object* object : c.selected)
            object->Select(false);
        CmdTupleMonitor command;
        EXPECT_EQ(command.IsSuitable(&three.doc), c.suitable);
        if (c.selected.front() == tether) {
            EXPECT_EQ(command.GetMenuName(&three.doc), "Add &Objects to Tether");
        }
    }
    three.Root().UnSelect(true);
    tether->Select(false);
    three.c[0]->Select(false);
    ASSERT_TRUE(CmdTupleMonitor().Do(&three.doc));
    // Extending adds c[0] to the two atoms already watched, so the tether watches 3 and no third
    // tether is made.
    EXPECT_EQ(tether->GetNumItemsMonitoring(), 3);
    EXPECT_TRUE(TupleWatches(*tether, three.c[0]));
    EXPECT_EQ(three.Tethers().size(), 2u);
}

TEST(CmdHideShowAlignments, ShowsAllWhenOneIsHiddenThenHidesAll)
{
    ThreeMolecules three;
    CmdHideShowAlignments command;
    EXPECT_FALSE(command.IsSuitable(&three.doc));
    TupleMonitor* first = three.Tether({three.a[0], three.b[0]});
    TupleMonitor* second = three.Tether({three.a[1], three.c[1]});
    EXPECT_TRUE(command.IsSuitable(&three.doc));
    // Hiding just one tether makes the command offer Show; one run shows both tethers and the next
    // run hides both.
    second->SetInvisible(false);
    EXPECT_EQ(command.GetMenuName(&three.doc), "Show &Tethers");
    ASSERT_TRUE(command.Do(&three.doc));
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(command.GetMenuName(&three.doc), "Hide &Tethers");
    ASSERT_TRUE(command.Do(&three.doc));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
}

TEST(CmdToggleTupleLines, ShowsAllLinesWhenOneHidesThemThenHidesAll)
{
    ThreeMolecules three;
    CmdToggleTupleLines command;
    EXPECT_FALSE(command.IsSuitable(&three.doc));
    TupleMonitor* first = three.Tether({three.a[0], three.b[0]});
    TupleMonitor* second = three.Tether({three.a[1], three.c[1]});
    EXPECT_TRUE(command.IsSuitable(&three.doc));
    // One tether showing lines and one not makes the command offer Show, so a run turns lines on
    // for both before the second run turns them off.
    first->SetDisplayLines(true);
    EXPECT_EQ(command.GetMenuName(&three.doc), "Show Tether &Lines");
    ASSERT_TRUE(command.Do(&three.doc));
    EXPECT_TRUE(first->GetDisplayLines());
    EXPECT_TRUE(second->GetDisplayLines());
    EXPECT_EQ(command.GetMenuName(&three.doc), "Hide Tether &Lines");
    ASSERT_TRUE(command.Do(&three.doc));
    EXPECT_FALSE(first->GetDisplayLines());
    EXPECT_FALSE(second->GetDisplayLines());
}
