// The hierarchy view on the offscreen platform: its rows against the model,
// the icons and overlays, the updates that follow edits, clicks, keys and
// the object menus.

#include "app/shell/CDMTreeView.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/HierarchyIcons.h"
#include "app/shell/ObjectMenu.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdDelete.h"
#include "commands/CmdSelect.h"
#include "commands/CmdVisible.h"
#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterSelection.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/FilterVisible.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using Item = HierarchyModel::Item;

// (depth, OID) in display order.
using Rows = std::vector<std::pair<int, uint32_t>>;

// An object is listed when active, and a bond only while bonds are displayed.
bool Shown(const Object& object, bool bonds)
{
    return object.IsActive() && (bonds || !object.IsA(Base::FindClassType("Bond")));
}

// The shown objects of the tree, depth first.
Rows PlainWalk(const TreeRoot& root, bool bonds)
{
    // An explicit stack with children pushed in reverse pops them in order, giving depth first
    // without recursion; an object that is not shown is skipped together with its whole subtree,
    // since its children are never pushed.
    Rows rows;
    std::vector<std::pair<int, const Object*>> pending;
    for (int i = root.GetNumChildren() - 1; i >= 0; --i)
        pending.push_back({0, root.GetChild(i)});
    while (!pending.empty()) {
        const auto [depth, object] = pending.back();
        pending.pop_back();
        if (!Shown(*object, bonds))
            continue;
        rows.push_back({depth, object->GetOID()});
        for (int i = object->GetNumChildren() - 1; i >= 0; --i)
            pending.push_back({depth + 1, object->GetChild(i)});
    }
    return rows;
}

// Every row of the model, made where it was not yet.
Rows AllRows(HierarchyModel& model)
{
    // The same walk over the model's items, starting at depth 0 with the root's children to match
    // PlainWalk; MakeChildren on each popped item creates children the model had not yet made, so
    // the result covers the full tree.
    Rows rows;
    std::vector<std::pair<int, Item*>> pending;
    const Item* root = model.GetRootItem();
    for (auto child = root->children.rbegin(); child != root->children.rend(); ++child)
        pending.push_back({0, child->get()});
    while (!pending.empty()) {
        const auto [depth, item] = pending.back();
        pending.pop_back();
        rows.push_back({depth, item->oid});
        model.MakeChildren(*item);
        for (auto child = item->children.rbegin(); child != item->children.rend(); ++child)
            pending.push_back({depth + 1, child->get()});
    }
    return rows;
}

// The overlay as the rules read, through the model's own searches.
int ExpectedOverlay(const Object& object)
{
    const bool selectedBelow = object.FindDescendent(FilterSelection(false, Filter::include)) != nullptr;
    const bool hiddenBelow = object.FindDescendent(FilterVisible(false, Filter::exclude)) != nullptr;
    bool clippedBelow = false;
    // Clipping below is found by walking the whole tree, bonds included, and keeping clipped
    // objects that have this one as an ancestor.
    for (const auto& [depth, oid] : PlainWalk(*static_cast<const TreeRoot*>(object.GetRoot()), true)) {
        const auto* other = static_cast<const Object*>(Base::GetObject(oid));
        clippedBelow = clippedBelow || (other->IsClipped() && other->HasAncestor(&object));
    }
    // A selected object gets 3 when it or anything below it is invisible or clipped, else 0;
    // otherwise a selection below gives 1 without hidden descendants and 2 with them, and with no
    // selection below any hidden or clipped state gives 3.
    if (object.IsSelected())
        return !object.IsVisible() || object.IsClipped() || clippedBelow ? 3 : 0;
    if (selectedBelow && !hiddenBelow)
        return 1;
    if (selectedBelow)
        return 2;
    return hiddenBelow || !object.IsVisible() || object.IsClipped() || clippedBelow ? 3 : 0;
}

// Seeded draws below a bound.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_random(seed) {}
    // A fixed seed repeats the same sequence on every run; the draw is the random value modulo
    // bound.
    size_t Next(size_t bound) { return static_cast<size_t>(m_random()) % bound; }

private:
    RandomInteger m_random;
};

Object* ObjectOf(uint32_t oid)
{
    return static_cast<Object*>(Base::GetObject(oid));
}

// A Qt warning from the model or the view fails the test that caused it.
void FailOnHierarchyQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug and info messages pass, and every other type of message adds a failure.
    if (type != QtDebugMsg && type != QtInfoMsg)
        ADD_FAILURE() << "Qt: " << message.toStdString();
}

class HierarchyView : public testing::Test {
protected:
    // The handler is installed in the initialiser list, so warnings raised while the members are
    // built are also caught.
    HierarchyView() : m_previousHandler(qInstallMessageHandler(FailOnHierarchyQtWarning))
    {
        RegisterFileFormats(m_io);
        m_frame.resize(800, 600);
        // Displaying bonds is static; it is set off at the start and again at the end so that one
        // test's toggle does not reach the next.
        CDMTreeView::SetDisplayBonds(false);
    }
    ~HierarchyView() override
    {
        // The view is destroyed before the old message handler is restored, so warnings during its
        // teardown still fail the test.
        m_view.reset();
        CDMTreeView::SetDisplayBonds(false);
        qInstallMessageHandler(m_previousHandler);
    }

    void Open(const char* name)
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(std::string(ZYL_PDB_DIR) + "/" + name));
        MakeView();
    }
    void MakeView()
    {
        m_view = std::make_unique<CDMTreeView>(m_doc, &m_frame);
        // The view is made very tall so that rows far down the tree still have visible rectangles
        // to click and to count.
        m_view->resize(400, 30000);
        m_view->show();
    }
    TreeRoot& Root() { return *m_doc.GetChemDoc().GetTreeRoot(); }
    // The first object of the class, depth first.
    Object* First(const char* className)
    {
        Object* found = Root().FindDescendent(FilterType(Base::FindClassType(className), Filter::include));
        EXPECT_NE(found, nullptr) << className;
        return found;
    }
    HierarchyModel& Model() { return m_view->GetModel(); }
    std::vector<uint32_t> Visible() const
    {
        std::vector<uint32_t> oids;
        for (const Item* item : m_view->GetVisibleItems())
            oids.push_back(item->oid);
        return oids;
    }
    void Click(uint32_t oid, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click lands 4 pixels in from the item's left edge at its vertical centre, on the
        // row's label.
        const QModelIndex index = Model().IndexOf(Model().Find(oid));
        ASSERT_TRUE(index.isValid());
        const QRect rect = m_view->visualRect(index);
        ClickAt(QPoint(rect.left() + 4, rect.center().y()), modifiers);
    }
    void ClickAt(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Press and release are sent straight to the viewport, so they are handled before
        // sendEvent returns.
        QMouseEvent press(QEvent::MouseButtonPress, point, m_view->viewport()->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(m_view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, m_view->viewport()->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(m_view->viewport(), &release);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_view.get(), &event);
    }
    std::vector<uint32_t> Selected()
    {
        std::vector<uint32_t> oids;
        // Selected objects in depth-first order with bonds, so front() is the topmost one.
        for (const auto& [depth, oid] : PlainWalk(Root(), true)) {
            if (ObjectOf(oid)->IsSelected())
                oids.push_back(oid);
        }
        return oids;
    }
    // Every made item shows its object's current children, text and icons.
    void ExpectMatchesModel()
    {
        // The root item is checked only for its children; every other item's text and icon are
        // checked, and children are compared only where childrenMade is set.
        std::vector<const Item*> pending{Model().GetRootItem()};
        HierarchyIcons icons;
        while (!pending.empty()) {
            const Item* item = pending.back();
            pending.pop_back();
            const Object* object = HierarchyModel::ObjectOf(item);
            ASSERT_NE(object, nullptr) << item->oid;
            if (item->parent != nullptr) {
                const std::string label = object->GetLabel();
                // The text is the label, or the common name when the label is empty.
                EXPECT_EQ(item->text.toStdString(), label.empty() ? object->GetCommonName() : label);
                EXPECT_EQ(item->image, icons.GetImage(*object));
            }
            if (!item->childrenMade)
                continue;
            std::vector<uint32_t> expected;
            for (int i = 0; i < object->GetNumChildren(); ++i) {
                if (Shown(*object->GetChild(i), CDMTreeView::GetDisplayBonds()))
                    expected.push_back(object->GetChild(i)->GetOID());
            }
            std::vector<uint32_t> made;
            for (const std::unique_ptr<Item>& child : item->children) {
                made.push_back(child->oid);
                pending.push_back(child.get());
            }
            EXPECT_EQ(made, expected) << object->GetLabel();
        }
    }

    QtMessageHandler m_previousHandler;
    MoleculeIO m_io;
    CMainFrame m_frame;
    CViewerDoc m_doc{m_io};
    std::unique_ptr<CDMTreeView> m_view;
};

TEST_F(HierarchyView, FillHoldsTheShownObjectsWithBondsOrWithout)
{
    Open("1orc.pdb");
    // Bonds are off at first, so the model holds only the objects listed without bonds.
    EXPECT_EQ(AllRows(Model()), PlainWalk(Root(), false));
    const Rows withBonds = PlainWalk(Root(), true);
    EXPECT_GT(withBonds.size(), PlainWalk(Root(), false).size());
    // The command turns on the static bond setting and refills the model with bonds.
    m_view->OnCmdMsg(CDMTreeView::idDisplayBonds, nullptr);
    EXPECT_TRUE(CDMTreeView::GetDisplayBonds());
    EXPECT_EQ(AllRows(Model()), withBonds);

    // An inactive branch goes with its children.
    Object* chain = First("AminoAcidChain");
    // A deactivated chain loses its row and its children's rows; it is activated again at the end
    // because the document is kept.
    chain->Deactivate();
    m_view->OnUpdate(0);
    EXPECT_EQ(Model().Find(chain->GetOID()), nullptr);
    EXPECT_EQ(AllRows(Model()), PlainWalk(Root(), true));
    chain->Activate();
}

TEST_F(HierarchyView, IconsFollowTheClassTableAndTheSelection)
{
    Open("1orc.pdb");
    const Object* molecule = First("Molecule");
    const Object* chain = First("AminoAcidChain");
    const Object* residue = First("AminoAcid");
    const Object* atom = First("Atom3d");
    HierarchyIcons icons;
    // Selecting the atom changes its own image from 12 to 13 and gives overlay 1 to its residue
    // and molecule, where a selection lies below and nothing is hidden.
    EXPECT_EQ(icons.GetImage(Root()), 3);
    EXPECT_EQ(icons.GetImage(*molecule), 4);
    EXPECT_EQ(icons.GetImage(*chain), 6);
    EXPECT_EQ(icons.GetImage(*residue), 8);
    EXPECT_EQ(icons.GetImage(*atom), 12);
    Object plain;
    EXPECT_EQ(icons.GetImage(plain), 2);
    // CmdSelect takes a non-const pointer, so the constness of the found atom is cast away.
    CmdSelect select(const_cast<Object*>(atom), 0, 0);
    ASSERT_TRUE(m_doc.ExecuteCommand(&select));
    EXPECT_EQ(icons.GetImage(*atom), 13);
    EXPECT_EQ(Model().Find(residue->GetOID())->overlay, 1);
    EXPECT_EQ(Model().Find(molecule->GetOID())->overlay, 1);
}

TEST_F(HierarchyView, ExpandedDownToTheAtoms)
{
    Open("1orc.pdb");
    // Every object but the atoms is shown; no atom row is made.
    std::vector<uint32_t> expected;
    // The view opens every branch down to the residues, but no atom row is made.
    for (const auto& [depth, oid] : PlainWalk(Root(), false)) {
        if (ObjectOf(oid)->GetClassType() != Base::FindClassType("Atom3d"))
            expected.push_back(oid);
    }
    EXPECT_EQ(Visible(), expected);
    EXPECT_EQ(Model().Find(First("Atom3d")->GetOID()), nullptr);
}

TEST_F(HierarchyView, OverlaysFollowTheRules)
{
    // Small trees of plain objects, flags drawn at random.
    Draw random(17);
    for (int round = 0; round < 40; ++round) {
        // The previous round's selection is cleared before its objects are deleted.
        Root().UnSelect(true);
        // Deleting child 0 must remove it from the root, or this loop would not end.
        while (Root().GetNumChildren() > 0)
            delete Root().GetChild(0);
        std::vector<Object*> objects;
        for (int i = 0; i < 12; ++i) {
            // The first object and one in four of the others hang under the root, and the rest
            // under a random earlier object, giving random depths.
            Object* parent = objects.empty() || random.Next(4) == 0 ? &Root() : objects[random.Next(objects.size())];
            objects.push_back(new Object(parent));
        }
        for (Object* object : objects) {
            // One in six objects is selected, one in six hidden and one in six clipped; the other
            // half keep their flags.
            switch (random.Next(6)) {
            case 0: object->Select(false); break;
            case 1: object->SetInvisible(false); break;
            case 2: object->SetClipped(true); break;
            default: break;
            }
        }
        for (const Object* object : objects)
            EXPECT_EQ(HierarchyIcons::GetOverlay(*object), ExpectedOverlay(*object)) << round;
    }
}

TEST_F(HierarchyView, EditsAndUndoKeepTheTreeAsAFreshFill)
{
    Open("1orc.pdb");
    Draw random(5);
    // Forty random steps of seven kinds; after each one the model must match the objects, and
    // every item shown before that still exists must still be shown.
    for (int step = 0; step < 40; ++step) {
        const Rows rows = PlainWalk(Root(), false);
        Object* object = ObjectOf(rows[random.Next(rows.size())].second);
        const std::vector<uint32_t> before = Visible();
        switch (random.Next(7)) {
        case 0:
            object->SetLabel("L" + std::to_string(step));
            m_doc.UpdateDocument(1);
            break;
        case 1: {
            CmdSelect select(object, 0, 0);
            m_doc.ExecuteCommand(&select);
            break;
        }
        case 2: {
            CmdDelete remove(object);
            m_doc.ExecuteCommand(&remove);
            break;
        }
        case 3:
            new Object(object);
            m_doc.UpdateDocument(1);
            break;
        case 4:
            // The object is deactivated and activated again with an update after each, so the view
            // removes its rows and then restores them.
            object->Deactivate();
            m_doc.UpdateDocument(1);
            object->Activate();
            m_doc.UpdateDocument(1);
            break;
        case 5: m_doc.OnCmdMsg(CommandIds::editUndo, nullptr); break;
        default: m_doc.OnCmdMsg(CommandIds::editRedo, nullptr); break;
        }
        ExpectMatchesModel();
        // What was shown and is still there stays shown.
        const std::vector<uint32_t> after = Visible();
        for (uint32_t oid : before) {
            if (Base::GetObject(oid) != nullptr && Model().Find(oid) != nullptr) {
                EXPECT_NE(std::find(after.begin(), after.end(), oid), after.end()) << step;
            }
        }
        // A failure stops the loop, so later steps do not repeat it.
        if (HasFailure())
            return;
    }
}

TEST_F(HierarchyView, ALabelRebuildsOnlyItsParent)
{
    Open("1orc.pdb");
    Object* residue = First("AminoAcidChain")->GetChild(3);
    Item* residueItem = Model().Find(residue->GetOID());
    m_view->expand(Model().IndexOf(residueItem));
    // The atom items are made before the label changes, so there are rows to rebuild.
    Model().MakeChildren(*residueItem);
    const Item* otherResidue = Model().Find(residue->GetParent()->GetChild(4)->GetOID());
    // The parents whose rows went and came, by their objects.
    std::vector<uint32_t> removedUnder;
    std::vector<uint32_t> insertedUnder;
    // The recorded signals give the OID of each parent whose rows went or came.
    QObject::connect(&Model(), &QAbstractItemModel::rowsRemoved, [&](const QModelIndex& parent, int, int) {
        removedUnder.push_back(Model().ItemOf(parent)->oid);
    });
    QObject::connect(&Model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent, int, int) {
        insertedUnder.push_back(Model().ItemOf(parent)->oid);
    });
    residue->GetChild(0)->SetLabel("relabelled");
    m_doc.UpdateDocument(1);
    // Relabelling an atom rebuilds only its residue's rows: the residue's item and its sibling's
    // item stay the same objects, the residue stays expanded and the atom is back at row 1.
    EXPECT_EQ(removedUnder, std::vector<uint32_t>{residue->GetOID()});
    EXPECT_EQ(insertedUnder, std::vector<uint32_t>{residue->GetOID()});
    EXPECT_EQ(Model().Find(residue->GetOID()), residueItem);
    EXPECT_EQ(Model().Find(residue->GetParent()->GetChild(4)->GetOID()), otherResidue);
    const Item* atom = Model().Find(residue->GetChild(1)->GetOID());
    ASSERT_NE(atom, nullptr);
    EXPECT_EQ(atom->parent, residueItem);
    EXPECT_EQ(atom->row, 1);
    EXPECT_EQ(Model().Find(residue->GetChild(0)->GetOID())->text.toStdString(), "relabelled");
    EXPECT_TRUE(m_view->isExpanded(Model().IndexOf(residueItem)));
}

// The items of the root's children are found as any other: a change below
// one rebuilds it.
TEST_F(HierarchyView, AChildOfATopLevelObjectRelabelledShowsItsLabel)
{
    Open("1orc.pdb");
    Object* top = Root().GetChild(0);
    ASSERT_NE(Model().Find(top->GetOID()), nullptr);
    ASSERT_GT(top->GetNumChildren(), 0);
    top->GetChild(0)->SetLabel("relabelled");
    m_doc.UpdateDocument(1);
    const Item* item = Model().Find(top->GetChild(0)->GetOID());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text.toStdString(), "relabelled");
}

// The view watches labels below the root: an atom made after it opened is
// watched as the atoms read with the file are.
TEST_F(HierarchyView, AnAtomMadeAfterTheViewOpenedShowsItsNewLabel)
{
    Open("1orc.pdb");
    Object* residue = First("AminoAcidChain")->GetChild(3);
    Item* residueItem = Model().Find(residue->GetOID());
    m_view->expand(Model().IndexOf(residueItem));
    auto* atom = new Atom3d(residue, "C");
    atom->SetLabel("made");
    m_doc.UpdateDocument(1);
    // The residue's item is looked up again because the update may have rebuilt it.
    Model().MakeChildren(*Model().Find(residue->GetOID()));
    ASSERT_NE(Model().Find(atom->GetOID()), nullptr);
    atom->SetLabel("relabelled");
    m_doc.UpdateDocument(1);
    EXPECT_EQ(Model().Find(atom->GetOID())->text.toStdString(), "relabelled");
}

TEST_F(HierarchyView, ARootReplacedByUndoIsRefilled)
{
    Open("1orc.pdb");
    const uint32_t oldRoot = Root().GetOID();
    CmdDelete remove(First("Molecule"));
    ASSERT_TRUE(m_doc.ExecuteCommand(&remove));
    EXPECT_EQ(AllRows(Model()), PlainWalk(Root(), false));
    m_doc.OnCmdMsg(CommandIds::editUndo, nullptr);
    // Undoing the deletion brings in a root with a new OID, and the model must refill from it.
    ASSERT_NE(Root().GetOID(), oldRoot);
    EXPECT_EQ(Model().GetRootItem()->oid, Root().GetOID());
    EXPECT_NE(Model().Find(First("Molecule")->GetOID()), nullptr);
    EXPECT_EQ(AllRows(Model()), PlainWalk(Root(), false));
}

struct RangeCase {
    const char* name;
    // The mode the test sets on the frame; name becomes the test's suffix.
    int mode;
};

class HierarchyClicks : public HierarchyView, public testing::WithParamInterface<RangeCase> {};

TEST_P(HierarchyClicks, AShiftRangeIsTheSameInBothDirections)
{
    Open("1orc.pdb");
    m_frame.SetTreeMode(GetParam().mode);
    const Object* chain = First("AminoAcidChain");
    const uint32_t low = chain->GetChild(2)->GetOID();
    const uint32_t high = chain->GetChild(6)->GetOID();
    const auto flagged = [this](int mode) {
        std::vector<uint32_t> oids;
        for (const auto& [depth, oid] : PlainWalk(Root(), true)) {
            const Object* object = ObjectOf(oid);
            if (mode == CDMTreeView::selectMode ? object->IsSelected() : object->IsVisible())
                oids.push_back(oid);
        }
        return oids;
    };
    // A plain click sets the anchor, and a shift click selects from it.
    Click(low);
    EXPECT_EQ(m_view->GetAnchor(), low);
    Click(high, Qt::ShiftModifier);
    const std::vector<uint32_t> downwards = flagged(GetParam().mode);
    Click(high);
    Click(low, Qt::ShiftModifier);
    EXPECT_EQ(flagged(GetParam().mode), downwards);
    // Both ends and what lies between them on screen.
    const std::vector<uint32_t> shown = Visible();
    const auto from = std::find(shown.begin(), shown.end(), low);
    const auto to = std::find(shown.begin(), shown.end(), high);
    // The ends are found in on-screen order, so everything from low to high, both included, must
    // be flagged.
    ASSERT_LT(from, to);
    for (auto oid = from; oid <= to; ++oid)
        EXPECT_NE(std::find(downwards.begin(), downwards.end(), *oid), downwards.end());

    // Without an anchor the click is its own range and becomes the anchor.
    Click(low, Qt::ControlModifier);
    Click(low, Qt::ControlModifier);
    if (GetParam().mode == CDMTreeView::selectMode) {
        EXPECT_EQ(m_view->GetAnchor(), low);
        Click(low, Qt::ControlModifier);
        EXPECT_EQ(m_view->GetAnchor(), 0u);
        Click(high, Qt::ShiftModifier);
        EXPECT_EQ(m_view->GetAnchor(), high);
        EXPECT_TRUE(ObjectOf(high)->IsSelected());
        EXPECT_FALSE(ObjectOf(low)->IsSelected());
    }
    // A range whose ends are parent and child is the clicked item alone.
    Click(chain->GetOID());
    Click(high, Qt::ShiftModifier);
    if (GetParam().mode == CDMTreeView::selectMode) {
        EXPECT_EQ(Selected().front(), high);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HierarchyClicks,
                         testing::Values(RangeCase{"Select", CDMTreeView::selectMode},
                                         RangeCase{"Visibility", CDMTreeView::visibilityMode}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST_F(HierarchyView, CtrlTogglesAndEmptySpaceClears)
{
    Open("1orc.pdb");
    const Object* chain = First("AminoAcidChain");
    const uint32_t first = chain->GetChild(1)->GetOID();
    const uint32_t second = chain->GetChild(5)->GetOID();
    Click(first, Qt::ControlModifier);
    Click(second, Qt::ControlModifier);
    EXPECT_TRUE(ObjectOf(first)->IsSelected());
    EXPECT_TRUE(ObjectOf(second)->IsSelected());
    // The anchor follows the last control click that selected an object; unselecting an object
    // this way clears the anchor to 0.
    EXPECT_EQ(m_view->GetAnchor(), second);
    Click(first, Qt::ControlModifier);
    EXPECT_FALSE(ObjectOf(first)->IsSelected());
    EXPECT_EQ(m_view->GetAnchor(), 0u);

    // Right of the label: nothing is selected afterwards, one command more.
    const size_t commands = m_doc.GetProcessor().UndoEntries().size();
    const QRect rect = m_view->visualRect(Model().IndexOf(Model().Find(second)));
    // A click 2 pixels inside the row's right edge misses the label, clears the whole selection
    // and adds one undo entry.
    ClickAt(QPoint(rect.right() - 2, rect.center().y()));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(m_doc.GetProcessor().UndoEntries().size(), commands + 1);
}

TEST_F(HierarchyView, EmptySpaceChangesNothingOnAnUnchangedDocument)
{
    Open("1orc.pdb");
    m_doc.SetModifiedFlag(false);
    const size_t commands = m_doc.GetProcessor().UndoEntries().size();
    // The bottom-right corner of the tall view is empty; with nothing selected or hidden, a click
    // there adds no command in either mode.
    ClickAt(QPoint(395, 29990));
    m_frame.SetTreeMode(CDMTreeView::visibilityMode);
    ClickAt(QPoint(395, 29990));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetProcessor().UndoEntries().size(), commands);

    // In visibility mode it shows every object.
    First("AminoAcidChain")->SetInvisible(true);
    // In visibility mode the empty-space click shows every object, here the hidden chain, as one
    // undo entry.
    ClickAt(QPoint(395, 29990));
    EXPECT_EQ(Root().FindDescendent(FilterVisible(false, Filter::exclude)), nullptr);
    EXPECT_EQ(m_doc.GetProcessor().UndoEntries().size(), commands + 1);
}

TEST_F(HierarchyView, ArrowsSelectTheNextItemEachAnUndoStep)
{
    Open("1orc.pdb");
    const Object* chain = First("AminoAcidChain");
    Click(chain->GetChild(2)->GetOID());
    const size_t commands = m_doc.GetProcessor().UndoEntries().size();
    // Each arrow key selects the next or previous row as its own undo step: three keys add three
    // entries.
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected().front(), chain->GetChild(3)->GetOID());
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Selected().front(), chain->GetChild(1)->GetOID());
    EXPECT_EQ(m_doc.GetProcessor().UndoEntries().size(), commands + 3);
}

TEST_F(HierarchyView, DeleteWithTheRootSelectedEmptiesTheTree)
{
    Open("1orc.pdb");
    Root().Select(true);
    // With the root selected, Delete removes every child of the root and leaves the model with no
    // rows.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Root().GetNumChildren(), 0);
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(HierarchyView, ItemsOfDeletedObjectsDoNothing)
{
    Open("1orc.pdb");
    // Redrawing off: the view keeps items of objects that are gone.
    Object* residue = First("AminoAcidChain")->GetChild(2);
    const uint32_t oid = residue->GetOID();
    Click(oid);
    // With view updates off, the deleted residue's item stays; clicks and keys on it must add no
    // command.
    m_doc.GetChemDoc().SetUpdateView(false);
    CmdDelete remove(residue);
    ASSERT_TRUE(m_doc.ExecuteCommand(&remove));
    ASSERT_NE(Model().Find(oid), nullptr);
    const size_t commands = m_doc.GetProcessor().UndoEntries().size();
    Click(oid);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Slash, Qt::KeypadModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_doc.GetProcessor().UndoEntries().size(), commands);
    m_doc.GetChemDoc().SetUpdateView(true);
    // Once updates resume, the stale item is removed.
    m_doc.UpdateDocument(0);
    EXPECT_EQ(Model().Find(oid), nullptr);
}

TEST_F(HierarchyView, DeepTreesNeedNoDeepStack)
{
    // Built apart and then hung under the root: every node made under a
    // listened-to tree sends its events up all its ancestors.
    auto* branch = new Object(nullptr);
    Object* parent = branch;
    for (int level = 1; level < 100000; ++level)
        parent = new Object(parent);
    branch->SetParent(&Root());
    MakeView();
    // Open down to the depth the tree control can lay out.
    const size_t open = CDMTreeView::maxOpenDepth + 1;
    EXPECT_EQ(Visible().size(), open);
    Object* shallow = Root().GetChild(0);
    // The object 51 levels down lies inside the open part, so its new label must show without
    // changing the number of open rows.
    for (int level = 0; level < 50; ++level)
        shallow = shallow->GetChild(0);
    shallow->SetLabel("relabelled");
    m_doc.UpdateDocument(1);
    EXPECT_EQ(Model().Find(shallow->GetOID())->text.toStdString(), "relabelled");
    EXPECT_EQ(Visible().size(), open);
    // Keypad divide rebuilds the top branch and opens it as deep again.
    const uint32_t top = Root().GetChild(0)->GetOID();
    m_view->setCurrentIndex(Model().IndexOf(Model().Find(top)));
    // Keypad divide rebuilds the current top branch, opens it to the same depth and keeps it
    // current.
    Key(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(Visible().size(), open);
    EXPECT_EQ(Model().ItemOf(m_view->currentIndex()), Model().Find(top));
    m_view.reset();
    // Every row made, then all of them deleted.
    HierarchyIcons icons;
    HierarchyModel model(icons);
    // A model of its own, with no view, is filled and walked to its full 100000 rows, none of
    // which needs a deep call stack.
    const HierarchyModel::OverlayPass pass(model);
    model.Fill(&Root(), false);
    EXPECT_EQ(AllRows(model).size(), 100000u);
}

TEST_F(HierarchyView, MenusFollowTheSelection)
{
    Open("1orc.pdb");
    using Row = ObjectMenu::Row;
    const std::vector<Row> fixed = {{ObjectMenu::idInvertSelection, "Invert Selection"},
                                    {0, ""},
                                    {ObjectMenu::idDisplayBonds, "Display Bonds"}};
    // With nothing selected, the tree menu has three fixed rows, the empty row being a separator,
    // and the view menu two.
    EXPECT_EQ(ObjectMenu::TreeRows(&Root()), fixed);
    EXPECT_EQ(ObjectMenu::ViewRows(&Root()),
              (std::vector<Row>{{ObjectMenu::idDisplayStyle, "Display Style..."}, {ObjectMenu::idLabel, "Label..."}}));

    // One object directly under the root.
    Object* top = Root().GetChild(0);
    top->Select(true);
    // With one top-level object selected, a separator, "Select  All" (with two spaces) and the
    // object's properties follow the fixed rows.
    std::vector<Row> rows = ObjectMenu::TreeRows(&Root());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3], (Row{0, ""}));
    EXPECT_EQ(rows[4], (Row{ObjectMenu::idSelectParent, "Select  All"}));
    const std::string name = top->GetLabel().empty() ? top->GetCommonName() : top->GetLabel();
    EXPECT_EQ(rows[5].text, "Properties of " + name + "...");

    Root().UnSelect(true);
    Object* residue = First("AminoAcid");
    Object* atom = residue->GetChild(0);
    atom->Select(true);
    // For one selected atom the view menu offers to select its residue by common name and label,
    // and the atom's properties.
    rows = ObjectMenu::ViewRows(&Root());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].text, "Select " + residue->GetCommonName() + " " + residue->GetLabel());
    EXPECT_EQ(rows[4].text, "Properties of " + atom->GetLabel() + "...");

    residue->GetChild(1)->Select(true);
    rows = ObjectMenu::ViewRows(&Root());
    // With two atoms selected it offers Select Parents instead, and no properties row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], (Row{ObjectMenu::idSelectParent, "Select Parents"}));
}

TEST_F(HierarchyView, AMenuChoiceTravelsTheRoute)
{
    Open("1orc.pdb");
    // The hierarchy template's views are tree views on the frame; the second template makes a
    // plain window, so the area holds one window that is not a tree.
    DocTemplate trees(200, "Tree", [this](CViewerDoc& doc) {
        auto* view = new CDMTreeView(doc, &m_frame);
        return DocTemplate::View{view, view};
    });
    m_frame.SetHierarchyTemplate(&trees);
    DocTemplate others(999, "Test", [](CViewerDoc&) { return DocTemplate::View{new QWidget, nullptr}; });
    others.CreateNewFrame(m_doc, *m_frame.GetMdiArea());
    // The fixture's own view is dropped, so the only tree is the one the command makes.
    m_view.reset();

    ASSERT_TRUE(m_frame.RunCommand(CommandIds::newHierarchyWindow));
    auto* tree = dynamic_cast<CDMTreeView*>(m_frame.GetMdiArea()->currentSubWindow()->widget());
    ASSERT_NE(tree, nullptr);
    // The command opens the tree window at the top left with a width of 201.
    EXPECT_EQ(m_frame.GetMdiArea()->currentSubWindow()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(m_frame.GetMdiArea()->currentSubWindow()->geometry().width(), 201);
    // A second time the window is found, not made anew.
    m_frame.RunCommand(CommandIds::newHierarchyWindow);
    // Running the command again finds the tree window, so the area still holds the two windows.
    EXPECT_EQ(m_frame.GetMdiArea()->subWindowList().size(), 2);

    const std::unique_ptr<QMenu> menu = ObjectMenu::Build(ObjectMenu::TreeRows(&Root()), &m_frame);
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == ObjectMenu::idDisplayBonds) {
            // A choice from the built menu reaches the tree window: bonds come on and its model is
            // refilled with them.
            action->trigger();
        }
    }
    EXPECT_TRUE(CDMTreeView::GetDisplayBonds());
    EXPECT_EQ(AllRows(tree->GetModel()), PlainWalk(Root(), true));

    // Mode commands go through the frame and change its tree mode.
    m_frame.RunCommand(CDMTreeView::idVisibilityMode);
    EXPECT_EQ(m_frame.GetTreeMode(), CDMTreeView::visibilityMode);
    m_frame.RunCommand(CDMTreeView::idSelectMode);
    EXPECT_EQ(m_frame.GetTreeMode(), CDMTreeView::selectMode);
    // The windows go before the document.
    qDeleteAll(m_frame.GetMdiArea()->subWindowList());
}

} // namespace
