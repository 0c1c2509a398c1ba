// The document's menu and toolbar commands: most build one command of the
// command library and run it through the history; their states are kept per
// document change, so an idle turn without a change reads them from a table.

#include "app/shell/CViewerDoc.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/DocumentMenuIds.h"

#include "commands/CmdAddMarker.h"
#include "commands/CmdAlign.h"
#include "commands/CmdChangeBondType.h"
#include "commands/CmdChangeElement.h"
#include "commands/CmdChangeFormalCharge.h"
#include "commands/CmdClean.h"
#include "commands/CmdContract.h"
#include "commands/CmdCreateFeature.h"
#include "commands/CmdDelete.h"
#include "commands/CmdExpand.h"
#include "commands/CmdFuse.h"
#include "commands/CmdHybridization.h"
#include "commands/CmdHydrogens.h"
#include "commands/CmdInvert.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdRotate.h"
#include "commands/CmdSelect.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdStereochemistry.h"
#include "commands/CmdSurface.h"
#include "commands/CmdTileMolecules.h"
#include "commands/CmdTupleMonitor.h"
#include "commands/CmdVisible.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/Surface.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/FeatureCanCreateMap.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

// Runs a command built now, as the menu does.
template <class T, class... Args>
void RunNew(CViewerDoc& doc, Args&&... args)
{
    // The command lives on the stack for the length of ExecuteCommand only, with the same flags
    // the other callers pass; the result is dropped.
    T command(std::forward<Args>(args)...);
    doc.ExecuteCommand(&command, false, true);
}

using SuggestedValueFn = bool (*)(const OrdCollection& selection, std::string& text);

// A feature command: the kind it makes, the selection it takes (0 for
// none), where its suggested value comes from, the class that enables it.
struct FeatureRow {
    // Menu or toolbar id registered through OnDocumentCommand.
    unsigned id;
    // Passed to CmdCreateFeature twice, and spaced by SpacedWords for the Add popup.
    const char* kind;
    // Class of selected objects gathered for the suggestion; 0 gathers nothing.
    unsigned selectionClass;
    // Null for kinds without a suggested value, whose value then stays empty.
    SuggestedValueFn suggested;
    // Key into GetFeatureCanCreateMap for enabling, and the class matched against
    // GetFeatureAddOrder for the popup.
    unsigned enabledBy;
};

// Built once. Two rows share PointFeature, one for the menu and one for the toolbar, and the
// popup's lookup by class finds featurePoint first. Point borrows LocationFeature's suggestion and
// RingAromatic borrows QueryFeature's. Acceptor, Donor and Shape take no selection and get an
// empty value.
const std::vector<FeatureRow>& FeatureRows()
{
    static const std::vector<FeatureRow> rows{
        {DocumentMenuIds::featureAcceptor, "Acceptor", 0, nullptr, AcceptorFeature::classType},
        {DocumentMenuIds::featureAngle, "Angle", Object::classType, AngleFeature::SuggestedValue,
         AngleFeature::classType},
        {DocumentMenuIds::featureLocation, "Location", Geometric::classType, LocationFeature::SuggestedValue,
         LocationFeature::classType},
        {DocumentMenuIds::featureDihedral, "Dihedral", Object::classType, DihedralFeature::SuggestedValue,
         DihedralFeature::classType},
        {DocumentMenuIds::featureDistance, "Distance", Object::classType, DistanceFeature::SuggestedValue,
         DistanceFeature::classType},
        {DocumentMenuIds::featureDonor, "Donor", 0, nullptr, DonorFeature::classType},
        {DocumentMenuIds::featureExclusion, "ExclusionSphere", Geometric::classType, ExclusionFeature::SuggestedValue,
         ExclusionFeature::classType},
        {DocumentMenuIds::featureLine, "Line", Geometric::classType, LineFeature::SuggestedValue,
         LineFeature::classType},
        {DocumentMenuIds::featurePoint, "Point", Geometric::classType, LocationFeature::SuggestedValue,
         PointFeature::classType},
        {DocumentMenuIds::featurePointToolbar, "Point", Geometric::classType, LocationFeature::SuggestedValue,
         PointFeature::classType},
        {DocumentMenuIds::featureCentroid, "Centroid", Geometric::classType, CentroidFeature::SuggestedValue,
         CentroidFeature::classType},
        {DocumentMenuIds::featureNormal, "Normal", Geometric::classType, NormalFeature::SuggestedValue,
         NormalFeature::classType},
        {DocumentMenuIds::featureRingAromatic, "RingAromatic", Geometric::classType, QueryFeature::SuggestedValue,
         RingAromaticFeature::classType},
        {DocumentMenuIds::featurePlane, "Plane", Geometric::classType, PlaneFeature::SuggestedValue,
         PlaneFeature::classType},
        {DocumentMenuIds::featurePointOffset, "PointOffset", Geometric::classType, PointOffsetFeature::SuggestedValue,
         PointOffsetFeature::classType},
        {DocumentMenuIds::featureQueryAtom, "QueryAtom", Atom::classType, QueryAtom::SuggestedValue,
         QueryAtom::classType},
        {DocumentMenuIds::featureQueryBond, "QueryBond", Bond::classType, QueryBond::SuggestedValue,
         QueryBond::classType},
        {DocumentMenuIds::featureShape, "Shape", 0, nullptr, ShapeFeature::classType},
    };
    return rows;
}

// The selection the creation tests take, gathered once per counted change
// for all the feature rules.
struct FeatureSelection {
    // -1 marks a selection never gathered.
    long change = -1;
    OrdCollection selection;
};

// The selection of the row's class, its suggested value, then the feature.
void RunCreateFeature(CViewerDoc& doc, const FeatureRow& row)
{
    // The selection is gathered fresh here, separately from the cached FeatureSelection the enable
    // tests use.
    ChemDoc& chem = doc.GetChemDoc();
    OrdCollection selection;
    if (row.selectionClass != 0 && chem.GetTreeRoot() != nullptr)
        chem.GetTreeRoot()->GetSelectionSet(selection, row.selectionClass, TreeRoot::allObjects);
    std::string value;
    // A suggestion that reports failure leaves value empty even if it wrote some text.
    if (row.suggested != nullptr && !row.suggested(selection, value))
        value.clear();
    RunNew<CmdCreateFeature>(doc, row.kind, value, row.kind);
}

// A kind word as a menu shows it: "ExclusionSphere" reads "Exclusion Sphere".
std::string SpacedWords(const std::string& kind)
{
    // A space goes before each capital except a leading one: "PointOffset" reads "Point Offset",
    // and consecutive capitals such as "ABC" read "A B C".
    std::string text;
    for (char c : kind) {
        if (c >= 'A' && c <= 'Z' && !text.empty())
            text += ' ';
        text += c;
    }
    return text;
}

// Shared by all documents; while it is empty, the Color command runs nothing.
CViewerDoc::ColorDialog& TheColorDialog()
{
    static CViewerDoc::ColorDialog dialog;
    return dialog;
}

} // namespace

void CViewerDoc::SetColorDialog(ColorDialog dialog)
{
    // Replaces the dialog for every document.
    TheColorDialog() = std::move(dialog);
}

// Answers from Counts' per-class table without walking the tree; IsA lets a subclass's entry match
// its base class.
bool CViewerDoc::HasObjectOfClass(unsigned classType)
{
    // Every class in the tree has an entry, counted or not.
    for (const auto& [prototype, count] : Counts().GetPerClass())
        if (prototype != nullptr && prototype->IsA(classType))
            return true;
    return false;
}

bool CViewerDoc::HasChildren()
{
    // False when there is no root.
    return GetChemDoc().GetTreeRoot() != nullptr && GetChemDoc().GetTreeRoot()->GetNumChildren() > 0;
}

void CViewerDoc::OnDocumentCommand(unsigned id, Handler handler, UpdateRule rule)
{
    // The rule is stored under id; registering the same id again replaces its rule.
    m_menuStates[id].rule = std::move(rule);
    // One update callback fits every id because it reads ui.m_nID; it only copies the cached state
    // and never runs a rule directly.
    OnCommand(id, std::move(handler), [this](CCmdUI& ui) {
        const MenuState& state = GetMenuState(ui.m_nID);
        ui.Enable(state.enabled);
        // Without text from the rule, the item keeps whatever text it already shows.
        if (state.text)
            ui.SetText(*state.text);
    });
}

const CViewerDoc::MenuState& CViewerDoc::GetMenuState(unsigned id)
{
    const long change = GetChangeCount();
    // The first item asked after a change answers for all: one walk of the
    // tree then serves every rule's queries.
    if (m_menuStatesChange != change) {
        // The change is recorded before the loop, so a rule that asks another item through
        // IsEnabled comes back in here, skips this bulk pass, and updates only that item; the loop
        // then finds that item current and skips it.
        m_menuStatesChange = change;
        // The scope lives only within this if block, so it covers the bulk pass but not the single
        // update below.
        std::optional<TreeQueryScope> scope;
        if (TreeRoot* root = GetChemDoc().GetTreeRoot())
            scope.emplace(*root);
        // Every registered rule runs, including those for items no menu is showing now.
        for (auto& [other, state] : m_menuStates)
            UpdateMenuState(other, state, change);
    }
    // The id must have been registered through OnDocumentCommand; at throws std::out_of_range
    // otherwise.
    MenuState& state = m_menuStates.at(id);
    // An item whose rule asks another item's state, asked before that one.
    UpdateMenuState(id, state, change);
    return state;
}

// Runs the rule against a fresh CCmdUI so nothing carries over from earlier answers. A rule that
// never calls Enable counts as enabled, and one that sets no text leaves text empty.
void CViewerDoc::UpdateMenuState(unsigned id, MenuState& state, long change)
{
    if (state.change == change)
        return;
    CCmdUI fresh(id);
    state.rule(fresh);
    state.change = change;
    state.enabled = fresh.m_enabled.value_or(true);
    state.text = fresh.m_text;
}

bool CViewerDoc::IsEnabled(unsigned id)
{
    // Goes through OnCmdMsg, so a document command answers from the per-change table; a false from
    // OnCmdMsg counts as disabled.
    CCmdUI ui(id);
    return OnCmdMsg(id, &ui) && ui.m_enabled.value_or(true);
}

bool CViewerDoc::RemovableByClass(unsigned classType)
{
    // A selection of other classes disables it: with only atoms selected and surfaces present, the
    // surface removal is off.
    return IsAnySelectedOfClass(classType) || (!IsAnySelected() && HasObjectOfClass(classType));
}

// True only when at least one class has a nonzero count and every such class is a Bond class; an
// entry with a zero count or no prototype is ignored.
bool CViewerDoc::OnlyBondsSelected()
{
    bool anyBond = false;
    for (const auto& [prototype, count] : Counts().GetPerClass()) {
        if (count == 0 || prototype == nullptr)
            continue;
        if (!prototype->IsA(Bond::classType))
            return false;
        anyBond = true;
    }
    return anyBond;
}

void CViewerDoc::OnEditCut()
{
    // A clipboard that refused the copy would lose the objects.
    if (OnEditCopy())
        RunNew<CmdDelete>(*this);
}

// The first suitable command of the three runs, so torsion wins over angle and angle over
// distance; false when none is suitable or the run fails.
bool CViewerDoc::RunMeasure()
{
    ChemDoc* chem = &GetChemDoc();
    CmdTorsionMonitor torsion(chem);
    if (torsion.IsSuitable(chem))
        return ExecuteCommand(&torsion, false, true);
    CmdAngleMonitor angle(chem);
    if (angle.IsSuitable(chem))
        return ExecuteCommand(&angle, false, true);
    CmdDistanceMonitor distance(chem);
    return distance.IsSuitable(chem) && ExecuteCommand(&distance, false, true);
}

// The first view that reports a client size decides; views that report none are skipped, and
// without such a view nothing runs.
void CViewerDoc::OnTileMolecules()
{
    for (View* view : m_views) {
        int width = 0;
        int height = 0;
        if (!view->GetClientSize(width, height))
            continue;
        // A collapsed view has no aspect to tile by.
        if (height <= 0)
            return;
        // The aspect is width over height, so 800 by 400 gives 2.0.
        RunNew<CmdTileMolecules>(*this, static_cast<double>(width) / static_cast<double>(height));
        return;
    }
}

void CViewerDoc::RegisterDocumentMenuCommands()
{
    ChemDoc* chem = &GetChemDoc();
    // Always enabled, even for an empty document.
    const auto always = [](CCmdUI& ui) { ui.Enable(true); };
    const auto hasChildren = [this](CCmdUI& ui) { ui.Enable(HasChildren()); };
    const auto anySelected = [this](CCmdUI& ui) { ui.Enable(IsAnySelected()); };
    // Each factory returns a rule or handler bound to one class, so each removal item is a single
    // line below.
    const auto selectedOf = [this](unsigned classType) {
        return [this, classType](CCmdUI& ui) { ui.Enable(IsAnySelectedOfClass(classType)); };
    };
    const auto removeOf = [this](unsigned classType) {
        // Passes the class to CmdDelete, unlike editDelete's default construction.
        return [this, classType](unsigned) { RunNew<CmdDelete>(*this, classType); };
    };
    const auto removableOf = [this](unsigned classType) {
        return [this, classType](CCmdUI& ui) { ui.Enable(RemovableByClass(classType)); };
    };
    // Runs a default-built command of class T, enabled when it is suitable.
    const auto suitableOf = [chem](auto prototype) {
        // The prototype is copied into the closure and asked about chem each time the rule runs;
        // it is never executed.
        return [chem, prototype](CCmdUI& ui) { ui.Enable(prototype.IsSuitable(chem)); };
    };

    // Edit.
    OnCommand(
        Ids::editCut, [this](unsigned) { OnEditCut(); },
        [this](CCmdUI& ui) {
            // Frozen while the views are not updated.
            if (GetChemDoc().GetUpdateView())
                m_cutEnabled = IsAnySelected();
            // Cut is registered with OnCommand, not OnDocumentCommand, so it bypasses the
            // per-change table and is asked fresh on each update; while GetUpdateView is false it
            // repeats the last answer kept in m_cutEnabled.
            ui.Enable(m_cutEnabled);
        });
    // These three are enabled by a selection or by children, not by the commands' own tests.
    OnDocumentCommand(Ids::editDelete, [this](unsigned) { RunNew<CmdDelete>(*this); }, anySelected);
    OnDocumentCommand(Ids::selectAll, [this](unsigned) { RunNew<CmdSelectAll>(*this); }, hasChildren);
    OnDocumentCommand(Ids::unselectAll, [this](unsigned) { RunNew<CmdUnSelectAll>(*this); }, hasChildren);

    // View.
    OnDocumentCommand(
        Ids::color,
        [this](unsigned) {
            // No dialog, or a dialog that returns nothing, runs nothing; the three values become
            // the colour's components in order.
            const std::optional<std::array<int, 3>> rgb = TheColorDialog() ? TheColorDialog()() : std::nullopt;
            if (rgb)
                RunNew<CmdSetColor>(*this, Color((*rgb)[0], (*rgb)[1], (*rgb)[2]));
        },
        suitableOf(CmdSetColor()));
    // Always enabled, like the other items using the always rule.
    OnDocumentCommand(Ids::resetRotation, [this](unsigned) { RunNew<CmdRotate>(*this, 0.0F, 0.0F, 0.0F, 1); }, always);
    // Display All and Show All run the same command; Display All is enabled whenever there are
    // children, Show All only when the command finds itself suitable.
    OnDocumentCommand(Ids::displayAll, [this](unsigned) { RunNew<CmdVisibleAll>(*this); }, hasChildren);
    OnDocumentCommand(Ids::showAll, [this](unsigned) { RunNew<CmdVisibleAll>(*this); }, suitableOf(CmdVisibleAll()));
    // Show and Show Only both build CmdVisible with a null object and differ only in the last
    // argument, 1 or 0; Hide builds CmdInVisible the same way as Show.
    OnDocumentCommand(
        Ids::show, [this](unsigned) { RunNew<CmdVisible>(*this, static_cast<Object*>(nullptr), 1); },
        suitableOf(CmdVisible()));
    OnDocumentCommand(
        Ids::hide, [this](unsigned) { RunNew<CmdInVisible>(*this, static_cast<Object*>(nullptr), 1); },
        suitableOf(CmdInVisible()));
    OnDocumentCommand(
        Ids::showOnly, [this](unsigned) { RunNew<CmdVisible>(*this, static_cast<Object*>(nullptr), 0); }, anySelected);

    // Select and Visibility.
    OnDocumentCommand(
        Ids::selectParent,
        [this, chem](unsigned) {
            // The created command is owned here and deleted after it runs.
            std::unique_ptr<CmdSelect> select(CmdSelect::CreateSelectParent(chem, 0));
            ExecuteCommand(select.get(), false, true);
        },
        anySelected);
    OnDocumentCommand(
        Ids::selectInvert,
        [this, chem](unsigned) {
            std::unique_ptr<CmdSelect> select(CmdSelect::CreateInvertSelection(chem));
            ExecuteCommand(select.get(), false, true);
        },
        anySelected);
    // Enabled when anything is visible, because ShowParentsOfVisible starts from the visible set.
    OnDocumentCommand(
        Ids::visibilityParent, [this](unsigned) { ShowParentsOfVisible(); },
        [chem](CCmdUI& ui) { ui.Enable(chem->GetTreeRoot() != nullptr && chem->GetTreeRoot()->IsAnyVisible()); });
    OnDocumentCommand(
        Ids::visibilityInvert,
        [this, chem](unsigned) {
            // A null result runs nothing.
            std::unique_ptr<Command> invert(CmdVisible::CreateInvertVisibility(chem));
            if (invert != nullptr)
                ExecuteCommand(invert.get(), false, true);
        },
        hasChildren);

    // Tools.
    const auto hydrogens = [this](CmdHydrogens::hOperation operation, Atom::HydrogenSet set) {
        // Each handler builds a CmdHydrogens with the operation and atom set captured here.
        return [this, operation, set](unsigned) { RunNew<CmdHydrogens>(*this, operation, set); };
    };
    // Each of the four items tests its own prototype, which has the same operation and set as its
    // handler.
    OnDocumentCommand(Ids::hydrogensAdd, hydrogens(CmdHydrogens::hAdd, Atom::AllAtoms),
                      suitableOf(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms)));
    OnDocumentCommand(Ids::hydrogensRemove, hydrogens(CmdHydrogens::hRemove, Atom::AllAtoms),
                      suitableOf(CmdHydrogens(CmdHydrogens::hRemove, Atom::AllAtoms)));
    OnDocumentCommand(Ids::hydrogensShow, hydrogens(CmdHydrogens::hShow, Atom::AllAtoms),
                      suitableOf(CmdHydrogens(CmdHydrogens::hShow, Atom::AllAtoms)));
    OnDocumentCommand(Ids::hydrogensHide, hydrogens(CmdHydrogens::hHide, Atom::AllAtoms),
                      suitableOf(CmdHydrogens(CmdHydrogens::hHide, Atom::AllAtoms)));
    // The same rule as Add: its answer for this change.
    OnDocumentCommand(Ids::hydrogensAddPolar, hydrogens(CmdHydrogens::hAdd, Atom::AllButCarbon),
                      [this](CCmdUI& ui) { ui.Enable(IsEnabled(Ids::hydrogensAdd)); });
    // Removes labels by class: the selected ones, or all of them when nothing is selected, as
    // RemovableByClass allows.
    OnDocumentCommand(Ids::labelsRemove, removeOf(AnnotationProperty::classType),
                      removableOf(AnnotationProperty::classType));
    // The rule reads the monitor items through IsEnabled even though they are registered after
    // this one; GetMenuState's single-item update brings them current when asked.
    OnDocumentCommand(
        Ids::measure, [this](unsigned) { RunMeasure(); },
        [this](CCmdUI& ui) {
            // The three monitor items' answers for this change.
            ui.Enable(IsEnabled(Ids::monitorTorsion) || IsEnabled(Ids::monitorAngle) ||
                      IsEnabled(Ids::monitorDistance));
        });
    // The three geometry monitors are built with chem and tested on their default prototypes;
    // chirality is built without it.
    OnDocumentCommand(
        Ids::monitorDistance, [this, chem](unsigned) { RunNew<CmdDistanceMonitor>(*this, chem); },
        suitableOf(CmdDistanceMonitor()));
    OnDocumentCommand(
        Ids::monitorAngle, [this, chem](unsigned) { RunNew<CmdAngleMonitor>(*this, chem); },
        suitableOf(CmdAngleMonitor()));
    OnDocumentCommand(
        Ids::monitorTorsion, [this, chem](unsigned) { RunNew<CmdTorsionMonitor>(*this, chem); },
        suitableOf(CmdTorsionMonitor()));
    OnDocumentCommand(
        Ids::monitorChirality, [this](unsigned) { RunNew<CmdChiralityMonitor>(*this); },
        suitableOf(CmdChiralityMonitor()));
    // H-bond and bump monitors need only a document with children.
    OnDocumentCommand(Ids::monitorHBond, [this](unsigned) { RunNew<CmdHBondMonitor>(*this); }, hasChildren);
    OnDocumentCommand(Ids::monitorBump, [this](unsigned) { RunNew<CmdBumpMonitor>(*this); }, hasChildren);
    OnDocumentCommand(Ids::monitorsRemove, removeOf(GeometryMonitor::classType),
                      removableOf(GeometryMonitor::classType));
    // Both the run and the test use the soft surface type.
    OnDocumentCommand(
        Ids::surfaceAdd, [this](unsigned) { RunNew<CmdSurface>(*this, CmdSurface::soft); },
        suitableOf(CmdSurface(CmdSurface::soft)));
    // Surfaces are removed by class, like labels and monitors.
    OnDocumentCommand(Ids::surfaceRemove, removeOf(Surface::classType), removableOf(Surface::classType));

    // Tethers and alignment. Without a tether in the tree (the class counts
    // say so) these commands apply to nothing and name themselves as for no
    // document: the tree is not walked to find that out.
    const auto tethered = [this, chem]() { return HasObjectOfClass(TupleMonitor::classType) ? chem : nullptr; };
    // The menu text comes from the command each time, so it changes with the tethered state.
    OnDocumentCommand(
        Ids::showHideTethers, [this](unsigned) { RunNew<CmdHideShowAlignments>(*this); },
        [tethered](CCmdUI& ui) {
            // A fresh command is built for each rule run; only its test and name are used.
            const CmdHideShowAlignments command;
            ui.Enable(command.IsSuitable(tethered()));
            ui.SetText(command.GetMenuName(tethered()));
        });
    OnDocumentCommand(
        Ids::toggleTetherLines, [this](unsigned) { RunNew<CmdToggleTupleLines>(*this); },
        [tethered](CCmdUI& ui) {
            const CmdToggleTupleLines command;
            ui.Enable(command.IsSuitable(tethered()));
            ui.SetText(command.GetMenuName(tethered()));
        });
    // Tests chem directly, not tethered, so it can be enabled before any tether exists.
    OnDocumentCommand(
        Ids::createTether, [this, chem](unsigned) { RunNew<CmdTupleMonitor>(*this, chem); },
        [chem](CCmdUI& ui) {
            // Its tests read the document's selection, not the command's own.
            const CmdTupleMonitor command;
            ui.Enable(command.IsSuitable(chem));
            ui.SetText(command.GetMenuName(chem));
        });
    // Align is enabled only by its test on tethered, so without a tether it is tested against
    // null.
    OnDocumentCommand(Ids::align, [this](unsigned) { RunNew<CmdAlign>(*this); },
                      [tethered](CCmdUI& ui) { ui.Enable(CmdAlign().IsSuitable(tethered())); });

    // Features.
    auto features = std::make_shared<FeatureSelection>();
    const auto featureSelection = [this, chem, features]() -> const OrdCollection& {
        // Gathered again only when the change count moves and a root exists; without a root, the
        // last gathered selection is kept, which is empty at first.
        if (features->change != GetChangeCount() && chem->GetTreeRoot() != nullptr) {
            GetFeatureSelection(*chem->GetTreeRoot(), features->selection);
            features->change = GetChangeCount();
        }
        return features->selection;
    };
    // Each row is captured by value, so its handler and rule keep their own copy.
    for (const FeatureRow& row : FeatureRows()) {
        OnDocumentCommand(
            row.id, [this, row](unsigned) { RunCreateFeature(*this, row); },
            [row, featureSelection](CCmdUI& ui) {
                // A class missing from the map leaves its row disabled.
                const auto& map = GetFeatureCanCreateMap();
                const auto test = map.find(row.enabledBy);
                ui.Enable(test != map.end() && test->second(featureSelection()));
            });
    }
    // A popup of the kinds the selection allows, in the order "Add..." tries
    // them; the one chosen runs its feature command.
    OnDocumentCommand(
        Ids::featuresAdd,
        [this, featureSelection](unsigned) {
            // Without a popup function, the Add item runs nothing.
            if (!DocumentDialogs::featurePopup)
                return;
            const auto& map = GetFeatureCanCreateMap();
            DocumentDialogs::Items items;
            // Items follow GetFeatureAddOrder; a class with no row or no test is skipped, and
            // PointFeature finds the featurePoint row, never the toolbar one.
            for (unsigned classType : GetFeatureAddOrder()) {
                const auto row = std::find_if(FeatureRows().begin(), FeatureRows().end(),
                                              [classType](const FeatureRow& r) { return r.enabledBy == classType; });
                const auto test = map.find(classType);
                if (row != FeatureRows().end() && test != map.end() && test->second(featureSelection()))
                    items.emplace_back(row->id, SpacedWords(row->kind));
            }
            // The popup's event loop may close the document.
            const QPointer<CViewerDoc> alive(this);
            // An empty list shows no popup and leaves chosen at 0.
            const unsigned chosen = items.empty() ? 0 : DocumentDialogs::featurePopup(items);
            // The chosen id is passed to OnCmdMsg with no CCmdUI, and only while the document
            // still exists.
            if (chosen != 0 && alive != nullptr)
                OnCmdMsg(chosen, nullptr);
        },
        [featureSelection](CCmdUI& ui) {
            // Enabled only when a popup function is set and CanAddAnyFeature allows something for
            // the cached selection.
            ui.Enable(DocumentDialogs::featurePopup && CanAddAnyFeature(featureSelection()));
        });

    // Window.
    OnDocumentCommand(Ids::tileMolecules, [this](unsigned) { OnTileMolecules(); }, suitableOf(CmdTileMolecules()));

    // Modify, markers and the feature and marker removals.
    OnDocumentCommand(Ids::markersRemove, [this](unsigned) { RemoveMarkers(); }, [this](CCmdUI& ui) {
        // Enabled when any of the three marker classes could be removed under RemovableByClass's
        // rule.
        ui.Enable(RemovableByClass(Head::classType) || RemovableByClass(Tail::classType) ||
                  RemovableByClass(RGroup::classType));
    });
    // One rule shared by the element, charge and hybridization items.
    const auto atomsSelected = selectedOf(Atom3d::classType);
    // Ids count up from firstElement in this order, so firstElement is C and firstElement + 7 is
    // Cl; the id block must keep this order.
    const char* const elements[] = {"C", "H", "O", "N", "S", "P", "F", "Cl"};
    for (unsigned i = 0; i < std::size(elements); ++i) {
        const std::string element = elements[i];
        OnDocumentCommand(
            Ids::firstElement + i, [this, element](unsigned) { RunNew<CmdChangeElement>(*this, element); },
            atomsSelected);
    }
    // firstCharge + 0 passes 1, + 1 passes 0, and + 2 passes -1.
    const long chargeSteps[] = {1, 0, -1};
    for (unsigned i = 0; i < std::size(chargeSteps); ++i) {
        const long step = chargeSteps[i];
        OnDocumentCommand(
            Ids::firstCharge + i, [this, step](unsigned) { RunNew<CmdChangeFormalCharge>(*this, step); },
            atomsSelected);
    }
    // firstHybridization + 0 is Sp3, + 1 is Sp2, and + 2 is Sp.
    const Atom::HybridizationType hybridizations[] = {Atom::Sp3, Atom::Sp2, Atom::Sp};
    for (unsigned i = 0; i < std::size(hybridizations); ++i) {
        const Atom::HybridizationType hybridization = hybridizations[i];
        OnDocumentCommand(
            Ids::firstHybridization + i,
            [this, hybridization](unsigned) { RunNew<CmdHybridization>(*this, hybridization); }, atomsSelected);
    }
    // Bond types carry their own ids, so their order here does not matter.
    const std::pair<unsigned, int> bondTypes[] = {{Ids::bondSingle, Bond::Single},
                                                  {Ids::bondDouble, Bond::Double},
                                                  {Ids::bondTriple, Bond::Triple},
                                                  {Ids::bondPartialDouble, Bond::PartialDouble}};
    for (const auto& [id, type] : bondTypes) {
        // type is copied by an init-capture because a structured binding cannot be captured
        // directly before C++20.
        OnDocumentCommand(
            id, [this, type = type](unsigned) { RunNew<CmdChangeBondType>(*this, type); },
            selectedOf(Bond::classType));
    }
    // Insert Atom and Contract Bond both need a selection made of bonds only.
    const auto onlyBondsSelected = [this](CCmdUI& ui) { ui.Enable(OnlyBondsSelected()); };
    OnDocumentCommand(Ids::insertAtom, [this](unsigned) { RunNew<CmdExpand>(*this); }, onlyBondsSelected);
    OnDocumentCommand(Ids::contractBond, [this](unsigned) { RunNew<CmdContract>(*this); }, onlyBondsSelected);
    // Relative marks the centre with a star, Unknown with a question mark.
    const Atom::Chirality chiralities[] = {Atom::S, Atom::R, Atom::MarkStar, Atom::MarkQuestion};
    for (unsigned i = 0; i < std::size(chiralities); ++i) {
        const Atom::Chirality chirality = chiralities[i];
        OnDocumentCommand(
            Ids::firstStereo + i, [this, chirality](unsigned) { RunNew<CmdStereochemistry>(*this, chirality); },
            suitableOf(CmdStereochemistry(chirality)));
    }
    // The menu text comes from the command, like the tether items.
    OnDocumentCommand(Ids::invertCenter, [this](unsigned) { RunNew<CmdInvert>(*this); }, [chem](CCmdUI& ui) {
        const CmdInvert command;
        ui.Enable(command.IsSuitable(chem));
        ui.SetText(command.GetMenuName(chem));
    });
    // Also takes its menu text from the command.
    OnDocumentCommand(Ids::fuse, [this](unsigned) { RunNew<CmdFuse>(*this); }, [chem](CCmdUI& ui) {
        const CmdFuse command;
        ui.Enable(command.IsSuitable(chem));
        ui.SetText(command.GetMenuName(chem));
    });
    // The run and the test are built with the same argument, 1000.
    OnDocumentCommand(
        Ids::cleanStructure, [this](unsigned) { RunNew<CmdClean>(*this, 1000); }, suitableOf(CmdClean(1000)));
    // Each marker item is enabled by any selected Geometric object.
    const std::pair<unsigned, CmdAddMarker::MarkerType> markers[] = {{Ids::markerRGroup, CmdAddMarker::RGroupMarker},
                                                                     {Ids::markerHead, CmdAddMarker::HeadMarker},
                                                                     {Ids::markerTail, CmdAddMarker::TailMarker}};
    for (const auto& [id, type] : markers) {
        OnDocumentCommand(
            id, [this, type = type](unsigned) { RunNew<CmdAddMarker>(*this, type); },
            selectedOf(Geometric::classType));
    }
    // Removes features by class under the same rule as labels, monitors and surfaces.
    OnDocumentCommand(Ids::featuresRemove, removeOf(QueryFeature::classType), removableOf(QueryFeature::classType));
}

// Visible objects are replaced by their parents, or kept when they have none; each is listed once,
// in first-seen order. Two visible atoms of one molecule give a single entry for that molecule,
// which CmdVisible receives with 0.
void CViewerDoc::ShowParentsOfVisible()
{
    TreeRoot* root = GetChemDoc().GetTreeRoot();
    if (root == nullptr)
        return;
    OrdCollection visible;
    root->GetVisibleSet(visible, TreeRoot::allObjects);
    OrdCollection parents;
    std::unordered_set<const Object*> listed;
    for (int i = 0; i < visible.GetSize(); ++i) {
        Object* object = visible.GetAt(i);
        Object* parent = object->GetParent() != nullptr ? object->GetParent() : object;
        if (listed.insert(parent).second)
            parents.Add(parent);
    }
    RunNew<CmdVisible>(*this, parents, 0);
}

void CViewerDoc::RemoveMarkers()
{
    // Worked out once before the loop, so deleting Heads does not change the choice made for Tails
    // and RGroups.
    const bool selected = IsAnySelectedOfClass(Head::classType) || IsAnySelectedOfClass(Tail::classType) ||
                          IsAnySelectedOfClass(RGroup::classType);
    // Each class gets its own CmdDelete, so up to three commands run; a class with nothing to
    // remove is skipped.
    for (unsigned classType : {Head::classType, Tail::classType, RGroup::classType}) {
        // With markers selected, only the selected ones go.
        if (selected ? IsAnySelectedOfClass(classType) : HasObjectOfClass(classType))
            RunNew<CmdDelete>(*this, classType);
    }
}
