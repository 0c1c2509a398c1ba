/*
 * Tests how CViewerDoc answers menu and toolbar ids, using butane written into a scratch folder.
 * Helpers select the first few atoms through a CmdSelect, ask for an item's state by passing a
 * CCmdUI to OnCmdMsg, or run the item by passing a null one. The tests check that each id is
 * handled and gets a state, that states track the selection and out-of-band tree changes, that
 * menu runs match direct commands, and how measure, select parent and invert, cut, color and
 * tiling behave. The message, clipboard and color-dialog hooks are process-wide, so each test that
 * sets one resets it afterwards.
 */
#include "app/shell/CViewerDoc.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/tests/Butane.h"
#include "commands/CmdChangeElement.h"
#include "commands/CmdChangeFormalCharge.h"
#include "commands/CmdDelete.h"
#include "commands/CmdSelect.h"
#include "commands/CmdVisible.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"
#include "import/formats/Importer.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <QMimeData>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

// A view whose client size is fixed, so tiling can be tried with a chosen height. GetClientSize
// always succeeds and reports width and height, which default to 400 by 300. OnUpdate ignores
// updates.
struct SizedView : CViewerDoc::View {
    void OnUpdate(int) override {}
    bool GetClientSize(int& w, int& h) const override
    {
        w = width;
        h = height;
        return true;
    }
    int width = 400;
    int height = 300;
};

class DocumentMenu : public ScratchFolderTest {
protected:
    // The base setup runs first so the scratch folder exists. Formats are registered into io so
    // OnOpenDocument can read a .mol file. Message-box text goes into messages instead of being
    // shown, and the previous hook is kept for TearDown.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        RegisterFileFormats(io);
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    // Restores the old message hook and clears the static clipboard hooks before the scratch
    // folder goes away, so no test sees another test's hooks.
    void TearDown() override
    {
        SetMessageHook(saved);
        CViewerDoc::SetClipboard({}, {});
        ScratchFolderTest::TearDown();
    }

    // The temporary ofstream is flushed and closed at the end of its statement, so the file is
    // complete before it is opened. A failed open is only an EXPECT, so the test goes on with the
    // document it got.
    std::unique_ptr<CViewerDoc> OpenButane()
    {
        const std::string path = PathOf("butane.mol");
        std::ofstream(path) << butane;
        auto doc = std::make_unique<CViewerDoc>(io);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }

    // Atoms come back in walk order. SelectFirst and the tests that use front() or back() rely on
    // that order staying stable between calls.
    static std::vector<Object*> Atoms(CViewerDoc& doc)
    {
        std::vector<Object*> atoms;
        DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), Atom::classType, false);
        while (Object* atom = walk.GetNext())
            atoms.push_back(atom);
        return atoms;
    }

    // Selects the first count atoms in walk order through a command, so the document goes through
    // its normal command path. at() throws if count is larger than the number of atoms. The ASSERT
    // only leaves this helper, not the calling test.
    static void SelectFirst(CViewerDoc& doc, int count)
    {
        OrdCollection chosen;
        std::vector<Object*> atoms = Atoms(doc);
        for (int i = 0; i < count; ++i)
            chosen.Add(atoms.at(i));
        CmdSelect select(chosen, 0, 0);
        ASSERT_TRUE(doc.ExecuteCommand(&select));
    }

    // Asks the document to fill in the item's state. The EXPECT fails if no handler took the id.
    static CCmdUI State(CViewerDoc& doc, unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return ui;
    }
    // A state left unset counts as enabled. EveryIdReachesTheDocument checks separately that each
    // handler sets it.
    static bool Enabled(CViewerDoc& doc, unsigned id) { return State(doc, id).m_enabled.value_or(true); }

    // A null CCmdUI makes OnCmdMsg run the item instead of updating its state.
    static void Run(CViewerDoc& doc, unsigned id) { EXPECT_TRUE(doc.OnCmdMsg(id, nullptr)) << id; }

    // Collects the objects matched by GeometryMonitor::classType. The measure and remove-monitor
    // tests count these.
    static std::vector<Object*> Monitors(CViewerDoc& doc)
    {
        std::vector<Object*> monitors;
        DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), GeometryMonitor::classType, false);
        while (Object* monitor = walk.GetNext())
            monitors.push_back(monitor);
        return monitors;
    }

    // Walks every object regardless of type. A set makes the comparisons ignore order.
    static std::set<Object*> Selected(CViewerDoc& doc)
    {
        std::set<Object*> selected;
        DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), false);
        while (Object* object = walk.GetNext())
            if (object->IsSelected())
                selected.insert(object);
        return selected;
    }

    MoleculeIO io;
    std::vector<std::string> messages;
    MessageHook saved;
};

// Ids that must reach a handler. For numbered ranges it lists the first and last entries, such as
// firstElement and firstElement + 7.
const unsigned allIds[] = {
    Ids::editCut,          Ids::editDelete,       Ids::selectAll,        Ids::unselectAll,       Ids::resetRotation,
    Ids::displayAll,       Ids::showAll,          Ids::show,             Ids::hide,              Ids::showOnly,
    Ids::selectParent,     Ids::selectInvert,     Ids::visibilityInvert, Ids::hydrogensAdd,      Ids::hydrogensRemove,
    Ids::hydrogensShow,    Ids::hydrogensHide,    Ids::hydrogensAddPolar, Ids::labelsRemove,     Ids::measure,
    Ids::monitorDistance,  Ids::monitorAngle,     Ids::monitorTorsion,   Ids::monitorChirality,  Ids::monitorHBond,
    Ids::monitorBump,      Ids::monitorsRemove,   Ids::surfaceAdd,       Ids::surfaceRemove,     Ids::showHideTethers,
    Ids::toggleTetherLines, Ids::createTether,    Ids::align,            Ids::tileMolecules,     Ids::featuresRemove,
    Ids::markersRemove,    Ids::visibilityParent, Ids::featureAcceptor,  Ids::featureAngle,      Ids::featureLocation,
    Ids::featureDihedral,  Ids::featureDistance,  Ids::featureDonor,     Ids::featureExclusion,  Ids::featureLine,
    Ids::featurePoint,     Ids::featurePointToolbar, Ids::featureCentroid, Ids::featureNormal,   Ids::featureRingAromatic,
    Ids::featurePlane,     Ids::featurePointOffset, Ids::featureQueryAtom, Ids::featureQueryBond, Ids::featureShape,
    Ids::featuresAdd,      Ids::firstElement,     Ids::firstElement + 7, Ids::firstCharge,    Ids::firstCharge + 2,
    Ids::firstHybridization, Ids::firstHybridization + 2, Ids::bondSingle, Ids::bondDouble, Ids::bondTriple,
    Ids::bondPartialDouble, Ids::insertAtom,      Ids::contractBond,     Ids::firstStereo,       Ids::firstStereo + 3,
    Ids::invertCenter,     Ids::fuse,             Ids::cleanStructure,   Ids::markerRGroup,      Ids::markerHead,
    Ids::markerTail,       Ids::color,
};

// Each id must both be handled and set m_enabled, so a missing state is not hidden by the enabled
// default.
TEST_F(DocumentMenu, EveryIdReachesTheDocument)
{
    std::unique_ptr<CViewerDoc> doc = OpenButane();
    for (unsigned id : allIds) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc->OnCmdMsg(id, &ui)) << id;
        EXPECT_TRUE(ui.m_enabled.has_value()) << id;
    }
}

// One case: how many leading atoms to select, which item to ask about, and the state it should
// have.
struct StateRow {
    int selectedAtoms;
    unsigned id;
    bool enabled;
};

// Each row opens a fresh document, so rows cannot affect each other. For example, measure is
// disabled with 1 atom and enabled with 2 to 4, while monitorDistance is enabled with 2 atoms but
// not with 3.
TEST_F(DocumentMenu, StatesFollowTheSelection)
{
    const StateRow rows[] = {
        {0, Ids::editDelete, false},      {1, Ids::editDelete, true},      {0, Ids::selectAll, true},
        {0, Ids::showOnly, false},        {2, Ids::showOnly, true},        {0, Ids::selectParent, false},
        {1, Ids::selectParent, true},     {1, Ids::measure, false},        {2, Ids::measure, true},
        {3, Ids::measure, true},          {4, Ids::measure, true},         {2, Ids::monitorDistance, true},
        {3, Ids::monitorDistance, false}, {3, Ids::monitorAngle, true},    {4, Ids::monitorTorsion, true},
        {0, Ids::monitorsRemove, false},  {0, Ids::labelsRemove, false},   {0, Ids::surfaceRemove, false},
        {0, Ids::markersRemove, false},   {0, Ids::featuresRemove, false}, {0, Ids::resetRotation, true},
        {0, Ids::editCut, false},         {1, Ids::editCut, true},         {0, Ids::firstElement, false},
        {1, Ids::firstElement, true},     {1, Ids::firstCharge, true},     {1, Ids::bondSingle, false},
        {1, Ids::insertAtom, false},      {1, Ids::markerHead, true},      {0, Ids::markerHead, false},
        {2, Ids::featureDistance, true},  {0, Ids::featureDistance, false},
    };
    for (const StateRow& row : rows) {
        std::unique_ptr<CViewerDoc> doc = OpenButane();
        if (row.selectedAtoms > 0)
            SelectFirst(*doc, row.selectedAtoms);
        EXPECT_EQ(Enabled(*doc, row.id), row.enabled) << row.id << " with " << row.selectedAtoms << " selected";
    }
}

// A document that was never opened has nothing to select or show, so even selectAll is disabled.
// Only resetRotation stays enabled.
TEST_F(DocumentMenu, EmptyDocumentEnablesOnlyWhatAlwaysApplies)
{
    CViewerDoc doc(io);
    for (unsigned id : {Ids::editDelete, Ids::selectAll, Ids::displayAll, Ids::measure, Ids::monitorHBond,
                        Ids::tileMolecules, Ids::editCut})
        EXPECT_FALSE(Enabled(doc, id)) << id;
    EXPECT_TRUE(Enabled(doc, Ids::resetRotation));
}

// Changed behind the document's back, the tree tells the states, which then
// hold until the next change without a walk.
TEST_F(DocumentMenu, StatesFollowAChangeBehindTheDocument)
{
    std::unique_ptr<CViewerDoc> doc = OpenButane();
    EXPECT_FALSE(Enabled(*doc, Ids::editDelete));
    // Selecting the atom directly, without a command, must still change the state the document
    // reports.
    Atoms(*doc).front()->Select(true);
    EXPECT_TRUE(Enabled(*doc, Ids::editDelete));
    EXPECT_FALSE(Enabled(*doc, Ids::showAll));
    Atoms(*doc).back()->SetInvisible(false);
    EXPECT_TRUE(Enabled(*doc, Ids::showAll));
    // Takes a snapshot of the walk counter. The two repeated queries must answer from what is
    // already known, so the count stays the same.
    const long walks = GetTreeWalkCount();
    EXPECT_TRUE(Enabled(*doc, Ids::editDelete));
    EXPECT_TRUE(Enabled(*doc, Ids::showAll));
    EXPECT_EQ(GetTreeWalkCount(), walks);
}

// Two identical documents with the same two atoms selected. One runs the menu item and the other
// runs the paired command directly, and their text descriptions must match. For example,
// firstElement + 2 is paired with changing to "O", and firstCharge with a charge of 1.
TEST_F(DocumentMenu, ItemsDoWhatTheirCommandDoes)
{
    const struct {
        unsigned id;
        std::function<std::unique_ptr<Command>()> make;
    } rows[] = {
        {Ids::firstElement + 2, [] { return std::make_unique<CmdChangeElement>("O"); }},
        {Ids::firstCharge, [] { return std::make_unique<CmdChangeFormalCharge>(1); }},
        {Ids::editDelete, [] { return std::make_unique<CmdDelete>(); }},
        {Ids::showOnly, [] { return std::make_unique<CmdVisible>(static_cast<Object*>(nullptr), 0); }},
    };
    for (const auto& row : rows) {
        std::unique_ptr<CViewerDoc> byMenu = OpenButane();
        std::unique_ptr<CViewerDoc> direct = OpenButane();
        SelectFirst(*byMenu, 2);
        SelectFirst(*direct, 2);
        Run(*byMenu, row.id);
        std::unique_ptr<Command> command = row.make();
        ASSERT_TRUE(direct->ExecuteCommand(command.get())) << row.id;
        EXPECT_EQ(DocumentText::Describe(byMenu->GetChemDoc()), DocumentText::Describe(direct->GetChemDoc())) << row.id;
    }
}

// The monitor type depends on the selected atom count: 2 gives a distance, 3 an angle and 4 a
// torsion. Exactly one monitor must result.
TEST_F(DocumentMenu, MeasureMakesTheMonitorOfTheSelection)
{
    const struct {
        int atoms;
        unsigned classType;
    } rows[] = {{2, DistanceMonitor::classType}, {3, AngleMonitor::classType}, {4, TorsionMonitor::classType}};
    for (const auto& row : rows) {
        std::unique_ptr<CViewerDoc> doc = OpenButane();
        SelectFirst(*doc, row.atoms);
        Run(*doc, Ids::measure);
        const std::vector<Object*> monitors = Monitors(*doc);
        ASSERT_EQ(monitors.size(), 1U) << row.atoms;
        EXPECT_TRUE(monitors.front()->IsA(row.classType)) << row.atoms;
    }
}

TEST_F(DocumentMenu, RemoveMonitorsTakesTheSelectedOnesOrAll)
{
    for (const bool selectOne : {false, true}) {
        std::unique_ptr<CViewerDoc> doc = OpenButane();
        SelectFirst(*doc, 2);
        Run(*doc, Ids::monitorDistance);
        SelectFirst(*doc, 3);
        Run(*doc, Ids::monitorAngle);
        ASSERT_EQ(Monitors(*doc).size(), 2U);
        // After clearing the selection, remove takes every monitor. With one monitor selected it
        // takes only that one, leaving 1 behind.
        CmdUnSelectAll none;
        ASSERT_TRUE(doc->ExecuteCommand(&none));
        if (selectOne) {
            CmdSelect select(Monitors(*doc).front(), 0, 0);
            ASSERT_TRUE(doc->ExecuteCommand(&select));
        }
        ASSERT_TRUE(Enabled(*doc, Ids::monitorsRemove));
        Run(*doc, Ids::monitorsRemove);
        EXPECT_EQ(Monitors(*doc).size(), selectOne ? 1U : 0U);
    }
}

// Loads a protein from ZYL_PDB_DIR and records each atom labelled CA together with its parent.
// Those parents are the expected outcome of select parent.
TEST_F(DocumentMenu, SelectParentAndInvertSetMatchBruteForce)
{
    auto doc = std::make_unique<CViewerDoc>(io);
    ASSERT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    OrdCollection ca;
    std::set<Object*> parents;
    DescendentIterator atoms(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    while (Object* atom = atoms.GetNext()) {
        if (atom->GetLabel() == "CA") {
            ca.Add(atom);
            parents.insert(atom->GetParent());
        }
    }
    // More than 10 CA atoms makes sure the parent set is not trivially small.
    ASSERT_GT(ca.GetSize(), 10);
    CmdSelect select(ca, 0, 0);
    ASSERT_TRUE(doc->ExecuteCommand(&select));
    Run(*doc, Ids::selectParent);
    // Each residue, and nothing above or beside one but the bonds between
    // selected atoms, which follow their atoms.
    std::set<Object*> topmost;
    // Keeps only the selected objects whose parent is not also selected, skipping bonds. These
    // must be exactly the CA parents.
    for (Object* object : Selected(*doc))
        if (!object->IsA(Bond::classType) && (object->GetParent() == nullptr || !object->GetParent()->IsSelected()))
            topmost.insert(object);
    EXPECT_EQ(topmost, parents);

    // Invert: every atom and bond not selected before is selected after.
    std::set<Object*> unselectedAtomsAndBonds;
    DescendentIterator all(doc->GetChemDoc().GetTreeRoot(), false);
    while (Object* object = all.GetNext())
        if ((object->IsA(Atom::classType) || object->IsA(Bond::classType)) && !object->IsSelected())
            unselectedAtomsAndBonds.insert(object);
    // Invert must turn the atoms and bonds that were not selected into exactly the selected ones.
    Run(*doc, Ids::selectInvert);
    std::set<Object*> selectedAtomsAndBonds;
    for (Object* object : Selected(*doc))
        if (object->IsA(Atom::classType) || object->IsA(Bond::classType))
            selectedAtomsAndBonds.insert(object);
    EXPECT_EQ(selectedAtomsAndBonds, unselectedAtomsAndBonds);
}

// The setter hook takes ownership of the QMimeData. Refusing deletes it, so the getter returns
// null and cut must leave all 4 atoms. Accepting keeps it, and the atom is removed, leaving 3.
TEST_F(DocumentMenu, CutDeletesOnlyWhatTheClipboardTook)
{
    for (const bool refuse : {true, false}) {
        std::unique_ptr<QMimeData> held;
        CViewerDoc::SetClipboard(
            [&](QMimeData* data) {
                if (refuse)
                    delete data;
                else
                    held.reset(data);
            },
            [&] { return held.get(); });
        std::unique_ptr<CViewerDoc> doc = OpenButane();
        SelectFirst(*doc, 1);
        Run(*doc, Ids::editCut);
        EXPECT_EQ(Atoms(*doc).size(), refuse ? 4U : 3U) << refuse;
        // The hooks capture the loop's locals by reference, so they are cleared before those
        // locals go away.
        CViewerDoc::SetClipboard({}, {});
    }
}

TEST_F(DocumentMenu, ColorCancelledChangesNothing)
{
    std::unique_ptr<CViewerDoc> doc = OpenButane();
    SelectFirst(*doc, 1);
    // A dialog that returns no color stands for a cancel, which must leave the description
    // unchanged. Returning 255, 0, 0 must change it.
    CViewerDoc::SetColorDialog([] { return std::nullopt; });
    const std::string before = DocumentText::Describe(doc->GetChemDoc());
    Run(*doc, Ids::color);
    EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), before);
    CViewerDoc::SetColorDialog([] { return std::array<int, 3>{255, 0, 0}; });
    Run(*doc, Ids::color);
    EXPECT_NE(DocumentText::Describe(doc->GetChemDoc()), before);
    // Clears the static dialog hook so later tests do not inherit it.
    CViewerDoc::SetColorDialog({});
}

TEST_F(DocumentMenu, TileMoleculesNeedsAViewWithHeight)
{
    // A height of 0 must leave nothing to undo, while 300 must record an undoable step.
    for (const int height : {0, 300}) {
        std::unique_ptr<CViewerDoc> doc = OpenButane();
        SizedView view;
        view.height = height;
        doc->AddView(&view);
        Run(*doc, Ids::tileMolecules);
        EXPECT_EQ(doc->GetProcessor().CanUndo(), height > 0) << height;
        // The view is destroyed before the document at the end of each pass, so it is removed
        // first to keep the document from holding a dangling pointer.
        doc->RemoveView(&view);
    }
}

} // namespace
