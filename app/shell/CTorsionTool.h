#pragma once
// Turns the smaller side of a bond about it by dragging, showing the bond's
// dihedral monitor meanwhile; Shift turns the other side, Ctrl at the release
// keeps the monitor.

#include "app/shell/CMouseTool.h"

namespace Orlun_MolecularDataModel {
class Atom;
class Bond;
class DihedralMonitor;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CTorsionTool : public CMouseTool {
public:
    using Atom = Orlun_MolecularDataModel::Atom;
    using Bond = Orlun_MolecularDataModel::Bond;
    using OIDArray = Orlun_MolecularDataModel::OIDArray;
    static constexpr unsigned toolId = 11006;

    using CMouseTool::CMouseTool;
    // A view closed mid-drag leaves no monitor of the drag behind.
    ~CTorsionTool() override { DropOwnMonitor(); }
    unsigned GetToolId() const override { return toolId; }
    // Name, description and status-bar hint.
    static constexpr const char* prompt = "Torsion\n"
                                           "Turns a bond's smaller side about the bond\n"
                                           "Drag a bond to twist it, Shift+drag to turn the other side, Ctrl at the release keeps the monitor";
    const char* GetPrompt() const override { return prompt; }
    void Reset(bool releaseCapture) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    bool OnMouseWheel(unsigned flags, int delta, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;

    // The bond's own dihedral monitor (not a rotatable-bond one), else a new
    // one made under root; remembers which.
    virtual Orlun_MolecularDataModel::DihedralMonitor* FindTorsionMonitor(Orlun_MolecularDataModel::TreeRoot* root,
                                                                          Bond* bond);
    // The atoms reached from start without passing other or other's
    // neighbours (but start), start included.
    virtual void CollectSide(OIDArray& side, Atom* start, Atom* other);

    bool IsTurning() const { return m_bondId != 0; }

private:
    // The one bond picked around (x, y) that may turn, else null.
    Bond* FindTurnableBond(int x, int y);
    Bond* GetBond() const;
    // A monitor this drag made stays out of the document's history: it is
    // taken away while a step runs and made again after.
    void DropOwnMonitor();
    void MakeOwnMonitor();
    // Ends the turn; keep: the monitor stays in the document.
    void FinishTurn(bool keep);

    unsigned m_bondId = 0;
    unsigned m_monitorId = 0;
    bool m_monitorExisted = false;
    // The atoms that turn: the smaller side, or with Shift at the press the
    // larger.
    OIDArray m_moving;
    // The turn's axis, from the moving bond atom to the other, and the bond's
    // midpoint, as they were at the press.
    Orlun_MolecularDataModel::Point3d m_axis;
    Orlun_MolecularDataModel::Point3d m_centre;
};
