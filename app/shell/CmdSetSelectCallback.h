#pragma once
// The "selectcallback" script command: reports, or stops reporting, the
// selection changes of every object of a class to a service.

#include "datamodel/objects/Command.h"

struct SelectionConnection;

namespace Orlun_MolecularDataModel {
class Event;
}

class CmdSetSelectCallback : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdSetSelectCallback(unsigned classType, bool on, SelectionConnection* connection)
        : m_classType(classType), m_on(on), m_connection(connection)
    {
    }

    // "class on|off host port identifier tag"; null for other fields, an
    // unknown class, or a host other than the one a remote line may use.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Set Select Callback"; }
    bool IsUndoable() const override { return false; }
    HowBadly WantsCheckpoint() const override { return noCheckpoint; }

    unsigned GetClassType() const { return m_classType; }
    bool IsOn() const { return m_on; }
    SelectionConnection* GetConnection() const { return m_connection; }

private:
    unsigned m_classType;
    bool m_on;
    // Not owned: records live until the program exits.
    SelectionConnection* m_connection;
};

// Sends "SelectionChanged <class> +|-<invariant> <tag>" for a selection
// change of an object, on the event's record's socket while it has one.
void SelectionChangedCallback(Orlun_MolecularDataModel::Event& event);
