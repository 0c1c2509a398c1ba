#include "commands/CommandCatalogue.h"

#include "commands/CmdAddMarker.h"
#include "commands/CmdAlign.h"
#include "commands/CmdCenter.h"
#include "commands/CmdChangeBondType.h"
#include "commands/CmdChangeElement.h"
#include "commands/CmdChangeFormalCharge.h"
#include "commands/CmdClean.h"
#include "commands/CmdContract.h"
#include "commands/CmdCopy.h"
#include "commands/CmdCreateFeature.h"
#include "commands/CmdCreateAtom.h"
#include "commands/CmdDelete.h"
#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdExpand.h"
#include "commands/CmdFiltered.h"
#include "commands/CmdFitView.h"
#include "commands/CmdFuse.h"
#include "commands/CmdGroup.h"
#include "commands/CmdHide.h"
#include "commands/CmdHybridization.h"
#include "commands/CmdHydrogens.h"
#include "commands/CmdImport.h"
#include "commands/CmdInvert.h"
#include "commands/CmdModifyProperty.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdPaste.h"
#include "commands/CmdProperty.h"
#include "commands/CmdRotate.h"
#include "commands/CmdRotateSelection.h"
#include "commands/CmdSelect.h"
#include "commands/CmdSelectByRadius.h"
#include "commands/CmdSetGrid.h"
#include "commands/CmdSetSyncedView.h"
#include "commands/CmdSetUpdateView.h"
#include "commands/CmdShow.h"
#include "commands/CmdSurface.h"
#include "commands/CmdSketchAtom.h"
#include "commands/CmdSketchBond.h"
#include "commands/CmdSproutAtom.h"
#include "commands/CmdSproutChain.h"
#include "commands/CmdSproutRing.h"
#include "commands/CmdStereo.h"
#include "commands/CmdStereochemistry.h"
#include "commands/CmdSyncView.h"
#include "commands/CmdTileMolecules.h"
#include "commands/CmdToggleSelect.h"
#include "commands/CmdTorsion.h"
#include "commands/CmdTranslate.h"
#include "commands/CmdTranslateSelection.h"
#include "commands/CmdTupleMonitor.h"
#include "commands/CmdVisible.h"
#include "commands/CmdZoom.h"
// Colours and labels, annotations, spheres and cylinders.
#include "commands/CmdAnnotation.h"
#include "commands/CmdCellParameters.h"
#include "commands/CmdCellPreferences.h"
#include "commands/CmdCellSpacegroup.h"
#include "commands/CmdDisplayStyleCell.h"
#include "commands/CmdDisplayStyleLabel.h"
#include "commands/CmdDisplayStyleSurface.h"
#include "commands/CmdEditTextBox.h"
#include "commands/CmdEditTextString.h"
#include "commands/CmdSproutEllipse.h"
#include "commands/CmdSproutLine.h"
#include "commands/CmdSproutPolyline.h"
#include "commands/CmdSproutRectangle.h"
#include "commands/CmdSproutTextBox.h"
#include "commands/CmdSproutTextCallout.h"
#include "commands/CmdSproutTextString.h"
#include "commands/CmdCreateCylinder.h"
#include "commands/CmdCreateSphere.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdSetElementColor.h"
#include "commands/CmdSetElementVDWRadius.h"
#include "commands/CmdSetLabel.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "import/formats/MoleculeIO.h"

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

// Colours and labels.
Command* MakeSetColor()
{
    return new CmdSetColor(Color(255, 0, 0));
}

Command* MakeLabel()
{
    return CmdLabel::Create("Atom Element");
}

Command* MakeSetLabel()
{
    return new CmdSetLabel("marked");
}

Command* MakeSphere()
{
    return new CmdCreateSphere("probe site");
}

// Crystal cells: without a cell the parameters make one around the document.
Command* MakeCellParameters()
{
    return new CmdCellParameters(Point3d(90.0, 90.0, 120.0), Point3d(12.0, 12.0, 20.0), false);
}

Command* MakeCellPreferences()
{
    return CmdCellPreferences::Create("default 0.01 false 1 1 1");
}

Command* MakeCellSpacegroup()
{
    return new CmdCellSpacegroup("P 1 21 1", "");
}

// Cell, label and surface display styles.
Command* MakeCellStyle()
{
    auto* command = static_cast<CmdDisplayStyleCell*>(CmdDisplayStyleCell::Create("Stick"));
    command->SetStickRadius(0.3f);
    command->SetAxisFlag(true);
    return command;
}

Command* MakeLabelStyle()
{
    auto* command = new CmdDisplayStyleLabel;
    command->SetFont(2L);
    command->SetFontSize(12);
    command->SetColor(Color(255, 128, 0));
    return command;
}

Command* MakeSurfaceStyle()
{
    auto* command = static_cast<CmdDisplayStyleSurface*>(CmdDisplayStyleSurface::Create("Soft"));
    command->SetTransparent(true);
    return command;
}

// Annotations.
Command* MakeAnnotation()
{
    return new CmdAnnotation("active site", Point3d(1.0, 2.0, 3.0));
}

Command* MakeSproutLine()
{
    return new CmdSproutLine(Orlun_MolecularDataModel::Point2d(10, 20), Orlun_MolecularDataModel::Point2d(110, 80),
                             Color(255, 255, 0), 2.0);
}

Command* MakeSproutPolyline()
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutPolyline({Point2d(0, 0), Point2d(50, 10), Point2d(80, 60)}, Color(0, 255, 255), 1.5);
}

Command* MakeSproutRectangle()
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutRectangle(Point2d(10, 10), Point2d(60, 40), Color::White(), Color::Blue(), 1.0, true, true);
}

Command* MakeSproutEllipse()
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutEllipse(Point2d(100, 100), Point2d(30, 20), Color::Red(), Color::Green(), 2.0, true, false);
}

Command* MakeSproutTextString()
{
    return CmdSproutTextString::Create("12 34 Binding pocket");
}

Command* MakeSproutTextBox()
{
    return CmdSproutTextBox::Create("10 20 30 Hello");
}

// No target: a callout whose object is gone is not made, and the run succeeds.
Command* MakeSproutTextCallout()
{
    return new CmdSproutTextCallout(OIV(), "Look here", 1, 10, Orlun_MolecularDataModel::Point2d(40, 40),
                                    Color::White(), Color::Blue(), 1.0, 80.0, false, true);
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
        // Monitors: the selection's objects, kept by the first run.
        {"CmdMonitor", "Command", "(abstract)", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "by class", {}, nullptr, nullptr},
        {"CmdDistanceMonitor", "CmdMonitor", "Distance Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DistanceMonitor::CanCreate on the topmost selection", {"distancemonitor"},
         &CmdDistanceMonitor::Create, &MakeDefault<CmdDistanceMonitor>},
        {"CmdAngleMonitor", "CmdMonitor", "Angle Monitor", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "AngleMonitor::CanCreate on the topmost selection", {"anglemonitor"}, &CmdAngleMonitor::Create,
         &MakeDefault<CmdAngleMonitor>},
        {"CmdDihedralMonitor", "CmdMonitor", "Dihedral Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {}, nullptr,
         &MakeDefault<CmdDihedralMonitor>},
        {"CmdBondDihedralMonitor", "CmdDihedralMonitor", "Dihedral Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {}, nullptr,
         &MakeDefault<CmdBondDihedralMonitor>},
        {"CmdTorsionMonitor", "CmdDihedralMonitor", "Torsion Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {"torsionmonitor"},
         &CmdTorsionMonitor::Create, &MakeDefault<CmdTorsionMonitor>},
        {"CmdHBondMonitor", "CmdMonitor", "HBond Monitor", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "the document holds an atom", {"hbondmonitor"}, &CmdHBondMonitor::Create,
         &MakeDefault<CmdHBondMonitor>},
        {"CmdBumpMonitor", "CmdMonitor", "Bump Monitor", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "always", "the document holds an atom", {"bumpmonitor"}, &CmdBumpMonitor::Create,
         &MakeDefault<CmdBumpMonitor>},
        {"CmdStructureMonitor", "CmdMonitor", "Structure Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "always", "the document holds an atom", {},
         &CmdStructureMonitor::Create, &MakeDefault<CmdStructureMonitor>},
        {"CmdChiralityMonitor", "CmdMonitor", "Chirality Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "the document holds an atom", {"chiralitymonitor"},
         &CmdChiralityMonitor::Create, &MakeDefault<CmdChiralityMonitor>},
        {"CmdSurface", "CmdMonitor", "Surface", Command::updateDisplayLists, true, Command::wantsCheckpoint, "",
         "always", "an Atom3d is selected, or nothing is and the document holds one", {"surface"},
         &CmdSurface::Create, &MakeDefault<CmdSurface>},
        // Tethers.
        {"CmdTupleMonitor", "CmdMonitor", "Create Tether", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "a tether can be created or extended from the selection", {}, &CmdTupleMonitor::Create,
         &MakeDefault<CmdTupleMonitor>},
        {"CmdHideShowAlignments", "Command", "Hide/Show Tethers", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "the tree holds a TupleMonitor", {}, &CmdHideShowAlignments::Create,
         &MakeDefault<CmdHideShowAlignments>},
        {"CmdToggleTupleLines", "Command", "Hide/Show Tether Lines", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "the tree holds an applicable TupleMonitor", {},
         &CmdToggleTupleLines::Create, &MakeDefault<CmdToggleTupleLines>},
        {"CmdAlign", "Command", "Align Molecules", Command::updateEverything, true, Command::noCheckpoint, "", "",
         "the applicable objects include a TupleMonitor", {}, &CmdAlign::Create, &MakeDefault<CmdAlign>},
        // A short run keeps the replays quick; its copy runs as many cycles.
        {"CmdClean", "Command", "Clean", Command::updateDisplayLists, true, Command::wantsCheckpoint, "",
         "more than 150 atoms (the selected atoms, or all atoms when none is selected)",
         "the applicable objects include an Atom or a Bond", {}, &CmdClean::Create, [] {
             return static_cast<Command*>(new CmdClean(20));
         }},
        {"CmdCreateFeature", "Command", "Distance", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "an Object is selected", {}, &CmdCreateFeature::Create,
         [] { return static_cast<Command*>(new CmdCreateFeature("Distance", "2.5 4.0", "")); }},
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
        // Colours and labels.
        {"CmdSetColor", "Command", "Set Color", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "a Geometric object is selected", {"color"}, &CmdSetColor::Create, &MakeSetColor},
        {"CmdSetElementColor", "Command", "Set Element Color", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeDefault<CmdSetElementColor>},
        {"CmdSetElementVDWRadius", "Command", "Set Element VDW Radius", Command::updateDisplayLists, false,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeDefault<CmdSetElementVDWRadius>},
        {"CmdLabel", "Command", "Label", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "the tree root has children", {"label"}, &CmdLabel::Create, &MakeLabel},
        {"CmdSetLabel", "Command", "Set Label", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "anything is selected", {"setlabel"}, &CmdSetLabel::Create, &MakeSetLabel},
        // Crystal cells.
        {"CmdCellParameters", "Command", "Cell Parameters", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"cellparameters"}, &CmdCellParameters::Create, &MakeCellParameters},
        {"CmdCellPreferences", "Command", "Cell Preferences", Command::updateDisplayLists, true,
         Command::wantsCheckpoint, "", "", "always", {"cellpreferences"}, &CmdCellPreferences::Create,
         &MakeCellPreferences},
        {"CmdCellSpacegroup", "Command", "Cell Spacegroup", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"cellspacegroup"}, &CmdCellSpacegroup::Create, &MakeCellSpacegroup},
        // Cell, label and surface display styles.
        {"CmdDisplayStyleCell", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::wantsCheckpoint, displayStyleMerge, "always",
         "a Cell is selected, or nothing is selected and the tree holds one", {"cellstyle"},
         &CmdDisplayStyleCell::Create, &MakeCellStyle},
        {"CmdDisplayStyleLabel", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::noCheckpoint, displayStyleMerge, "always",
         "an Annotation is selected, or nothing is selected and the tree holds one", {}, nullptr, &MakeLabelStyle},
        {"CmdDisplayStyleSurface", "CmdDisplayStyle", "Display Style", Command::updateDisplayLists, true,
         Command::wantsCheckpoint, displayStyleMerge, "always",
         "a SolidSurface is selected, or nothing is selected and the tree holds one", {"surfacestyle"},
         &CmdDisplayStyleSurface::Create, &MakeSurfaceStyle},
        // Spheres and cylinders.
        {"CmdCreateSphere", "Command", "Create Sphere", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "always", {"sphere"}, &CmdCreateSphere::Create, &MakeSphere},
        {"CmdCreateCylinder", "Command", "Create Cylinder", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"cylinder"}, &CmdCreateCylinder::Create, &MakeDefault<CmdCreateCylinder>},
        // Annotations.
        {"CmdAnnotation", "Command", "Annotation", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, &CmdAnnotation::Create, &MakeAnnotation},
        {"CmdSproutLine", "Command", "Create Line", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, &MakeSproutLine},
        {"CmdSproutPolyline", "Command", "Create Polyline", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {}, nullptr, &MakeSproutPolyline},
        {"CmdSproutRectangle", "Command", "Create Rectangle", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {}, nullptr, &MakeSproutRectangle},
        {"CmdSproutEllipse", "Command", "Create Ellipse", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {}, nullptr, &MakeSproutEllipse},
        {"CmdSproutTextString", "Command", "Create Text String", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "always", {"textstring"}, &CmdSproutTextString::Create,
         &MakeSproutTextString},
        {"CmdSproutTextBox", "Command", "Create Text Box", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"textbox"}, &CmdSproutTextBox::Create, &MakeSproutTextBox},
        {"CmdSproutTextCallout", "Command", "Create Text Callout", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "the tree holds a Geometric object", {}, nullptr, &MakeSproutTextCallout},
        {"CmdEditTextBox", "Command", "Edit Text Box", Command::updateDisplayLists, true, Command::noCheckpoint, "",
         "", "the document has a tree root", {}, nullptr, &MakeDefault<CmdEditTextBox>},
        {"CmdEditTextString", "Command", "Edit Text String", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "the document has a tree root", {}, nullptr,
         &MakeDefault<CmdEditTextString>},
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
