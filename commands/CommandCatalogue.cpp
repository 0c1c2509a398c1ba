#include "commands/CommandCatalogue.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdCenter.h"
#include "commands/CmdCopy.h"
#include "commands/CmdFitView.h"
#include "commands/CmdImport.h"
#include "commands/CmdPaste.h"
#include "commands/CmdRotate.h"
#include "commands/CmdSetGrid.h"
#include "commands/CmdSetSyncedView.h"
#include "commands/CmdSetUpdateView.h"
#include "commands/CmdStereo.h"
#include "commands/CmdSyncView.h"
#include "commands/CmdTileMolecules.h"
#include "commands/CmdTranslate.h"
#include "commands/CmdZoom.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/MoleculeIO.h"

using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::Command;

namespace {

const char* const displayStyleMerge = "a command of the same caption and class family, kept as a sub-command";

Command* MakeAtomStyle()
{
    auto* command = new CmdDisplayStyleAtom;
    command->SetStyle(3);
    command->SetBallSize(0.3f);
    command->SetColor(Color(200, 100, 50));
    return command;
}

Command* MakeProteinStyle()
{
    auto* command = new CmdDisplayStyleAminoAcidChain;
    command->SetStyle(5);
    command->SetColor(Color(30, 60, 220));
    command->SetDisplaySize(1.5);
    return command;
}

Command* MakeNucleicStyle()
{
    return CmdDisplayStyleNucleicAcidChain::Create("Rings");
}

// Import, copy and paste, and the view.

// The shell's creators add its registry; an empty one builds the same class.
Command* CreateImport(const char* args)
{
    static const Orlun_MolecularDataModel::MoleculeIO registry;
    return CmdImport::Create(args, registry);
}

// A path that no replay finds (absolute, so no URL): the run fails with the
// file exception's text and leaves the document alone.
Command* MakeImport()
{
    const Orlun_MolecularDataModel::MoleculeIO registry;
    return new CmdImport(registry, "/no-such-folder/molecule.pdb", CmdImport::loadMolecule);
}

// The archive is the caller's for one run: like every stored copy, the
// samples hold none and fail.
Command* MakeCopy()
{
    return new CmdCopy;
}

Command* MakePaste()
{
    return new CmdPaste;
}

Command* MakeCenter()
{
    return new CmdCenter;
}

Command* MakeFitView()
{
    return new CmdFitView;
}

Command* MakeRotate()
{
    return new CmdRotate(10.0f, -20.0f, 30.0f, 0);
}

Command* MakeTranslate()
{
    return new CmdTranslate(1.5f, -2.0f, 0.25f);
}

Command* MakeZoom()
{
    return new CmdZoom(25.0f);
}

Command* MakeSyncView()
{
    Orlun_MolecularDataModel::Matrix4x4 view(Orlun_MolecularDataModel::Y, 30.0);
    view.SetTranslation(1.0, 2.0, -3.0);
    return new CmdSyncView(view, 40.0f);
}

// The program-wide flag as the tests found it.
Command* MakeSetSyncedView()
{
    return new CmdSetSyncedView(Orlun_MolecularDataModel::ChemDoc::GetSyncronizedViews() ? 1 : 0);
}

Command* MakeSetUpdateView()
{
    return new CmdSetUpdateView(0);
}

Command* MakeStereo()
{
    return new CmdStereo(true);
}

Command* MakeSetGrid()
{
    return new CmdSetGrid(0.5, true);
}

Command* MakeTileMolecules()
{
    return new CmdTileMolecules(1.5);
}

} // namespace

const std::vector<CommandCatalogue::Row>& CommandCatalogue::GetRows()
{
    static const std::vector<Row> rows = {
        {"CmdDisplayStyle", "Command", "Display Style", Command::updateDisplayLists, true, Command::noCheckpoint,
         displayStyleMerge, "always", "always", {}, nullptr, nullptr},
        {"CmdDisplayStyleAminoAcidChain", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::noCheckpoint, displayStyleMerge, "always", "protein chains or residues are applicable",
         {"proteinstyle"}, &CmdDisplayStyleAminoAcidChain::Create, &MakeProteinStyle},
        {"CmdDisplayStyleAtom", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::noCheckpoint, displayStyleMerge, "always",
         "an Atom is applicable: a selected one, or any when nothing is selected", {"atomstyle"},
         &CmdDisplayStyleAtom::Create, &MakeAtomStyle},
        {"CmdDisplayStyleNucleicAcidChain", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::noCheckpoint, displayStyleMerge, "always",
         "a NucleicAcidChain is applicable: a selected one, or any when nothing is selected", {"dnastyle"},
         &CmdDisplayStyleNucleicAcidChain::Create, &MakeNucleicStyle},
        // Import, copy and paste, and the view.
        {"CmdImport", "Command", "Load Molecule", Command::updateDisplayLists, true, Command::wantsCheckpoint, "",
         "always", "the flag it was built with (a URL)", {"load", "open", "pastefrom", "loadurl"}, &CreateImport,
         &MakeImport},
        {"CmdCopy", "Command", "Copy", Command::updateNothing, false, Command::noCheckpoint, "", "always",
         "the tree holds an Object", {}, nullptr, &MakeCopy},
        {"CmdPaste", "Command", "Paste", Command::updateDisplayListsAndViewMatrix, true, Command::wantsCheckpoint, "",
         "", "always", {}, nullptr, &MakePaste},
        {"CmdCenter", "Command", "Center", Command::updateDisplayListsAndViewMatrix, true, Command::noCheckpoint, "",
         "", "the tree root has children", {"center"}, &CmdCenter::Create, &MakeCenter},
        {"CmdFitView", "Command", "Fit View", Command::updateDisplayListsAndViewMatrix, true, Command::noCheckpoint, "",
         "", "the tree root has children", {"fitview"}, &CmdFitView::Create, &MakeFitView},
        {"CmdRotate", "Command", "Rotate", Command::updateViewMatrix, true, Command::noCheckpoint,
         "a rotation with the same absolute flag (relative ones multiplied, the newer absolute one kept)", "",
         "always", {"rotate"}, &CmdRotate::Create, &MakeRotate},
        {"CmdTranslate", "Command", "Translate", Command::updateViewMatrix, true, Command::noCheckpoint,
         "a view translation (offsets added)", "", "always", {"translate"}, &CmdTranslate::Create, &MakeTranslate},
        {"CmdZoom", "Command", "Zoom", Command::updateDisplayListsAndViewMatrix, true, Command::noCheckpoint,
         "a zoom (the newer view size replaces the older)", "", "always", {"zoom"}, &CmdZoom::Create, &MakeZoom},
        {"CmdSyncView", "Command", "Sync View", Command::updateViewMatrix, true, Command::noCheckpoint,
         "a view synchronisation (the newer matrix and size replace the older)", "", "always", {}, nullptr,
         &MakeSyncView},
        {"CmdSetSyncedView", "Command", "Set Synced View", Command::updateDisplayLists, false, Command::noCheckpoint,
         "", "", "always", {"syncedview"}, &CmdSetSyncedView::Create, &MakeSetSyncedView},
        {"CmdSetUpdateView", "Command", "Set Update View", Command::updateEverything, false, Command::noCheckpoint,
         "", "", "always", {"updateview"}, &CmdSetUpdateView::Create, &MakeSetUpdateView},
        // Its Create is reached by no keyword of the shell.
        {"CmdStereo", "Command", "Stereo", Command::updateLayout, true, Command::noCheckpoint, "", "", "always", {},
         nullptr, &MakeStereo},
        {"CmdSetGrid", "Command", "Set Grid", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, &MakeSetGrid},
        {"CmdTileMolecules", "Command", "Tile Molecules", Command::updateEverything, true, Command::noCheckpoint, "",
         "", "the tree holds a Molecule and no Cell", {"tilemolecules"}, &CmdTileMolecules::Create,
         &MakeTileMolecules},
    };
    return rows;
}

const CommandCatalogue::Row* CommandCatalogue::FindRow(const std::string& className)
{
    for (const Row& row : GetRows())
        if (className == row.className)
            return &row;
    return nullptr;
}
