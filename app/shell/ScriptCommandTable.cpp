/*
 * Maps script keywords to command creators and registers them. Each row pairs a keyword with a
 * class name and a creator. RegisterScriptCommands walks the rows once and hands every non-null
 * creator to the registry. The import and save rows go through local wrappers that fetch the
 * application's MoleculeIO from the hook set by SetMoleculeIOHook, so they make no command until
 * that hook is set and returns an object. The two style-dispatcher rows point at
 * CreateStyleCommand, which reads the next word of its arguments and asks the registry again for
 * that word's style command.
 */
#include "app/shell/ScriptCommandTable.h"

#include "app/shell/CmdCheckpoint.h"
#include "app/shell/CmdExit.h"
#include "app/shell/CmdExportMolecule.h"
#include "app/shell/CmdPause.h"
#include "app/shell/CmdPopApplication.h"
#include "app/shell/CmdSaveURL.h"
#include "app/shell/CmdSetOption.h"
#include "app/shell/CmdSetSelectCallback.h"
#include "app/shell/CmdSpin.h"
#include "app/shell/CmdUserMessage.h"
#include "commands/CmdCenter.h"
#include "commands/CmdDelete.h"
#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdFitView.h"
#include "commands/CmdGroup.h"
#include "commands/CmdHide.h"
#include "commands/CmdHydrogens.h"
#include "commands/CmdImport.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdProperty.h"
#include "commands/CmdRotate.h"
#include "commands/CmdRotateSelection.h"
#include "commands/CmdSelect.h"
#include "commands/CmdSelectByRadius.h"
#include "commands/CmdSetSyncedView.h"
#include "commands/CmdSetUpdateView.h"
#include "commands/CmdShow.h"
#include "commands/CmdSurface.h"
#include "commands/CmdTileMolecules.h"
#include "commands/CmdTranslate.h"
#include "commands/CmdTranslateSelection.h"
#include "commands/CmdVisible.h"
#include "commands/CmdZoom.h"
#include "commands/CmdCellParameters.h"
#include "commands/CmdCellPreferences.h"
#include "commands/CmdCellSpacegroup.h"
#include "commands/CmdCreateCylinder.h"
#include "commands/CmdDisplayStyleCell.h"
#include "commands/CmdDisplayStyleSurface.h"
#include "commands/CmdCreateSphere.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdSetLabel.h"
#include "commands/CmdSproutTextBox.h"
#include "commands/CmdSproutTextString.h"

#include <string>

using Orlun_MolecularDataModel::Command;
using Orlun_MolecularDataModel::MoleculeIO;

namespace {

// Null until SetMoleculeIOHook runs; it sits at file scope so every wrapper below reads the same
// one.
MoleculeIOHook moleculeIOHook = nullptr;

const MoleculeIO* ApplicationMoleculeIO()
{
    // Null both when no hook is set and when the hook itself returns null; each wrapper then
    // returns null instead of a command.
    return moleculeIOHook != nullptr ? moleculeIOHook() : nullptr;
}

// "load", "open" and "pastefrom": an import of the path in args.
Command* CreateImport(const char* args)
{
    const MoleculeIO* io = ApplicationMoleculeIO();
    return io != nullptr ? CmdImport::Create(args, *io) : nullptr;
}

// "loadurl": an import of the document at the URL in args.
Command* CreateLoadUrl(const char* args)
{
    const MoleculeIO* io = ApplicationMoleculeIO();
    return io != nullptr ? CmdImport::CreateLoadUrl(args, *io) : nullptr;
}

// "saveurl": the document written to the path or URL in args.
Command* CreateSaveURL(const char* args)
{
    const MoleculeIO* io = ApplicationMoleculeIO();
    // Unlike the other wrappers, this one checks args for null, because args goes straight to a
    // constructor rather than to a Create function.
    return io != nullptr && args != nullptr ? new CmdSaveURL(args, *io) : nullptr;
}

// "save": the document written to a path in a format or as a picture.
Command* CreateExport(const char* args)
{
    const MoleculeIO* io = ApplicationMoleculeIO();
    return io != nullptr ? CmdExportMolecule::Create(args, *io) : nullptr;
}

} // namespace

const std::vector<ScriptCommandRow>& ScriptCommandRows()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Several keywords share one creator: load, open and pastefrom; invisibleall and
    // hideall; getpropertyvalue and getterseproperty. The first "label" row has a null creator, so
    // only the later CmdLabel row gives "label" a creator.
    static const std::vector<ScriptCommandRow> rows = {
        {"load", "CmdImport", &CreateImport},
        {"open", "CmdImport", &CreateImport},
        {"pastefrom", "CmdImport", &CreateImport},
        {"save", "CmdExportMolecule", &CreateExport},
        {"message", "CmdUserMessage", &CmdUserMessage::Create},
        {"exit", "CmdExit", &CmdExit::Create},
        {"center", "CmdCenter", &CmdCenter::Create},
        {"fitview", "CmdFitView", &CmdFitView::Create},
        {"rotate", "CmdRotate", &CmdRotate::Create},
        {"translate", "CmdTranslate", &CmdTranslate::Create},
        {"zoom", "CmdZoom", &CmdZoom::Create},
        {"color", "CmdSetColor", &CmdSetColor::Create},
        {"label", "CmdSetLabel", nullptr},
        {"rotateselection", "CmdRotateSelection", &CmdRotateSelection::Create},
        {"translateselection", "CmdTranslateSelection", &CmdTranslateSelection::Create},
        {"visible", "CmdVisible", &CmdVisible::Create},
        {"visibleall", "CmdVisibleAll", &CmdVisibleAll::Create},
        {"invisibleall", "CmdHideAll", &CmdHideAll::Create},
        {"invisible", "CmdInVisible", &CmdInVisible::Create},
        {"selectall", "CmdSelectAll", &CmdSelectAll::Create},
        {"unselectall", "CmdUnSelectAll", &CmdUnSelectAll::Create},
        {"delete", "CmdDelete", &CmdDelete::Create},
        {"group", "CmdGroup", &CmdGroup::Create},
        {"selectbyradius", "CmdSelectByRadius", &CmdSelectByRadius::Create},
        {"selectcallback", "CmdSetSelectCallback", &CmdSetSelectCallback::Create},
        {"hide", "CmdHide", &CmdHide::Create},
        {"hideall", "CmdHideAll", &CmdHideAll::Create},
        {"show", "CmdShow", &CmdShow::Create},
        {"showall", "CmdShowAll", &CmdShowAll::Create},
        {"showonly", "CmdShowOnly", &CmdShowOnly::Create},
        {"getproperty", "CmdGetProperty", &CmdGetProperty::Create},
        {"setproperty", "CmdSetProperty", &CmdSetProperty::Create},
        {"getpropertyvalue", "CmdGetTerseProperty", &CmdGetTerseProperty::Create},
        {"getterseproperty", "CmdGetTerseProperty", &CmdGetTerseProperty::Create},
        {"setlabel", "CmdSetLabel", &CmdSetLabel::Create},
        {"popapp", "CmdPopApplication", &CmdPopApplication::Create},
        {"updateview", "CmdSetUpdateView", &CmdSetUpdateView::Create},
        {"syncedview", "CmdSetSyncedView", &CmdSetSyncedView::Create},
        {"displaystyle", "", &CreateStyleCommand},
        {"atomstyle", "CmdDisplayStyleAtom", &CmdDisplayStyleAtom::Create},
        {"proteinstyle", "CmdDisplayStyleAminoAcidChain", &CmdDisplayStyleAminoAcidChain::Create},
        {"dnastyle", "CmdDisplayStyleNucleicAcidChain", &CmdDisplayStyleNucleicAcidChain::Create},
        {"labelstyle", "", &CreateStyleCommand},
        {"cellstyle", "CmdDisplayStyleCell", &CmdDisplayStyleCell::Create},
        {"surfacestyle", "CmdDisplayStyleSurface", &CmdDisplayStyleSurface::Create},
        {"label", "CmdLabel", &CmdLabel::Create},
        {"surface", "CmdSurface", &CmdSurface::Create},
        {"hydrogens", "CmdHydrogens", &CmdHydrogens::Create},
        {"distancemonitor", "CmdDistanceMonitor", &CmdDistanceMonitor::Create},
        {"anglemonitor", "CmdAngleMonitor", &CmdAngleMonitor::Create},
        {"torsionmonitor", "CmdTorsionMonitor", &CmdTorsionMonitor::Create},
        {"hbondmonitor", "CmdHBondMonitor", &CmdHBondMonitor::Create},
        {"chiralitymonitor", "CmdChiralityMonitor", &CmdChiralityMonitor::Create},
        {"bumpmonitor", "CmdBumpMonitor", &CmdBumpMonitor::Create},
        {"cellspacegroup", "CmdCellSpacegroup", &CmdCellSpacegroup::Create},
        {"cellpreferences", "CmdCellPreferences", &CmdCellPreferences::Create},
        {"cellparameters", "CmdCellParameters", &CmdCellParameters::Create},
        {"loadurl", "CmdImport", &CreateLoadUrl},
        {"saveurl", "CmdSaveURL", &CreateSaveURL},
        {"cylinder", "CmdCreateCylinder", &CmdCreateCylinder::Create},
        {"sphere", "CmdCreateSphere", &CmdCreateSphere::Create},
        {"spin", "CmdSpin", &CmdSpin::Create},
        {"setoption", "CmdSetOption", &CmdSetOption::Create},
        {"pause", "CmdPause", &CmdPause::Create},
        {"tilemolecules", "CmdTileMolecules", &CmdTileMolecules::Create},
        {"textstring", "CmdSproutTextString", &CmdSproutTextString::Create},
        {"textbox", "CmdSproutTextBox", &CmdSproutTextBox::Create},
        {"checkpoint", "CmdCheckpoint", &CmdCheckpoint::Create},
    };
    return rows;
}

void RegisterScriptCommands(CommandRegistry& registry)
{
    // Rows are walked in table order, and rows without a creator are skipped; a keyword listed
    // twice with creators would be handed to Register twice.
    for (const ScriptCommandRow& row : ScriptCommandRows())
        if (row.creator != nullptr)
            registry.Register(row.keyword, row.creator);
}

// The hook is called at each command creation, not here, so a hook set before the application's
// MoleculeIO exists starts working once it returns non-null.
void SetMoleculeIOHook(MoleculeIOHook hook)
{
    moleculeIOHook = hook;
}

// The line W + "Style" + R is what the registry is asked for, W the first word
// of args and R the rest from the blank after it on. A line that names the
// dispatcher again is unwound here rather than by recursion: a long remote or
// script line must not exhaust the stack. The arguments are walked in place.
Command* CreateStyleCommand(const char* args)
{
    const CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
    if (args == nullptr)
        return nullptr;
    // Each pass takes one word. For args "atom stick", leading blanks are skipped, end stops at
    // the blank after "atom", the keyword becomes "atomstyle" and args moves to " stick". Because
    // atomstyle's creator is not this function, the blanks are skipped and
    // CreateByName("atomstyle", "stick") is returned. For "label atom stick", the word gives
    // "labelstyle", which is this dispatcher, so the loop continues on " atom stick" instead of
    // recursing.
    for (;;) {
        while (CommandRegistry::IsBlank(*args))
            ++args;
        const char* end = args;
        while (*end != '\0' && !CommandRegistry::IsBlank(*end))
            ++end;
        // The last word has been reached with nothing after it. The registry gets "Style" plus
        // that word, so "atom" becomes "Styleatom", and all-blank args become "Style".
        if (*end == '\0')
            return registry.CreateFromLine(("Style" + std::string(args)).c_str());
        // The keyword is the word with a lowercase "style" appended, matching the table's
        // "atomstyle", "cellstyle" and the rest.
        const std::string keyword = std::string(args, end) + "style";
        args = end;
        // A keyword whose creator is anything other than this dispatcher ends the loop here.
        if (registry.GetCreator(keyword) != &CreateStyleCommand) {
            while (CommandRegistry::IsBlank(*args))
                ++args;
            // Blanks between the word and its arguments are dropped, and the rest is passed on as
            // is.
            return registry.CreateByName(keyword, args);
        }
    }
}
