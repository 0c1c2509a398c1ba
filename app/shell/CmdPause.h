#pragma once
// The "pause" script command: waits a number of seconds, or until Esc.

#include "datamodel/objects/Command.h"

class CmdPause : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdPause(double seconds) : m_seconds(seconds) {}

    // The first word as a number in the C locale; 0 when there is none.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Pause"; }
    bool IsUndoable() const override { return false; }

    double GetSeconds() const { return m_seconds; }

private:
    double m_seconds;
};
