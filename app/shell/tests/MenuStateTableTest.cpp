// The document menu's state table over small documents: each item's enabled
// state, check and text; then each item's action against its command run
// directly on an equal document.

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/tests/Butane.h"
#include "app/shell/tests/DocumentMenuItems.h"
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
#include "commands/CmdLabel.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdRotate.h"
#include "commands/CmdSelect.h"
#include "commands/CmdStereochemistry.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdSurface.h"
#include "commands/CmdTileMolecules.h"
#include "commands/CmdTupleMonitor.h"
#include "commands/CmdVisible.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/Surface.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/FeatureCanCreateMap.h"
#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

// Every item the document serves.
const auto& documentItems = DocumentMenuItems::commandItems;

// What one item shows.
struct ItemState {
    // True when the item's command UI set it enabled or left it unset, since State reads an unset
    // value as enabled.
    bool enabled;
    // Empty when the document set no text on the item; the first test then expects the row's text,
    // else the usual text, else this empty string.
    std::string text;
};

// Each test builds its small documents here from butane files written into the scratch folder,
// with messages dropped and the feature popup choosing nothing, so running any item never waits on
// a dialog.
class MenuStateTable : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs before the files below are written, since they are placed through
        // PathOf in its folder.
        ScratchFolderTest::SetUp();
        // Formats are registered on io before any document is made from it, so OnOpenDocument can
        // read the .mol and .sdf files.
        RegisterFileFormats(io);
        // The previous hook is kept and restored in TearDown; meanwhile every message raised while
        // items run is discarded.
        m_savedMessage = SetMessageHook([](const std::string&) {});
        // Features > Add... is offered with its popup; choosing nothing runs nothing.
        DocumentDialogs::featurePopup = [](const DocumentDialogs::Items&) { return 0u; };
        // One butane molecule for most documents; two.sdf repeats it as two records ended by the
        // SD delimiter, giving the two molecules a tether joins.
        std::ofstream(PathOf("butane.mol")) << butane;
        std::ofstream(PathOf("two.sdf")) << butane << "$$$$\n" << butane << "$$$$\n";
    }
    // Undoes SetUp's global changes before the base TearDown, so the message hook and the popup do
    // not leak into other tests.
    void TearDown() override
    {
        SetMessageHook(m_savedMessage);
        DocumentDialogs::featurePopup = nullptr;
        ScratchFolderTest::TearDown();
    }

    // Collects every descendant of the class in the iterator's order; Make and the Remove test
    // index into that order, so atoms[0] is always the same atom of the file.
    static std::vector<Object*> OfClass(CViewerDoc& doc, unsigned classType)
    {
        std::vector<Object*> objects;
        DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), classType, false);
        while (Object* object = walk.GetNext())
            objects.push_back(object);
        return objects;
    }
    // The selection goes through CmdSelect on the document rather than being set on objects, so
    // the document's kept menu states see it as a change.
    static void Select(CViewerDoc& doc, const std::vector<Object*>& objects)
    {
        OrdCollection chosen;
        for (Object* object : objects)
            chosen.Add(object);
        CmdSelect select(chosen, 0, 0);
        // A failed ASSERT here only returns from this helper; the calling test goes on and later
        // checks report the damage.
        ASSERT_TRUE(doc.ExecuteCommand(&select));
    }
    // Takes an rvalue so callers can pass a temporary such as CmdSelectAll(); the command lives
    // only until the call returns.
    static void Execute(CViewerDoc& doc, Command&& command) { ASSERT_TRUE(doc.ExecuteCommand(&command)); }

    // The small documents of the table, by name: butane with what the name
    // says.
    std::unique_ptr<CViewerDoc> Make(const std::string& name)
    {
        // Every name except "empty" opens a file; "empty" is returned with nothing loaded, so only
        // resetRotation stays enabled on it.
        auto doc = std::make_unique<CViewerDoc>(io);
        if (name == "empty")
            return doc;
        // A tether joins two molecules.
        EXPECT_TRUE(doc->OnOpenDocument(PathOf(name == "a tether" ? "two.sdf" : "butane.mol")));
        // With four atoms in each butane, as the "four atoms" case selecting every atom implies,
        // atoms[4] in two.sdf is the first atom of the second molecule, so the tether pair below
        // spans both molecules.
        const std::vector<Object*> atoms = OfClass(*doc, Atom::classType);
        if (name == "one atom")
            Select(*doc, {atoms[0]});
        else if (name == "three atoms")
            Select(*doc, {atoms[0], atoms[1], atoms[2]});
        else if (name == "four atoms")
            Select(*doc, atoms);
        else if (name == "a bond")
            Select(*doc, {OfClass(*doc, Bond::classType).front()});
        else if (name == "all selected")
            Execute(*doc, CmdSelectAll());
        else if (name == "update-view off") {
            // Cut keeps the state it had when the views stopped.
            Select(*doc, {atoms[0]});
            // Asking for Cut's state while an atom is selected makes the document record Cut as
            // enabled before the views stop updating.
            CCmdUI cut(Ids::editCut);
            doc->OnCmdMsg(Ids::editCut, &cut);
            // From here on the unselect below does not refresh Cut, which is why its row still
            // enables Cut with nothing selected.
            doc->GetChemDoc().SetUpdateView(false);
            Execute(*doc, CmdUnSelectAll());
        } else {
            // These documents add one object and then clear the selection, so their rows show only
            // what the object enables, plus the items enabled when nothing is selected.
            if (name == "a monitor") {
                Select(*doc, {atoms[0], atoms[1]});
                Execute(*doc, CmdDistanceMonitor(&doc->GetChemDoc()));
            } else if (name == "a label") {
                // Run with nothing selected, unlike the other cases, which select the atoms first.
                Execute(*doc, CmdLabel("Element", Atom::classType, "", "Helvetica", 8, Color::Green()));
            } else if (name == "a surface") {
                Execute(*doc, CmdSurface(CmdSurface::soft));
            } else if (name == "a feature") {
                Select(*doc, {atoms[0], atoms[1], atoms[2]});
                Execute(*doc, CmdCreateFeature("Centroid", "", "Centroid"));
            } else if (name == "a tether") {
                Select(*doc, {atoms[0], atoms[4]});
                Execute(*doc, CmdTupleMonitor(&doc->GetChemDoc()));
            } else if (name == "a hidden atom") {
                Execute(*doc, CmdInVisible(atoms[0], 0));
            } else if (name == "a marker") {
                Select(*doc, {atoms[0]});
                Execute(*doc, CmdAddMarker(CmdAddMarker::HeadMarker));
            } else {
                // The unknown name still gets a document with nothing selected, so the table
                // checks go on and report their own mismatches.
                ADD_FAILURE() << name;
            }
            // Leaves no selection behind, so Remove items judge by what is in the tree: for "a
            // label" labelsRemove is enabled because nothing is selected and an annotation exists.
            Execute(*doc, CmdUnSelectAll());
        }
        return doc;
    }

    // Asks for the state only: the CCmdUI carries the answer back, and the item must be handled by
    // the document.
    static ItemState State(CViewerDoc& doc, unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        // No document item has a check mark.
        EXPECT_FALSE(ui.m_checked.has_value()) << id;
        // An unset enabled value counts as enabled and an unset text as empty, matching how
        // ItemState is compared.
        return {ui.m_enabled.value_or(true), ui.m_text.value_or("")};
    }

    // Shared by every document Make builds in one test, and registered in SetUp before the first
    // one.
    MoleculeIO io;
    // Holds the hook that was in place before SetUp, for TearDown to put back.
    MessageHook m_savedMessage;
};

// The items of one document of the table enabled on it (every other item
// is disabled), and the texts that differ from the usual ones.
struct StateRow {
    // A name Make knows; each test calls Make with it to rebuild the document from scratch.
    const char* document;
    // Compared exactly: an item missing from this set must report disabled, so adding a new
    // enabled item to the document means adding its id to a row.
    std::set<unsigned> enabled;
    // Overrides usualTexts for this document; for example "three atoms" expects fuse to read
    // "&Fuse Bonds" rather than "&Fuse Atoms".
    std::map<unsigned, std::string> texts;
};

// Unites the sets; an id in several parts appears once, for example the onAtoms items that both
// atomsSelected and a row list.
std::set<unsigned> Join(std::initializer_list<std::set<unsigned>> sets)
{
    // Starts empty, so Join({}) gives no enabled items at all.
    std::set<unsigned> joined;
    for (const std::set<unsigned>& set : sets)
        joined.insert(set.begin(), set.end());
    return joined;
}

// Enabled by any document with a molecule.
const std::set<unsigned> withMolecule{Ids::selectAll,        Ids::unselectAll, Ids::resetRotation,
                                      Ids::displayAll,       Ids::visibilityParent, Ids::visibilityInvert,
                                      Ids::monitorChirality, Ids::monitorHBond, Ids::monitorBump,
                                      Ids::tileMolecules,    Ids::cleanStructure};
// Enabled by any selection.
const std::set<unsigned> withSelection{Ids::editCut,      Ids::editDelete,   Ids::color,        Ids::hide,
                                       Ids::showOnly,     Ids::selectParent, Ids::selectInvert, Ids::featuresAdd,
                                       Ids::markerRGroup, Ids::markerHead,   Ids::markerTail};
// Enabled while the atoms they act on are selected, or nothing is.
const std::set<unsigned> onAtoms{Ids::hydrogensAdd, Ids::hydrogensAddPolar, Ids::surfaceAdd};
// Enabled by selected atoms.
const std::set<unsigned> atomsSelected = Join(
    {onAtoms,
     {Ids::firstElement, Ids::firstElement + 1, Ids::firstElement + 2, Ids::firstElement + 3, Ids::firstElement + 4,
      Ids::firstElement + 5, Ids::firstElement + 6, Ids::firstElement + 7, Ids::firstCharge, Ids::firstCharge + 1,
      Ids::firstCharge + 2, Ids::firstHybridization, Ids::firstHybridization + 1, Ids::firstHybridization + 2}});
// Enabled by selected bonds.
const std::set<unsigned> bondsSelected{Ids::bondSingle, Ids::bondDouble, Ids::bondTriple, Ids::bondPartialDouble};
// Features of points: of one or more selected objects.
const std::set<unsigned> pointFeatures{Ids::featureLocation, Ids::featurePoint, Ids::featurePointToolbar};
// Features that need several objects selected; rows with three atoms or more include them, while
// "one atom" and "a bond" leave them out.
const std::set<unsigned> planeFeatures{Ids::featureLine, Ids::featureCentroid, Ids::featureNormal, Ids::featurePlane};

// The texts that the tether, invert and fuse items set on butane.
const std::map<unsigned, std::string> usualTexts{{Ids::showHideTethers, "Hide &Tethers"},
                                                 {Ids::toggleTetherLines, "Hide Tether &Lines"},
                                                 {Ids::createTether, "&Create Tether"},
                                                 {Ids::invertCenter, "&Invert"},
                                                 {Ids::fuse, "&Fuse Atoms"}};

// One row per document Make can build; the second and third tests also loop over these rows, using
// each enabled set as the list of items to run.
const StateRow stateRows[] = {
    {"empty", {Ids::resetRotation}, {}},
    {"one atom",
     Join({withMolecule, withSelection, atomsSelected, pointFeatures, {Ids::featureExclusion, Ids::featureQueryAtom}}),
     {}},
    {"three atoms",
     Join({withMolecule, withSelection, atomsSelected, bondsSelected, pointFeatures, planeFeatures,
           {Ids::measure, Ids::monitorAngle, Ids::featureAngle}}),
     {{Ids::fuse, "&Fuse Bonds"}}},
    {"four atoms",
     Join({withMolecule, withSelection, atomsSelected, bondsSelected, pointFeatures, planeFeatures,
           {Ids::measure, Ids::monitorTorsion, Ids::featureDihedral, Ids::featureShape}}),
     {}},
    {"a bond",
     Join({withMolecule, withSelection, bondsSelected,
           {Ids::measure, Ids::monitorDistance, Ids::featureDistance, Ids::featurePointOffset, Ids::featureQueryBond,
            Ids::insertAtom, Ids::contractBond}}),
     {}},
    {"a monitor", Join({withMolecule, onAtoms, {Ids::monitorsRemove}}), {}},
    {"a label", Join({withMolecule, onAtoms, {Ids::labelsRemove}}), {}},
    {"a surface", Join({withMolecule, onAtoms, {Ids::surfaceRemove}}), {}},
    // The feature is a geometry monitor with its label.
    {"a feature", Join({withMolecule, onAtoms, {Ids::featuresRemove, Ids::monitorsRemove, Ids::labelsRemove}}), {}},
    {"a marker", Join({withMolecule, onAtoms, {Ids::markersRemove}}), {}},
    // A tether is a geometry monitor; its lines start hidden.
    {"a tether",
     Join({withMolecule, onAtoms, {Ids::monitorsRemove, Ids::showHideTethers, Ids::toggleTetherLines, Ids::align}}),
     {{Ids::toggleTetherLines, "Show Tether &Lines"}}},
    {"a hidden atom", Join({withMolecule, onAtoms, {Ids::showAll}}), {}},
    {"all selected",
     Join({withMolecule, withSelection, atomsSelected, bondsSelected, pointFeatures, planeFeatures,
           {Ids::featureShape, Ids::invertCenter}}),
     {{Ids::invertCenter, "&Invert Molecule(s)"}}},
    // Nothing selected now, but Cut keeps the state it had.
    {"update-view off", Join({withMolecule, onAtoms, {Ids::editCut}}), {}},
};

// For each document every item the document serves is checked, not just the enabled ones, so an
// item that turns on where it should not fails here.
TEST_F(MenuStateTable, EveryItemOnEverySmallDocument)
{
    for (const StateRow& row : stateRows) {
        std::unique_ptr<CViewerDoc> doc = Make(row.document);
        for (unsigned id : documentItems) {
            // Each query goes through OnCmdMsg, so these are the states the document keeps, not
            // ones worked out here.
            const ItemState state = State(*doc, id);
            EXPECT_EQ(state.enabled, row.enabled.count(id) > 0) << id << " on " << row.document;
            // The row's own text wins; otherwise usualTexts, otherwise empty. On "a tether"
            // toggleTetherLines expects "Show Tether &Lines", and on "empty" it expects "Hide
            // Tether &Lines" even though the item is disabled there.
            std::string text = row.texts.count(id) ? row.texts.at(id) : "";
            if (text.empty() && usualTexts.count(id))
                text = usualTexts.at(id);
            EXPECT_EQ(state.text, text) << id << " on " << row.document;
        }
    }
}

// The state rules as they read the tree itself, every time they are asked:
// the reference for the states the document keeps per change.
class WalkingMenuRules {
public:
    // Holds references into the document, so the document must outlive this object; nothing is
    // cached beyond the feature selection buffer.
    explicit WalkingMenuRules(CViewerDoc& doc) : m_chem(doc.GetChemDoc()), m_root(*doc.GetChemDoc().GetTreeRoot()) {}

    // The switch handles items with their own rule; stereo, element, charge and hybridization ids
    // are then matched by range, and any remaining id must be a feature item. Texts are non-empty
    // only where the command supplies a menu name.
    ItemState Of(unsigned id)
    {
        // The commands' IsSuitable and GetMenuName take a pointer to the ChemDoc, so one pointer
        // serves every case.
        ChemDoc* chem = &m_chem;
        switch (id) {
        case Ids::editCut:
        case Ids::editDelete:
        case Ids::showOnly:
        case Ids::selectParent:
        case Ids::selectInvert:
            return {AnySelected(), ""};
        case Ids::selectAll:
        case Ids::unselectAll:
        case Ids::displayAll:
        case Ids::visibilityInvert:
        case Ids::monitorHBond:
        case Ids::monitorBump:
            // These depend only on the tree having children, which is why "empty" disables them
            // while every opened file enables them.
            return {m_root.GetNumChildren() > 0, ""};
        case Ids::resetRotation:
            // Always enabled, the one item on the "empty" row.
            return {true, ""};
        case Ids::color:
            return {CmdSetColor().IsSuitable(chem), ""};
        case Ids::showAll:
            return {CmdVisibleAll().IsSuitable(chem), ""};
        case Ids::show:
            return {CmdVisible().IsSuitable(chem), ""};
        case Ids::hide:
            return {CmdInVisible().IsSuitable(chem), ""};
        case Ids::visibilityParent:
            return {m_root.IsAnyVisible(), ""};
        case Ids::hydrogensAdd:
        case Ids::hydrogensAddPolar:
            // Both add items share this rule, with all atoms as the scope, even though the polar
            // add command itself uses a narrower atom scope.
            return {CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).IsSuitable(chem), ""};
        case Ids::hydrogensRemove:
            return {CmdHydrogens(CmdHydrogens::hRemove, Atom::AllAtoms).IsSuitable(chem), ""};
        case Ids::hydrogensShow:
            return {CmdHydrogens(CmdHydrogens::hShow, Atom::AllAtoms).IsSuitable(chem), ""};
        case Ids::hydrogensHide:
            return {CmdHydrogens(CmdHydrogens::hHide, Atom::AllAtoms).IsSuitable(chem), ""};
        case Ids::labelsRemove:
            return {Removable(AnnotationProperty::classType), ""};
        case Ids::measure:
            // Enabled if any of the three monitors can be made from the selection; on "a bond"
            // only the distance monitor fits.
            return {CmdTorsionMonitor().IsSuitable(chem) || CmdAngleMonitor().IsSuitable(chem) ||
                        CmdDistanceMonitor().IsSuitable(chem),
                    ""};
        case Ids::monitorDistance:
            return {CmdDistanceMonitor().IsSuitable(chem), ""};
        case Ids::monitorAngle:
            return {CmdAngleMonitor().IsSuitable(chem), ""};
        case Ids::monitorTorsion:
            return {CmdTorsionMonitor().IsSuitable(chem), ""};
        case Ids::monitorChirality:
            return {CmdChiralityMonitor().IsSuitable(chem), ""};
        case Ids::monitorsRemove:
            return {Removable(GeometryMonitor::classType), ""};
        case Ids::surfaceAdd:
            return {CmdSurface(CmdSurface::soft).IsSuitable(chem), ""};
        case Ids::surfaceRemove:
            return {Removable(Surface::classType), ""};
        case Ids::showHideTethers:
            // Enabled state and text both come from the command, so the text follows the current
            // tether state.
            return {CmdHideShowAlignments().IsSuitable(chem), CmdHideShowAlignments().GetMenuName(chem)};
        case Ids::toggleTetherLines:
            return {CmdToggleTupleLines().IsSuitable(chem), CmdToggleTupleLines().GetMenuName(chem)};
        case Ids::createTether:
            return {CmdTupleMonitor(chem).IsSuitable(chem), CmdTupleMonitor(chem).GetMenuName(chem)};
        case Ids::align:
            return {CmdAlign().IsSuitable(chem), ""};
        case Ids::tileMolecules:
            return {CmdTileMolecules().IsSuitable(chem), ""};
        case Ids::featuresAdd:
            // Enabled when any feature can be made from the current feature selection.
            return {CanAddAnyFeature(FeatureSelection()), ""};
        case Ids::bondSingle:
        case Ids::bondDouble:
        case Ids::bondTriple:
        case Ids::bondPartialDouble:
            // Any selected bond counts; selecting three atoms evidently selects bonds too, as the
            // "three atoms" row enables the bond types.
            return {Selected(Bond::classType), ""};
        case Ids::insertAtom:
        case Ids::contractBond:
            // Bonds only: on "three atoms" the atoms are selected as well, so insertAtom and
            // contractBond stay off.
            return {OnlyBondsSelected(), ""};
        case Ids::invertCenter:
            return {CmdInvert().IsSuitable(chem), CmdInvert().GetMenuName(chem)};
        case Ids::fuse:
            return {CmdFuse().IsSuitable(chem), CmdFuse().GetMenuName(chem)};
        case Ids::cleanStructure:
            // Uses the same argument as the clean command NamedCommands runs for this item.
            return {CmdClean(1000).IsSuitable(chem), ""};
        case Ids::markerRGroup:
        case Ids::markerHead:
        case Ids::markerTail:
            // Any selected geometric object enables the three marker items.
            return {Selected(Geometric::classType), ""};
        case Ids::featuresRemove:
            return {Removable(QueryFeature::classType), ""};
        case Ids::markersRemove:
            // Any of the three marker kinds counts, by the same selected-or-present rule as the
            // other Remove items.
            return {Removable(Head::classType) || Removable(Tail::classType) || Removable(RGroup::classType), ""};
        default:
            break;
        }
        // Four consecutive ids map by offset onto the chiralities in this order, so firstStereo +
        // 2 asks about MarkStar.
        if (id >= Ids::firstStereo && id < Ids::firstStereo + 4) {
            const Atom::Chirality chiralities[] = {Atom::S, Atom::R, Atom::MarkStar, Atom::MarkQuestion};
            return {CmdStereochemistry(chiralities[id - Ids::firstStereo]).IsSuitable(chem), ""};
        }
        // Eight element ids, three charge ids and three hybridization ids, the same ranges
        // NamedCommands gives commands for; each is enabled by any selected Atom3d.
        if ((id >= Ids::firstElement && id < Ids::firstElement + 8) ||
            (id >= Ids::firstCharge && id < Ids::firstCharge + 3) ||
            (id >= Ids::firstHybridization && id < Ids::firstHybridization + 3))
            return {Selected(Atom3d::classType), ""};
        // Rebuilt on every call; featurePoint and featurePointToolbar map to the same class, so
        // they always agree.
        const std::map<unsigned, unsigned> featureClasses{
            {Ids::featureAcceptor, AcceptorFeature::classType},
            {Ids::featureAngle, AngleFeature::classType},
            {Ids::featureLocation, LocationFeature::classType},
            {Ids::featureDihedral, DihedralFeature::classType},
            {Ids::featureDistance, DistanceFeature::classType},
            {Ids::featureDonor, DonorFeature::classType},
            {Ids::featureExclusion, ExclusionFeature::classType},
            {Ids::featureLine, LineFeature::classType},
            {Ids::featurePoint, PointFeature::classType},
            {Ids::featurePointToolbar, PointFeature::classType},
            {Ids::featureCentroid, CentroidFeature::classType},
            {Ids::featureNormal, NormalFeature::classType},
            {Ids::featureRingAromatic, RingAromaticFeature::classType},
            {Ids::featurePlane, PlaneFeature::classType},
            {Ids::featurePointOffset, PointOffsetFeature::classType},
            {Ids::featureQueryAtom, QueryAtom::classType},
            {Ids::featureQueryBond, QueryBond::classType},
            {Ids::featureShape, ShapeFeature::classType},
        };
        const auto feature = featureClasses.find(id);
        // An id the document serves but this class has no rule for fails the test and is reported
        // disabled, so a new item needs a rule here.
        if (feature == featureClasses.end()) {
            ADD_FAILURE() << "no walking rule for " << id;
            return {false, ""};
        }
        // Looks up the creator check registered for the feature class and applies it to the
        // current feature selection; at() throws if the class has no entry.
        return {GetFeatureCanCreateMap().at(feature->second)(FeatureSelection()), ""};
    }

private:
    // Walks the whole tree on each call, so every answer reflects the tree as it is now.
    std::vector<Object*> SelectedObjects(unsigned classType)
    {
        std::vector<Object*> selected;
        DescendentIterator walk(&m_root, classType, false);
        while (Object* object = walk.GetNext())
            if (object->IsSelected())
                selected.push_back(object);
        return selected;
    }
    // Object's class type matches any object in the tree, so this is true for any selection at
    // all.
    bool AnySelected() { return !SelectedObjects(Object::classType).empty(); }
    bool Selected(unsigned classType) { return !SelectedObjects(classType).empty(); }
    // Of the class selected, or nothing selected and one in the tree.
    bool Removable(unsigned classType)
    {
        // With something else selected the rule is false even when objects of the class exist; for
        // example "one atom" gives labelsRemove off.
        return Selected(classType) || (!AnySelected() && m_root.HasDescendent(classType));
    }
    bool OnlyBondsSelected()
    {
        const std::vector<Object*> selected = SelectedObjects(Object::classType);
        // An empty selection is excluded first, since all_of over nothing would be true.
        return !selected.empty() && std::all_of(selected.begin(), selected.end(),
                                                [](const Object* object) { return object->IsA(Bond::classType); });
    }
    const OrdCollection& FeatureSelection()
    {
        // Refills the buffer on each call; the returned reference is only current until the next
        // call.
        GetFeatureSelection(m_root, m_featureSelection);
        return m_featureSelection;
    }

    ChemDoc& m_chem;
    TreeRoot& m_root;
    // Reused between calls so FeatureSelection can hand out a reference instead of a copy.
    OrdCollection m_featureSelection;
};

// The kept states equal the walking rules' on each document of the table, and
// again after each enabled item has run and after its Undo.
TEST_F(MenuStateTable, KeptStatesEqualTheWalkingRulesAcrossChanges)
{
    // A fresh WalkingMenuRules is made for each check; it is cheap and holds no earlier answers.
    const auto expectSameStates = [this](CViewerDoc& doc, const std::string& when) {
        WalkingMenuRules walking(doc);
        for (unsigned id : documentItems) {
            // Cut keeps its state while the views are not updated.
            if (id == Ids::editCut && !doc.GetChemDoc().GetUpdateView())
                continue;
            // The kept state is read through the document first, then the walking rule reads the
            // tree for the same item.
            const ItemState kept = State(doc, id);
            const ItemState reference = walking.Of(id);
            EXPECT_EQ(kept.enabled, reference.enabled) << id << " " << when;
            EXPECT_EQ(kept.text, reference.text) << id << " " << when;
        }
    };
    for (const StateRow& row : stateRows) {
        // A fresh document for every enabled item, so each item starts from the row's document and
        // no earlier item changes what this one sees.
        for (unsigned id : row.enabled) {
            std::unique_ptr<CViewerDoc> doc = Make(row.document);
            const std::string item = std::to_string(id) + " on " + row.document;
            expectSameStates(*doc, "before " + item);
            // With no CCmdUI the message runs the item instead of asking for its state; Features >
            // Add runs nothing since the popup chooses nothing.
            doc->OnCmdMsg(id, nullptr);
            expectSameStates(*doc, "after " + item);
            // The Undo result is not checked; the kept states must match the walking rules
            // whatever Undo leaves behind.
            doc->OnCmdMsg(CommandIds::editUndo, nullptr);
            expectSameStates(*doc, "after undoing " + item);
        }
    }
}

using Maker = std::function<std::unique_ptr<Command>(ChemDoc& chem)>;

// Captures the arguments by value, so each call builds a new command with the same arguments.
template <class T, class... Args>
Maker Named(Args... args)
{
    return [=](ChemDoc&) { return std::make_unique<T>(args...); };
}

// A feature of the selection of a class, with that class's suggested value.
Maker Feature(const char* kind, unsigned selectionClass, bool (*suggested)(const OrdCollection&, std::string&))
{
    // The selection is read when the maker is called, so it sees the direct document after its
    // earlier steps in that row.
    return [=](ChemDoc& chem) {
        OrdCollection selection;
        chem.GetTreeRoot()->GetSelectionSet(selection, selectionClass, TreeRoot::allObjects);
        std::string value;
        // A false return leaves the value empty, whatever the suggestion function wrote into it.
        if (!suggested(selection, value))
            value.clear();
        // kind is passed as both the first and the third argument.
        return std::make_unique<CmdCreateFeature>(kind, value, kind);
    };
}

// The command each item names. Measure, Cut, Color, Tile, Select > Parent,
// Invert Set and Visibility > Parent, whose actions are more than one named
// command, have tests of their own.
const std::map<unsigned, Maker>& NamedCommands()
{
    // Built on the first call and shared by later calls; every key must be enabled in some row,
    // which the third test checks at its end.
    static const std::map<unsigned, Maker> commands{
        {Ids::editDelete, Named<CmdDelete>()},
        {Ids::selectAll, Named<CmdSelectAll>()},
        {Ids::unselectAll, Named<CmdUnSelectAll>()},
        {Ids::resetRotation, Named<CmdRotate>(0.0F, 0.0F, 0.0F, 1)},
        {Ids::displayAll, Named<CmdVisibleAll>()},
        {Ids::showAll, Named<CmdVisibleAll>()},
        {Ids::hide, Named<CmdInVisible>(static_cast<Object*>(nullptr), 1)},
        {Ids::showOnly, Named<CmdVisible>(static_cast<Object*>(nullptr), 0)},
        {Ids::visibilityInvert,
         [](ChemDoc& chem) { return std::unique_ptr<Command>(CmdVisible::CreateInvertVisibility(&chem)); }},
        {Ids::hydrogensAdd, Named<CmdHydrogens>(CmdHydrogens::hAdd, Atom::AllAtoms)},
        {Ids::hydrogensAddPolar, Named<CmdHydrogens>(CmdHydrogens::hAdd, Atom::AllButCarbon)},
        {Ids::labelsRemove, Named<CmdDelete>(AnnotationProperty::classType)},
        {Ids::monitorDistance, [](ChemDoc& chem) { return std::make_unique<CmdDistanceMonitor>(&chem); }},
        {Ids::monitorAngle, [](ChemDoc& chem) { return std::make_unique<CmdAngleMonitor>(&chem); }},
        {Ids::monitorTorsion, [](ChemDoc& chem) { return std::make_unique<CmdTorsionMonitor>(&chem); }},
        {Ids::monitorChirality, Named<CmdChiralityMonitor>()},
        {Ids::monitorHBond, Named<CmdHBondMonitor>()},
        {Ids::monitorBump, Named<CmdBumpMonitor>()},
        {Ids::monitorsRemove, Named<CmdDelete>(GeometryMonitor::classType)},
        {Ids::surfaceAdd, Named<CmdSurface>(CmdSurface::soft)},
        {Ids::surfaceRemove, Named<CmdDelete>(Surface::classType)},
        {Ids::featuresRemove, Named<CmdDelete>(QueryFeature::classType)},
        {Ids::markersRemove, Named<CmdDelete>(Head::classType)},
        {Ids::featureExclusion, Feature("ExclusionSphere", Geometric::classType, ExclusionFeature::SuggestedValue)},
        {Ids::featureQueryAtom, Feature("QueryAtom", Atom::classType, QueryAtom::SuggestedValue)},
        {Ids::featureQueryBond, Feature("QueryBond", Bond::classType, QueryBond::SuggestedValue)},
        {Ids::featureLocation, Feature("Location", Geometric::classType, LocationFeature::SuggestedValue)},
        {Ids::featurePoint, Feature("Point", Geometric::classType, LocationFeature::SuggestedValue)},
        {Ids::featurePointToolbar, Feature("Point", Geometric::classType, LocationFeature::SuggestedValue)},
        {Ids::featureLine, Feature("Line", Geometric::classType, LineFeature::SuggestedValue)},
        {Ids::featureCentroid, Feature("Centroid", Geometric::classType, CentroidFeature::SuggestedValue)},
        {Ids::featureNormal, Feature("Normal", Geometric::classType, NormalFeature::SuggestedValue)},
        {Ids::featurePlane, Feature("Plane", Geometric::classType, PlaneFeature::SuggestedValue)},
        {Ids::featureAngle, Feature("Angle", Object::classType, AngleFeature::SuggestedValue)},
        {Ids::featureDihedral, Feature("Dihedral", Object::classType, DihedralFeature::SuggestedValue)},
        {Ids::featureDistance, Feature("Distance", Object::classType, DistanceFeature::SuggestedValue)},
        {Ids::featurePointOffset, Feature("PointOffset", Geometric::classType, PointOffsetFeature::SuggestedValue)},
        {Ids::featureShape, Named<CmdCreateFeature>("Shape", "", "Shape")},
        {Ids::firstElement, Named<CmdChangeElement>("C")},
        {Ids::firstElement + 1, Named<CmdChangeElement>("H")},
        {Ids::firstElement + 2, Named<CmdChangeElement>("O")},
        {Ids::firstElement + 3, Named<CmdChangeElement>("N")},
        {Ids::firstElement + 4, Named<CmdChangeElement>("S")},
        {Ids::firstElement + 5, Named<CmdChangeElement>("P")},
        {Ids::firstElement + 6, Named<CmdChangeElement>("F")},
        {Ids::firstElement + 7, Named<CmdChangeElement>("Cl")},
        {Ids::firstCharge, Named<CmdChangeFormalCharge>(1L)},
        {Ids::firstCharge + 1, Named<CmdChangeFormalCharge>(0L)},
        {Ids::firstCharge + 2, Named<CmdChangeFormalCharge>(-1L)},
        {Ids::firstHybridization, Named<CmdHybridization>(Atom::Sp3)},
        {Ids::firstHybridization + 1, Named<CmdHybridization>(Atom::Sp2)},
        {Ids::firstHybridization + 2, Named<CmdHybridization>(Atom::Sp)},
        {Ids::bondSingle, Named<CmdChangeBondType>(static_cast<int>(Bond::Single))},
        {Ids::bondDouble, Named<CmdChangeBondType>(static_cast<int>(Bond::Double))},
        {Ids::bondTriple, Named<CmdChangeBondType>(static_cast<int>(Bond::Triple))},
        {Ids::bondPartialDouble, Named<CmdChangeBondType>(static_cast<int>(Bond::PartialDouble))},
        {Ids::showHideTethers, Named<CmdHideShowAlignments>()},
        {Ids::toggleTetherLines, Named<CmdToggleTupleLines>()},
        {Ids::align, Named<CmdAlign>()},
        {Ids::insertAtom, Named<CmdExpand>()},
        {Ids::contractBond, Named<CmdContract>()},
        {Ids::invertCenter, Named<CmdInvert>()},
        {Ids::cleanStructure, Named<CmdClean>(1000)},
        {Ids::markerRGroup, Named<CmdAddMarker>(CmdAddMarker::RGroupMarker)},
        {Ids::markerHead, Named<CmdAddMarker>(CmdAddMarker::HeadMarker)},
        {Ids::markerTail, Named<CmdAddMarker>(CmdAddMarker::TailMarker)},
    };
    // The returned map is the same object on every call, so find results can be compared against
    // end() from a separate call.
    return commands;
}

TEST_F(MenuStateTable, EachEnabledItemDoesWhatItsCommandDoes)
{
    // Every id that got a comparison, for the coverage check at the end.
    std::set<unsigned> compared;
    for (const StateRow& row : stateRows) {
        // Two equal documents: one runs the item through the menu, the other the named command
        // directly.
        std::unique_ptr<CViewerDoc> byMenu = Make(row.document);
        std::unique_ptr<CViewerDoc> direct = Make(row.document);
        // The starting text, used after Undo to detect a document that did not come back.
        const std::string original = DocumentText::Describe(byMenu->GetChemDoc());
        for (unsigned id : row.enabled) {
            const auto named = NamedCommands().find(id);
            // Items with no single named command, such as Measure and Cut, are skipped here.
            if (named == NamedCommands().end())
                continue;
            // The item must be handled; a failure ends the whole test.
            ASSERT_TRUE(byMenu->OnCmdMsg(id, nullptr)) << id;
            std::unique_ptr<Command> command = named->second(direct->GetChemDoc());
            // The direct run's result is not checked; the document texts below decide.
            direct->ExecuteCommand(command.get());
            // The two documents match when their full text descriptions are equal after the same
            // step.
            EXPECT_EQ(DocumentText::Describe(byMenu->GetChemDoc()), DocumentText::Describe(direct->GetChemDoc()))
                << id << " on " << row.document;
            // Recorded even when the texts differ, so a mismatch is not also reported as missing
            // coverage.
            compared.insert(id);
            // Back to the table's document for the next item: undone, or made
            // again where Undo does not give it back.
            byMenu->OnCmdMsg(CommandIds::editUndo, nullptr);
            // Both sides undo, keeping them in step before the comparison with the starting text.
            direct->OnCmdMsg(CommandIds::editUndo, nullptr);
            // If either side's text differs from the start, both are rebuilt, so the next item
            // starts from equal documents.
            if (DocumentText::Describe(byMenu->GetChemDoc()) != original ||
                DocumentText::Describe(direct->GetChemDoc()) != original) {
                byMenu = Make(row.document);
                direct = Make(row.document);
            }
        }
    }
    // Each named command's item is enabled somewhere in the table.
    for (const auto& [id, make] : NamedCommands())
        EXPECT_TRUE(compared.count(id)) << id;
}

// Each Remove item with two objects of its class: with one of them selected
// only that one goes, with nothing selected both go.
TEST_F(MenuStateTable, RemoveTakesTheSelectedOnesOrAll)
{
    // Each row names a Remove item, the class it removes, and how to add two objects of that
    // class.
    const struct {
        unsigned id;
        unsigned classType;
        // Receives the document and its atoms in tree order, and leaves two objects of the class
        // behind.
        std::function<void(CViewerDoc& doc, const std::vector<Object*>& atoms)> addTwo;
    } rows[] = {
        {Ids::labelsRemove, AnnotationProperty::classType,
         [](CViewerDoc& doc, const std::vector<Object*>& atoms) {
             // One label command over two selected atoms; the check below requires that it makes
             // two annotations.
             Select(doc, {atoms[0], atoms[3]});
             Execute(doc, CmdLabel("Element", Atom::classType, "", "Helvetica", 8, Color::Green()));
         }},
        {Ids::surfaceRemove, Surface::classType,
         [](CViewerDoc& doc, const std::vector<Object*>& atoms) {
             // One object per atom, each made with only that atom selected.
             for (Object* atom : {atoms[0], atoms[3]}) {
                 Select(doc, {atom});
                 Execute(doc, CmdSurface(CmdSurface::soft));
             }
         }},
        {Ids::featuresRemove, QueryFeature::classType,
         [](CViewerDoc& doc, const std::vector<Object*>& atoms) {
             for (Object* atom : {atoms[0], atoms[3]}) {
                 Select(doc, {atom});
                 Execute(doc, CmdCreateFeature("Point", "", "Point"));
             }
         }},
        {Ids::markersRemove, Head::classType,
         [](CViewerDoc& doc, const std::vector<Object*>& atoms) {
             for (Object* atom : {atoms[0], atoms[3]}) {
                 Select(doc, {atom});
                 Execute(doc, CmdAddMarker(CmdAddMarker::HeadMarker));
             }
         }},
    };
    for (const auto& row : rows) {
        // Both cases start from a new document, so removing both objects in the first case does
        // not affect the second.
        for (const bool selectOne : {false, true}) {
            // Starts from "one atom"; addTwo then sets its own selections, so the initial
            // selection does not matter.
            std::unique_ptr<CViewerDoc> doc = Make("one atom");
            row.addTwo(*doc, OfClass(*doc, Atom::classType));
            const std::vector<Object*> made = OfClass(*doc, row.classType);
            // A count other than two stops the whole test, since the removal counts below would
            // mean nothing.
            ASSERT_EQ(made.size(), 2U) << row.id;
            // Selecting one object tests the selected-only path; clearing the selection tests the
            // path that removes every object of the class.
            if (selectOne)
                Select(*doc, {made.front()});
            else
                Execute(*doc, CmdUnSelectAll());
            // Runs the item; with one selected one object must be left, with nothing selected
            // none.
            ASSERT_TRUE(doc->OnCmdMsg(row.id, nullptr));
            EXPECT_EQ(OfClass(*doc, row.classType).size(), selectOne ? 1U : 0U) << row.id;
        }
    }
}

} // namespace
