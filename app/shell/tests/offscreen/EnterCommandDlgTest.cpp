// The Enter Command box on the offscreen platform, running lines on a
// document of its own.

#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

namespace {

// The command history and the last command are static and shared by every dialog; each test saves
// them, starts with both empty and restores them in the destructor.
class EnterCommand : public testing::Test {
protected:
    // The script commands are registered once for the whole suite, before any test runs a line.
    static void SetUpTestSuite() { RegisterScriptCommands(*CommandRegistry::GetCommandRegistry()); }

    EnterCommand()
    {
        RegisterFileFormats(io);
        CEnterCommandDlg::GetHistory(m_savedHistory);
        m_savedLast = CEnterCommandDlg::lastCommand;
        CEnterCommandDlg::SetHistory({});
        CEnterCommandDlg::lastCommand.clear();
    }
    ~EnterCommand() override
    {
        // The dialog is closed before the document source is cleared and before doc, a member, is
        // destroyed.
        Close();
        CEnterCommandDlg::SetDocumentSource(nullptr);
        CEnterCommandDlg::SetHistory(m_savedHistory);
        CEnterCommandDlg::lastCommand = m_savedLast;
    }

    // Without a document source the dialog has no document, and Apply stays off.
    void UseDocument()
    {
        ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
        CEnterCommandDlg::SetDocumentSource([this] { return &doc; });
    }

    // Passing false returns the open dialog without making one; delivering the deferred deletes
    // destroys it, so the next call starts from no dialog.
    static void Close()
    {
        if (CEnterCommandDlg* open = CEnterCommandDlg::ShowEnterCommandDialog(false))
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QStringList Items(const QComboBox& box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }

    static std::vector<std::string> History()
    {
        std::vector<std::string> history;
        CEnterCommandDlg::GetHistory(history);
        return history;
    }

    // The assertion fails the test at once if the line could not be applied, instead of running
    // OnApply on a disabled button.
    void Apply(CEnterCommandDlg& dialog, const QString& line)
    {
        dialog.commandBox()->setEditText(line);
        ASSERT_TRUE(dialog.applyButton()->isEnabled());
        dialog.OnApply();
    }

    MoleculeIO io;
    CViewerDoc doc{io};

private:
    std::vector<std::string> m_savedHistory;
    std::string m_savedLast;
};

TEST_F(EnterCommand, FirstOpeningShowsTheExampleWithApplyOffWithoutDocument)
{
    // With an empty history and no last command, the first opening shows the example command.
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->commandBox()->currentText().toStdString(), CEnterCommandDlg::exampleCommand);
    EXPECT_EQ(dialog->windowTitle(), "Enter Command");
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
}

TEST_F(EnterCommand, OneInstanceUntilClosed)
{
    // False never creates a dialog; true returns the same instance while one is open, and both
    // close() and reject() end it once deferred deletes are delivered.
    EXPECT_EQ(CEnterCommandDlg::ShowEnterCommandDialog(false), nullptr);
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    EXPECT_EQ(CEnterCommandDlg::ShowEnterCommandDialog(true), dialog);
    Close();
    EXPECT_EQ(CEnterCommandDlg::ShowEnterCommandDialog(false), nullptr);
    CEnterCommandDlg::ShowEnterCommandDialog(true)->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CEnterCommandDlg::ShowEnterCommandDialog(false), nullptr);
}

TEST_F(EnterCommand, InitialTextFirstThenHistoryWithoutItsCaseVariants)
{
    CEnterCommandDlg::SetHistory({"select all", "Center", "CENTER", "fit"});
    CEnterCommandDlg::lastCommand = "center";
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    // The last command comes first, and history entries equal to it ignoring case are dropped:
    // "Center" and "CENTER" go, leaving select all and fit.
    EXPECT_EQ(Items(*dialog->commandBox()), (QStringList{"center", "select all", "fit"}));
    EXPECT_EQ(dialog->commandBox()->lineEdit()->selectedText(), "center");
    Close();
    CEnterCommandDlg::lastCommand.clear();
    // With no last command the first history entry is shown.
    dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    EXPECT_EQ(dialog->commandBox()->currentText(), "select all");
}

TEST_F(EnterCommand, ApplyDisabledWithoutText)
{
    UseDocument();
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    // With a document the example text enables Apply, and empty text disables it.
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    dialog->commandBox()->setEditText("");
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
}

TEST_F(EnterCommand, ACaseVariantMovesToTheFrontAsTyped)
{
    UseDocument();
    const std::string typed = "GetProperty atom label=\"*\":index=?";
    CEnterCommandDlg::SetHistory({"select all", CEnterCommandDlg::exampleCommand});
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    Apply(*dialog, QString::fromStdString(typed));
    // The typed line replaces its case variant, the example command, and goes to the front as
    // typed, so the history keeps two entries and the box lists two items.
    EXPECT_EQ(History(), (std::vector<std::string>{typed, "select all"}));
    EXPECT_EQ(Items(*dialog->commandBox()).first().toStdString(), typed);
    EXPECT_EQ(dialog->commandBox()->count(), 2);
    EXPECT_EQ(CEnterCommandDlg::lastCommand, typed);
    const QString result = dialog->resultsField()->toPlainText();
    EXPECT_FALSE(result.isEmpty());
    EXPECT_FALSE(result.startsWith("## Command Failed ##"));
    // A query is no step of the history.
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.GetProcessor().CanRedo());
}

TEST_F(EnterCommand, FailuresStayOutOfTheHistory)
{
    UseDocument();
    CEnterCommandDlg::SetHistory({"fit"});
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    Apply(*dialog, "nosuchcommand at all");
    // Neither failure enters the history, yet the last command still records the last failed line.
    EXPECT_EQ(dialog->resultsField()->toPlainText(), "## Command Failed ##\nCould not find command");
    Apply(*dialog, "getproperty nothing");
    EXPECT_TRUE(dialog->resultsField()->toPlainText().startsWith("## Command Failed ##"));
    EXPECT_EQ(History(), std::vector<std::string>{"fit"});
    EXPECT_EQ(CEnterCommandDlg::lastCommand, "getproperty nothing");
}

TEST(EnterCommandResult, CutBeforeASplitCharacter)
{
    // The limit counts bytes: a string of exactly the limit is kept whole, and one 5 bytes longer
    // is cut to it.
    const std::size_t limit = CEnterCommandDlg::maxResultLength;
    EXPECT_EQ(CEnterCommandDlg::CutResult(std::string(limit, 'a')).size(), limit);
    EXPECT_EQ(CEnterCommandDlg::CutResult(std::string(limit + 5, 'a')).size(), limit);
    // "é" takes bytes limit-1 and limit: it is left out whole.
    const std::string split = std::string(limit - 1, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(CEnterCommandDlg::CutResult(split), std::string(limit - 1, 'a'));
    // A three-byte character ending right at the limit stays.
    const std::string fits = std::string(limit - 3, 'a') + "\xE2\x82\xAC" + "tail";
    EXPECT_EQ(CEnterCommandDlg::CutResult(fits), std::string(limit - 3, 'a') + "\xE2\x82\xAC");
}

} // namespace
