// Enumerators: what each does with the objects it is fed, fed by iterators and
// collections.

#include "core/DisplayList3D.h"
#include "datamodel/objects/ChildIterator.h"
#include "datamodel/objects/ClassNameEnumerator.h"
#include "datamodel/objects/ClassTypeEnumerator.h"
#include "datamodel/objects/CommonClassNameEnumerator.h"
#include "datamodel/objects/CopyEnumerator.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/DisplayEnumerator.h"
#include "datamodel/objects/ExtentsEnumerator.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SearchEnumerator.h"
#include "datamodel/objects/SelectEnumerator.h"
#include "datamodel/objects/VisibleEnumerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// Draws a dot carrying its identifier.
class Dot : public Geometric {
public:
    using Geometric::Geometric;
    // Each dot carries the object's OID as its id, so the dot ids in a display list show which Dot
    // objects were drawn and in what order.
    void NormalDisplay(DisplayList3D& list) override { list.Add(DotPrimitive(GetXYZ(), Color(), 1, GetOID())); }
};

// Ids come back in the order the dots were added to the list; a list with no dots gives an empty
// vector.
std::vector<unsigned> DotIDs(const DisplayList3D& list)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < list.GetNumDots(); ++i)
        ids.push_back(list.GetDot(i).GetID());
    return ids;
}

// root
//   group "G" (Object)
//     d1 "D1" (Dot at 1,2,3), child x "X" (Object)
//     d2 "D2" (Dot at -1,5,0)
//   flat "F" (Geometric2d)
struct Model {
    // Members are initialised in declaration order, so each parent already exists when its child
    // is built from it: root before group, group before d1, and d1 before x.
    Object root;
    Object* group = new Object(&root);
    Dot* d1 = new Dot(group);
    Object* x = new Object(d1);
    Dot* d2 = new Dot(group);
    Geometric2d* flat = new Geometric2d(&root);

    Model()
    {
        group->SetLabel("G");
        d1->SetLabel("D1");
        x->SetLabel("X");
        d2->SetLabel("D2");
        flat->SetLabel("F");
        d1->SetXYZ(Point3d(1, 2, 3));
        d2->SetXYZ(Point3d(-1, 5, 0));
        for (Object* o : std::vector<Object*>{&root, group, d1, x, d2, flat})
            o->SetDisplayStyle(1);
    }
};

// The walk from root meets Object (root, group), then Geometric (d1), then Object again (x), then
// Geometric2d (flat). Each listing keeps one entry per class, in the order the class first turns
// up.
TEST(Enumerator, ClassListingsInOrderOfFirstAppearance)
{
    Model model;
    // The 99 must not survive: the expected list holds only the three class types found by the
    // walk.
    ClassTypeArray types{99}; // emptied by Initialize
    ClassTypeEnumerator typeEnumerator(&types, nullptr);
    DescendentIterator all(&model.root, false);
    EXPECT_TRUE(all.Enumerate(typeEnumerator));
    EXPECT_EQ(types, (ClassTypeArray{Object::classType, Geometric::classType, Geometric2d::classType}));

    // The plain name listing gives names in its "XX" form, while the common listing below gives
    // the bare names; "stale" must be gone afterwards as well.
    ClassNameArray names{"stale"};
    ClassNameEnumerator nameEnumerator(&names, nullptr);
    all.Reset();
    EXPECT_TRUE(all.Enumerate(nameEnumerator));
    EXPECT_EQ(names, (ClassNameArray{"XXObject", "XXGeometric", "XXGeometric2d"}));

    // With a filter.
    ClassNameArray common;
    // Excluding Geometric drops d1 and d2, and a Dot counts as Geometric here, which leaves Object
    // and Geometric2d in first-appearance order.
    const FilterType notGeometric(Geometric::classType, Filter::exclude);
    CommonClassNameEnumerator commonEnumerator(&common, &notGeometric);
    all.Reset();
    EXPECT_TRUE(all.Enumerate(commonEnumerator));
    EXPECT_EQ(common, (ClassNameArray{"Object", "Geometric2d"}));
}

// With no output array the enumerator refuses its first object, so Enumerate returns false before
// anything is taken from the walk.
TEST(Enumerator, AListingWithoutOutputEndsTheWalkAtOnce)
{
    Model model;
    ClassNameEnumerator names(nullptr, nullptr);
    ChildIterator children(&model.root, false);
    EXPECT_FALSE(children.Enumerate(names));
    // This GetNext consumes group, so after the second refused Enumerate the next child still
    // waiting is flat.
    EXPECT_EQ(children.GetNext(), model.group); // nothing was taken from the walk

    ClassTypeEnumerator types(nullptr, nullptr);
    EXPECT_FALSE(children.Enumerate(types));
    EXPECT_EQ(children.GetNext(), model.flat);
}

// The source holds d1, null, d1, x, d2. The Geometric filter drops x, the null is skipped and the
// second d1 is a repeat, which leaves count 2 and target {d1, d2}. A null entry does not end this
// walk: Enumerate still returns true.
TEST(Enumerator, CopyPassesEachObjectOnce)
{
    Model model;
    OrdCollection source;
    for (Object* o : std::vector<Object*>{model.d1, nullptr, model.d1, model.x, model.d2})
        source.Add(o);
    OrdCollection target;
    const FilterType geometric(Geometric::classType, Filter::include);
    CopyEnumerator copy(target, &geometric);
    EXPECT_TRUE(source.Enumerate(copy));
    EXPECT_EQ(copy.GetCount(), 2);
    ASSERT_EQ(target.GetSize(), 2);
    EXPECT_EQ(target[0], model.d1);
    EXPECT_EQ(target[1], model.d2);

    // Counted whether or not the target takes it.
    OrdCollection again;
    CopyEnumerator unfiltered(again, nullptr);
    // x offered twice and then a null: only the first x counts or lands in the target.
    unfiltered.AddObject(model.x);
    unfiltered.AddObject(model.x);
    unfiltered.AddObject(nullptr);
    EXPECT_EQ(unfiltered.GetCount(), 1);
    EXPECT_EQ(again.GetSize(), 1);
}

// group draws nothing itself, but its subtree gives d1 and d2. The null entry is skipped, and d1
// on its own draws d1 again, giving d1, d2, d1. Only d2 is selected, so the selected-only pass
// draws d2 alone.
TEST(Enumerator, DisplayDrawsEachObjectWithItsSubtree)
{
    Model model;
    model.d2->Select(false);
    OrdCollection source;
    for (Object* o : std::vector<Object*>{model.group, nullptr, model.d1})
        source.Add(o);

    DisplayList3D all;
    DisplayEnumerator display(all, false, nullptr);
    EXPECT_TRUE(source.Enumerate(display));
    EXPECT_EQ(DotIDs(all), (std::vector<unsigned>{model.d1->GetOID(), model.d2->GetOID(), model.d1->GetOID()}));

    DisplayList3D selected;
    DisplayEnumerator displaySelected(selected, true, nullptr);
    EXPECT_TRUE(source.Enumerate(displaySelected));
    EXPECT_EQ(DotIDs(selected), std::vector<unsigned>{model.d2->GetOID()});

    DisplayList3D filtered;
    // The "D" prefix rejects the entry group ("G"), so its dots are not drawn. The entry d1 passes
    // and is drawn.
    const FilterLabel d("D", Filter::include);
    DisplayEnumerator displayFiltered(filtered, false, &d);
    EXPECT_TRUE(source.Enumerate(displayFiltered));
    EXPECT_EQ(DotIDs(filtered), std::vector<unsigned>{model.d1->GetOID()});
}

TEST(Enumerator, ExtentsOfGeometricObjects)
{
    Model model;
    ExtentsEnumerator none;
    // x has no children, so the walk feeds nothing and reports false. The corners stay at their
    // inverted starting values, so the first point measured replaces both corners.
    ChildIterator leaves(model.x, false);
    EXPECT_FALSE(leaves.Enumerate(none));
    EXPECT_EQ(none.m_minimum, Point3d::maximum);
    EXPECT_EQ(none.m_maximum, Point3d::minimum);
    EXPECT_EQ(none.m_count, 0);

    ExtentsEnumerator extents;
    DescendentIterator all(&model.root, true);
    EXPECT_TRUE(all.Enumerate(extents));
    // From d1 (1,2,3) and d2 (-1,5,0): the per-axis minimum is (-1,2,0) and the maximum is
    // (1,5,3).
    EXPECT_EQ(extents.m_minimum, Point3d(-1, 2, 0));
    EXPECT_EQ(extents.m_maximum, Point3d(1, 5, 3));
    EXPECT_EQ(extents.m_count, 2); // the plain and the 2-D objects are not measured

    // Initialize resets the corners but not the count.
    const FilterLabel d2("D2", Filter::include);
    // Two walks, each passing only D2 at (-1,5,0): the corners collapse to that point while the
    // count reaches 2.
    ExtentsEnumerator filtered(&d2);
    all.Reset();
    EXPECT_TRUE(all.Enumerate(filtered));
    all.Reset();
    EXPECT_TRUE(all.Enumerate(filtered));
    EXPECT_EQ(filtered.m_minimum, Point3d(-1, 5, 0));
    EXPECT_EQ(filtered.m_maximum, Point3d(-1, 5, 0));
    EXPECT_EQ(filtered.m_count, 2);
}

TEST(Enumerator, SearchStopsAtTheFirstMatch)
{
    Model model;
    const FilterLabel d("D", Filter::include);
    SearchEnumerator search(&d);
    DescendentIterator all(&model.root, false);
    // The first object whose label starts with "D" is d1; returning false ends the walk there. The
    // walk goes depth first, so the next object it would give is d1's child x.
    EXPECT_FALSE(all.Enumerate(search));
    EXPECT_EQ(search.GetObject(), model.d1);
    EXPECT_EQ(all.GetNext(), model.x); // the walk stopped at D1

    const FilterLabel none("none", Filter::include);
    SearchEnumerator miss(&none);
    all.Reset();
    // With no match the whole walk runs, Enumerate returns true and no object is held.
    EXPECT_TRUE(all.Enumerate(miss));
    EXPECT_EQ(miss.GetObject(), nullptr);
}

TEST(Enumerator, SelectStopsAtANullEntry)
{
    Model model;
    OrdCollection source;
    for (Object* o : std::vector<Object*>{model.d1, nullptr, model.d2})
        source.Add(o);
    SelectEnumerator select;
    // The null entry stops the walk, so d2 after it is never selected. The default selects
    // recursively, which also selects x under d1.
    EXPECT_FALSE(source.Enumerate(select));
    EXPECT_TRUE(model.d1->IsSelected());
    EXPECT_TRUE(model.x->IsSelected()); // recursing by default
    EXPECT_FALSE(model.d2->IsSelected());

    // Selects without recursing; d1 is first unselected recursively so that x starts unselected
    // and stays so.
    SelectEnumerator selectOne(true, false);
    ChildIterator group(model.group, true);
    model.d1->UnSelect(true);
    EXPECT_TRUE(group.Enumerate(selectOne));
    EXPECT_TRUE(model.d1->IsSelected());
    EXPECT_FALSE(model.x->IsSelected());

    // Unselecting takes the subtree, and the selected ancestors.
    model.x->Select(false);
    // A single argument of false makes this an unselecting enumerator.
    SelectEnumerator unselect(false);
    ChildIterator d1(model.d1, true);
    EXPECT_TRUE(d1.Enumerate(unselect));
    EXPECT_FALSE(model.d1->IsSelected());
    EXPECT_FALSE(model.x->IsSelected());
    EXPECT_FALSE(model.group->IsSelected());
    EXPECT_TRUE(model.d2->IsSelected());
}

TEST(Enumerator, VisibleShowsAndHidesSubtrees)
{
    Model model;
    OrdCollection source;
    for (Object* o : std::vector<Object*>{model.d1, model.flat, nullptr, model.d2})
        source.Add(o);
    // d1 and its child x are hidden, and so is flat. The null stops the walk, so d2 keeps its
    // visibility.
    VisibleEnumerator hide(false);
    EXPECT_FALSE(source.Enumerate(hide));
    EXPECT_FALSE(model.d1->IsVisible());
    EXPECT_FALSE(model.x->IsVisible());
    EXPECT_FALSE(model.flat->IsVisible());
    EXPECT_TRUE(model.d2->IsVisible());

    // Built with no argument, the enumerator shows: d1 and x become visible again.
    VisibleEnumerator show;
    ChildIterator d1(model.d1, true);
    EXPECT_TRUE(d1.Enumerate(show));
    EXPECT_TRUE(model.d1->IsVisible());
    EXPECT_TRUE(model.x->IsVisible());
}

// A listener of the action deletes what the walk stands on: the object just
// handed out (it has a child), or that object's parent. The walk ends normally.
TEST(Enumerator, WalkSurvivesAnActionThatDeletesObjects)
{
    // GetTreeNode(true) is the object whose selection changed, here d1. The first callback deletes
    // d1 together with its child x. The second deletes d1's parent, group, and with it d1, x and
    // d2.
    const Event::Callback deleteNode = [](Event& event) { delete event.GetTreeNode(true); };
    const Event::Callback deleteParent = [](Event& event) { delete event.GetTreeNode(true)->GetParent(); };
    for (const Event::Callback callback : {deleteNode, deleteParent}) {
        Model model;
        // The callback fires when the SelectEnumerator selects d1, which happens in the middle of
        // the descendant walk.
        model.d1->RegisterEvent(TreeNode::classType, TreeNode::eventSelectionChanged, callback, false);
        SelectEnumerator selectOne(true, false);
        DescendentIterator all(&model.root, false);
        EXPECT_TRUE(all.Enumerate(selectOne));
        // Deleting d1 leaves group and flat under root; deleting group leaves only flat. In the
        // first case the walk must still reach flat and select it.
        EXPECT_EQ(model.root.GetNumChildren(), callback == deleteNode ? 2 : 1);
        if (callback == deleteNode) {
            EXPECT_TRUE(model.flat->IsSelected());
        }
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
