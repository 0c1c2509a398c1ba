#include "commands/CommandCatalogue.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdHide.h"
#include "commands/CmdSelect.h"
#include "commands/CmdShow.h"
#include "commands/CmdToggleSelect.h"
#include "commands/CmdVisible.h"
// Filtered selection, deletion, groups and properties.
#include "commands/CmdDelete.h"
#include "commands/CmdFiltered.h"
#include "commands/CmdGroup.h"
#include "commands/CmdModifyProperty.h"
#include "commands/CmdProperty.h"
#include "commands/CmdSelectByRadius.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/FilterType.h"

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

// Selection and visibility.
template <typename Cmd>
Command* MakeDefault()
{
    return new Cmd;
}

Command* MakeSelectExtended()
{
    return new CmdSelect(Orlun_MolecularDataModel::OIV::Array(), 1, 1);
}

// Filtered selection, deletion, groups and properties.
Command* MakeSelectFiltered()
{
    auto* command = new CmdSelectFiltered(true);
    command->AddFilter(Orlun_MolecularDataModel::FilterType(Orlun_MolecularDataModel::Atom::classType,
                                                            Orlun_MolecularDataModel::Filter::include));
    return command;
}

Command* MakeVisibleFiltered()
{
    auto* command = new CmdVisibleFiltered(false);
    command->AddFilter(Orlun_MolecularDataModel::FilterType(Orlun_MolecularDataModel::Atom::classType,
                                                            Orlun_MolecularDataModel::Filter::include));
    return command;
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
        // Selection and visibility.
        {"CmdSelectCore", "Command", "(abstract)", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint,
         "", "", "always", {}, nullptr, nullptr},
        {"CmdSelect", "CmdSelectCore", "Select", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint, "",
         "", "always", {}, nullptr, &MakeSelectExtended},
        {"CmdSelectAll", "CmdSelect", "Select All", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint,
         "", "", "always", {"selectall"}, &CmdSelectAll::Create, &MakeDefault<CmdSelectAll>},
        {"CmdUnSelectAll", "CmdSelect", "Un-Select All", Command::updateDisplayListsAndLayout, true,
         Command::noCheckpoint, "", "", "always", {"unselectall"}, &CmdUnSelectAll::Create,
         &MakeDefault<CmdUnSelectAll>},
        {"CmdVisible", "CmdSelectCore", "Show", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint, "",
         "", "a selected object is invisible", {"visible"}, &CmdVisible::Create, &MakeDefault<CmdVisible>},
        {"CmdVisibleAll", "CmdVisible", "Show All", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint,
         "", "", "an object is invisible", {"visibleall"}, &CmdVisibleAll::Create, &MakeDefault<CmdVisibleAll>},
        {"CmdInVisible", "CmdVisible", "Hide", Command::updateDisplayListsAndLayout, true, Command::noCheckpoint, "",
         "", "a selected object is visible", {"invisible"}, &CmdInVisible::Create,
         [] { return CmdInVisible::CreateHide(""); }},
        {"CmdInVisibleAll", "CmdVisible", "Hide All", Command::updateDisplayListsAndLayout, true,
         Command::noCheckpoint, "", "", "an object is visible", {}, nullptr, &MakeDefault<CmdInVisibleAll>},
        {"CmdHide", "Command", "Hide", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "a selected object is visible", {"hide"}, &CmdHide::Create, &MakeDefault<CmdHide>},
        {"CmdHideAll", "Command", "Hide All", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "an object is visible", {"hideall", "invisibleall"}, &CmdHideAll::Create, &MakeDefault<CmdHideAll>},
        {"CmdShow", "Command", "Show", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "a selected object is invisible", {"show"}, &CmdShow::Create, &MakeDefault<CmdShow>},
        {"CmdShowAll", "Command", "Show All", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "an object is invisible", {"showall"}, &CmdShowAll::Create, &MakeDefault<CmdShowAll>},
        {"CmdShowOnly", "Command", "Show Only", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "anything is selected", {"showonly"}, &CmdShowOnly::Create, &MakeDefault<CmdShowOnly>},
        {"CmdToggleSelect", "Command", "Select", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "the tree root has children", {}, nullptr, &MakeDefault<CmdToggleSelect>},
        // Filtered selection, deletion, groups and properties.
        {"CmdFiltered", "Command", "(abstract)", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, nullptr},
        {"CmdSelectFiltered", "CmdFiltered", "Select", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "always", {}, nullptr, &MakeSelectFiltered},
        {"CmdVisibleFiltered", "CmdFiltered", "Set Visibility", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeVisibleFiltered},
        {"CmdSelectByRadius", "Command", "Select", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "a Geometric object is selected", {"selectbyradius"}, &CmdSelectByRadius::Create,
         [] { return CmdSelectByRadius::Create("outside 4 Atom"); }},
        {"CmdDelete", "Command", "Delete", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "by class: an object of the class is selected or exists; otherwise: anything is selected", {"delete"},
         &CmdDelete::Create, &MakeDefault<CmdDelete>},
        {"CmdGroup", "Command", "Group", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "the tree holds a NamedCollection, or anything is selected", {"group"}, &CmdGroup::Create,
         [] { return CmdGroup::Create("Sample"); }},
        {"CmdProperty", "Command", "(abstract)", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, nullptr},
        {"CmdGetProperty", "CmdProperty", "Get Property", Command::updateNothing, false, Command::noCheckpoint, "",
         "", "always", {"getproperty"}, &CmdGetProperty::Create,
         [] { return CmdGetProperty::Create("Atom Element=N : XYZ"); }},
        {"CmdGetTerseProperty", "CmdGetProperty", "Get Terse Property", Command::updateNothing, false,
         Command::noCheckpoint, "", "", "always", {"getterseproperty", "getpropertyvalue"},
         &CmdGetTerseProperty::Create, [] { return CmdGetTerseProperty::Create("Atom Element=O : XYZ"); }},
        {"CmdSetProperty", "CmdProperty", "Set Property", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"setproperty"}, &CmdSetProperty::Create,
         [] { return CmdSetProperty::Create("Atom Element=O : label=Ox"); }},
        {"CmdModifyProperty", "Command", "Modify Properties", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "an Object is selected, or nothing is selected and the tree holds an Object",
         {}, nullptr, &MakeDefault<CmdModifyProperty>},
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
