/*
 * Tests how TreeNode events reach listeners on a small tree: a root TreeNode, one TestLevelNode
 * "mol" under it, and two TestLevelNode children "a1" and "a2". Every registration uses the same
 * callback, Listen, and passes a Listener as its data. Listen appends "name:level code@node" to a
 * shared log and then runs the listener's optional action, which may change the tree. Each test
 * runs an operation, takes the log and compares it with the expected string. Table-driven suites
 * cover which registrations hear which events, what unregistering leaves behind, and how an
 * operation continues when a listener deletes nodes in the middle of a delivery.
 */
#include "TreeNodeTestClasses.h"

#include "datamodel/objects/Event.h"
#include "datamodel/objects/TreeNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// A listener is named; its data pointer is the listener itself. Every delivery is
// logged as "name:T32@a1" (T for the TreeNode level, L for TestLevelNode's, the
// code, the node of the event), then the listener's action runs.
struct Listener {
    // Prefix of every log entry this listener writes; several listeners may share a name.
    std::string name;
    // Runs after the entry is logged, so the nested events an action raises appear after the entry
    // that caused them; may be empty.
    std::function<void(Event&)> action;
};

// Global because Listen is a plain function that only receives the Event; entries are separated by
// single spaces, with no leading space.
std::string g_log;
// Maps node OIDs to readable names for the log; an event on an unnamed node logs "?".
std::map<uint32_t, std::string> g_names;

// Example: listener "M" receiving TreeNode-level code 32 raised on a1 appends "M:T32@a1".
void Listen(Event& event)
{
    // Every registration in these tests passes a Listener* as its data, so this cast is what lets
    // one callback serve every listener.
    auto* listener = static_cast<Listener*>(event.GetData());
    // Any class type other than these two levels would log "?".
    const std::string level = event.GetClassType() == TreeNode::classType        ? "T"
                              : event.GetClassType() == TestLevelNode::classType ? "L"
                                                                                  : "?";
    auto name = g_names.find(event.GetTreeNodeOID());
    g_log += (g_log.empty() ? "" : " ") + listener->name + ":" + level + std::to_string(event.GetEventType()) + "@" +
             (name != g_names.end() ? name->second : "?");
    // The action runs after logging, so a listener that deletes nodes still leaves its own entry.
    if (listener->action)
        listener->action(event);
}

// root (TreeNode) - mol - a1, a2 (TestLevelNode).
class EventTree : public testing::Test {
public:
    // The globals outlive each test, so they are reset here. The member initializers have already
    // built the four nodes, so they can be named.
    EventTree()
    {
        g_log.clear();
        g_names.clear();
        for (const auto& [name, node] : std::initializer_list<std::pair<const char*, TreeNode*>>{
                 {"root", root.get()}, {"mol", mol}, {"a1", a1}, {"a2", a2}})
            g_names[node->GetOID()] = name;
    }

    // Listeners are kept in unique_ptrs, so their addresses stay stable as the vector grows and
    // remain valid as registration data until the fixture dies.
    Listener* NewListener(const std::string& name, std::function<void(Event&)> action = nullptr)
    {
        listeners.push_back(std::make_unique<Listener>(Listener{name, std::move(action)}));
        return listeners.back().get();
    }
    // A tree or plain registration of a new listener for the TreeNode level.
    Listener* On(TreeNode* node, unsigned short code, bool tree, const std::string& name,
                 std::function<void(Event&)> action = nullptr)
    {
        // Always registers at the TreeNode level; registrations for TestLevelNode's level call
        // RegisterEvent directly.
        Listener* listener = NewListener(name, std::move(action));
        node->RegisterEvent(TreeNode::classType, code, &Listen, tree, listener);
        return listener;
    }
    // Returns the log and empties it, so the next comparison sees only new deliveries.
    std::string TakeLog() { return std::exchange(g_log, std::string()); }

    // Outlive the tree, which raises its destruction events.
    std::vector<std::unique_ptr<Listener>> listeners;
    // Only the root is owned here; deleting a node also deletes its children, as
    // ConstructionAndDestruction shows, so the raw child pointers must not be deleted again after
    // a test has freed them.
    std::unique_ptr<TreeNode> root = std::make_unique<TreeNode>();
    // Passing a parent to the constructor attaches the new node to it, which raises construction
    // events.
    TestLevelNode* mol = new TestLevelNode(root.get());
    TestLevelNode* a1 = new TestLevelNode(mol);
    TestLevelNode* a2 = new TestLevelNode(mol);
};

// ---- Delivery table

struct Registration {
    // Logged name of the new listener.
    const char* listener;
    const char* node; // "root", "mol", "a1", "a2"
    // Selects the class type passed to RegisterEvent: 0 for TreeNode, anything else for
    // TestLevelNode.
    unsigned level;   // 0 TreeNode, 1 TestLevelNode
    unsigned short code;
    // True hears the whole subtree below the node; false hears only the node itself.
    bool tree;
    // nullptr registers without an attribute filter.
    const char* attribute;
};

struct DeliveryCase {
    const char* name;
    std::vector<Registration> registrations;
    std::function<void(TreeNode* root, TestLevelNode* mol, TestLevelNode* a1, TestLevelNode* a2)> action;
    const char* expected;
};

// gtest prints a case with this overload, so failures show the case's name instead of its bytes.
void PrintTo(const DeliveryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Delivery : public EventTree, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, ReachesTheListenersThatWantIt)
{
    const DeliveryCase& c = GetParam();
    // at() throws on an unknown name, so a mistyped node in the table fails the test instead of
    // registering nowhere.
    const std::map<std::string, TreeNode*> nodes{{"root", root.get()}, {"mol", mol}, {"a1", a1}, {"a2", a2}};
    // Registrations are made in table order, which the "registration order" case depends on.
    for (const Registration& r : c.registrations)
        nodes.at(r.node)->RegisterEvent(r.level == 0 ? TreeNode::classType : TestLevelNode::classType, r.code,
                                        &Listen, r.tree, NewListener(r.listener), r.attribute);
    c.action(root.get(), mol, a1, a2);
    EXPECT_EQ(TakeLog(), c.expected);
}

// Example, "delivery climbs": A is plain on a1, M is a tree registration on mol, R is a tree
// registration on root; a1->Select(false) is heard first at a1, then at mol, then at root, giving
// "A:T32@a1 M:T32@a1 R:T32@a1".
const std::vector<DeliveryCase> deliveryCases = {
    {"a plain registration ignores the children's events",
     {{"M", "mol", 0, 32, false, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) { a1->Select(false); },
     ""},
    {"a plain registration hears its own node",
     {{"M", "mol", 0, 32, false, nullptr}},
     [](TreeNode*, TestLevelNode* mol, TestLevelNode*, TestLevelNode*) { mol->Select(false); },
     "M:T32@mol"},
    {"a tree registration hears the children",
     {{"M", "mol", 0, 32, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) { a1->Select(false); },
     "M:T32@a1"},
    {"a tree registration hears the whole subtree, children first",
     {{"M", "mol", 0, 32, true, nullptr}},
     [](TreeNode*, TestLevelNode* mol, TestLevelNode*, TestLevelNode*) { mol->Select(true); },
     "M:T32@a1 M:T32@a2 M:T32@mol"},
    {"a tree registration does not hear its ancestors",
     {{"M", "mol", 0, 32, true, nullptr}},
     [](TreeNode* root, TestLevelNode*, TestLevelNode*, TestLevelNode*) { root->Select(false); },
     ""},
    {"delivery climbs from the node to the root",
     {{"R", "root", 0, 32, true, nullptr}, {"M", "mol", 0, 32, true, nullptr}, {"A", "a1", 0, 32, false, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) { a1->Select(false); },
     "A:T32@a1 M:T32@a1 R:T32@a1"},
    {"one level delivers in registration order",
     {{"X", "root", 0, 32, true, nullptr}, {"Y", "root", 0, 32, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) { a1->Select(false); },
     "X:T32@a1 Y:T32@a1"},
    {"the wildcard hears every event with its own type and code",
     {{"W", "root", 0, 1, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) {
         // Code 1 registered at the TreeNode level hears both events, but Listen logs each event's
         // own level and code: T64 for SetClipped and L1 for Poke.
         a1->SetClipped(true);
         a1->Poke();
     },
     "W:T64@a1 W:L1@a1"},
    {"a plain wildcard hears only its node",
     {{"W", "mol", 0, 1, false, nullptr}},
     [](TreeNode*, TestLevelNode* mol, TestLevelNode* a1, TestLevelNode*) {
         // The Select on a1 does not reach the plain registration on mol; mol's own Prod does, and
         // it is logged as L2.
         a1->Select(false);
         mol->Prod();
     },
     "W:L2@mol"},
    {"code 1 of another level is no wildcard",
     {{"P", "root", 1, 1, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) {
         // Only Poke, which is code 1 on TestLevelNode's level, is heard; Select (T32) and Prod
         // (L2) are not.
         a1->Select(false);
         a1->Prod();
         a1->Poke();
     },
     "P:L1@a1"},
    {"an attribute filters by name; an event or registration without one always matches",
     {{"C", "root", 1, 1, true, "Charge"}, {"A", "root", 1, 1, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) {
         // Trace: "Charge" reaches C and A, "Mass" reaches only A, and nullptr reaches both again,
         // which gives five entries.
         a1->Poke("Charge");
         a1->Poke("Mass");
         a1->Poke(nullptr);
     },
     "C:L1@a1 A:L1@a1 A:L1@a1 C:L1@a1 A:L1@a1"},
    {"the same code on two levels are two events",
     {{"T", "root", 0, 2, true, nullptr}, {"L", "root", 1, 2, true, nullptr}},
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1, TestLevelNode*) { a1->Prod(); },
     "L:L2@a1"},
};

// Cases take default index names; PrintTo supplies the readable description.
INSTANTIATE_TEST_SUITE_P(Table, Delivery, testing::ValuesIn(deliveryCases));

// ---- Masks

TEST_F(EventTree, RegisteringTwiceKeepsOneAndUnregisteringClearsTheMask)
{
    // The same callback, level, code, flag and data registered twice is kept once: the Select
    // below logs a single entry, and one unregister clears the mask.
    Listener* listener = On(a1, 32, false, "A");
    a1->RegisterEvent(TreeNode::classType, 32, &Listen, false, listener);
    EXPECT_TRUE(a1->IsEventMaskSet(TreeNode::classType, 32));
    a1->Select(false);
    EXPECT_EQ(TakeLog(), "A:T32@a1");
    a1->UnregisterEvent(TreeNode::classType, 32, &Listen, false, listener);
    EXPECT_FALSE(a1->IsEventMaskSet(TreeNode::classType, 32));
    a1->UnSelect(false);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(EventTree, MasksFollowTheLevelAndTheSubtree)
{
    Listener* listener = NewListener("L");
    // A tree registration sets the mask on descendants only for its own level and code.
    mol->RegisterEvent(TestLevelNode::classType, 2, &Listen, true, listener);
    EXPECT_TRUE(a2->IsEventMaskSet(TestLevelNode::classType, 2));
    EXPECT_FALSE(a2->IsEventMaskSet(TreeNode::classType, 2));
    EXPECT_FALSE(a2->IsEventMaskSet(TestLevelNode::classType, 1));
    mol->UnregisterEvent(TestLevelNode::classType, 2, &Listen, true, listener);
    for (TestLevelNode* node : {mol, a1, a2})
        EXPECT_FALSE(node->IsEventMaskSet(TestLevelNode::classType, 2));
}

// change performs registrations and unregistrations; action raises the event whose deliveries are
// checked.
struct UnregisterCase {
    const char* name;
    std::function<void(EventTree&, TreeNode* root, TestLevelNode* mol, TestLevelNode* a1)> change;
    std::function<void(TestLevelNode* mol, TestLevelNode* a1)> action;
    const char* expected;
};

void PrintTo(const UnregisterCase& c, std::ostream* os)
{
    *os << c.name;
}

class Unregister : public EventTree, public testing::WithParamInterface<UnregisterCase> {};

TEST_P(Unregister, LeavesTheOtherListenersHearing)
{
    const UnregisterCase& c = GetParam();
    c.change(*this, root.get(), mol, a1);
    // Drops anything logged during setup, so only the action's deliveries are compared.
    TakeLog();
    c.action(mol, a1);
    EXPECT_EQ(TakeLog(), c.expected);
}

// Fixed to code 32 at the TreeNode level; the returned listener is the data Unreg must pass to
// match the registration.
Listener* Reg(EventTree& tree, TreeNode* node, bool treeEvent, const char* name)
{
    return tree.On(node, 32, treeEvent, name);
}

// Matches on callback, level, code, tree flag and data, so it must mirror the Reg call it undoes.
void Unreg(TreeNode* node, bool treeEvent, Listener* listener)
{
    node->UnregisterEvent(TreeNode::classType, 32, &Listen, treeEvent, listener);
}

// In each case one registration is removed while another that covers the same event must keep
// hearing it.
const std::vector<UnregisterCase> unregisterCases = {
    {"a node's own listener under an ancestor's tree listener",
     [](EventTree& t, TreeNode* root, TestLevelNode*, TestLevelNode* a1) {
         Reg(t, root, true, "R");
         Unreg(a1, false, Reg(t, a1, false, "A"));
     },
     [](TestLevelNode*, TestLevelNode* a1) { a1->Select(false); }, "R:T32@a1"},
    {"a tree listener under an ancestor's tree listener",
     [](EventTree& t, TreeNode* root, TestLevelNode* mol, TestLevelNode*) {
         Reg(t, root, true, "R");
         Unreg(mol, true, Reg(t, mol, true, "M"));
     },
     [](TestLevelNode*, TestLevelNode* a1) { a1->Select(false); }, "R:T32@a1"},
    {"UnregisterAllEvents on a subtree under an ancestor's tree listener",
     [](EventTree& t, TreeNode* root, TestLevelNode* mol, TestLevelNode* a1) {
         Reg(t, root, true, "R");
         Reg(t, mol, true, "M");
         Reg(t, a1, false, "A");
         // The expected log shows that this also drops A, registered on a1 inside mol's subtree,
         // but not R on the ancestor.
         mol->UnregisterAllEvents();
     },
     [](TestLevelNode*, TestLevelNode* a1) { a1->Select(false); }, "R:T32@a1"},
    {"an ancestor's tree listener over a node's own",
     [](EventTree& t, TreeNode* root, TestLevelNode* mol, TestLevelNode*) {
         Reg(t, mol, false, "M");
         Unreg(root, true, Reg(t, root, true, "R"));
     },
     [](TestLevelNode* mol, TestLevelNode*) { mol->Select(false); }, "M:T32@mol"},
    {"a plain listener beside a tree listener of the same node",
     [](EventTree& t, TreeNode*, TestLevelNode* mol, TestLevelNode*) {
         Reg(t, mol, true, "T");
         Unreg(mol, false, Reg(t, mol, false, "P"));
     },
     [](TestLevelNode* mol, TestLevelNode*) { mol->Select(false); }, "T:T32@mol"},
    {"the listeners of one owner",
     [](EventTree& t, TreeNode* root, TestLevelNode*, TestLevelNode* a1) {
         // X is registered for codes 32 and 64 with the same data. UnregisterAllEvents(gone)
         // removes both, so neither the Select nor the SetClipped reaches X, while A on a1 is
         // untouched.
         Listener* gone = Reg(t, root, true, "X");
         root->RegisterEvent(TreeNode::classType, 64, &Listen, true, gone);
         Reg(t, a1, false, "A");
         root->UnregisterAllEvents(gone);
     },
     [](TestLevelNode*, TestLevelNode* a1) {
         a1->Select(false);
         a1->SetClipped(true);
     },
     "A:T32@a1"},
};

INSTANTIATE_TEST_SUITE_P(Table, Unregister, testing::ValuesIn(unregisterCases));

TEST_F(EventTree, NoMaskIsLeftWhereNoOneListens)
{
    Listener* r = On(root.get(), 32, true, "R");
    Listener* m = On(mol, 32, true, "M");
    // Removing mol's tree registration leaves a1's mask set, because root's registration still
    // covers it.
    mol->UnregisterEvent(TreeNode::classType, 32, &Listen, true, m);
    EXPECT_TRUE(a1->IsEventMaskSet(TreeNode::classType, 32));
    // Once no registration covers them, the mask is cleared on every node below root.
    root->UnregisterEvent(TreeNode::classType, 32, &Listen, true, r);
    for (TestLevelNode* node : {mol, a1, a2})
        EXPECT_FALSE(node->IsEventMaskSet(TreeNode::classType, 32));
}

TEST_F(EventTree, AnAttachedSubtreeTakesTheAncestorsMasks)
{
    On(root.get(), 32, true, "R");
    // Built without a parent, so the branch starts outside the watched tree.
    auto* branch = new TestLevelNode();
    auto* leaf = new TestLevelNode(branch);
    g_names[leaf->GetOID()] = "leaf";
    // Attaching under mol gives the whole branch root's tree mask; the leaf's Select is then heard
    // at root.
    branch->SetParent(mol);
    leaf->Select(false);
    EXPECT_EQ(TakeLog(), "R:T32@leaf");
}


// A node made under a watched parent joins it before its own level exists:
// that level's byte must still start with what the ancestors watch.
TEST_F(EventTree, ANodeMadeAfterTheRegistrationHearsItsOwnLevel)
{
    Listener* listener = NewListener("L");
    mol->RegisterEvent(TestLevelNode::classType, TestLevelNode::eventPoked, &Listen, true, listener);
    // Both nodes are created after the registration and below a1.
    auto* late = new TestLevelNode(a1);
    auto* later = new TestLevelNode(late);
    g_names[late->GetOID()] = "late";
    g_names[later->GetOID()] = "later";
    // Each new node's mask for this level and code must match a1's.
    for (TestLevelNode* node : {a1, late, later})
        EXPECT_EQ(node->IsEventMaskSet(TestLevelNode::classType, TestLevelNode::eventPoked),
                  a1->IsEventMaskSet(TestLevelNode::classType, TestLevelNode::eventPoked));
    a1->Poke();
    late->Poke();
    later->Poke();
    // Prod has another code, so it adds no entry.
    late->Prod();
    EXPECT_EQ(TakeLog(), "L:L1@a1 L:L1@late L:L1@later");
    // Registering again is no change.
    mol->RegisterEvent(TestLevelNode::classType, TestLevelNode::eventPoked, &Listen, true, listener);
    // One unregister removes the doubled registration entirely.
    mol->UnregisterEvent(TestLevelNode::classType, TestLevelNode::eventPoked, &Listen, true, listener);
    EXPECT_FALSE(later->IsEventMaskSet(TestLevelNode::classType, TestLevelNode::eventPoked));
    later->Poke();
    EXPECT_EQ(TakeLog(), "");
}
TEST_F(EventTree, NotificationOffOnlyMarksModified)
{
    On(root.get(), 32, true, "R");
    // Starts from an unmodified state so the checks below reflect only the Select.
    root->ClearModified();
    // With notification off nothing is delivered, but the changed node and its ancestors are still
    // marked modified while the untouched sibling is not.
    TreeNode::SetEventNotify(false);
    a1->Select(false);
    TreeNode::SetEventNotify(true);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_TRUE(a1->IsModified());
    EXPECT_TRUE(root->IsModified());
    EXPECT_FALSE(a2->IsModified());
}

// ---- Events of the tree itself

TEST_F(EventTree, ConstructionAndDestruction)
{
    // Root hears codes 2, 4, 8 and 16 across the whole tree.
    for (unsigned short code : {2, 4, 8, 16})
        On(root.get(), code, true, "R");
    // Names the OID one past Base().GetOID() before the node exists, so the new node's
    // construction events are logged as "@new".
    g_names[Base().GetOID() + 1] = "new";
    auto* atom = new TestLevelNode(mol);
    // Creating a node gives code 16 on its parent, then 8 and 2 on the node itself.
    EXPECT_EQ(TakeLog(), "R:T16@mol R:T8@new R:T2@new");

    delete atom;
    // Deleting it gives 4 on the node, then 16 on the parent it left.
    EXPECT_EQ(TakeLog(), "R:T4@new R:T16@mol");
    // The last child first; each leaves its parent as it goes.
    delete mol;
    EXPECT_EQ(TakeLog(), "R:T4@a2 R:T16@mol R:T4@a1 R:T16@mol R:T4@mol R:T16@root");
}

TEST_F(EventTree, TheRecordNamesTheNodeAndCarriesTheRegistrationsData)
{
    Listener* listener = NewListener("C");
    // seen is a copy kept past the callback, so its fields can be checked after delivery.
    Event seen;
    listener->action = [&](Event& e) { seen = e; };
    // The registration's data and attribute must come back in the delivered event.
    root->RegisterEvent(TestLevelNode::classType, 1, &Listen, true, listener, "Charge");
    a1->Poke();
    EXPECT_EQ(seen.GetClassInstance(), &TestLevelNode::classInstance);
    EXPECT_EQ(seen.GetTreeNode(false), a1);
    EXPECT_EQ(seen.GetTreeNode(true), a1);
    EXPECT_EQ(seen.GetData(), listener);
    EXPECT_STREQ(seen.GetAttribute(), "Charge");
    EXPECT_TRUE(seen.GetTreeEvent());
    delete a1;
    // After a1 is deleted, GetTreeNode(true) on the saved copy returns null.
    EXPECT_EQ(seen.GetTreeNode(true), nullptr);
}

TEST(EventRecord, EqualityAndAttributes)
{
    // Equality ignores a missing attribute on either side but compares two present ones; code and
    // tree flag always count.
    const Event plain(TreeNode::classType, 32, &Listen, true, nullptr, nullptr);
    Event named(TreeNode::classType, 32, &Listen, true, nullptr, "Charge");
    const Event other(TreeNode::classType, 32, &Listen, true, nullptr, "Mass");
    EXPECT_TRUE(plain == named);
    EXPECT_FALSE(named == other);
    EXPECT_FALSE(plain == Event(TreeNode::classType, 64, &Listen, true, nullptr, nullptr));
    EXPECT_FALSE(plain == Event(TreeNode::classType, 32, &Listen, false, nullptr, nullptr));
    EXPECT_TRUE(named.CheckType(TreeNode::classType, 32));
    // The copy keeps "Charge" after the original's attribute is reset, so the two do not share it.
    Event copy = named;
    named.SetAttribute(nullptr);
    EXPECT_STREQ(copy.GetAttribute(), "Charge");
    EXPECT_EQ(named.GetAttribute(), nullptr);
}

// ---- Callbacks that change the tree

TEST_F(EventTree, ANestedEventIsDeliveredWholeAndTheOuterOneGoesOn)
{
    bool recordIntact = false;
    // Acts only on the event from a1, so the nested a2 event that also reaches N does not recurse.
    On(root.get(), 32, true, "N", [&](Event& e) {
        if (e.GetTreeNode(false) != a1)
            return;
        a2->Select(false);     // the same code, delivered at the same levels
        a2->SetClipped(true);  // another code
        recordIntact = e.GetEventType() == 32 && e.GetTreeNode(false) == a1 && e.GetClassType() == TreeNode::classType;
    });
    On(root.get(), 64, true, "C");
    On(root.get(), 32, true, "O");
    a1->Select(false);
    // Trace: N hears a1, and inside it the nested Select on a2 is delivered to N and then O, and
    // the SetClipped on a2 to C; the outer delivery then continues with O at a1.
    EXPECT_EQ(TakeLog(), "N:T32@a1 N:T32@a2 O:T32@a2 C:T64@a2 O:T32@a1");
    EXPECT_TRUE(recordIntact);
}

TEST_F(EventTree, ACallbackThatUnregistersItselfLeavesTheOthers)
{
    // U removes itself during its first delivery; V still hears that same event, and only V hears
    // the next.
    Listener* self = On(root.get(), 32, true, "U");
    self->action = [&](Event&) { root->UnregisterEvent(TreeNode::classType, 32, &Listen, true, self); };
    On(root.get(), 32, true, "V");
    a1->Select(false);
    a2->Select(false);
    EXPECT_EQ(TakeLog(), "U:T32@a1 V:T32@a1 V:T32@a2");
}

TEST_F(EventTree, ACallbackMayRegisterOneThatStillFires)
{
    Listener* late = NewListener("B");
    // B, added during A's delivery, already hears that event. A registers B again on every event,
    // but B logs once per event because duplicates are kept once.
    On(root.get(), 32, true, "A", [&](Event&) { root->RegisterEvent(TreeNode::classType, 32, &Listen, true, late); });
    a1->Select(false);
    a2->Select(false);
    EXPECT_EQ(TakeLog(), "A:T32@a1 B:T32@a1 A:T32@a2 B:T32@a2");
}

TEST_F(EventTree, ACallbackThatDeletesTheNodeEndsTheDelivery)
{
    On(root.get(), 32, true, "R");
    // D deletes a1 during its own delivery, so R at root never hears it, and mol is left with a2
    // only.
    On(a1, 32, false, "D", [&](Event& e) { delete e.GetTreeNode(false); });
    a1->Select(false);
    EXPECT_EQ(TakeLog(), "D:T32@a1");
    EXPECT_EQ(mol->GetNumChildren(), 1);
}

TEST_F(EventTree, ACallbackThatDeletesAnAncestorEndsTheDelivery)
{
    On(root.get(), 32, true, "R");
    // D deletes mol with a1, so E (after D on the same node) and R at root get nothing, and root
    // is left without children.
    On(mol, 32, true, "D", [&](Event&) { delete mol; });
    On(mol, 32, true, "E");
    a1->Select(false);
    EXPECT_EQ(TakeLog(), "D:T32@a1");
    EXPECT_EQ(root->GetNumChildren(), 0);
}

TEST_F(EventTree, ACallbackThatDeletesAnotherNodeLetsTheDeliveryGoOn)
{
    // a2 is not on the path from a1 to the root, so the delivery continues to R.
    On(mol, 32, true, "D", [&](Event&) { delete a2; });
    On(root.get(), 32, true, "R");
    a1->Select(false);
    EXPECT_EQ(TakeLog(), "D:T32@a1 R:T32@a1");
}

TEST_F(EventTree, ACallbackThatUnregistersEverythingAtItsLevel)
{
    // The second listener is removed as well, so neither it nor anyone else hears the second
    // Select.
    On(root.get(), 32, true, "X", [&](Event&) { root->UnregisterAllEvents(); });
    On(root.get(), 32, true, "Y");
    a1->Select(false);
    a2->Select(false);
    EXPECT_EQ(TakeLog(), "X:T32@a1");
}

TEST_F(EventTree, AListenerMayDeleteTheRootWhileASubtreeIsDestroyed)
{
    // Released so the fixture's unique_ptr does not delete the root a second time.
    TreeNode* top = root.release(); // the listener deletes it
    On(top, TreeNode::eventDestroyed, true, "D", [&](Event& e) {
        if (top != nullptr && e.GetTreeNode(false) == a1)
            delete std::exchange(top, nullptr);
    });
    // Deleting mol destroys a1 and a2; the listener deletes the root when a1's destroyed event
    // arrives, and the deletion of mol must still complete.
    delete mol;
    EXPECT_EQ(top, nullptr);
}

TEST_F(EventTree, AListenerMayDeleteTheMovingNodeOrItsNewParent)
{
    // The old parent announces that a child left: the listener deletes that child.
    TreeNode* moving = a1;
    On(mol, TreeNode::eventChildrenChanged, false, "M", [&](Event&) {
        // A null parent means a1 has already left mol, so the child is deleted only after leaving.
        if (moving != nullptr && moving->GetParent() == nullptr)
            delete std::exchange(moving, nullptr);
    });
    a1->SetParent(root.get());
    EXPECT_EQ(moving, nullptr);
    // Root keeps only mol, and mol keeps only a2.
    EXPECT_EQ(root->GetNumChildren(), 1);
    EXPECT_EQ(mol->GetNumChildren(), 1);

    // Now it deletes the new parent: the node is left without one.
    TreeNode* target = new TreeNode(root.get());
    On(mol, TreeNode::eventChildrenChanged, false, "T", [&](Event&) {
        if (target != nullptr)
            delete std::exchange(target, nullptr);
    });
    // Moving a2 out of mol makes the listener delete target, the new parent, while the move is
    // still under way.
    a2->SetParentAt(target, 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(a2->GetParent(), nullptr);
    EXPECT_EQ(mol->GetNumChildren(), 0);
    // a2 ends up without a parent, so no tree owns it and it must be deleted here.
    delete a2;
}

// A listener at the root deletes the molecule (with a1 and a2) when the event
// reaches it from the trigger node, while the operation that raised the event is
// still at work on the tree: the operation must leave the deleted nodes alone.
struct DeletingCase {
    const char* name;
    // The event whose delivery triggers the deletion of mol.
    unsigned short code;
    // The node on which the event must be raised for the deletion to happen.
    const char* trigger; // "mol" or "a1"
    std::function<void(TreeNode* root, TestLevelNode* mol, TestLevelNode* a1)> operation;
};

void PrintTo(const DeletingCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeletingListener : public EventTree, public testing::WithParamInterface<DeletingCase> {};

TEST_P(DeletingListener, TheOperationStopsAtTheDeletedNodes)
{
    const DeletingCase& c = GetParam();
    // Silently selects mol's whole subtree, giving the unselect cases something to change.
    TreeNode::SetEventNotify(false);
    mol->Select(true);
    TreeNode::SetEventNotify(true);
    // Compared by OID, so the check works without touching a node that may have been deleted.
    const uint32_t trigger = (std::string(c.trigger) == "mol" ? static_cast<TreeNode*>(mol) : a1)->GetOID();
    // The listener outlives this body (the root's teardown still raises
    // events), so it shares its state instead of referring to locals.
    auto victim = std::make_shared<TreeNode*>(mol);
    On(root.get(), c.code, true, "D", [victim, trigger](Event& e) {
        // Deletes only once; later events, including those raised while the root is torn down,
        // find the pointer null.
        if (*victim != nullptr && e.GetTreeNodeOID() == trigger)
            delete std::exchange(*victim, nullptr);
    });
    c.operation(root.get(), mol, a1);
    EXPECT_EQ(*victim, nullptr);
    // With mol deleted, root has no children left.
    EXPECT_EQ(root->GetNumChildren(), 0);
}

const DeletingCase deletingCases[] = {
    {"DestroyedChild", TreeNode::eventDestroyed, "a1", [](TreeNode*, TestLevelNode*, TestLevelNode* a1) { delete a1; }},
    {"SelectWalk", TreeNode::eventSelectionChanged, "a1",
     [](TreeNode* root, TestLevelNode* mol, TestLevelNode*) {
         // Silently clears the selection made in the test body before the select walk from the
         // root.
         TreeNode::SetEventNotify(false);
         mol->UnSelect(true);
         TreeNode::SetEventNotify(true);
         root->Select(true);
     }},
    {"UnSelectOfTheParent", TreeNode::eventSelectionChanged, "mol",
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1) { a1->UnSelect(true); }},
    {"UnSelectOfTheNode", TreeNode::eventSelectionChanged, "a1",
     [](TreeNode*, TestLevelNode*, TestLevelNode* a1) { a1->UnSelect(true); }},
    {"InvisibleWalk", TreeNode::eventVisibilityChanged, "a1",
     [](TreeNode* root, TestLevelNode*, TestLevelNode*) { root->SetInvisible(true); }},
    {"VisibleWalk", TreeNode::eventVisibilityChanged, "mol",
     [](TreeNode* root, TestLevelNode* mol, TestLevelNode*) {
         // Silently hides mol before the visibility walk from the root makes the tree visible
         // again.
         TreeNode::SetEventNotify(false);
         mol->SetInvisible(false);
         TreeNode::SetEventNotify(true);
         root->SetVisible(true);
     }},
    {"ActivationWalk", TreeNode::eventActivationChanged, "a1",
     [](TreeNode*, TestLevelNode* mol, TestLevelNode*) { mol->Deactivate(); }},
    {"ActivationOfTheNode", TreeNode::eventActivationChanged, "mol",
     [](TreeNode*, TestLevelNode* mol, TestLevelNode*) { mol->Deactivate(); }},
};

// Test names come from each case's name, which contains no spaces.
INSTANTIATE_TEST_SUITE_P(Table, DeletingListener, testing::ValuesIn(deletingCases),
                         [](const testing::TestParamInfo<DeletingCase>& info) { return info.param.name; });

} // namespace
} // namespace Orlun_MolecularDataModel
