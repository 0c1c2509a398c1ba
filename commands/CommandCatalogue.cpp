#include "commands/CommandCatalogue.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdContract.h"
#include "commands/CmdExpand.h"
#include "commands/CmdFuse.h"
#include "commands/CmdInvert.h"
#include "commands/CmdRotateSelection.h"
#include "commands/CmdStereochemistry.h"
#include "commands/CmdTorsion.h"
#include "commands/CmdTranslateSelection.h"

using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::Command;
using Orlun_MolecularDataModel::OIV;
using Orlun_MolecularDataModel::Point3d;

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

// Geometry editing. Positions are floats: the steps of a drag and their merged
// command agree only to rounding, which the replay text shows, so the sample
// turn is a whole one, which leaves every position where it was.
Command* MakeFullTurn()
{
    return new CmdRotateSelection(0.0f, 360.0f, 0.0f, false);
}

Command* MakeTranslation()
{
    auto* command = new CmdTranslateSelection(0.5f, -0.25f, 1.0f);
    command->Set2DTranslation(2.0f, -3.0f);
    return command;
}

// No atoms: a torsion refers to the atoms of one document.
Command* MakeTorsion()
{
    return new CmdTorsion(Point3d(0.0, 0.0, 1.0), Point3d(1.0, 2.0, 3.0), OIV::Array(), 15.0);
}

Command* MakeFuse()
{
    return new CmdFuse;
}

Command* MakeContract()
{
    return new CmdContract(false);
}

Command* MakeExpand()
{
    return new CmdExpand(true);
}

Command* MakeInvert()
{
    return new CmdInvert;
}

Command* MakeStereochemistry()
{
    return new CmdStereochemistry(Orlun_MolecularDataModel::Atom::R);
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
        // Geometry editing.
        {"CmdRotateSelection", "Command", "Rotate ", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a selection rotation (transforms multiplied, angles added)", "", "always", {"rotateselection"},
         &CmdRotateSelection::Create, &MakeFullTurn},
        {"CmdTranslateSelection", "Command", "Translate ", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a selection translation (offsets added)", "", "always", {"translateselection"},
         &CmdTranslateSelection::Create, &MakeTranslation},
        {"CmdTorsion", "Command", "Torsion", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a torsion change of the same atoms about the same axis (angles added)", "", "always", {}, nullptr,
         &MakeTorsion},
        {"CmdFuse", "Command", "Fuse", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "two atoms or two bonds that can be fused are selected", {}, nullptr, &MakeFuse},
        {"CmdContract", "Command", "Contract", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "a Bond is selected", {}, nullptr, &MakeContract},
        {"CmdExpand", "Command", "Expand", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "a Bond is selected", {}, nullptr, &MakeExpand},
        {"CmdInvert", "Command", "Invert", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "atoms, a bond or molecules can be inverted", {}, nullptr, &MakeInvert},
        {"CmdStereochemistry", "CmdInvert", "Change Stereochemistry", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "atoms can be changed (CheckForAtoms)", {}, nullptr, &MakeStereochemistry},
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
