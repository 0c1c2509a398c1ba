#pragma once
// The hierarchy view: a document's object tree, an icon per class with an
// overlay on partly selected or hidden branches. Clicks select objects or
// show them, as the main frame's tree mode says. The view follows the
// document through tree events gathered between updates: OnUpdate rebuilds
// only the branches they named and refreshes the icons of the shown items.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/HierarchyIcons.h"
#include "app/shell/HierarchyModel.h"

#include <QPointer>
#include <QTreeView>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class CMainFrame;

namespace Orlun_MolecularDataModel {
class Event;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CDMTreeView : public QTreeView, public CViewerDoc::View, public CCmdTarget {
public:
    enum : unsigned {
        idDisplayBonds = 32977,
        idVisibilityMode = 32930,
        idSelectMode = 32943,
    };
    // The main frame's tree modes.
    enum TreeMode : int { visibilityMode = 0, selectMode = 1 };
    // The tree control lays out open levels recursively: deeper items stay
    // closed (no molecule comes near; a file may go far beyond).
    static constexpr int maxOpenDepth = 1000;

    // Fills itself from doc, which must outlive it; tells mainFrame (may be
    // null) that a hierarchy view exists.
    CDMTreeView(CViewerDoc& doc, CMainFrame* mainFrame, QWidget* parent = nullptr);
    ~CDMTreeView() override;

    CViewerDoc& GetDocument() { return m_doc; }
    HierarchyModel& GetModel() { return *m_model; }

    // Bits of hint (0 meaning all); the sizes alone (2, 4) change nothing.
    void OnUpdate(int hint) override;
    // The view's commands, then the document's.
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    // Every item made anew from the document's tree root.
    void Fill();
    // The items reachable by expanding, in display order.
    std::vector<HierarchyModel::Item*> GetVisibleItems() const;
    // The start of a Shift-click range: 0 when none.
    uint32_t GetAnchor() const { return m_anchorOid; }

    // The process-wide switch, kept in the settings.
    static bool GetDisplayBonds() { return m_displayBonds; }
    static void SetDisplayBonds(bool display) { m_displayBonds = display; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int GetTreeMode() const;
    void SetTreeMode(int mode);
    void RegisterEvents();
    void UnregisterEvents();
    static void OnTreeEvent(Orlun_MolecularDataModel::Event& event);
    void OnLButtonDown(const QMouseEvent& event);
    // The objects of a Shift-click from the anchor to item.
    std::vector<Orlun_MolecularDataModel::Object*> GetRange(HierarchyModel::Item& item);
    // Selects, or shows in visibility mode, objects (extend: toggles).
    void RunClickCommand(const std::vector<Orlun_MolecularDataModel::Object*>& objects, int extend);
    // The clicked or current item's object when it exists and has a parent.
    Orlun_MolecularDataModel::Object* LiveObjectOf(const QModelIndex& index) const;
    // The descendants of the items shown, down to and not into atoms.
    void ExpandToAtoms(const std::vector<HierarchyModel::Item*>& items);
    void RefreshVisibleIcons();
    // Opens item unless it lies deeper than the tree control can lay out.
    void ExpandItem(const HierarchyModel::Item& item);
    void UpdateCursor();
    void TrackMenu(const QPoint& globalPosition);

    CViewerDoc& m_doc;
    QPointer<CMainFrame> m_mainFrame;
    HierarchyIcons m_icons;
    std::unique_ptr<HierarchyModel> m_model;
    uint32_t m_treeRootOid = 0;
    // The OIDs whose child lists must be rebuilt, in the order they came.
    std::vector<uint32_t> m_changedNodes;
    std::unordered_set<uint32_t> m_changedSet;
    bool m_refreshIcons = false;
    bool m_filling = false;
    // By OID: a rebuild may delete the item.
    uint32_t m_anchorOid = 0;

    static inline bool m_displayBonds = false;
};
