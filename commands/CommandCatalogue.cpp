#include "commands/CommandCatalogue.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"

#include "commands/CmdAddMarker.h"
#include "commands/CmdChangeBondType.h"
#include "commands/CmdChangeElement.h"
#include "commands/CmdChangeFormalCharge.h"
#include "commands/CmdCreateAtom.h"
#include "commands/CmdHybridization.h"
#include "commands/CmdHydrogens.h"
#include "commands/CmdSketchAtom.h"
#include "commands/CmdSketchBond.h"
#include "commands/CmdSproutAtom.h"
#include "commands/CmdSproutChain.h"
#include "commands/CmdSproutRing.h"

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

// Sketching. The commands that name atoms of a document are made without
// them here: such a run fails and must change nothing.
const char* const dragStepMerge = "a newer step of the same drag (same start): its parameters replace the older's";

Command* MakeSketchAtom()
{
    return new CmdSketchAtom;
}

Command* MakeSketchBond()
{
    return new CmdSketchBond;
}

Command* MakeSproutAtom()
{
    return new CmdSproutAtom;
}

Command* MakeSproutChain()
{
    Orlun_MolecularDataModel::OrdCollection none;
    return new CmdSproutChain(nullptr, none, Orlun_MolecularDataModel::Point3d(1.0, 2.0, 3.0),
                              Orlun_MolecularDataModel::Point3d(1.0, 1.0, 0.0), 4, 1, 2, 0);
}

Command* MakeSproutRing()
{
    Orlun_MolecularDataModel::OrdCollection none;
    return new CmdSproutRing(nullptr, none, Orlun_MolecularDataModel::Point3d(-2.0, 0.0, 5.0),
                             Orlun_MolecularDataModel::Point3d(0.0, 0.0, 1.0), 6, 1, 3);
}

Command* MakeChangeElement()
{
    return new CmdChangeElement("N");
}

Command* MakeChangeBondType()
{
    return new CmdChangeBondType(0);
}

Command* MakeChangeFormalCharge()
{
    return new CmdChangeFormalCharge(1);
}

Command* MakeCreateAtom()
{
    return new CmdCreateAtom(Orlun_MolecularDataModel::Point3d(4.0, 5.0, 6.0), "O", 3, 2);
}

Command* MakeHybridization()
{
    return CmdHybridization::Create("sp2");
}

Command* MakeHydrogens()
{
    return CmdHydrogens::Create("add");
}

Command* MakeAddMarker()
{
    return CmdAddMarker::Create("Head");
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
        // Sketching.
        {"CmdSketch", "Command", "(abstract)", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, nullptr},
        {"CmdSketchAtom", "CmdSketch", "Sketch Atom", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "always", {}, nullptr, &MakeSketchAtom},
        {"CmdSketchBond", "CmdSketch", "Sketch Bond", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "always", {}, nullptr, &MakeSketchBond},
        {"CmdSproutAtom", "CmdSketch", "Sprout Atom", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "always", {}, nullptr, &MakeSproutAtom},
        {"CmdSproutChain", "CmdSketch", "Sprout Chain", Command::updateDisplayLists, true, Command::noCheckpoint,
         dragStepMerge, "", "always", {}, nullptr, &MakeSproutChain},
        {"CmdSproutRing", "CmdSketch", "Sprout Ring", Command::updateDisplayLists, true, Command::noCheckpoint,
         dragStepMerge, "", "always", {}, nullptr, &MakeSproutRing},
        {"CmdChangeElement", "CmdSketch", "Change Element", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeChangeElement},
        {"CmdChangeBondType", "CmdSketch", "Change Bond Type", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeChangeBondType},
        {"CmdChangeFormalCharge", "CmdSketch", "Change Formal Charge", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeChangeFormalCharge},
        {"CmdCreateAtom", "Command", "Create Atom", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, &MakeCreateAtom},
        {"CmdHybridization", "Command", "Change Hybridization", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, &CmdHybridization::Create, &MakeHybridization},
        // The caption follows the operation (add, remove, show, hide Hydrogens)
        // and the marker kind ("Add RGroup(s)", "Add Head Marker", "Add Tail
        // Marker", else "Add Marker Atom"); the rows give the samples'.
        {"CmdHydrogens", "Command", "Add Hydrogens",
         Command::updateDisplayLists, true, Command::noCheckpoint, "", "", "by operation", {"hydrogens"},
         &CmdHydrogens::Create, &MakeHydrogens},
        {"CmdAddMarker", "Command", "Add Head Marker",
         Command::updateDisplayLists, true, Command::noCheckpoint, "", "", "a Geometric object is selected", {},
         &CmdAddMarker::Create, &MakeAddMarker},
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
