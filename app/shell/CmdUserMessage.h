#pragma once
// The "message" script command: shows a text in a message box. A backslash
// followed by "n" in the script line is a line break.

#include "datamodel/objects/Command.h"

#include <string>

class CmdUserMessage : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdUserMessage(std::string text);

    // Every "\n" of args becomes "\r\n"; other characters, other backslashes
    // too, are kept.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "User Message"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
