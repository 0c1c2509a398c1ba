// The clipboard: the formats a copy offers, its rendering, and Paste's
// choice among the formats, also of data from other programs.

#include "app/shell/CCmdUI.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerSrvrItem.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <fstream>
#include <memory>
#include <sstream>

using namespace Orlun_MolecularDataModel;
using namespace DocumentText;

namespace {

// Counts what the iterator yields for classType below the document's tree root, stopping at the
// first null from GetNext; the false argument is passed through unchanged.
long CountOf(const ChemDoc& doc, unsigned classType)
{
    long count = 0;
    DescendentIterator walk(doc.GetTreeRoot(), classType, false);
    while (walk.GetNext() != nullptr)
        ++count;
    return count;
}

// Counts every object the unfiltered walk yields whose IsSelected is true; the tests use it to
// check that a copied document carries no selection.
long CountSelected(const ChemDoc& doc)
{
    long count = 0;
    DescendentIterator walk(doc.GetTreeRoot(), false);
    while (const Object* object = walk.GetNext())
        count += object->IsSelected() ? 1 : 0;
    return count;
}

// Binary mode keeps the bytes exactly as stored, with no line-ending changes, so the text can be
// compared byte for byte with the clipboard's molfile text.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets registered formats, a message hook that collects texts into m_messages, and a
// clipboard that is only m_clipboard, so Copy and Paste meet in this fixture and no system
// clipboard is used.
class Clipboard : public testing::Test {
protected:
    Clipboard()
    {
        RegisterFileFormats(m_io);
        // The previous hook is kept and put back in the destructor, so later code does not call a
        // lambda that points into a destroyed fixture.
        m_savedMessage = SetMessageHook([this](const std::string& text) { m_messages.push_back(text); });
        // The setter takes the QMimeData into m_clipboard, and reset deletes the one held before;
        // the getter hands back the same pointer without giving up ownership, so Paste reads what
        // the last Copy stored.
        CViewerDoc::SetClipboard([this](QMimeData* data) { m_clipboard.reset(data); },
                                 [this] { return m_clipboard.get(); });
    }
    ~Clipboard() override
    {
        // Both clipboard functions are cleared before the members are destroyed, so the document
        // code keeps no lambdas that capture this fixture.
        CViewerDoc::SetClipboard({}, {});
        SetMessageHook(m_savedMessage);
    }

    // 1orc with everything selected, copied.
    std::unique_ptr<CViewerDoc> CopyAllOf1orc()
    {
        // The document is opened, everything is selected and then copied, in that order; the
        // document is returned so tests can compare the copy with its source.
        auto doc = std::make_unique<CViewerDoc>(m_io);
        EXPECT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
        CmdSelectAll all;
        EXPECT_TRUE(doc->ExecuteCommand(&all));
        doc->OnEditCopy();
        return doc;
    }

    // Null when the clipboard is empty or holds a plain QMimeData rather than a CViewerSrvrItem,
    // so tests check it before they use it.
    const CViewerSrvrItem* Item() const { return dynamic_cast<const CViewerSrvrItem*>(m_clipboard.get()); }

    MoleculeIO m_io;
    std::unique_ptr<QMimeData> m_clipboard;
    std::vector<std::string> m_messages;
    MessageHook m_savedMessage;
};

TEST_F(Clipboard, CopyHoldsTheSelectionUnselectedAndOffersMolfilesForAtoms)
{
    auto doc = CopyAllOf1orc();
    ASSERT_NE(Item(), nullptr);
    // The order is part of the contract: native first, then the two molfile forms.
    EXPECT_EQ(Item()->formats(), QStringList({CViewerSrvrItem::nativeFormat, CViewerSrvrItem::molfileFormat,
                                             CViewerSrvrItem::molfileText}));
    EXPECT_EQ(CountOf(Item()->GetChemDoc(), Atom::classType), CountOf(doc->GetChemDoc(), Atom::classType));
    // The copy has as many atoms as the source, but the objects in it are not selected, although
    // the source had everything selected.
    EXPECT_EQ(CountSelected(Item()->GetChemDoc()), 0);
    EXPECT_TRUE(doc->CanPaste());
}

TEST_F(Clipboard, WithoutAtomsOnlyTheNativeFormat)
{
    auto copy = std::make_unique<ChemDoc>();
    // A molecule with no atoms gives only the native format, and the molfile data asked for anyway
    // comes back empty.
    new Molecule(copy->GetTreeRoot());
    CViewerSrvrItem item(std::move(copy));
    EXPECT_EQ(item.formats(), QStringList{CViewerSrvrItem::nativeFormat});
    EXPECT_TRUE(item.data(CViewerSrvrItem::molfileFormat).isEmpty());
}

TEST_F(Clipboard, AQueryOffersMolfilesWithoutAtoms)
{
    auto copy = std::make_unique<ChemDoc>();
    // A query with no atoms still offers both molfile forms and gives non-empty molfile data.
    new Query(copy->GetTreeRoot());
    CViewerSrvrItem item(std::move(copy));
    EXPECT_EQ(item.formats(), QStringList({CViewerSrvrItem::nativeFormat, CViewerSrvrItem::molfileFormat,
                                          CViewerSrvrItem::molfileText}));
    EXPECT_FALSE(item.data(CViewerSrvrItem::molfileFormat).isEmpty());
}

TEST_F(Clipboard, EmptyMolfileIsFiveLengthPrefixedLines)
{
    const std::string empty = CViewerSrvrItem::EmptyMolfile();
    // Each record starts with a length byte; the first, 5, is the length of "Empty".
    EXPECT_EQ(empty.substr(0, 6), "\x05"
                                  "Empty");
    EXPECT_EQ(static_cast<unsigned char>(empty[6]), 52);
    // UnpackMolfile drops the length bytes and ends each record with a newline; here that gives
    // five lines, the third of them empty.
    EXPECT_EQ(CViewerSrvrItem::UnpackMolfile(empty),
              "Empty\n  Orxeline          3D                             0\n\n"
              "  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n");
}

TEST_F(Clipboard, CopyThenPasteAddsTheCopiedObjects)
{
    auto source = CopyAllOf1orc();
    CViewerDoc target(m_io);
    // The target is a new, empty document, so after Paste its atom count must equal the source's;
    // the paste also marks it modified and shows no message.
    target.OnEditPaste();
    EXPECT_EQ(CountOf(target.GetChemDoc(), Atom::classType), CountOf(source->GetChemDoc(), Atom::classType));
    EXPECT_TRUE(target.IsModified());
    EXPECT_TRUE(m_messages.empty());
}

// Copy is offered for any document with objects; with nothing selected it
// copies the whole document, which pastes into a new one as it was.
TEST_F(Clipboard, CopyWithoutASelectionCopiesTheWholeDocument)
{
    CViewerDoc empty(m_io);
    CCmdUI emptyState(CommandIds::editCopy);
    // OnCmdMsg returns true when it handles the command; with a CCmdUI it only sets the enabled
    // state, which is false for an empty document.
    ASSERT_TRUE(empty.OnCmdMsg(CommandIds::editCopy, &emptyState));
    EXPECT_EQ(emptyState.m_enabled, false);

    CViewerDoc source(m_io);
    ASSERT_TRUE(source.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    CmdUnSelectAll none;
    ASSERT_TRUE(source.ExecuteCommand(&none));
    ASSERT_FALSE(source.IsAnySelected());
    CCmdUI state(CommandIds::editCopy);
    ASSERT_TRUE(source.OnCmdMsg(CommandIds::editCopy, &state));
    EXPECT_EQ(state.m_enabled, true);
    // With a null CCmdUI the command runs, and the copy it makes is checked through Item.
    ASSERT_TRUE(source.OnCmdMsg(CommandIds::editCopy, nullptr));
    ASSERT_NE(Item(), nullptr);

    CViewerDoc target(m_io);
    ASSERT_TRUE(target.OnCmdMsg(CommandIds::editPaste, nullptr));
    // Paste selects what it pasted.
    ASSERT_TRUE(target.ExecuteCommand(&none));
    // FirstDifference returns an empty string when the two descriptions match.
    EXPECT_EQ(FirstDifference(Describe(target.GetChemDoc()), Describe(source.GetChemDoc())), "");
    EXPECT_TRUE(m_messages.empty());
}

// Within the program Paste takes the copy's objects: the same as pasting its
// native data, and undone like it.
TEST_F(Clipboard, OwnCopyPastesAsItsNativeData)
{
    auto source = CopyAllOf1orc();
    QMimeData native;
    // Only the native bytes go into a new QMimeData, so fromBytes has to decode them, while
    // fromCopy pastes from the full clipboard item.
    native.setData(CViewerSrvrItem::nativeFormat, m_clipboard->data(CViewerSrvrItem::nativeFormat));
    CViewerDoc fromBytes(m_io);
    // Both targets start from FeCO5.mol, so the paste adds to existing contents and does not fill
    // an empty document.
    ASSERT_TRUE(fromBytes.OnOpenDocument(ZYL_MDL_DIR "/FeCO5.mol"));
    ASSERT_TRUE(fromBytes.PasteMimeData(native));
    CViewerDoc fromCopy(m_io);
    ASSERT_TRUE(fromCopy.OnOpenDocument(ZYL_MDL_DIR "/FeCO5.mol"));
    const std::string before = Describe(fromCopy.GetChemDoc());
    ASSERT_TRUE(fromCopy.PasteMimeData(*m_clipboard));
    EXPECT_EQ(FirstDifference(Describe(fromCopy.GetChemDoc()), Describe(fromBytes.GetChemDoc())), "");
    // Twice from the one copy.
    ASSERT_TRUE(fromCopy.PasteMimeData(*m_clipboard));
    // FeCO5.mol gives 11 atoms, and each of the two pastes adds all of 1orc's atoms.
    EXPECT_EQ(CountOf(fromCopy.GetChemDoc(), Atom::classType), 11 + 2 * CountOf(source->GetChemDoc(), Atom::classType));
    // One Undo for each paste must bring back the description taken before the first paste.
    ASSERT_TRUE(fromCopy.GetProcessor().Undo());
    ASSERT_TRUE(fromCopy.GetProcessor().Undo());
    EXPECT_EQ(FirstDifference(Describe(fromCopy.GetChemDoc()), before), "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(Clipboard, EachFormatPastesAlone)
{
    auto source = CopyAllOf1orc();
    const long atoms = CountOf(source->GetChemDoc(), Atom::classType);
    // Each molfile format is put alone in its own QMimeData and pasted into a fresh document, so
    // Paste cannot fall back on another format.
    for (const char* format : {CViewerSrvrItem::molfileFormat, CViewerSrvrItem::molfileText}) {
        QMimeData data;
        data.setData(format, m_clipboard->data(format));
        CViewerDoc target(m_io);
        EXPECT_TRUE(target.PasteMimeData(data)) << format;
        EXPECT_EQ(CountOf(target.GetChemDoc(), Atom::classType), atoms) << format;
    }
}

// A title longer than a record holds is packed over several and pasted
// whole, from either molfile format.
TEST_F(Clipboard, LongTitleIsCopiedAndPastedWhole)
{
    std::string title;
    // 600 characters in a repeating A to Z cycle, so a title cut short or joined in the wrong
    // order fails the label check.
    for (int i = 0; i < 600; ++i)
        title += static_cast<char>('A' + i % 26);
    const std::string file = FileText(ZYL_MDL_DIR "/FeCO5.mol");
    QMimeData foreign;
    // substr from the first newline keeps that newline and everything after it, so only the title
    // line of FeCO5.mol is replaced.
    foreign.setData(CViewerSrvrItem::molfileText, QByteArray::fromStdString(title + file.substr(file.find('\n'))));
    CViewerDoc source(m_io);
    ASSERT_TRUE(source.PasteMimeData(foreign));
    CmdSelectAll all;
    ASSERT_TRUE(source.ExecuteCommand(&all));
    // The long title is copied back out of the program, so the molfile records on the clipboard
    // are the program's own packing.
    source.OnEditCopy();
    for (const char* format : {CViewerSrvrItem::molfileFormat, CViewerSrvrItem::molfileText}) {
        QMimeData data;
        data.setData(format, m_clipboard->data(format));
        CViewerDoc target(m_io);
        ASSERT_TRUE(target.PasteMimeData(data)) << format;
        DescendentIterator molecules(target.GetChemDoc().GetTreeRoot(), Molecule::classType, false);
        const Object* molecule = molecules.GetNext();
        ASSERT_NE(molecule, nullptr) << format;
        EXPECT_EQ(molecule->GetLabel(), title) << format;
        EXPECT_EQ(CountOf(target.GetChemDoc(), Atom::classType), 11) << format;
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(Clipboard, ForeignMolfileTextPastes)
{
    QMimeData data;
    data.setData(CViewerSrvrItem::molfileText, QByteArray::fromStdString(FileText(ZYL_MDL_DIR "/FeCO5.mol")));
    CViewerDoc target(m_io);
    ASSERT_TRUE(target.PasteMimeData(data));
    EXPECT_EQ(CountOf(target.GetChemDoc(), Atom::classType), 11);
}

TEST_F(Clipboard, NativeDataComesFirst)
{
    auto source = CopyAllOf1orc();
    QMimeData data;
    // The molfile text is set first and the native data second; the atom count must then equal
    // 1orc's count and not FeCO5's 11, so Paste chooses native whatever the order the data was set
    // in.
    data.setData(CViewerSrvrItem::molfileText, QByteArray::fromStdString(FileText(ZYL_MDL_DIR "/FeCO5.mol")));
    data.setData(CViewerSrvrItem::nativeFormat, m_clipboard->data(CViewerSrvrItem::nativeFormat));
    CViewerDoc target(m_io);
    ASSERT_TRUE(target.PasteMimeData(data));
    EXPECT_EQ(CountOf(target.GetChemDoc(), Atom::classType), CountOf(source->GetChemDoc(), Atom::classType));
}

TEST_F(Clipboard, DamagedDataShowsAMessageAndChangesNothing)
{
    // The sketch format is included even though Copy does not offer it. Each format is tried with
    // empty bytes and with bytes that hold no molecule.
    for (const char* format : {CViewerSrvrItem::nativeFormat, CViewerSrvrItem::molfileFormat,
                               CViewerSrvrItem::sketchFormat, CViewerSrvrItem::molfileText}) {
        for (const QByteArray& bytes : {QByteArray(), QByteArray::fromStdString("\x07garbage\x01\x02\x03 not a molecule")}) {
            CViewerDoc target(m_io);
            ASSERT_TRUE(target.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
            const std::string before = Describe(target.GetChemDoc());
            QMimeData data;
            data.setData(format, bytes);
            // The messages are cleared for each case, so every failure must show its own message.
            m_messages.clear();
            // Every case must fail, show a message and leave the opened 1orc document as described
            // before the paste.
            EXPECT_FALSE(target.PasteMimeData(data)) << format;
            EXPECT_FALSE(m_messages.empty()) << format;
            EXPECT_EQ(FirstDifference(Describe(target.GetChemDoc()), before), "") << format;
        }
    }
}

// Other programs read the molfile text: RDKit finds the copied atoms and
// bonds in it (fixture by data/clipboard/count_with_rdkit.py).
TEST_F(Clipboard, MolfileTextReadByRDKitHoldsTheCopiedAtomsAndBonds)
{
    CViewerDoc doc(m_io);
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_MDL_DIR "/cdk2.sdf"));
    CmdSelectAll all;
    ASSERT_TRUE(doc.ExecuteCommand(&all));
    doc.OnEditCopy();
    ASSERT_NE(Item(), nullptr);
    const QByteArray text = m_clipboard->data(CViewerSrvrItem::molfileText);
    const std::string fixture = FileText(ZYL_CLIPBOARD_DIR "/cdk2-copy.mol");
    // On a mismatch the new text is written to the temp folder and the test fails without
    // stopping, so the atom and bond counts below are still checked.
    if (text.toStdString() != fixture) {
        std::ofstream(testing::TempDir() + "cdk2-copy.mol", std::ios::binary) << text.toStdString();
        ADD_FAILURE() << "the molfile text changed: written to " << testing::TempDir() << "cdk2-copy.mol";
    }
    std::istringstream counts(FileText(ZYL_CLIPBOARD_DIR "/rdkit-counts.txt"));
    long atoms = 0;
    long bonds = 0;
    // The file holds two numbers separated by whitespace, atoms first and then bonds; they are
    // compared with the counts in the copied document.
    counts >> atoms >> bonds;
    EXPECT_EQ(CountOf(doc.GetChemDoc(), Atom::classType), atoms);
    EXPECT_EQ(CountOf(doc.GetChemDoc(), Bond::classType), bonds);
}

} // namespace
