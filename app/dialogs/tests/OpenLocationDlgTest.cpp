#include "app/dialogs/COpenLocationDlg.h"

#include "app/dialogs/DialogStrings.h"
#include "app/dialogs/tests/DialogSettings.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/ScriptedPeer.h"
#include "import/url/URLSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using History = std::vector<std::string>;

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OpenLocation : public testing::Test {
protected:
    OpenLocation()
    {
        RegisterFileFormats(io);
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        COpenLocationDlg::SetLastUrl("");
        COpenLocationDlg::SetHistory({});
    }
    ~OpenLocation() override
    {
        SetMessageHook(saved);
        COpenLocationDlg::SetDocumentOpener(nullptr);
    }

    static History Current()
    {
        History history;
        COpenLocationDlg::GetHistory(history);
        return history;
    }
    static int AtomCount(CViewerDoc& doc) { return doc.GetChemDoc().GetTreeRoot()->GetNumDescendents(Atom::classType); }
    // Serves 1orc.pdb once, or answers with status.
    static ScriptedPeer::Script Serve(const std::string& status, const std::string& body)
    {
        return [status, body](PeerConnection& c) {
            c.ReadHeader();
            c.Send("HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        };
    }

    MoleculeIO io;
    MessageHook saved;
    std::vector<std::string> messages;
    const std::string pdb = FileText(ZYL_PDB_DIR "/1orc.pdb");
};

} // namespace

TEST_F(OpenLocation, HistoryUpdates)
{
    const std::string defaultUrl = Current().front();
    EXPECT_EQ(Current().size(), 1u);
    EXPECT_EQ(defaultUrl.rfind("https://", 0), 0u);

    struct Case {
        History before;
        const char* url;
        bool moveToFront;
        History after;
    };
    const Case cases[] = {
        {{"http://a/x.pdb", "http://b/y.pdb"}, "HTTP://B/Y.PDB", true, {"HTTP://B/Y.PDB", "http://a/x.pdb"}},
        {{"http://a/x.pdb", "http://b/y.pdb"}, "http://c/z.pdb", true, {"http://c/z.pdb", "http://a/x.pdb", "http://b/y.pdb"}},
        {{"http://a/x.pdb", "http://b/y.pdb"}, "HTTP://B/Y.PDB", false, {"http://a/x.pdb", "http://b/y.pdb"}},
        {{"http://a/x.pdb"}, "http://c/z.pdb", false, {"http://a/x.pdb", "http://c/z.pdb"}},
        {{"http://a/x.pdb"}, "ftp://me:secret@host/p.pdb", true, {"ftp://me@host/p.pdb", "http://a/x.pdb"}},
    };
    for (const Case& c : cases) {
        COpenLocationDlg::SetHistory(c.before);
        COpenLocationDlg::AddToHistory(c.url, c.moveToFront);
        EXPECT_EQ(Current(), c.after) << c.url;
    }
    COpenLocationDlg::SetHistory({});
    EXPECT_EQ(Current(), History{defaultUrl});
}

TEST_F(OpenLocation, PasswordsNeverEnterTheHistory)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://user:pw@host/a.pdb", "http://user@host/a.pdb"},
        {"ftp://user:p:w@host:21/a", "ftp://user@host:21/a"},
        {"http://host:8080/a@b.pdb", "http://host:8080/a@b.pdb"},
        {"http://user@host/a.pdb", "http://user@host/a.pdb"},
        {"/local/path:x@y", "/local/path:x@y"},
    };
    for (const auto& [url, kept] : cases)
        EXPECT_EQ(COpenLocationDlg::WithoutPassword(url), kept) << url;

    COpenLocationDlg::SetHistory({"ftp://anna:hunter2@example.org/1orc.pdb"});
    QSettings settings = ProgramSettings();
    SaveProfileStringList(settings, "Settings", "Url History", Current());
    settings.sync();
    const std::string text = SettingsFileText();
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_NE(text.find("ftp://anna@example.org/1orc.pdb"), std::string::npos) << text;
}

TEST_F(OpenLocation, OpensWithTheLastUrlThenTheHistory)
{
    COpenLocationDlg::SetHistory({"http://a/x.pdb", "http://b/y.pdb"});
    COpenLocationDlg::SetLastUrl("HTTP://B/Y.PDB");
    COpenLocationDlg dialog(nullptr);
    dialog.show();
    const QComboBox& box = *dialog.GetUrlBox();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), "HTTP://B/Y.PDB");
    EXPECT_EQ(box.itemText(1), "http://a/x.pdb");
    EXPECT_EQ(box.currentText(), "HTTP://B/Y.PDB");
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    dialog.GetUrlBox()->setEditText("");
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Open Network Document");
}

TEST_F(OpenLocation, EmptyHistoryAndNoLastUrlDisableOk)
{
    SetUrlHistory({});
    COpenLocationDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(dialog.GetUrlBox()->count(), 0);
}

TEST_F(OpenLocation, PastesTheAtomsThatThePathGives)
{
    CViewerDoc byPath(io);
    ASSERT_TRUE(byPath.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    ScriptedPeer peer({Serve("200 OK", pdb)});
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/1orc.pdb";

    CViewerDoc target(io);
    COpenLocationDlg dialog(&target, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Paste From Location");
    QTimer::singleShot(0, &dialog, [&] {
        dialog.GetUrlBox()->setEditText(QString::fromStdString(url));
        dialog.GetOkButton()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << (messages.empty() ? "" : messages.front());
    peer.Join();
    EXPECT_EQ(AtomCount(target), AtomCount(byPath));
    EXPECT_EQ(Current().front(), url);
    EXPECT_EQ(COpenLocationDlg::GetLastUrl(), url);
}

TEST_F(OpenLocation, FailedReadKeepsTheDialogOpen)
{
    ScriptedPeer peer({Serve("404 Not Found", "no such file")});
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/missing.pdb";
    CViewerDoc target(io);
    COpenLocationDlg dialog(&target, nullptr);
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.GetUrlBox()->setEditText(QString::fromStdString(url));
        dialog.OnOK();
        stillOpen = dialog.isVisible();
        dialog.done(-1);
    });
    EXPECT_EQ(dialog.exec(), -1);
    peer.Join();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Current(), History{LoadResourceString(DialogStringIds::defaultUrl)});
}

TEST_F(OpenLocation, CancelStopsTheReadAndKeepsTheDialog)
{
    // The server answers nothing until the reader gives up.
    ScriptedPeer peer({[](PeerConnection& c) {
        c.ReadHeader();
        c.ReadToEnd();
    }});
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/slow.pdb";
    CViewerDoc target(io);
    COpenLocationDlg dialog(&target, nullptr);
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.GetUrlBox()->setEditText(QString::fromStdString(url));
        // Pressed while the read waits for the server.
        QMetaObject::invokeMethod(&dialog, [&] {
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }, Qt::QueuedConnection);
        dialog.OnOK();
        stillOpen = dialog.isVisible();
        dialog.done(-1);
    });
    EXPECT_EQ(dialog.exec(), -1);
    peer.Join();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(AtomCount(target), 0);
    EXPECT_EQ(Current(), History{LoadResourceString(DialogStringIds::defaultUrl)});
}

TEST_F(OpenLocation, TargetClosedUnderTheOpenDialogCancelsIt)
{
    QPointer<CViewerDoc> target = new CViewerDoc(io);
    COpenLocationDlg dialog(target, nullptr);
    QTimer::singleShot(0, target, [&target] { target->OnCloseDocument(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(target, nullptr);
    // OK after the close reads nothing, nor opens a document instead.
    bool opened = false;
    COpenLocationDlg::SetDocumentOpener([&opened](const std::string&) { return opened = true; });
    dialog.GetUrlBox()->setEditText("http://127.0.0.1:9/x.pdb");
    dialog.OnOK();
    EXPECT_FALSE(opened);
    EXPECT_EQ(COpenLocationDlg::GetLastUrl(), "http://127.0.0.1:9/x.pdb");
}
