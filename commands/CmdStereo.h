#pragma once
// Switches stereo display of a document.

#include "datamodel/objects/Command.h"

class CmdStereo : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdStereo(bool on = true);
    CmdStereo(const CmdStereo& other) = default;
    CmdStereo& operator=(const CmdStereo& other) = default;

    // "true", in any case, is on; anything else off.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Stereo"; }
    UpdateHint GetUpdateHint() const override { return updateLayout; }

    bool GetOn() const { return m_on; }

private:
    bool m_on;
};
