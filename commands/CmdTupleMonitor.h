#pragma once
// Tethers: the tuple monitors that tie objects of different molecules
// together for alignment. One command makes a tether of the selection, or adds
// the selected atoms to a selected tether; two more show or hide all tethers
// and all tether lines. Each gives the shell its menu text.

#include "commands/CmdMonitor.h"

namespace Orlun_MolecularDataModel {
class Object;
}

class CmdTupleMonitor : public CmdMonitor {
public:
    using Object = Orlun_MolecularDataModel::Object;

    CmdTupleMonitor() = default;
    explicit CmdTupleMonitor(const ChemDoc* doc);
    CmdTupleMonitor(const CmdTupleMonitor& other) = default;
    CmdTupleMonitor& operator=(const CmdTupleMonitor& other) = default;
    static Command* Create(const char* args);

    Command* Copy() const override { return new CmdTupleMonitor(*this); }
    std::string GetName() const override { return "Create Tether"; }
    // No tether selected: TupleMonitor::CanCreate on the rest. One tether: each
    // object to add comes from a molecule that neither the tether nor another
    // added object reaches.
    bool IsSuitable(const ChemDoc* doc) const override;
    Monitor* CreateMonitor(ChemDoc& doc, OrdCollection& objects) const override;
    virtual std::string GetMenuName(const ChemDoc* doc) const;
    // Some tether below root shows its lines.
    bool ShouldShowLines(const Object* root) const;
};

class CmdHideShowAlignments : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;

    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdHideShowAlignments(*this); }
    // Shows every tether when one is hidden, else hides them all.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Hide/Show Tethers"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }
    // The document holds a tether.
    bool IsSuitable(const ChemDoc* doc) const override;
    virtual std::string GetMenuName(const ChemDoc* doc) const;
    virtual bool AnyTuplesInvisible(Object* root) const;
};

class CmdToggleTupleLines : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;

    static Command* Create(const char* args);
    Command* Copy() const override { return new CmdToggleTupleLines(*this); }
    // Shows every tether's lines when one hides them, else hides them all.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Hide/Show Tether Lines"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }
    // The applicable objects include a tether.
    bool IsSuitable(const ChemDoc* doc) const override;
    virtual std::string GetMenuName(const ChemDoc* doc) const;
    virtual bool AnyLinesInvisible(Object* root) const;
};
