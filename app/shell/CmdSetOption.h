#pragma once
// The "setoption" script command: sets one preference by name in the
// document's preferences, or in the program-wide ones without a document.

#include "datamodel/objects/Command.h"

#include <string>

class CmdSetOption : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdSetOption(std::string option, std::string value);

    // After cleaning the white space, the name is a quoted text or the first
    // word, the value a quoted text or the whole rest. Null for no text.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False, with nothing changed, for a name or value the preferences reject.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Set Option"; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    // Each setting stays an undo entry of its own.
    bool Merge(const Command* other) override;

    const std::string& GetOption() const { return m_option; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_option;
    std::string m_value;
};
