#pragma once
// The commands that add a measurement monitor. The objects to measure are kept
// as lasting references: a command built with a document takes its selection
// at once, one built without takes the selection of its first run, so that
// the undo list's copy measures the same objects again.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

namespace Orlun_MolecularDataModel {
class BaseCollection;
class Monitor;
class Object;
class OrdCollection;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdMonitor : public Orlun_MolecularDataModel::Command {
public:
    using BaseCollection = Orlun_MolecularDataModel::BaseCollection;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Monitor = Orlun_MolecularDataModel::Monitor;
    using OIV = Orlun_MolecularDataModel::OIV;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    CmdMonitor() = default;
    CmdMonitor(const CmdMonitor& other) = default;
    CmdMonitor& operator=(const CmdMonitor& other) = default;

    // Keeps the document's selected objects (every selected one, tree order).
    void ExtractObjects(const ChemDoc& doc);
    void ExtractObjects(const TreeRoot& root);
    void SetObjects(const BaseCollection& objects);
    // Stores the selection first when nothing is kept; then adds the kept
    // objects that still exist and are not clipped, in order.
    void GetObjects(const ChemDoc& doc, BaseCollection& objects);
    void GetObjects(const TreeRoot& root, BaseCollection& objects);

    // False without a document or when no monitor could be made.
    bool Do(ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }

    // The new monitor, or null when the objects do not fit.
    virtual Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const = 0;
    // Un-selects the whole document.
    virtual void UpdateMonitor(ChemDoc& doc, Monitor& monitor) const;

protected:
    // The tree root of a document; null when there is none.
    static TreeRoot* RootOf(const ChemDoc* doc);
    // The document holds an atom.
    static bool HoldsAtom(const ChemDoc* doc);

private:
    OIV::Array m_objects;
};

class CmdDistanceMonitor : public CmdMonitor {
public:
    CmdDistanceMonitor() = default;
    explicit CmdDistanceMonitor(const ChemDoc* doc);
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdDistanceMonitor(*this); }
    std::string GetName() const override { return "Distance Monitor"; }
    // DistanceMonitor::CanCreate on the topmost selected objects.
    bool IsSuitable(const ChemDoc* doc) const override;
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

class CmdAngleMonitor : public CmdMonitor {
public:
    CmdAngleMonitor() = default;
    explicit CmdAngleMonitor(const ChemDoc* doc);
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdAngleMonitor(*this); }
    std::string GetName() const override { return "Angle Monitor"; }
    bool IsSuitable(const ChemDoc* doc) const override;
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

class CmdDihedralMonitor : public CmdMonitor {
public:
    CmdDihedralMonitor() = default;
    explicit CmdDihedralMonitor(const ChemDoc* doc);
    Command* Copy() const override { return new CmdDihedralMonitor(*this); }
    std::string GetName() const override { return "Dihedral Monitor"; }
    bool IsSuitable(const ChemDoc* doc) const override;
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

// A dihedral monitor of the class that marks a torsion that can be driven.
class CmdTorsionMonitor : public CmdDihedralMonitor {
public:
    CmdTorsionMonitor() = default;
    explicit CmdTorsionMonitor(const ChemDoc* doc);
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdTorsionMonitor(*this); }
    std::string GetName() const override { return "Torsion Monitor"; }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

// The dihedral monitor of one bond, made under the tree root, as the torsion
// tool keeps a twisted bond's monitor; only the new monitor is un-selected.
class CmdBondDihedralMonitor : public CmdDihedralMonitor {
public:
    Command* Copy() const override { return new CmdBondDihedralMonitor(*this); }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
    void UpdateMonitor(ChemDoc& doc, Monitor& monitor) const override;
};

// The monitors below watch the selected atoms, or the whole document with
// fewer than two; each is offered when the document holds an atom.
class CmdHBondMonitor : public CmdMonitor {
public:
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdHBondMonitor(*this); }
    std::string GetName() const override { return "HBond Monitor"; }
    bool IsSuitable(const ChemDoc* doc) const override { return HoldsAtom(doc); }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

class CmdBumpMonitor : public CmdMonitor {
public:
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdBumpMonitor(*this); }
    std::string GetName() const override { return "Bump Monitor"; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }
    bool IsSuitable(const ChemDoc* doc) const override { return HoldsAtom(doc); }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

class CmdStructureMonitor : public CmdMonitor {
public:
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdStructureMonitor(*this); }
    std::string GetName() const override { return "Structure Monitor"; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }
    bool IsSuitable(const ChemDoc* doc) const override { return HoldsAtom(doc); }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};

// One monitor per molecule holding a selected atom; with none selected, one
// on the tree root. The last made is the command's.
class CmdChiralityMonitor : public CmdMonitor {
public:
    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdChiralityMonitor(*this); }
    std::string GetName() const override { return "Chirality Monitor"; }
    bool IsSuitable(const ChemDoc* doc) const override { return HoldsAtom(doc); }
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
};
