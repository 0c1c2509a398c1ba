/*
 * Shows the document's object tree through a HierarchyModel and keeps it in step with the document
 * in two stages. OnTreeEvent, a static callback registered on the tree root, only records work:
 * the OIDs of nodes whose child lists changed, kept in arrival order without duplicates, and a
 * flag asking for icon refreshes. OnUpdate then rebuilds just those branches, or the whole tree
 * when the root itself changed, refreshes the icons of the visible rows, and reopens and rescrolls
 * what was on screen before. Mouse clicks and keys become select or visibility commands run
 * through the document, depending on the main frame's tree mode. The anchor of a Shift range is
 * held by OID, and every rebuild runs inside a FreezeView and an OverlayPass.
 */
#include "app/shell/CDMTreeView.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/ObjectMenu.h"
#include "commands/CmdDelete.h"
#include "commands/CmdVisible.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

using namespace Orlun_MolecularDataModel;

namespace {

using Item = HierarchyModel::Item;

// The tree events the view follows: class, code.
const std::pair<unsigned, unsigned short> followedEvents[] = {
    {0, Object::eventLabelChanged},
    {1, TreeNode::eventChildrenChanged},
    {1, TreeNode::eventActivationChanged},
    {1, TreeNode::eventSelectionChanged},
    {1, TreeNode::eventVisibilityChanged},
};

// A level of 0 in the followed-events table means Object's class; any other level means TreeNode's
// class.
unsigned ClassOf(unsigned level)
{
    return level == 0 ? Object::classType : TreeNode::classType;
}

// The view's rebuilds switch painting and the scroll bar off.
class FreezeView {
public:
    // Saves the current updates flag so that nested freezes restore the outer state. For example,
    // the Fill call inside OnUpdate's freeze saves false and leaves painting off until OnUpdate's
    // own freeze ends. The destructor undoes the two steps in reverse order.
    explicit FreezeView(QTreeView& view) : m_view(view), m_updates(view.updatesEnabled())
    {
        m_view.setUpdatesEnabled(false);
        m_view.verticalScrollBar()->blockSignals(true);
    }
    ~FreezeView()
    {
        m_view.verticalScrollBar()->blockSignals(false);
        m_view.setUpdatesEnabled(m_updates);
    }
    FreezeView(const FreezeView&) = delete;
    FreezeView& operator=(const FreezeView&) = delete;

private:
    QTreeView& m_view;
    bool m_updates;
};

// Path order: -1 when a comes first, 1 when b does, 0 when one path is a
// prefix of the other.
int ComparePaths(const Object& a, const Object& b)
{
    // Compares the two tree positions index by index. For example, [0,2,1] against [0,3] gives -1
    // at the second index, and [0,2] against [0,2,5] gives 0.
    IntArray pathA;
    IntArray pathB;
    a.GetTreePosition(pathA, true);
    b.GetTreePosition(pathB, true);
    const size_t common = std::min(pathA.size(), pathB.size());
    for (size_t i = 0; i < common; ++i) {
        if (pathA[i] != pathB[i])
            return pathA[i] < pathB[i] ? -1 : 1;
    }
    return 0;
}

} // namespace

CDMTreeView::CDMTreeView(CViewerDoc& doc, CMainFrame* mainFrame, QWidget* parent)
    : QTreeView(parent), m_doc(doc), m_mainFrame(mainFrame), m_model(std::make_unique<HierarchyModel>(m_icons))
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setModel(m_model.get());
    QObject::connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Fill expands many items itself, so this is skipped while it runs. Otherwise, the
        // children shown by a user's expansion get fresh icons, because RefreshVisibleIcons skips
        // the children of closed items.
        if (m_filling)
            return;
        if (Item* item = m_model->ItemOf(index)) {
            for (const std::unique_ptr<Item>& child : item->children)
                m_model->RefreshIcon(*child);
        }
    });

    // The bonds switch is static and shared by every view, but only this view is refilled here.
    OnCommand(idDisplayBonds, [this](unsigned) {
        m_displayBonds = !m_displayBonds;
        Fill();
    }, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_displayBonds ? 1 : 0);
    });
    // Enabled here: the buttons were disabled while another window was active.
    OnCommand(idVisibilityMode, [this](unsigned) { SetTreeMode(visibilityMode); },
              [this](CCmdUI& ui) {
                  ui.Enable(true);
                  ui.SetCheck(GetTreeMode() == visibilityMode ? 1 : 0);
              });
    OnCommand(idSelectMode, [this](unsigned) { SetTreeMode(selectMode); },
              [this](CCmdUI& ui) {
                  ui.Enable(true);
                  ui.SetCheck(GetTreeMode() == selectMode ? 1 : 0);
              });

    // The root is kept by OID, and both Fill and RegisterEvents run after it is set because
    // RegisterEvents looks the root up by this OID.
    if (TreeRoot* root = m_doc.GetChemDoc().GetTreeRoot())
        m_treeRootOid = root->GetOID();
    Fill();
    RegisterEvents();
    m_doc.AddView(this);
    if (m_mainFrame != nullptr)
        m_mainFrame->OnHierarchyViewCreated();
    UpdateCursor();
}

CDMTreeView::~CDMTreeView()
{
    if (m_mainFrame != nullptr)
        m_mainFrame->OnHierarchyViewDestroyed();
    UnregisterEvents();
    m_doc.RemoveView(this);
    // The model goes after the view lets go of it.
    setModel(nullptr);
}

int CDMTreeView::GetTreeMode() const
{
    // With no main frame the view always behaves as in select mode.
    return m_mainFrame != nullptr ? m_mainFrame->GetTreeMode() : selectMode;
}

void CDMTreeView::SetTreeMode(int mode)
{
    if (m_mainFrame != nullptr)
        m_mainFrame->SetTreeMode(mode);
    UpdateCursor();
}

void CDMTreeView::RegisterEvents()
{
    // The root is looked up by OID, so a root that no longer exists, or one that is not a
    // TreeNode, gets no registration.
    Base* root = Base::GetObject(m_treeRootOid);
    if (root == nullptr || !root->IsA(TreeNode::classType))
        return;
    for (const auto& [level, code] : followedEvents)
        static_cast<TreeNode*>(root)->RegisterEvent(ClassOf(level), code, &CDMTreeView::OnTreeEvent, true, this);
}

void CDMTreeView::UnregisterEvents()
{
    Base* root = Base::GetObject(m_treeRootOid);
    if (root == nullptr || !root->IsA(TreeNode::classType))
        return;
    for (const auto& [level, code] : followedEvents)
        static_cast<TreeNode*>(root)->UnregisterEvent(ClassOf(level), code, &CDMTreeView::OnTreeEvent, true, this);
}

void CDMTreeView::OnTreeEvent(Event& event)
{
    // The view comes from the event's data, which is the this pointer given at registration.
    auto* view = static_cast<CDMTreeView*>(event.GetData());
    const TreeNode* node = event.GetTreeNode(false);
    if (node == nullptr)
        return;
    // The set's insert returns false for an OID already queued, so the vector keeps first arrivals
    // only. For example, events on nodes 7, 9 and 7 queue [7, 9].
    const auto change = [view](const TreeNode* changed) {
        if (changed != nullptr && view->m_changedSet.insert(changed->GetOID()).second)
            view->m_changedNodes.push_back(changed->GetOID());
    };
    const unsigned short code = event.GetEventType();
    // A changed label shows in its parent's child list, so that parent is queued. Activation
    // changes are handled the same way below.
    if (event.GetClassType() == Object::classType) {
        if (code == Object::eventLabelChanged)
            change(node->GetParent());
        return;
    }
    switch (code) {
    case TreeNode::eventChildrenChanged: change(node); break;
    case TreeNode::eventActivationChanged: change(node->GetParent()); break;
    case TreeNode::eventSelectionChanged:
    case TreeNode::eventVisibilityChanged:
        // Selection and visibility changes only alter icons, and a node without a parent sets no
        // flag.
        if (node->GetParent() != nullptr)
            view->m_refreshIcons = true;
        break;
    default: break;
    }
}

void CDMTreeView::Fill()
{
    TreeRoot* root = m_doc.GetChemDoc().GetTreeRoot();
    FreezeView freeze(*this);
    HierarchyModel::OverlayPass pass(*m_model);
    // The flag makes clicks and the expanded handler do nothing while the model is being refilled.
    // The anchor is cleared because every item is made anew.
    m_filling = true;
    m_model->Fill(root, m_displayBonds);
    m_filling = false;
    m_anchorOid = 0;
    if (Item* top = m_model->GetRootItem()) {
        std::vector<Item*> items;
        for (const std::unique_ptr<Item>& child : top->children)
            items.push_back(child.get());
        ExpandToAtoms(items);
        if (!items.empty())
            scrollTo(m_model->IndexOf(items.front()), QAbstractItemView::PositionAtTop);
    }
}

void CDMTreeView::ExpandToAtoms(const std::vector<Item*>& items)
{
    // Class types are looked up once. When the Assembly class is not found its type is 0, and then
    // no top-level item is skipped.
    static const unsigned assemblyType = Base::FindClassType("Assembly");
    static const unsigned atomType = Base::FindClassType("Atom3d");
    // Layout waits until the expansion is done.
    scheduleDelayedItemsLayout();
    std::vector<Item*> pending;
    for (Item* item : items) {
        const Object* object = HierarchyModel::ObjectOf(item);
        // Top-level assemblies stay closed. Every other top-level object is expanded.
        if (object != nullptr && (assemblyType == 0 || object->GetClassType() != assemblyType))
            pending.push_back(item);
    }
    // Uses an explicit stack rather than recursion, so deep files cannot exhaust the call stack.
    while (!pending.empty()) {
        Item* item = pending.back();
        pending.pop_back();
        const Object* object = HierarchyModel::ObjectOf(item);
        if (object == nullptr)
            continue;
        // A level that starts with an atom stays closed without making its rows.
        const Object* first = nullptr;
        for (int i = 0; i < object->TreeNode::GetNumChildren() && first == nullptr; ++i) {
            const TreeNode* child = object->TreeNode::GetChild(i);
            if (child != nullptr && child->IsA(Object::classType) &&
                m_model->IsShown(*static_cast<const Object*>(child)))
                first = static_cast<const Object*>(child);
        }
        // A level with no shown child object, or one whose first shown child is an atom, stays
        // closed and gets no rows.
        if (first == nullptr || first->GetClassType() == atomType)
            continue;
        if (item->depth >= maxOpenDepth)
            continue;
        m_model->MakeChildren(*item);
        ExpandItem(*item);
        std::vector<Item*> level;
        for (const std::unique_ptr<Item>& child : item->children) {
            const Object* childObject = HierarchyModel::ObjectOf(child.get());
            // Children are collected only up to the first atom, so any siblings after that atom
            // are not expanded.
            if (childObject == nullptr || childObject->GetClassType() == atomType)
                break;
            level.push_back(child.get());
        }
        // Depth first, the children in order.
        pending.insert(pending.end(), level.rbegin(), level.rend());
    }
}

std::vector<Item*> CDMTreeView::GetVisibleItems() const
{
    // A preorder walk using the same reversed-push stack. The children of closed items are left
    // out.
    std::vector<Item*> visible;
    const Item* root = m_model->GetRootItem();
    if (root == nullptr)
        return visible;
    std::vector<Item*> pending;
    for (auto child = root->children.rbegin(); child != root->children.rend(); ++child)
        pending.push_back(child->get());
    while (!pending.empty()) {
        Item* item = pending.back();
        pending.pop_back();
        visible.push_back(item);
        if (!item->children.empty() && isExpanded(m_model->IndexOf(item))) {
            for (auto child = item->children.rbegin(); child != item->children.rend(); ++child)
                pending.push_back(child->get());
        }
    }
    return visible;
}

void CDMTreeView::ExpandItem(const Item& item)
{
    if (item.depth < maxOpenDepth)
        expand(m_model->IndexOf(&item));
}

void CDMTreeView::RefreshVisibleIcons()
{
    HierarchyModel::OverlayPass pass(*m_model);
    for (Item* item : GetVisibleItems())
        m_model->RefreshIcon(*item);
}

void CDMTreeView::OnUpdate(int hint)
{
    // Returns when the hint has only the size bits set. For example, hint 6 gives 6 & ~6 = 0 and
    // returns, hint 5 leaves bit 1 and goes on, and hint 0 always goes on.
    if (hint != 0 && (hint & ~6) == 0)
        return;
    TreeRoot* root = m_doc.GetChemDoc().GetTreeRoot();
    const uint32_t rootOid = root != nullptr ? root->GetOID() : 0;
    // A different root: events are dropped from the old root, which is found by its old OID,
    // pending changes are discarded, and the tree is refilled and registered on the new root.
    if (rootOid != m_treeRootOid) {
        UnregisterEvents();
        m_treeRootOid = rootOid;
        m_changedNodes.clear();
        m_changedSet.clear();
        Fill();
        RegisterEvents();
        m_refreshIcons = false;
    }
    if (hint == 0)
        RegisterEvents();

    FreezeView freeze(*this);
    HierarchyModel::OverlayPass pass(*m_model);
    // Only rebuilds remove rows: icons alone leave what is shown as it was.
    const bool rebuilding = !m_changedNodes.empty();
    std::vector<uint32_t> shown;
    uint32_t firstOid = 0;
    // Snapshots the OIDs of the shown rows and of the top row, but only when rows may be removed.
    // firstOid stays 0 when no row is at the top or that row has no parent.
    if (rebuilding) {
        for (const Item* item : GetVisibleItems())
            shown.push_back(item->oid);
        const Item* firstShown = m_model->ItemOf(indexAt(QPoint(0, 0)));
        firstOid = firstShown != nullptr && firstShown->parent != nullptr ? firstShown->oid : 0;
    }

    if (!m_changedNodes.empty()) {
        // When the root's own OID is queued, the whole tree is refilled. Otherwise, each queued
        // node that already has an item is rebuilt; nodes never made into items are skipped
        // because Find returns null.
        if (m_changedSet.count(m_treeRootOid) != 0) {
            Fill();
        } else {
            scheduleDelayedItemsLayout();
            for (const uint32_t oid : m_changedNodes) {
                if (Item* item = m_model->Find(oid))
                    m_model->Rebuild(*item);
            }
        }
        m_changedNodes.clear();
        m_changedSet.clear();
        m_refreshIcons = false;
        // The refresh after a rebuild also covers any pending icon flag, which is why the flag is
        // cleared first.
        RefreshVisibleIcons();
    } else if (m_refreshIcons) {
        RefreshVisibleIcons();
        m_refreshIcons = false;
    }

    // What was shown stays shown: opening each item's parent.
    if (rebuilding)
        scheduleDelayedItemsLayout();
    // Each previously shown OID is found again, or recreated through MakeItemFor from the live
    // object when the rebuild removed its item. Its parent is then opened unless that parent is
    // the model's root item. For example, a row at depth 2 whose branch was rebuilt closed gets
    // its parent reopened.
    for (const uint32_t oid : shown) {
        const Object* object = HierarchyModel::ObjectOf(m_model->Find(oid));
        if (object == nullptr) {
            Base* base = Base::GetObject(oid);
            object = base != nullptr && base->IsA(Object::classType) ? static_cast<Object*>(base) : nullptr;
        }
        Item* item = object != nullptr ? m_model->MakeItemFor(*object) : nullptr;
        if (item != nullptr && item->parent != nullptr && item->parent->parent != nullptr)
            ExpandItem(*item->parent);
    }
    if (const Item* first = m_model->Find(firstOid))
        scrollTo(m_model->IndexOf(first), QAbstractItemView::PositionAtTop);

    // Refills the tree when the model ended up empty although the root has children.
    if (root != nullptr && m_model->rowCount() == 0 && root->GetNumChildren() > 0)
        Fill();
}

Object* CDMTreeView::LiveObjectOf(const QModelIndex& index) const
{
    Object* object = HierarchyModel::ObjectOf(index.isValid() ? m_model->ItemOf(index) : nullptr);
    // An object without a parent is treated as not clickable, and so gives null.
    return object != nullptr && object->GetParent() != nullptr ? object : nullptr;
}

void CDMTreeView::RunClickCommand(const std::vector<Object*>& objects, int extend)
{
    OrdCollection list;
    for (Object* object : objects)
        list.Add(object);
    // The same object list becomes a visibility command in visibility mode and a selection command
    // otherwise, with extend passed on unchanged.
    if (GetTreeMode() == visibilityMode) {
        CmdVisible command(list, extend);
        m_doc.ExecuteCommand(&command, false, true);
    } else {
        CmdSelect command(list, extend, 0);
        m_doc.ExecuteCommand(&command, false, true);
    }
}

std::vector<Object*> CDMTreeView::GetRange(Item& clicked)
{
    Object* clickedObject = HierarchyModel::ObjectOf(&clicked);
    Item* anchor = m_model->Find(m_anchorOid);
    Object* anchorObject = HierarchyModel::ObjectOf(anchor);
    // With no live anchor, the clicked item becomes the anchor and the range is that item alone.
    if (anchorObject == nullptr) {
        m_anchorOid = clicked.oid;
        return {clickedObject};
    }
    const int order = ComparePaths(*anchorObject, *clickedObject);
    // An order of 0 means one path is a prefix of the other, as with an ancestor and its
    // descendant, so only the clicked object is taken.
    if (order == 0)
        return {clickedObject};
    const Item* start = order < 0 ? anchor : &clicked;
    const Item* end = order < 0 ? &clicked : anchor;
    std::vector<Object*> range;
    bool inside = false;
    // Collects the objects of the visible rows from the earlier endpoint through the later one,
    // both included.
    for (Item* item : GetVisibleItems()) {
        inside = inside || item == start;
        if (!inside)
            continue;
        if (Object* object = HierarchyModel::ObjectOf(item))
            range.push_back(object);
        if (item == end)
            break;
    }
    // A range ending before a sibling leaves out the parent that holds both.
    const Item* parent = end->parent;
    // For example, when the range starts above chain A and ends on residue 3 of its 5 residues,
    // chain A's object is removed because only part of it is covered. For a top-level end, the
    // holder is the tree root.
    if (parent != nullptr && static_cast<size_t>(end->row) + 1 < parent->children.size()) {
        const Object* holder = parent->parent != nullptr ? HierarchyModel::ObjectOf(parent)
                                                         : m_doc.GetChemDoc().GetTreeRoot();
        range.erase(std::remove(range.begin(), range.end(), holder), range.end());
    }
    return range;
}

void CDMTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(*event);
    // The right button acts on its release.
}

void CDMTreeView::OnLButtonDown(const QMouseEvent& event)
{
    if (m_filling)
        return;
    const QPoint point = event.position().toPoint();
    const QModelIndex index = indexAt(point);
    const QRect rect = index.isValid() ? visualRect(index) : QRect();
    // onItem requires x to lie within the item's sized width from its left edge. onButton requires
    // x to lie within one indentation to the left, on an item with children, and such clicks go to
    // the base class to open or close the item.
    const bool onItem = index.isValid() && point.x() >= rect.left() &&
                        point.x() < rect.left() + sizeHintForIndex(index).width();
    const bool onButton = index.isValid() && point.x() < rect.left() && point.x() >= rect.left() - indentation() &&
                          m_model->hasChildren(index);
    if (onButton) {
        QTreeView::mousePressEvent(const_cast<QMouseEvent*>(&event));
        return;
    }
    if (!onItem) {
        // Run only when there is something to change: the command decides
        // whether the document changed.
        TreeRoot* root = m_doc.GetChemDoc().GetTreeRoot();
        // A click on empty space clears the anchor. In visibility mode it shows all if that
        // command is suitable; in select mode it unselects all only when something is selected.
        m_anchorOid = 0;
        if (root == nullptr)
            return;
        if (GetTreeMode() == visibilityMode) {
            CmdVisibleAll command;
            if (command.IsSuitable(&m_doc.GetChemDoc()))
                m_doc.ExecuteCommand(&command, false, true);
        } else if (root->IsAnySelected()) {
            CmdUnSelectAll command;
            m_doc.ExecuteCommand(&command, false, true);
        }
        return;
    }
    Object* object = LiveObjectOf(index);
    if (object == nullptr)
        return;
    Item* item = m_model->ItemOf(index);
    if (event.modifiers() & Qt::ShiftModifier) {
        RunClickCommand(GetRange(*item), 0);
    } else if (event.modifiers() & Qt::ControlModifier) {
        // A Ctrl-click keeps this item as the anchor only when its object was unselected before
        // the toggle; otherwise the anchor is cleared.
        m_anchorOid = object->IsSelected() ? 0 : item->oid;
        RunClickCommand({object}, 1);
    } else {
        m_anchorOid = item->oid;
        RunClickCommand({object}, 0);
    }
    // The command may have rebuilt the branch: the tree's own handling then
    // finds whatever item is at the point now.
    QTreeView::mousePressEvent(const_cast<QMouseEvent*>(&event));
}

void CDMTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right-button release opens the object menu and does not reach the base class.
    if (event->button() == Qt::RightButton) {
        TrackMenu(event->globalPosition().toPoint());
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CDMTreeView::TrackMenu(const QPoint& globalPosition)
{
    ObjectMenu::Track(ObjectMenu::TreeRows(m_doc.GetChemDoc().GetTreeRoot()), m_mainFrame, globalPosition);
}

void CDMTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // Delete is ignored on a row that is not live. With no current row, delete runs whenever
        // the command is suitable.
        if (currentIndex().isValid() && LiveObjectOf(currentIndex()) == nullptr)
            return;
        CmdDelete command;
        if (command.IsSuitable(&m_doc.GetChemDoc()))
            m_doc.ExecuteCommand(&command, false, true);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && currentIndex().isValid()) {
        if (LiveObjectOf(currentIndex()) == nullptr)
            return;
        // The base class moves the current row, and then the new row's object is selected, or
        // shown, on its own.
        QTreeView::keyPressEvent(event);
        if (Object* object = LiveObjectOf(currentIndex()))
            RunClickCommand({object}, 0);
        return;
    }
    if (key == Qt::Key_Slash && (event->modifiers() & Qt::KeypadModifier)) {
        const QModelIndex current = currentIndex();
        if (LiveObjectOf(current) == nullptr)
            return;
        // Keypad slash rebuilds the current branch. The item is found again by OID because the
        // rebuild may replace it, then it is expanded down to atoms and made current.
        const uint32_t oid = m_model->ItemOf(current)->oid;
        FreezeView freeze(*this);
        HierarchyModel::OverlayPass pass(*m_model);
        m_model->Rebuild(*m_model->ItemOf(current));
        if (Item* item = m_model->Find(oid)) {
            ExpandToAtoms({item});
            setCurrentIndex(m_model->IndexOf(item));
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool CDMTreeView::viewportEvent(QEvent* event)
{
    // The cursor is set again on entering because the tree mode can change while the pointer is
    // elsewhere.
    if (event->type() == QEvent::Enter)
        UpdateCursor();
    return QTreeView::viewportEvent(event);
}

void CDMTreeView::UpdateCursor()
{
    if (GetTreeMode() == visibilityMode)
        viewport()->setCursor(HierarchyIcons::GetVisibilityCursor());
    else
        viewport()->unsetCursor();
}

bool CDMTreeView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // The view's own commands are tried first, and the document gets the id only when the view
    // does not handle it.
    return CCmdTarget::OnCmdMsg(id, ui) || m_doc.OnCmdMsg(id, ui);
}
