// "selectcallback" against a fake service on 127.0.0.1: records and sockets
// shared as the fields say, the lines a selection sends, and silence once the
// service has gone.

#include "app/shell/CSelectionSocket.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CmdSetSelectCallback.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/SelectionConnection.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Orlun_MolecularDataModel;

// Every test starts with 1orc.pdb open in a CViewerDoc, and with a server listening on a loopback
// port that plays the peer service.
class SelectionConnectionTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps references to argc and argv, so they are static to outlive it. It
        // is made once, only if no application exists yet, and later suites reuse it.
        static int argc = 1;
        static char name[] = "shell_core_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            new QCoreApplication(argc, argv);
    }

    void SetUp() override
    {
        RegisterFileFormats(io);
        // Listening with no port chosen takes a free one, which Fields reads back through
        // serverPort.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        // Messages are captured rather than shown; the first test expects none at all.
        oldHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        doc = std::make_unique<CViewerDoc>(io);
        ASSERT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    }

    void TearDown() override
    {
        SelectionConnection::CloseAll();
        doc.reset();
        // Nothing returns to an event loop here, so pending deferred deletions of sockets and
        // connections are run now, before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageHook(oldHook);
    }

    std::unique_ptr<CmdSetSelectCallback> Make(const std::string& fields)
    {
        // Create returns a base pointer, or null when it rejects the fields; the unique_ptr owns
        // the result.
        return std::unique_ptr<CmdSetSelectCallback>(
            static_cast<CmdSetSelectCallback*>(CmdSetSelectCallback::Create(fields.c_str())));
    }

    std::string Fields(const char* className, const char* tag) const
    {
        return std::string(className) + " on 127.0.0.1 " + std::to_string(server.serverPort()) + " sel1 " + tag;
    }

    static std::string ReadBytes(QTcpSocket* peer, size_t count)
    {
        std::string got;
        QElapsedTimer clock;
        clock.start();
        // Polls for up to five seconds, pumping events so the application side can send. On
        // timeout it returns what has arrived, and the comparison fails.
        while (got.size() < count && clock.elapsed() < 5000) {
            QCoreApplication::processEvents();
            peer->waitForReadyRead(10);
            got += peer->readAll().toStdString();
        }
        return got;
    }

    MoleculeIO io;
    QTcpServer server;
    std::unique_ptr<CViewerDoc> doc;
    MessageHook oldHook = nullptr;
    std::vector<std::string> messages;
};

TEST_F(SelectionConnectionTest, OneTagTwoClassesOneRecordTwoTagsOneSocket)
{
    const auto atoms = Make(Fields("Atom", "t1"));
    ASSERT_NE(atoms, nullptr);
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    // On connecting, the record first sends "mirrorid sel1\r\n": 15 bytes, naming the id from the
    // fields.
    EXPECT_EQ(ReadBytes(peer, 15), "mirrorid sel1\r\n");

    const auto bonds = Make(Fields("Bond", "t1"));
    ASSERT_NE(bonds, nullptr);
    // The same tag with another class reuses the record. A new tag makes a new record, yet it
    // still shares the one socket, so no second connection reaches the server.
    EXPECT_EQ(bonds->GetConnection(), atoms->GetConnection());
    const auto other = Make(Fields("Atom", "t2"));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->GetConnection(), atoms->GetConnection());
    EXPECT_EQ(other->GetConnection()->socket, atoms->GetConnection()->socket);
    EXPECT_FALSE(server.waitForNewConnection(100));

    ASSERT_TRUE(doc->ExecuteCommand(atoms.get()));
    DescendentIterator it(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    auto* atom = static_cast<Object*>(it.GetNext());
    CmdSelect select(atom, 0, 0);
    ASSERT_TRUE(doc->ExecuteCommand(&select));
    // A selection is sent as its class, "+" with the object's invariant, and the tag, ending in CR
    // LF.
    const std::string expected = "SelectionChanged Atom +" + atom->GetInvariant() + " t1\r\n";
    EXPECT_EQ(ReadBytes(peer, expected.size()), expected);

    // The service goes: later changes send nothing, and nothing breaks.
    peer->abort();
    QElapsedTimer clock;
    clock.start();
    // The loss of the peer is noticed only through events. The shared socket pointer is then
    // cleared in both records.
    while (atoms->GetConnection()->socket != nullptr && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(atoms->GetConnection()->socket, nullptr);
    EXPECT_EQ(other->GetConnection()->socket, nullptr);
    atom->UnSelect(false);
    EXPECT_TRUE(messages.empty());
}

// A service that takes nothing: the connection closes once the bound of
// unsent bytes is reached, rather than holding them without end.
TEST_F(SelectionConnectionTest, PeerNotReadingIsClosedAtTheBound)
{
    SelectionConnection* record = SelectionConnection::FindOrMake("127.0.0.1", server.serverPort(), "sel1", "t1");
    ASSERT_NE(record->socket, nullptr);
    ASSERT_TRUE(server.waitForNewConnection(5000));
    const std::string line(64 * 1024, 'x');
    qint64 sent = 0;
    // The server never reads, so unsent bytes pile up in 64 KiB lines. The loop stops once the
    // socket closes itself; it must do so before four times maxUnsent have been sent.
    while (record->socket != nullptr && !record->socket->IsClosed() && sent < 4 * CLineSocket::maxUnsent) {
        record->socket->SendLine(line);
        sent += static_cast<qint64>(line.size());
    }
    EXPECT_LT(sent, 4 * CLineSocket::maxUnsent);
    QElapsedTimer clock;
    clock.start();
    while (record->socket != nullptr && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(record->socket, nullptr);
}

TEST_F(SelectionConnectionTest, FieldsAndClassesThatMakeNoCommand)
{
    EXPECT_EQ(Make(Fields("NoSuchClass", "t1")), nullptr);
    // Port 0 is refused.
    EXPECT_EQ(Make("Atom on 127.0.0.1 0 sel1 t1"), nullptr);
    SelectionConnection::SetRequiredHost("10.0.0.1");
    EXPECT_EQ(Make(Fields("Atom", "t1")), nullptr);
    SelectionConnection::SetRequiredHost({});
    // None of the refused commands may have opened a connection.
    EXPECT_FALSE(server.waitForNewConnection(50));
}

} // namespace
