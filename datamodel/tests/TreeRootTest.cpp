// The tree root: selection and visibility queries, applicable objects, class
// listings, named groups, whole-model selection and Empty.

#include "TreeNodeTestClasses.h"

#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

// Stand-ins for the molecular classes: the queries only see class types.
class RootTestMolecule : public Object {
    DECLARE_MODEL_CLASS(RootTestMolecule)

public:
    RootTestMolecule() = default;
    explicit RootTestMolecule(TreeNode* parent) : Object(parent) {}

protected:
    RootTestMolecule(const RootTestMolecule& other) = default;
};

class RootTestAtom : public Geometric {
    DECLARE_MODEL_CLASS(RootTestAtom)

public:
    RootTestAtom() = default;
    explicit RootTestAtom(Object* parent) : Geometric(parent) {}

protected:
    RootTestAtom(const RootTestAtom& other) = default;
};

class RootTestBond : public Object {
    DECLARE_MODEL_CLASS(RootTestBond)

public:
    RootTestBond() = default;
    explicit RootTestBond(TreeNode* parent) : Object(parent) {}

protected:
    RootTestBond(const RootTestBond& other) = default;
};

IMPLEMENT_MODEL_CLASS(RootTestMolecule, Object)
IMPLEMENT_MODEL_CLASS(RootTestAtom, Geometric)
IMPLEMENT_MODEL_CLASS(RootTestBond, Object)

namespace {

// root
//   m1 "M1": a1 "A1", a2 "A2", a3 "A3", b1 "B1", b2 "B2"
//   m2 "M2": a4 "A4"
struct RootModel {
    // Declared first, since the member initialisers below run in declaration order and each
    // attaches a new node under it; the pointers below only point at the nodes and own nothing.
    TreeRoot root;
    RootTestMolecule* m1 = new RootTestMolecule(&root);
    RootTestAtom* a1 = new RootTestAtom(m1);
    RootTestAtom* a2 = new RootTestAtom(m1);
    RootTestAtom* a3 = new RootTestAtom(m1);
    RootTestBond* b1 = new RootTestBond(m1);
    RootTestBond* b2 = new RootTestBond(m1);
    RootTestMolecule* m2 = new RootTestMolecule(&root);
    RootTestAtom* a4 = new RootTestAtom(m2);

    RootModel()
    {
        const char* labels[] = {"M1", "A1", "A2", "A3", "B1", "B2", "M2", "A4"};
        int i = 0;
        // All() and labels give the same eight objects in the same order, so object i gets
        // labels[i]; the tests then compare lists of these labels.
        for (Object* object : All())
            object->SetLabel(labels[i++]);
    }
    std::vector<Object*> All() const { return {m1, a1, a2, a3, b1, b2, m2, a4}; }
};

std::vector<std::string> RootLabels(const BaseCollection& collection)
{
    std::vector<std::string> labels;
    // GetNext advances pos, which becomes null after the last object and ends the loop; a null
    // entry is written as "null" so that it shows up in a failed comparison.
    for (POSITION pos = collection.GetStartPosition(); pos != nullptr;) {
        Object* object = collection.GetNext(pos);
        labels.push_back(object != nullptr ? object->GetLabel() : "null");
    }
    return labels;
}

using Names = std::vector<std::string>;

TEST(TreeRoot, ApplicableObjectsWithAndWithoutASelection)
{
    RootModel m;
    // A2 is now hidden, so with nothing selected the applicable atoms are the visible ones (A1, A3
    // and A4), and the full list lacks only A2.
    m.a2->SetInvisible(false);

    OrdCollection atoms;
    EXPECT_EQ(m.root.GetApplicableObjects(atoms, RootTestAtom::classType), 3);
    EXPECT_EQ(RootLabels(atoms), (Names{"A1", "A3", "A4"}));
    OrdCollection everything;
    m.root.GetApplicableObjects(everything);
    EXPECT_EQ(RootLabels(everything), (Names{"M1", "A1", "A3", "B1", "B2", "M2", "A4"}));
    // A1 is the first object in tree order whose label passes the filter.
    EXPECT_EQ(m.root.GetFirstOneOf(FilterLabel("A", Filter::include)), m.a1);
    EXPECT_TRUE(m.root.CheckForObjects(FilterLabel("B2", Filter::include)));

    // Only a hidden atom is selected: nothing visible applies.
    m.a2->Select(false);
    OrdCollection none;
    // Once anything is selected, what applies follows the selection: the atom query counts
    // selected visible atoms, of which there are none, while the query with no class type returns
    // the hidden A2 itself.
    EXPECT_EQ(m.root.GetApplicableObjects(none, RootTestAtom::classType), 0);
    OrdCollection selection;
    EXPECT_EQ(m.root.GetApplicableObjects(selection), 1);
    EXPECT_EQ(RootLabels(selection), (Names{"A2"}));
    // The first one of what applies, else of everything.
    EXPECT_EQ(m.root.GetFirstOneOf(FilterLabel("A", Filter::include)), m.a1);
    // B2 is not selected, so it no longer applies and CheckForObjects finds nothing.
    EXPECT_FALSE(m.root.CheckForObjects(FilterLabel("B2", Filter::include)));

    m.a3->Select(false);
    OrdCollection selectedAtoms;
    EXPECT_EQ(m.root.GetApplicableObjects(selectedAtoms, RootTestAtom::classType), 1);
    EXPECT_EQ(RootLabels(selectedAtoms), (Names{"A3"}));
    // With A3 selected and visible, the atom query returns it alone, and GetFirstOneOf now takes
    // A3 from what applies rather than A1 from everything.
    EXPECT_EQ(m.root.GetFirstOneOf(FilterLabel("A", Filter::include)), m.a3);
}

TEST(TreeRoot, SelectionSetTypes)
{
    RootModel m;
    // Selecting M1 with true reaches its five children too, so the all-objects set holds six
    // objects and the topmost set holds only M1.
    m.m1->Select(true);
    OrdCollection all;
    m.root.GetSelectionSet(all, TreeRoot::allObjects);
    EXPECT_EQ(RootLabels(all), (Names{"M1", "A1", "A2", "A3", "B1", "B2"}));
    OrdCollection topmost;
    m.root.GetSelectionSet(topmost, TreeRoot::topmostObjects);
    EXPECT_EQ(RootLabels(topmost), (Names{"M1"}));
    EXPECT_EQ(m.root.GetNumSelected(TreeRoot::allObjects), 6);
    EXPECT_EQ(m.root.GetNumSelected(RootTestAtom::classType, TreeRoot::allObjects), 3);
    EXPECT_EQ(m.root.GetNumSelected(FilterLabel("B", Filter::include), TreeRoot::allObjects), 2);

    OrdCollection bondsAndAtoms;
    // The result follows tree order, not the order of the class array: the atoms come first,
    // though bonds are listed first.
    m.root.GetSelectionSet(bondsAndAtoms, ClassTypeArray{RootTestBond::classType, RootTestAtom::classType},
                           TreeRoot::allObjects);
    EXPECT_EQ(RootLabels(bondsAndAtoms), (Names{"A1", "A2", "A3", "B1", "B2"}));

    // Starts with one entry, so the exact comparison below shows that the call replaces the array
    // rather than appending to it.
    OIDArray oids{42};
    m.root.GetSelectionSetOIDArray(oids);
    EXPECT_EQ(oids, (OIDArray{m.m1->GetOID(), m.a1->GetOID(), m.a2->GetOID(), m.a3->GetOID(), m.b1->GetOID(),
                              m.b2->GetOID()}));

    // A deactivated selection does not count.
    EXPECT_TRUE(m.root.IsAnySelected());
    m.m1->Deactivate();
    EXPECT_FALSE(m.root.IsAnySelected());
}

TEST(TreeRoot, UnselectedAndInvisibleSets)
{
    RootModel m;
    // Deleting M2 removes it and A4 from the tree; m.m2 and m.a4 must not be used after this.
    delete m.m2; // one molecule
    m.a2->Select(false);
    OrdCollection unselected;
    // The class array names the types whose state is tested; M1, which is of neither type, comes
    // back too, and the selected A2 is the one left out.
    EXPECT_TRUE(m.root.GetUnselectedSet(unselected, ClassTypeArray{RootTestAtom::classType, RootTestBond::classType},
                                        TreeRoot::allObjects));
    EXPECT_EQ(RootLabels(unselected), (Names{"M1", "A1", "A3", "B1", "B2"}));

    m.a3->SetInvisible(false);
    OrdCollection invisible;
    // Only atoms are tested for being hidden, so the visible M1, B1 and B2 come back with the
    // hidden A3, while the visible A1 and A2 do not.
    m.root.GetInvisibleSet(invisible, ClassTypeArray{RootTestAtom::classType}, TreeRoot::allObjects);
    EXPECT_EQ(RootLabels(invisible), (Names{"M1", "A3", "B1", "B2"}));

    // Five objects are visible: M1, A1, A2, B1 and B2. A3 is hidden and the second molecule is
    // gone.
    EXPECT_EQ(m.root.GetNumVisible(TreeRoot::allObjects), 5);
    m.m1->SetInvisible(false);
    OrdCollection topmostVisible;
    // With M1 hidden, its visible children become the topmost visible objects; the hidden A3 stays
    // out.
    m.root.GetVisibleSet(topmostVisible, TreeRoot::topmostObjects);
    EXPECT_EQ(RootLabels(topmostVisible), (Names{"A1", "A2", "B1", "B2"}));
    OIDArray oids;
    m.root.GetVisibleSetOIDArray(oids);
    EXPECT_EQ(oids, (OIDArray{m.a1->GetOID(), m.a2->GetOID(), m.b1->GetOID(), m.b2->GetOID()}));
}

TEST(TreeRoot, WholeModelSelectionAndVisibility)
{
    RootModel m;
    m.a1->SetInvisible(false);
    // Select on the root reaches every descendant, the hidden A1 included, while the root itself
    // stays unselected.
    m.root.Select(false);
    for (Object* object : m.All())
        EXPECT_TRUE(object->IsSelected()) << object->GetLabel();
    EXPECT_FALSE(m.root.IsSelected());

    m.root.SetInvisible(true);
    // After these two calls every object reports visible, A1 included, and the root itself still
    // reports not visible.
    m.root.SetVisible(false);
    for (Object* object : m.All())
        EXPECT_TRUE(object->IsVisible()) << object->GetLabel();
    EXPECT_FALSE(m.root.IsVisible());
}

TEST(TreeRoot, ClassListings)
{
    RootModel m;
    ClassTypeArray types;
    // Four types are listed: the root's own class first, then the model classes in the order they
    // first appear in the tree.
    EXPECT_EQ(m.root.GetClasses(types, true), 4);
    EXPECT_EQ(types, (ClassTypeArray{TreeRoot::classType, RootTestMolecule::classType, RootTestAtom::classType,
                                     RootTestBond::classType}));
    ClassNameArray names;
    // The filtered listing gives the registered class name of each matching object, while
    // GetCommonClassNames gives the shorter common names; names is reused, and the exact
    // comparisons show that each call replaces its contents.
    m.root.GetClassNames(names, FilterLabel("A", Filter::include), false);
    EXPECT_EQ(names, (Names{"XXRootTestAtom"}));
    m.root.GetCommonClassNames(names, false);
    EXPECT_EQ(names, (Names{"RootTestMolecule", "RootTestAtom", "RootTestBond"}));

    m.b2->Select(false);
    m.a4->Select(false);
    // Only B2 and A4 are selected, and the types come back in that object order: bond, then atom.
    m.root.GetSelectedClasses(types);
    EXPECT_EQ(types, (ClassTypeArray{RootTestBond::classType, RootTestAtom::classType}));
    m.root.GetSelectedCommonClassNames(names);
    EXPECT_EQ(names, (Names{"RootTestBond", "RootTestAtom"}));
}

TEST(TreeRoot, NamedGroups)
{
    RootModel m;
    for (Object* atom : {m.a1, m.a3, m.a4})
        atom->Select(false);
    // The new group holds the selected atoms and is made a child of the root.
    NamedCollection* group = m.root.CreateNamedCollection("Site");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParent(), &m.root);
    EXPECT_EQ(RootLabels(*group), (Names{"A1", "A3", "A4"}));
    EXPECT_EQ(m.root.FindNamedCollection("Site"), group);
    EXPECT_EQ(m.root.FindNamedCollection("site"), nullptr);

    // Groups travel with a copy of the tree, holding the copied members.
    std::unique_ptr<Object> copy(m.root.TreeCopy());
    ASSERT_TRUE(copy->IsA(TreeRoot::classType));
    auto* copiedRoot = static_cast<TreeRoot*>(copy.get());
    NamedCollection* copiedGroup = copiedRoot->FindNamedCollection("Site");
    ASSERT_NE(copiedGroup, nullptr);
    EXPECT_EQ(RootLabels(*copiedGroup), (Names{"A1", "A3", "A4"}));
    EXPECT_FALSE(copiedGroup->IsMember(m.a1));
    // The copied root's first child is the copy of M1, whose first child is the copy of A1; the
    // copied group refers to that copy, not to the original A1.
    EXPECT_TRUE(copiedGroup->IsMember(copiedRoot->GetChild(0)->GetChild(0)));
}

// What the root answers of its selection and classes, as one text.
std::string QueryAnswers(TreeRoot& root)
{
    std::string answers;
    // Each answer becomes a name=value line, so two texts are equal only when every query gave the
    // same answer in the same order.
    const auto add = [&](const std::string& name, const std::string& value) { answers += name + "=" + value + "\n"; };
    for (TreeRoot::SelectionSetType type : {TreeRoot::allObjects, TreeRoot::topmostObjects}) {
        OrdCollection selected;
        root.GetSelectionSet(selected, type);
        std::string labels;
        for (const std::string& label : RootLabels(selected))
            labels += label + " ";
        add("set" + std::to_string(type), labels);
        add("count" + std::to_string(type), std::to_string(root.GetNumSelected(type)));
    }
    for (unsigned classType : {RootTestAtom::classType, RootTestBond::classType, RootTestMolecule::classType,
                               NamedCollection::classType, Object::classType}) {
        const std::string name = std::to_string(classType);
        OrdCollection applicable;
        root.GetApplicableObjects(applicable, classType);
        add("applicable" + name, std::to_string(applicable.GetSize()));
        add("selected" + name, std::to_string(root.GetNumSelected(classType, TreeRoot::topmostObjects)));
        add("anyOf" + name, std::to_string(root.IsAnySelected(FilterType(classType, Filter::include))));
        add("has" + name, std::to_string(root.HasDescendent(classType)));
        add("descendents" + name, std::to_string(root.GetNumDescendents(classType)));
    }
    add("any", std::to_string(root.IsAnySelected()));
    add("hidden", std::to_string(AnyHiddenDescendent(root)));
    add("inactiveAtom", std::to_string(AnyInactiveDescendent(
                            root, [](const Object& object) { return object.IsA(RootTestAtom::classType); })));
    return answers;
}

// Within a query scope the root answers from one walk what it answers
// outside one, whatever is selected, deactivated or hidden.
TEST(TreeRoot, QueryScopeAnswersAsTheWalksDo)
{
    const struct {
        const char* name;
        void (*change)(RootModel& m);
    } rows[] = {
        {"nothing", [](RootModel&) {}},
        {"one atom", [](RootModel& m) { m.a2->Select(false); }},
        {"a molecule", [](RootModel& m) { m.m1->Select(true); }},
        {"atoms of two molecules", [](RootModel& m) {
             m.a1->Select(false);
             m.a4->Select(false);
         }},
        {"a bond, an atom hidden", [](RootModel& m) {
             m.b2->Select(false);
             m.a3->Select(false);
             m.a3->SetInvisible(false);
         }},
        {"a deactivated selection", [](RootModel& m) {
             m.m1->Select(true);
             m.m1->Deactivate();
         }},
        {"everything", [](RootModel& m) { m.root.Select(true); }},
    };
    // Each row starts from a fresh model, so one row's changes never reach the next.
    for (const auto& row : rows) {
        RootModel m;
        // A named collection under the root gives the NamedCollection queries something to find.
        new NamedCollection(&m.root, "Group");
        row.change(m);
        const std::string walked = QueryAnswers(m.root);
        std::string scoped;
        {
            // The scope lasts only for this block, so the answers gathered inside it are compared
            // with those walked without it.
            const TreeQueryScope scope(m.root);
            scoped = QueryAnswers(m.root);
        }
        EXPECT_EQ(scoped, walked) << row.name;
        // The selection queries and the class look-ups cost one walk.
        {
            // The count is read before the scope is made, so the difference covers the scope and
            // all five queries: one walk in all.
            const long walks = GetTreeWalkCount();
            const TreeQueryScope scope(m.root);
            OrdCollection selected;
            m.root.GetSelectionSet(selected, RootTestAtom::classType, TreeRoot::topmostObjects);
            m.root.GetNumSelected(TreeRoot::allObjects);
            m.root.IsAnySelected(FilterType(RootTestBond::classType, Filter::include));
            m.root.HasDescendent(NamedCollection::classType);
            m.root.GetNumDescendents(RootTestAtom::classType);
            EXPECT_EQ(GetTreeWalkCount() - walks, 1) << row.name;
        }
        // Outside the scope the root walks again: a change shows.
        m.a4->Select(false);
        EXPECT_TRUE(m.root.IsAnySelected()) << row.name;
    }
}

void CountDestroyed(Event& event)
{
    // The event's data is the int pointer given at registration; each destroyed node adds one to
    // it.
    ++*static_cast<int*>(event.GetData());
}

TEST(TreeRoot, EmptyDeletesEveryChildOnce)
{
    RootModel m;
    int destroyed = 0;
    m.root.RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, CountDestroyed, true, &destroyed);
    // A child that takes a later sibling with it.
    auto* killer = new TestSiblingKiller(&m.root);
    auto* victim = new TestLeaf(&m.root);
    // The victim is a later sibling, so Empty meets a child the killer has already deleted and
    // must neither delete nor count it a second time.
    killer->m_victims.push_back(victim->GetOID());

    m.root.Empty();
    EXPECT_EQ(m.root.GetNumChildren(), 0);
    EXPECT_EQ(destroyed, 10); // the eight objects of the model and the two nodes
}

} // namespace
} // namespace Orlun_MolecularDataModel
