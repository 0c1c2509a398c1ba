#pragma once
// Builds the document's first 3-D cell again with new build settings. Asks
// for a checkpoint: a build replaces the replicated atoms wholesale.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/Command.h"

class CmdCellPreferences : public Orlun_MolecularDataModel::Command {
public:
    using BuildInfo = Orlun_MolecularDataModel::Cell3d::BuildInfo;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdCellPreferences(const BuildInfo& settings);

    // The "cellpreferences" script line: a build-hint word ("positions",
    // "default", "onecell", "original"), the special-position tolerance
    // (0.0001 to 0.5, default 0.001), "true" for proximity bonding and three
    // tile counts (1 to 9, default 1). A command is always built.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False without a cell; else true, whatever the build answers.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    HowBadly WantsCheckpoint() const override;

    const BuildInfo& GetSettings() const { return m_settings; }

private:
    BuildInfo m_settings;
};
