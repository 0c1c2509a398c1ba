/*
 * Turns part of a molecule about a picked bond while dragging. The press finds a single turnable
 * bond and collects the atoms on each side. It moves the smaller side (with Shift the larger) and
 * fixes the axis and its midpoint. Each move runs a torsion step on those atoms into one undo
 * entry, with a dihedral monitor on the bond: an existing one, or the tool's own, remade around
 * each step. Release or Reset ends the turn; with Ctrl the monitor stays.
 */
#include "app/shell/CTorsionTool.h"

#include "app/shell/CViewerView.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdTorsion.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/monitors/RotatableBondMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

Atom* AsAtom(Bondable* object)
{
    return object != nullptr && object->IsA(Atom::classType) ? static_cast<Atom*>(object) : nullptr;
}

} // namespace

Bond* CTorsionTool::FindTurnableBond(int x, int y)
{
    OIDArray ids;
    m_view.PickObjects(x, y, PickingTolerance(), ids);
    Bond* bond = nullptr;
    for (uint32_t oid : ids) {
        Object* object = Object::GetObject(oid);
        // The same bond picked twice counts once; a second, different bond makes the press
        // ambiguous, and nothing is turned.
        if (object == nullptr || !object->IsA(Bond::classType) || object == bond)
            continue;
        if (bond != nullptr)
            return nullptr;
        bond = static_cast<Bond*>(object);
    }
    if (bond == nullptr)
        return nullptr;
    Atom* first = AsAtom(bond->GetAtom1());
    Atom* second = AsAtom(bond->GetAtom2());
    // Both ends must be atoms with another bond each, otherwise one side has nothing to turn.
    if (first == nullptr || second == nullptr || first->GetNumBonds() < 2 || second->GetNumBonds() < 2)
        return nullptr;
    // A bond of a three-membered ring cannot turn.
    for (int i = 0; i < first->GetNumBonds(); ++i) {
        const Bondable* neighbour = first->GetAttached(i);
        if (neighbour != second && second->IsBonded(neighbour))
            return nullptr;
    }
    return bond;
}

void CTorsionTool::CollectSide(OIDArray& side, Atom* start, Atom* other)
{
    side.clear();
    // Marking the far atom's neighbours as seen keeps a ring walk from reaching them. The side is
    // the atoms reachable from start without passing through other or any atom bonded to it.
    std::unordered_set<const Bondable*> seen{other, start};
    for (int i = 0; i < other->GetNumBonds(); ++i)
        seen.insert(other->GetAttached(i));
    std::vector<Bondable*> pending{start};
    while (!pending.empty()) {
        Bondable* atom = pending.back();
        pending.pop_back();
        side.push_back(atom->GetOID());
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            Bondable* next = atom->GetAttached(i);
            // Only atoms are followed; the insert's result stops each atom being queued twice.
            if (next != nullptr && next->IsA(Atom::classType) && seen.insert(next).second)
                pending.push_back(next);
        }
    }
}

DihedralMonitor* CTorsionTool::FindTorsionMonitor(TreeRoot* root, Bond* bond)
{
    DescendentIterator walk(root, DihedralMonitor::classType, false);
    while (Object* object = walk.GetNext()) {
        auto* monitor = static_cast<DihedralMonitor*>(object);
        // Rotatable-bond monitors are skipped; any other dihedral monitor on the bond is reused
        // and left in place afterwards.
        if (!monitor->IsA(RotatableBondMonitor::classType) && monitor->GetMeasuredBond() == bond) {
            m_monitorExisted = true;
            m_monitorId = monitor->GetOID();
            return monitor;
        }
    }
    OrdCollection bonds;
    bonds.Add(bond);
    // With no such monitor, a new one on the bond becomes the tool's own and is dropped when the
    // turn ends.
    auto* monitor = new DihedralMonitor(root, bonds);
    m_monitorExisted = false;
    m_monitorId = monitor->GetOID();
    return monitor;
}

Bond* CTorsionTool::GetBond() const
{
    Object* object = Object::GetObject(m_bondId);
    return object != nullptr && object->IsA(Bond::classType) ? static_cast<Bond*>(object) : nullptr;
}

void CTorsionTool::DropOwnMonitor()
{
    if (m_monitorExisted || m_monitorId == 0)
        return;
    // Only the tool's own monitor is deleted, never one found in the document.
    delete Object::GetObject(m_monitorId);
    m_monitorId = 0;
}

void CTorsionTool::MakeOwnMonitor()
{
    Bond* bond = GetBond();
    if (m_monitorExisted || bond == nullptr)
        return;
    OrdCollection bonds;
    bonds.Add(bond);
    // A fresh monitor replaces the dropped one, so m_monitorId changes at every step.
    m_monitorId = (new DihedralMonitor(m_view.GetDocument().GetChemDoc().GetTreeRoot(), bonds))->GetOID();
}

void CTorsionTool::OnLButtonDown(unsigned flags, int x, int y)
{
    CMouseTool::OnLButtonDown(flags, x, y);
    TreeRoot* root = m_view.GetDocument().GetChemDoc().GetTreeRoot();
    Bond* bond = root != nullptr ? FindTurnableBond(x, y) : nullptr;
    if (bond == nullptr)
        return;
    Atom* first = AsAtom(bond->GetAtom1());
    Atom* second = AsAtom(bond->GetAtom2());
    OIDArray firstSide;
    OIDArray secondSide;
    CollectSide(firstSide, first, second);
    CollectSide(secondSide, second, first);
    // The side is chosen once: a step merges only with steps turning the
    // same atoms.
    bool firstMoves = firstSide.size() < secondSide.size();
    if ((flags & shiftKey) != 0)
        firstMoves = !firstMoves;
    m_moving = firstMoves ? std::move(firstSide) : std::move(secondSide);
    // Taken once: the axis is kept in single precision, so the moving bond
    // atom turns about a line just beside it and drifts a little at each
    // step; an axis taken again from it would not merge with the last.
    const Point3d from = (firstMoves ? first : second)->GetXYZ();
    const Point3d to = (firstMoves ? second : first)->GetXYZ();
    // The axis points from the moving side's bond atom to the fixed one; the centre is the bond's
    // midpoint.
    m_axis = to - from;
    m_centre = from + to;
    m_centre *= 0.5;
    m_bondId = bond->GetOID();
    // Sets m_monitorExisted and m_monitorId; the returned monitor is not needed here.
    FindTorsionMonitor(root, bond);
    m_view.SetMoving(true);
    m_view.ViewChanged(Command::updateDisplayLists);
}

void CTorsionTool::OnMouseMove(unsigned flags, int x, int y)
{
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    if (m_bondId != 0) {
        CRenderWGL* renderer = m_view.GetRenderer();
        // The bond has gone from the document, so the turn ends at once without keeping a monitor.
        if (GetBond() == nullptr) {
            FinishTurn(false);
        } else if (renderer != nullptr) {
            const CSize& size = renderer->GetWindowSize();
            const int smaller = std::min(size.cx, size.cy);
            // The larger of the horizontal and vertical moves decides: left and down count
            // positive.
            const int d = std::abs(m_point.x - x) >= std::abs(y - m_point.y) ? m_point.x - x : y - m_point.y;
            if (smaller > 0 && d != 0) {
                TreeRoot* root = m_view.GetDocument().GetChemDoc().GetTreeRoot();
                OIV::Array atoms;
                atoms.AddObjects(*root, m_moving);
                // The amount scales with the window: with a 700-pixel smaller side, a 10-pixel
                // move gives 10.
                CmdTorsion step(m_axis, m_centre, atoms, d * 700.0 / smaller);
                // The tool's own monitor is removed during the step and made again once it has
                // run.
                DropOwnMonitor();
                // The drag's first step starts its undo entry; the later
                // ones join it.
                const bool ran = m_view.ExecuteCommand(&step, m_dragChanged, false);
                MakeOwnMonitor();
                if (ran) {
                    m_dragChanged = true;
                    m_view.ViewChanged(step.GetUpdateHint());
                }
            }
        }
    }
    CMouseTool::OnMouseMove(flags, x, y);
}

bool CTorsionTool::OnMouseWheel(unsigned flags, int delta, int x, int y)
{
    // While the drag holds the mouse capture, the wheel is swallowed so the view cannot change
    // mid-turn.
    if (m_view.HasCapture())
        return true;
    return CMouseTool::OnMouseWheel(flags, delta, x, y);
}

void CTorsionTool::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_dragCount == 0)
        return;
    m_point = CPoint(x, y);
    // A press that found no turnable bond is handled as a click at the press point.
    if (GetBond() == nullptr)
        ClickSelect(flags, m_pressPoint.x, m_pressPoint.y);
    CMouseTool::OnLButtonUp(flags, x, y);
    FinishTurn((flags & controlKey) != 0);
}

void CTorsionTool::FinishTurn(bool keep)
{
    bool kept = false;
    if (m_bondId != 0) {
        // The tool's own monitor is always removed. With Ctrl a lasting one is added by command,
        // which also counts as a change.
        if (!m_monitorExisted) {
            DropOwnMonitor();
            if (keep && GetBond() != nullptr) {
                OrdCollection bond;
                bond.Add(GetBond());
                CmdBondDihedralMonitor add;
                add.SetObjects(bond);
                kept = m_view.ExecuteCommand(&add, false, false);
            }
        } else if (keep) {
            // An existing monitor kept with Ctrl is only unselected.
            if (Object* monitor = Object::GetObject(m_monitorId))
                monitor->UnSelect(false);
            kept = true;
        }
    }
    const bool changed = m_dragChanged || kept;
    m_bondId = 0;
    m_monitorId = 0;
    m_monitorExisted = false;
    m_moving.clear();
    m_dragChanged = false;
    m_view.SetMoving(false);
    if (changed)
        m_view.UpdateDocument(Command::updateDisplayLists);
    else
        m_view.ViewChanged(Command::updateDisplayLists);
}

void CTorsionTool::Reset(bool releaseCapture)
{
    if (m_dragCount > 0)
        FinishTurn(false);
    CMouseTool::Reset(releaseCapture);
}
