// The document menu's dialog items and Features > Add..., with the dialogs
// replaced by fakes that note which document they were shown on.

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdGroup.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

// A three-atom molfile with atoms in the order C, C, O joined by two single bonds. The
// element-table test depends on this order: selecting the first two atoms selects both carbons.
constexpr const char* ethanol = "ethanol\n  test\n\n"
                                "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    2.0000    1.4000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "  1  2  1  0\n  2  3  1  0\nM  END\n";

// Each dialog item, the hook it shows, and its state on an empty document,
// on ethanol with nothing selected and with one atom selected.
struct DialogRow {
    unsigned id;
    const char* name;
    // Expected results of Enabled on each of the three documents, in the order they are built in
    // EachItemIsEnabledWhenItsRuleApplies.
    bool empty;
    bool noneSelected;
    bool atomSelected;
};

// Each name must equal the name its fake records. Two items show a dialog under another name:
// displayFilter shows "visibleFilter" and elementTable shows "elementPicker". Rows that are true
// in every column need no document content at all.
const DialogRow dialogRows[] = {
    {Ids::pasteFromLocation, "pasteFromLocation", true, true, true},
    {Ids::selectFilter, "selectFilter", false, true, true},
    {Ids::group, "group", false, false, true},
    {Ids::properties, "properties", false, false, true},
    {Ids::displayStyle, "displayStyle", false, true, true},
    {Ids::displayFilter, "visibleFilter", false, true, true},
    {CommandIds::options, "options", true, true, true},
    {Ids::labelsAdd, "label", false, true, true},
    {Ids::crystalBuilder, "crystalBuilder", true, true, true},
    {Ids::elementProperties, "elementProperties", true, true, true},
    {Ids::elementTable, "elementPicker", false, false, true},
};

class DocumentDialogItems : public ScratchFolderTest {
protected:
    // Every dialog hook is replaced by a fake that appends its name and document to shown. The
    // properties fake also keeps the object it was given, the element picker returns
    // pickedElement, and the feature popup stores the offered items and returns chosenFeature. The
    // previous message hook is kept for TearDown.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        RegisterFileFormats(io);
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        using D = DocumentDialogs;
        // Builds one recording fake per name. The names are string literals, so the captured
        // pointer stays valid.
        const auto note = [this](const char* name) {
            return [this, name](CViewerDoc& doc) { shown.push_back({name, &doc}); };
        };
        D::displayStyle = note("displayStyle");
        D::selectFilter = note("selectFilter");
        D::visibleFilter = note("visibleFilter");
        D::group = note("group");
        D::label = note("label");
        D::pasteFromLocation = note("pasteFromLocation");
        D::options = note("options");
        D::crystalBuilder = note("crystalBuilder");
        D::elementProperties = note("elementProperties");
        D::properties = [this](CViewerDoc& doc, Object& object) {
            shown.push_back({"properties", &doc});
            propertiesOf = &object;
        };
        D::elementPicker = [this] {
            shown.push_back({"elementPicker", nullptr});
            return pickedElement;
        };
        D::featurePopup = [this](const DocumentDialogs::Items& items) {
            offered = items;
            return chosenFeature;
        };
    }
    // The dialog hooks are static members that capture this fixture. They are emptied before it is
    // destroyed, or a later test would call into a dead object.
    void TearDown() override
    {
        ClearDialogs();
        SetMessageHook(saved);
        ScratchFolderTest::TearDown();
    }

    static void ClearDialogs()
    {
        DocumentDialogs::displayStyle = {};
        DocumentDialogs::selectFilter = {};
        DocumentDialogs::visibleFilter = {};
        DocumentDialogs::group = {};
        DocumentDialogs::label = {};
        DocumentDialogs::pasteFromLocation = {};
        DocumentDialogs::options = {};
        DocumentDialogs::crystalBuilder = {};
        DocumentDialogs::elementProperties = {};
        DocumentDialogs::properties = {};
        DocumentDialogs::elementPicker = {};
        DocumentDialogs::featurePopup = {};
    }

    // Rewrites the same scratch file on each call, but every call returns a separate document with
    // its own tree.
    std::unique_ptr<CViewerDoc> OpenEthanol()
    {
        const std::string path = PathOf("ethanol.mol");
        std::ofstream(path) << ethanol;
        auto doc = std::make_unique<CViewerDoc>(io);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }

    static std::vector<Object*> Atoms(CViewerDoc& doc)
    {
        std::vector<Object*> atoms;
        DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), Atom::classType, false);
        // Collects the atoms in the order the walk yields them, which the tests take to be file
        // order.
        while (Object* atom = walk.GetNext())
            atoms.push_back(atom);
        return atoms;
    }

    // Selection runs as a CmdSelect through the document, as a user action would. atoms.at throws
    // if count exceeds the three atoms.
    static void SelectAtoms(CViewerDoc& doc, int count)
    {
        OrdCollection chosen;
        const std::vector<Object*> atoms = Atoms(doc);
        for (int i = 0; i < count; ++i)
            chosen.Add(atoms.at(i));
        CmdSelect select(chosen, 0, 0);
        ASSERT_TRUE(doc.ExecuteCommand(&select));
    }

    // Passing a CCmdUI asks for the item's state rather than running it. A handler that leaves
    // m_enabled unset counts as enabled, and the document must claim the id.
    static bool Enabled(CViewerDoc& doc, unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return ui.m_enabled.value_or(true);
    }

    // A null CCmdUI runs the item.
    static void Run(CViewerDoc& doc, unsigned id) { EXPECT_TRUE(doc.OnCmdMsg(id, nullptr)) << id; }

    struct Shown {
        std::string name;
        CViewerDoc* doc;
    };

    MoleculeIO io;
    std::vector<std::string> messages;
    std::vector<Shown> shown;
    Object* propertiesOf = nullptr;
    // nullopt makes the picker behave as if cancelled.
    std::optional<std::string> pickedElement;
    DocumentDialogs::Items offered;
    // 0 makes the popup behave as if closed without a choice.
    unsigned chosenFeature = 0;

private:
    MessageHook saved;
};

TEST_F(DocumentDialogItems, EachItemIsEnabledWhenItsRuleApplies)
{
    // Three documents, one per column of dialogRows: empty, ethanol with nothing selected, and
    // ethanol with one atom selected.
    CViewerDoc empty(io);
    std::unique_ptr<CViewerDoc> none = OpenEthanol();
    std::unique_ptr<CViewerDoc> atom = OpenEthanol();
    SelectAtoms(*atom, 1);
    for (const DialogRow& row : dialogRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Enabled(empty, row.id), row.empty);
        EXPECT_EQ(Enabled(*none, row.id), row.noneSelected);
        EXPECT_EQ(Enabled(*atom, row.id), row.atomSelected);
    }
}

TEST_F(DocumentDialogItems, ItemsWithoutTheirDialogStayDisabledAndDoNothing)
{
    // Empties every hook so each item lacks its dialog. Two selected atoms would satisfy every
    // selection rule, so any item left enabled comes from the missing dialog alone.
    ClearDialogs();
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    SelectAtoms(*doc, 2);
    const std::string before = DocumentText::Describe(doc->GetChemDoc());
    for (const DialogRow& row : dialogRows) {
        EXPECT_FALSE(Enabled(*doc, row.id)) << row.name;
        Run(*doc, row.id);
    }
    EXPECT_FALSE(Enabled(*doc, Ids::featuresAdd));
    Run(*doc, Ids::featuresAdd);
    // Running the disabled items must leave the document's description unchanged.
    EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), before);
}

TEST_F(DocumentDialogItems, EachItemShowsItsDialogOnItsDocument)
{
    // A second open document, so a dialog shown on any document but doc fails the document check.
    std::unique_ptr<CViewerDoc> other = OpenEthanol();
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    SelectAtoms(*doc, 1);
    for (const DialogRow& row : dialogRows) {
        // Cleared per row, so exactly one entry must come from this item.
        shown.clear();
        Run(*doc, row.id);
        ASSERT_EQ(shown.size(), 1u) << row.name;
        EXPECT_EQ(shown[0].name, row.name);
        // The element picker knows no document: the command it leads to does.
        if (row.id != Ids::elementTable) {
            EXPECT_EQ(shown[0].doc, doc.get()) << row.name;
        }
    }
    // The properties fake kept its object. With one atom selected, that is the document's first
    // atom.
    EXPECT_EQ(propertiesOf, Atoms(*doc).front());
}

TEST_F(DocumentDialogItems, GroupAppliesToADocumentWithAGroupAndNothingSelected)
{
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    SelectAtoms(*doc, 2);
    // Groups the two selected atoms. Clearing the selection afterwards shows the group item stays
    // enabled on the strength of the existing group alone.
    CmdGroup group("pair", true);
    ASSERT_TRUE(doc->ExecuteCommand(&group));
    CmdUnSelectAll none;
    ASSERT_TRUE(doc->ExecuteCommand(&none));
    EXPECT_TRUE(Enabled(*doc, Ids::group));
}

TEST_F(DocumentDialogItems, PropertiesNeedExactlyOneObject)
{
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    // Two selected atoms: the item is enabled, but running it shows no dialog.
    SelectAtoms(*doc, 2);
    // The rule asks for a selected object; the dialog for one alone.
    EXPECT_TRUE(Enabled(*doc, Ids::properties));
    Run(*doc, Ids::properties);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DocumentDialogItems, ElementTableChangesTheSelectedAtomsInOneStep)
{
    // The cancelled run comes first and must change neither the document nor the top undo text.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        std::unique_ptr<CViewerDoc> doc = OpenEthanol();
        SelectAtoms(*doc, 2);
        const std::string before = DocumentText::Describe(doc->GetChemDoc());
        const std::string undoBefore = doc->GetProcessor().UndoItem().text;
        pickedElement = cancel ? std::nullopt : std::optional<std::string>("N");
        Run(*doc, Ids::elementTable);
        if (cancel) {
            EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), before);
            EXPECT_EQ(doc->GetProcessor().UndoItem().text, undoBefore);
            continue;
        }
        std::vector<std::string> elements;
        for (Object* atom : Atoms(*doc))
            elements.push_back(static_cast<Atom*>(atom)->GetElementSymbol());
        // The two selected carbons become nitrogens; the unselected oxygen stays.
        EXPECT_EQ(elements, (std::vector<std::string>{"N", "N", "O"}));
        // One step undoes it.
        doc->OnCmdMsg(CommandIds::editUndo, nullptr);
        EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), before);
    }
}

TEST_F(DocumentDialogItems, FeaturesAddOffersTheKindsTheSelectionAllowsAndRunsTheOneChosen)
{
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    SelectAtoms(*doc, 2);
    ASSERT_TRUE(Enabled(*doc, Ids::featuresAdd));
    const std::string before = DocumentText::Describe(doc->GetChemDoc());

    // Closed without a choice: nothing.
    chosenFeature = 0;
    Run(*doc, Ids::featuresAdd);
    EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), before);
    // Exactly the enabled feature items, each once.
    std::vector<unsigned> offeredIds;
    // Every offered item must itself be enabled.
    for (const auto& [id, text] : offered) {
        EXPECT_TRUE(Enabled(*doc, id)) << text;
        offeredIds.push_back(id);
    }
    // Each listed feature item is offered exactly once when enabled and never when disabled.
    for (unsigned id : {Ids::featureAcceptor, Ids::featureAngle, Ids::featureLocation, Ids::featureDihedral,
                        Ids::featureDistance, Ids::featureDonor, Ids::featureExclusion, Ids::featureLine,
                        Ids::featurePoint, Ids::featureCentroid, Ids::featureNormal, Ids::featureRingAromatic,
                        Ids::featurePlane, Ids::featurePointOffset, Ids::featureQueryAtom, Ids::featureQueryBond,
                        Ids::featureShape})
        EXPECT_EQ(std::count(offeredIds.begin(), offeredIds.end(), id), Enabled(*doc, id) ? 1 : 0) << id;
    // Two selected atoms must allow a distance feature, which the rest of the test depends on.
    ASSERT_NE(std::find(offeredIds.begin(), offeredIds.end(), Ids::featureDistance), offeredIds.end());

    // Chosen: the same as the item itself.
    chosenFeature = Ids::featureDistance;
    Run(*doc, Ids::featuresAdd);
    // A second document with the same selection runs the distance item directly. Equal
    // descriptions show that the popup ran the same command.
    std::unique_ptr<CViewerDoc> direct = OpenEthanol();
    SelectAtoms(*direct, 2);
    Run(*direct, Ids::featureDistance);
    EXPECT_EQ(DocumentText::Describe(doc->GetChemDoc()), DocumentText::Describe(direct->GetChemDoc()));
    // The tree must also now hold a DistanceFeature.
    DescendentIterator features(doc->GetChemDoc().GetTreeRoot(), DistanceFeature::classType, false);
    EXPECT_NE(features.GetNext(), nullptr);
}

TEST_F(DocumentDialogItems, FeaturesAddIsDisabledWithoutASelection)
{
    std::unique_ptr<CViewerDoc> doc = OpenEthanol();
    EXPECT_FALSE(Enabled(*doc, Ids::featuresAdd));
}

} // namespace
