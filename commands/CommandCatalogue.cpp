/*
 * Holds the catalogue of command classes as one static table and builds a sample command for each
 * row that can be built. GetRows fills the table once; each row pairs a class's name, base class,
 * caption and declared behaviour with an optional script creator, which parses an argument string,
 * and an optional sample maker, which builds a configured command from a SampleSetting. The
 * setting lends its document, so makers that target atoms pick them from that document's tree. It
 * also owns the memory files and archives that the copy and paste samples write and read, keeping
 * them alive after the makers return. FindRow looks a row up by class name.
 */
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
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/MoleculeIO.h"

#include <utility>

using Orlun_MolecularDataModel::Atom3d;
using Orlun_MolecularDataModel::Bond;
using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::Command;
using Orlun_MolecularDataModel::OIV;
using Orlun_MolecularDataModel::Point3d;

// The setting keeps a reference to the document, not a copy, so the document must outlive the
// setting and every sample maker that reaches it through GetDocument. The import path is moved in
// and read back by MakeImport.
CommandCatalogue::SampleSetting::SampleSetting(ChemDoc& doc, std::string importPath)
    : m_doc(doc), m_importPath(std::move(importPath))
{
}

// The defaulted destructor releases every owned archive and memory file along with the setting, so
// any archive pointer handed out earlier must not be used after the setting is gone.
CommandCatalogue::SampleSetting::~SampleSetting() = default;

// Returns a store-mode archive over a default-constructed memory file. The setting keeps
// ownership, so the caller must not delete the pointer and may use it only while the setting
// lives.
CArchive* CommandCatalogue::SampleSetting::NewStoringArchive()
{
    return Keep(std::make_unique<CMemFile>(), CArchive::store);
}

// The bytes are moved into the new memory file, leaving the caller's vector moved-from, and the
// archive reads them in load mode. MakePaste feeds it the bytes a copy command wrote.
CArchive* CommandCatalogue::SampleSetting::NewLoadingArchive(std::vector<uint8_t> bytes)
{
    return Keep(std::make_unique<CMemFile>(std::move(bytes)), CArchive::load);
}

// Parks the file and its archive in the setting's vectors so both outlive the maker that asked for
// them.
CArchive* CommandCatalogue::SampleSetting::Keep(std::unique_ptr<CMemFile> file, CArchive::Mode mode)
{
    // The archive is built from file.get() before the unique_ptr is moved into m_files; moving a
    // unique_ptr transfers ownership without relocating the file object, so the archive's pointer
    // still refers to the stored file.
    m_archives.push_back(std::make_unique<CArchive>(file.get(), mode));
    m_files.push_back(std::move(file));
    // The archive just pushed, still owned by m_archives.
    return m_archives.back().get();
}

namespace {

using Setting = CommandCatalogue::SampleSetting;

// The samples that edit atoms name those of their document.
std::vector<Atom3d*> AtomsOf(const Setting& setting)
{
    std::vector<Atom3d*> atoms;
    // Walks the document's tree from its root, yielding only Atom3d objects; the order of this
    // walk decides which atom every first-atom helper below returns.
    Orlun_MolecularDataModel::DescendentIterator walk(setting.GetDocument().GetTreeRoot(), Atom3d::classType, false);
    // GetNext returns null once the walk is exhausted, which ends the loop; the static_cast relies
    // on the walk's class filter to hand back only Atom3d objects.
    while (auto* atom = static_cast<Atom3d*>(walk.GetNext()))
        atoms.push_back(atom);
    // An empty vector means the document holds no Atom3d.
    return atoms;
}

Atom3d* FirstAtom(const Setting& setting)
{
    // Collects every atom to take one. On a document with no atoms the result is nullptr, and the
    // makers that call this pass that null straight into their command.
    const std::vector<Atom3d*> atoms = AtomsOf(setting);
    return atoms.empty() ? nullptr : atoms.front();
}

// The first heavy atom with one bond, to another atom: the end of a chain.
Atom3d* FirstTerminalAtom(const Setting& setting)
{
    // Scans in tree order and stops at the first match. Atomic number 1 is skipped so hydrogens
    // never count, exactly one bond marks a chain end, and the IsA check on partner 0 rejects an
    // atom whose only partner is not an Atom3d, which the cast in MakeTorsion depends on.
    for (Atom3d* atom : AtomsOf(setting))
        if (atom->GetAtomicNumber() != 1 && atom->GetNumBonds() == 1 && atom->GetAttached(0)->IsA(Atom3d::classType))
            return atom;
    // nullptr when no atom qualifies: in methane with explicit hydrogens the carbon has four bonds
    // and every hydrogen is skipped, so nothing matches.
    return nullptr;
}

// Shared merge text for every display-style row, so those rows describe their merging in identical
// words.
const char* const displayStyleMerge = "a command of the same caption and class family, kept as a sub-command";

// The setting is unused: the sample is built from fixed values only, setting style 3, ball size
// 0.3 and colour (200, 100, 50) one by one on a default-constructed command.
Command* MakeAtomStyle(Setting&)
{
    auto* command = new CmdDisplayStyleAtom;
    command->SetStyle(3);
    command->SetBallSize(0.3f);
    command->SetColor(Color(200, 100, 50));
    return command;
}

// The same pattern for protein chains: default construction, then style 5, colour (30, 60, 220)
// and display size 1.5.
Command* MakeProteinStyle(Setting&)
{
    auto* command = new CmdDisplayStyleAminoAcidChain;
    command->SetStyle(5);
    command->SetColor(Color(30, 60, 220));
    command->SetDisplaySize(1.5);
    return command;
}

Command* MakeNucleicStyle(Setting&)
{
    // Unlike the two makers above, this sample goes through the script creator, so it also passes
    // through argument parsing of the word Rings.
    return CmdDisplayStyleNucleicAcidChain::Create("Rings");
}

// Selection and visibility.
template <typename Cmd>
Command* MakeDefault(Setting&)
{
    // Serves every row whose command needs no arguments. The setting is ignored; each
    // instantiation is its own function, so its address fits a row's sample-maker pointer.
    return new Cmd;
}

// Toggles the first atom, its parents selected when all their children are.
Command* MakeSelectExtended(Setting& setting)
{
    // The target is FirstAtom's result, nullptr when the document holds no atom; the 1 and 1
    // arguments go to CmdSelect unchanged.
    return new CmdSelect(FirstAtom(setting), 1, 1);
}

// Filtered selection, deletion, groups and properties.
Command* MakeSelectFiltered(Setting&)
{
    // The true flag plus a single include filter on the Atom class make up the sample;
    // MakeVisibleFiltered below builds the same filter with the flag false.
    auto* command = new CmdSelectFiltered(true);
    command->AddFilter(Orlun_MolecularDataModel::FilterType(Orlun_MolecularDataModel::Atom::classType,
                                                            Orlun_MolecularDataModel::Filter::include));
    return command;
}

// A new label and place of the first atom.
Command* MakeModifyProperty(Setting& setting)
{
    // Names and values pair by index: Label takes "moved" and XYZ takes the three coordinates as
    // one space-separated string. 1.5, -2.25 and 3.125 are exact binary fractions, so turning them
    // into floating point loses nothing.
    std::vector<std::string> names{"Label", "XYZ"};
    std::vector<std::string> values{"moved", "1.5 -2.25 3.125"};
    // The target is the first atom, or nullptr when the document has none.
    return new CmdModifyProperty(FirstAtom(setting), names, values);
}

Command* MakeVisibleFiltered(Setting&)
{
    // Mirrors MakeSelectFiltered with the constructor flag false instead of true.
    auto* command = new CmdVisibleFiltered(false);
    command->AddFilter(Orlun_MolecularDataModel::FilterType(Orlun_MolecularDataModel::Atom::classType,
                                                            Orlun_MolecularDataModel::Filter::include));
    return command;
}

// Import, copy and paste, and the view.

// The shell's creators add its registry; an empty one builds the same class.
Command* CreateImport(const char* args)
{
    // Function-local static: built on the first call, shared by every later call and kept until
    // the program ends; no importer is ever registered on it.
    static const Orlun_MolecularDataModel::MoleculeIO registry;
    // Script lines with the words load, open, pastefrom and loadurl reach CmdImport::Create
    // through here, as the CmdImport row lists.
    return CmdImport::Create(args, registry);
}

// The setting's file, read by its extension. A stored copy reads it again.
Command* MakeImport(Setting& setting)
{
    // A new registry on every call, unlike the shared empty one in CreateImport, with a PDB and a
    // MOL importer registered.
    Orlun_MolecularDataModel::MoleculeIO registry;
    registry.RegisterImporter(new Orlun_MolecularDataModel::ImportPDB);
    registry.RegisterImporter(new Orlun_MolecularDataModel::ImportMOL);
    // The path comes from the setting; loadMolecule is the mode passed to the command.
    return new CmdImport(registry, setting.GetImportPath().c_str(), CmdImport::loadMolecule);
}

// Copy and paste run on archives of the setting; a stored copy holds none.
Command* MakeCopy(Setting& setting)
{
    // The command receives a pointer to an archive the setting owns, so that archive lives as long
    // as the setting rather than as long as the command.
    return new CmdCopy(setting.NewStoringArchive());
}

// What the copy command writes of a document that holds one new atom.
Command* MakePaste(Setting& setting)
{
    // A scratch document apart from the setting's, so producing the paste data leaves the
    // setting's document untouched.
    ChemDoc copied;
    // One oxygen at (4, 5, 6) with the same arguments as MakeCreateAtom's sample; the temporary
    // command is destroyed at the end of the statement.
    CmdCreateAtom(Point3d(4.0, 5.0, 6.0), "O", 3, 2).Do(&copied);
    // Local memory file whose bytes end up in the setting's loading archive.
    CMemFile file;
    {
        // The braces end the archive's life before Detach is called, so the archive is finished
        // with the file when its bytes are taken.
        CArchive ar(&file, CArchive::store);
        // Writes the scratch document through a real copy command, so the bytes are exactly what
        // CmdCopy stores.
        CmdCopy(&ar).Do(&copied);
    }
    // Detach hands the bytes over as the vector NewLoadingArchive takes; from then on the setting
    // owns the file and archive the paste reads.
    return new CmdPaste(setting.NewLoadingArchive(file.Detach()));
}

Command* MakeCenter(Setting&)
{
    return new CmdCenter;
}

Command* MakeFitView(Setting&)
{
    return new CmdFitView;
}

Command* MakeRotate(Setting&)
{
    // Per the CmdRotate row, relative rotations multiply when merged, so two merged samples give
    // the product of the two rotations.
    return new CmdRotate(10.0f, -20.0f, 30.0f, 0);
}

Command* MakeTranslate(Setting&)
{
    // Per the CmdTranslate row, merging adds offsets: two of these samples merged give (3.0, -4.0,
    // 0.5).
    return new CmdTranslate(1.5f, -2.0f, 0.25f);
}

Command* MakeZoom(Setting&)
{
    // 25 is finite and positive, so CmdZoom::Do accepts it; merging two zooms keeps the newer size
    // rather than combining them.
    return new CmdZoom(25.0f);
}

Command* MakeSyncView(Setting&)
{
    // The matrix is built from the Y axis and 30.0, then given the translation (1, 2, -3); 40 is
    // the size the command carries with it, and the row says a newer matrix and size replace the
    // older on merge.
    Orlun_MolecularDataModel::Matrix4x4 view(Orlun_MolecularDataModel::Y, 30.0);
    view.SetTranslation(1.0, 2.0, -3.0);
    return new CmdSyncView(view, 40.0f);
}

// The program-wide flag as the tests found it.
Command* MakeSetSyncedView(Setting&)
{
    // The flag is read when the sample is made, not when it runs: the command gets 1 if synced
    // views were on at that moment and 0 otherwise.
    return new CmdSetSyncedView(Orlun_MolecularDataModel::ChemDoc::GetSyncronizedViews() ? 1 : 0);
}

Command* MakeSetUpdateView(Setting&)
{
    return new CmdSetUpdateView(0);
}

Command* MakeStereo(Setting&)
{
    return new CmdStereo(true);
}

Command* MakeSetGrid(Setting&)
{
    return new CmdSetGrid(0.5, true);
}

Command* MakeTileMolecules(Setting&)
{
    return new CmdTileMolecules(1.5);
}

// Sketching.
const char* const dragStepMerge = "a newer step of the same drag (same start): its parameters replace the older's";

// A nitrogen beside the first atom.
Command* MakeSketchAtom(Setting& setting)
{
    Atom3d* source = FirstAtom(setting);
    // Offset by (1.2, 0.8, 0.5) from the source, so a source at (0, 0, 0) puts the nitrogen at
    // (1.2, 0.8, 0.5). With no atom in the document the position is a default Point3d and the
    // source passed is nullptr.
    const Point3d position = source != nullptr ? source->GetXYZ() + Point3d(1.2, 0.8, 0.5) : Point3d();
    return new CmdSketchAtom(source, position, "N", Bond::Single);
}

// A double bond from the first atom to the next atom of its parent not bonded
// to it, which closes a ring.
Command* MakeSketchBond(Setting& setting)
{
    // One walk of the tree serves both ends of the bond.
    const std::vector<Atom3d*> atoms = AtomsOf(setting);
    Atom3d* first = atoms.empty() ? nullptr : atoms.front();
    const Atom3d* second = nullptr;
    // The loop runs only when atoms is non-empty, so first is never null where GetParent is called
    // on it. Candidates skip first itself, atoms under a different parent and atoms already bonded
    // to first.
    for (const Atom3d* atom : atoms)
        if (atom != first && atom->GetParent() == first->GetParent() && !first->IsBonded(atom)) {
            second = atom;
            break;
        }
    // second stays nullptr when no atom qualifies, for example when every other atom under the
    // parent is already bonded to first.
    return new CmdSketchBond(first, second, Bond::Double);
}

// A carbon grown from the first terminal atom's neighbour.
Command* MakeSproutAtom(Setting& setting)
{
    // FirstTerminalAtom's result, nullptr when no heavy atom ends a chain.
    return new CmdSproutAtom(FirstTerminalAtom(setting), "C", Bond::Single);
}

Command* MakeSproutChain(Setting&)
{
    // With no start atom and an empty collection, this sample depends only on its fixed points and
    // numbers, not on the document.
    Orlun_MolecularDataModel::OrdCollection none;
    return new CmdSproutChain(nullptr, none, Orlun_MolecularDataModel::Point3d(1.0, 2.0, 3.0),
                              Orlun_MolecularDataModel::Point3d(1.0, 1.0, 0.0), 4, 1, 2, 0);
}

Command* MakeSproutRing(Setting&)
{
    // Same shape as MakeSproutChain: nothing from the document, only fixed points and counts.
    Orlun_MolecularDataModel::OrdCollection none;
    return new CmdSproutRing(nullptr, none, Orlun_MolecularDataModel::Point3d(-2.0, 0.0, 5.0),
                             Orlun_MolecularDataModel::Point3d(0.0, 0.0, 1.0), 6, 1, 3);
}

Command* MakeChangeElement(Setting&)
{
    return new CmdChangeElement("N");
}

Command* MakeChangeBondType(Setting&)
{
    return new CmdChangeBondType(0);
}

Command* MakeChangeFormalCharge(Setting&)
{
    return new CmdChangeFormalCharge(1);
}

Command* MakeCreateAtom(Setting&)
{
    // Same arguments as the atom MakePaste copies, so both samples describe an oxygen at (4, 5,
    // 6).
    return new CmdCreateAtom(Orlun_MolecularDataModel::Point3d(4.0, 5.0, 6.0), "O", 3, 2);
}

Command* MakeHybridization(Setting&)
{
    // Built through the script creator, so the sample passes through the same argument parsing as
    // a script line.
    return CmdHybridization::Create("sp2");
}

Command* MakeHydrogens(Setting&)
{
    // Also built through its script creator, from the single word add.
    return CmdHydrogens::Create("add");
}

Command* MakeAddMarker(Setting&)
{
    // Built from the word Head through the script creator; the row's caption Add Head Marker
    // matches this choice.
    return CmdAddMarker::Create("Head");
}

// Geometry editing.
Command* MakeTurn(Setting&)
{
    // Per its row, merged selection rotations add angles, so two of these merged give (20, -40,
    // 60).
    return new CmdRotateSelection(10.0f, -20.0f, 30.0f, false);
}

Command* MakeTranslation(Setting&)
{
    // Per its row, merging adds offsets, so two merged samples give (1.0, -0.5, 2.0);
    // Set2DTranslation also sets a separate 2D pair (2, -3).
    auto* command = new CmdTranslateSelection(0.5f, -0.25f, 1.0f);
    command->Set2DTranslation(2.0f, -3.0f);
    return command;
}

// The first terminal atom turned about an axis through its neighbour.
Command* MakeTorsion(Setting& setting)
{
    // Both stay empty or default when the document has no terminal atom, giving a torsion of no
    // atoms about a default point.
    OIV::Array atoms;
    Point3d axisPoint;
    if (const Atom3d* atom = FirstTerminalAtom(setting)) {
        atoms.emplace_back(atom);
        // The axis passes through the one atom bonded to the terminal atom; the cast relies on
        // FirstTerminalAtom having checked that this partner is an Atom3d.
        axisPoint = static_cast<const Atom3d*>(atom->GetAttached(0))->GetXYZ();
    }
    // Axis direction (0, 0, 1) and angle 15. Per the row, merged torsions of the same atoms about
    // the same axis add, so two merged give 30.
    return new CmdTorsion(Point3d(0.0, 0.0, 1.0), axisPoint, atoms, 15.0);
}

Command* MakeFuse(Setting&)
{
    return new CmdFuse;
}

Command* MakeContract(Setting&)
{
    return new CmdContract(false);
}

Command* MakeExpand(Setting&)
{
    return new CmdExpand(true);
}

Command* MakeInvert(Setting&)
{
    return new CmdInvert;
}

Command* MakeStereochemistry(Setting&)
{
    return new CmdStereochemistry(Orlun_MolecularDataModel::Atom::R);
}

// Colours and labels.
// Monitors of the first atoms, as a tool picks them.
template <typename Cmd, size_t count>
Command* MakeMonitorOfAtoms(Setting& setting)
{
    // The command is created first, so it is returned even when the document is too small to
    // preset.
    auto* command = new Cmd;
    const std::vector<Atom3d*> atoms = AtomsOf(setting);
    // Objects are preset only when the document holds at least count atoms; otherwise nothing is
    // preset. With count 3 the first three atoms in tree order are added, atoms[0] through
    // atoms[2].
    if (atoms.size() >= count) {
        Orlun_MolecularDataModel::OrdCollection objects;
        for (size_t i = 0; i < count; ++i)
            objects.Add(atoms[i]);
        command->SetObjects(objects);
    }
    return command;
}

Command* MakeSetColor(Setting&)
{
    return new CmdSetColor(Color(255, 0, 0));
}

Command* MakeLabel(Setting&)
{
    return CmdLabel::Create("Atom Element");
}

Command* MakeSetLabel(Setting&)
{
    return new CmdSetLabel("marked");
}

Command* MakeSphere(Setting&)
{
    return new CmdCreateSphere("probe site");
}

// Crystal cells: without a cell the parameters make one around the document.
Command* MakeCellParameters(Setting&)
{
    return new CmdCellParameters(Point3d(90.0, 90.0, 120.0), Point3d(12.0, 12.0, 20.0), false);
}

Command* MakeCellPreferences(Setting&)
{
    // Parsed from one string of six words, as a cellpreferences script line would be.
    return CmdCellPreferences::Create("default 0.01 false 1 1 1");
}

Command* MakeCellSpacegroup(Setting&)
{
    return new CmdCellSpacegroup("P21", "");
}

// Cell, label and surface display styles.
Command* MakeCellStyle(Setting&)
{
    // The static_cast relies on CmdDisplayStyleCell::Create returning a CmdDisplayStyleCell for
    // the word Stick; the setters act on that object before it is returned as a Command*.
    auto* command = static_cast<CmdDisplayStyleCell*>(CmdDisplayStyleCell::Create("Stick"));
    command->SetStickRadius(0.3f);
    command->SetAxisFlag(true);
    return command;
}

Command* MakeLabelStyle(Setting&)
{
    auto* command = new CmdDisplayStyleLabel;
    command->SetFont(2L);
    command->SetFontSize(12);
    command->SetColor(Color(255, 128, 0));
    return command;
}

Command* MakeSurfaceStyle(Setting&)
{
    // Same reliance as in MakeCellStyle: the cast assumes Create returns a CmdDisplayStyleSurface
    // for the word Soft.
    auto* command = static_cast<CmdDisplayStyleSurface*>(CmdDisplayStyleSurface::Create("Soft"));
    command->SetTransparent(true);
    return command;
}

// Annotations.
Command* MakeAnnotation(Setting&)
{
    return new CmdAnnotation("active site", Point3d(1.0, 2.0, 3.0));
}

Command* MakeSproutLine(Setting&)
{
    return new CmdSproutLine(Orlun_MolecularDataModel::Point2d(10, 20), Orlun_MolecularDataModel::Point2d(110, 80),
                             Color(255, 255, 0), 2.0);
}

Command* MakeSproutPolyline(Setting&)
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutPolyline({Point2d(0, 0), Point2d(50, 10), Point2d(80, 60)}, Color(0, 255, 255), 1.5);
}

Command* MakeSproutRectangle(Setting&)
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutRectangle(Point2d(10, 10), Point2d(60, 40), Color::White(), Color::Blue(), 1.0, true, true);
}

Command* MakeSproutEllipse(Setting&)
{
    using Orlun_MolecularDataModel::Point2d;
    return new CmdSproutEllipse(Point2d(100, 100), Point2d(30, 20), Color::Red(), Color::Green(), 2.0, true, false);
}

Command* MakeSproutTextString(Setting&)
{
    // Built from one argument string through the creator, as a textstring script line would be.
    return CmdSproutTextString::Create("12 34 Binding pocket");
}

Command* MakeSproutTextBox(Setting&)
{
    // Likewise built from one argument string, as a textbox script line would be.
    return CmdSproutTextBox::Create("10 20 30 Hello");
}

// A callout pointing at the first atom.
Command* MakeSproutTextCallout(Setting& setting)
{
    // OIV wraps the first atom, which is nullptr on an atomless document; the row says the command
    // applies when the tree holds a Geometric object.
    return new CmdSproutTextCallout(OIV(FirstAtom(setting)), "Look here", 1, 10,
                                    Orlun_MolecularDataModel::Point2d(40, 40),
                                    Color::White(), Color::Blue(), 1.0, 80.0, false, true);
}

} // namespace

const std::vector<CommandCatalogue::Row>& CommandCatalogue::GetRows()
{
    // Built once, on the first call. Each row gives in order: class name, base class name,
    // caption, update hint, a flag, checkpoint choice, what it merges with (empty for nothing), a
    // second condition text, when it applies, the script words, the script creator and the sample
    // maker. Abstract classes carry the caption (abstract) and neither creator nor sample. A row
    // must agree with its class: CmdZoom's row has caption Zoom and
    // updateDisplayListsAndViewMatrix, as CmdZoom's GetName and GetUpdateHint return.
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
         [](Setting&) { return CmdInVisible::CreateHide(""); }},
        {"CmdInVisibleAll", "CmdVisible", "Hide All", Command::updateDisplayListsAndLayout, true,
         Command::noCheckpoint, "", "", "an object is visible", {}, &CmdInVisibleAll::Create,
         &MakeDefault<CmdInVisibleAll>},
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
         [](Setting&) { return CmdSelectByRadius::Create("outside 4 Atom"); }},
        {"CmdDelete", "Command", "Delete", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "by class: an object of the class is selected or exists; otherwise: anything is selected", {"delete"},
         &CmdDelete::Create, &MakeDefault<CmdDelete>},
        {"CmdGroup", "Command", "Group", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "the tree holds a NamedCollection, or anything is selected", {"group"}, &CmdGroup::Create,
         [](Setting&) { return CmdGroup::Create("Sample"); }},
        {"CmdProperty", "Command", "(abstract)", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "always", {}, nullptr, nullptr},
        {"CmdGetProperty", "CmdProperty", "Get Property", Command::updateNothing, false, Command::noCheckpoint, "",
         "", "always", {"getproperty"}, &CmdGetProperty::Create,
         [](Setting&) { return CmdGetProperty::Create("Atom Element=Nitrogen : XYZ"); }},
        {"CmdGetTerseProperty", "CmdGetProperty", "Get Terse Property", Command::updateNothing, false,
         Command::noCheckpoint, "", "", "always", {"getterseproperty", "getpropertyvalue"},
         &CmdGetTerseProperty::Create,
         [](Setting&) { return CmdGetTerseProperty::Create("Atom Element=Oxygen : XYZ"); }},
        {"CmdSetProperty", "CmdProperty", "Set Property", Command::updateDisplayLists, true, Command::noCheckpoint,
         "", "", "always", {"setproperty"}, &CmdSetProperty::Create,
         [](Setting&) { return CmdSetProperty::Create("Atom Element=Oxygen : label=Ox"); }},
        {"CmdModifyProperty", "Command", "Modify Properties", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "an Object is selected, or nothing is selected and the tree holds an Object",
         {}, &CmdModifyProperty::Create, &MakeModifyProperty},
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
        {"CmdStereo", "Command", "Stereo", Command::updateLayout, true, Command::noCheckpoint, "", "", "always", {},
         &CmdStereo::Create, &MakeStereo},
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
         &MakeMonitorOfAtoms<CmdAngleMonitor, 3>},
        {"CmdDihedralMonitor", "CmdMonitor", "Dihedral Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {}, nullptr,
         &MakeMonitorOfAtoms<CmdDihedralMonitor, 4>},
        {"CmdBondDihedralMonitor", "CmdDihedralMonitor", "Dihedral Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {}, nullptr,
         &MakeMonitorOfAtoms<CmdBondDihedralMonitor, 4>},
        {"CmdTorsionMonitor", "CmdDihedralMonitor", "Torsion Monitor", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "DihedralMonitor::CanCreate on the topmost selection", {"torsionmonitor"},
         &CmdTorsionMonitor::Create, &MakeMonitorOfAtoms<CmdTorsionMonitor, 4>},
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
         "the applicable objects include an Atom or a Bond", {}, &CmdClean::Create, [](Setting&) {
             // Without the cast the lambda would return CmdClean*, and it could not convert to the
             // row's sample-maker pointer, which returns Command*; 20 is passed to the constructor
             // as it stands.
             return static_cast<Command*>(new CmdClean(20));
         }},
        {"CmdCreateFeature", "Command", "Distance", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "an Object is selected", {}, &CmdCreateFeature::Create,
         [](Setting&) { return static_cast<Command*>(new CmdCreateFeature("Distance", "2.5 4.0", "")); }},
        // Geometry editing.
        {"CmdRotateSelection", "Command", "Rotate ", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a selection rotation (transforms multiplied, angles added)", "", "always", {"rotateselection"},
         &CmdRotateSelection::Create, &MakeTurn},
        {"CmdTranslateSelection", "Command", "Translate ", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a selection translation (offsets added)", "", "always", {"translateselection"},
         &CmdTranslateSelection::Create, &MakeTranslation},
        {"CmdTorsion", "Command", "Torsion", Command::updateDisplayLists, true, Command::noCheckpoint,
         "a torsion change of the same atoms about the same axis (angles added)", "", "always", {}, nullptr,
         &MakeTorsion},
        {"CmdFuse", "Command", "Fuse", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "two atoms or two bonds that can be fused are selected", {}, &CmdFuse::Create, &MakeFuse},
        {"CmdContract", "Command", "Contract", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "a Bond is selected", {}, &CmdContract::Create, &MakeContract},
        {"CmdExpand", "Command", "Expand", Command::updateDisplayLists, true, Command::noCheckpoint, "", "always",
         "a Bond is selected", {}, &CmdExpand::Create, &MakeExpand},
        {"CmdInvert", "Command", "Invert", Command::updateDisplayLists, true, Command::noCheckpoint, "", "",
         "atoms, a bond or molecules can be inverted", {}, &CmdInvert::Create, &MakeInvert},
        {"CmdStereochemistry", "CmdInvert", "Change Stereochemistry", Command::updateDisplayLists, true,
         Command::noCheckpoint, "", "", "atoms can be changed (CheckForAtoms)", {}, &CmdStereochemistry::Create,
         &MakeStereochemistry},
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
    // A reference to the static table, valid for the rest of the program, so pointers into it stay
    // valid as well.
    return rows;
}

const CommandCatalogue::Row* CommandCatalogue::FindRow(const std::string& className)
{
    // Linear scan in table order with exact, case-sensitive comparison; the first row with the
    // name wins, so a duplicate class name would hide its later row.
    for (const Row& row : GetRows())
        if (className == row.className)
            return &row;
    // nullptr when no row has the name; callers must check before dereferencing.
    return nullptr;
}
