#pragma once
// Sets the label text of every selected object.

#include "datamodel/objects/Command.h"

class CmdSetLabel : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdSetLabel() = default;
    explicit CmdSetLabel(const std::string& text);

    // The "setlabel" script line: the whole argument text is the label.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False, nothing changed, when nothing is selected.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Anything is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text = "?";
};
