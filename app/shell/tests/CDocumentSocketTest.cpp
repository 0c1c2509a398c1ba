// A document's connection against a fake service on 127.0.0.1: the replies
// byte for byte, a bounded line, a rejected handshake, and lines that pause,
// close their document or arrive while one runs.

#include "app/shell/CDocumentSocket.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "app/shell/ProgramServices.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "import/formats/Importer.h"
#include "platform/CException.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::Command;
using Orlun_MolecularDataModel::MoleculeIO;

// A pause that handles events, as the program's does: lines and a
// disconnect arrive while a line runs.
class EventPumpingServices : public ProgramServices {
public:
    void PauseSeconds(double seconds) override
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// "closedocument": closes the document at the next idle turn, as the
// program's own closing does.
CViewerDoc* documentToClose = nullptr;
class CloseDocumentCommand : public Command {
public:
    static Command* Create(const char*) { return new CloseDocumentCommand; }
    Command* Copy() const override { return new CloseDocumentCommand; }
    bool Do(ChemDoc*) override
    {
        CViewerDoc::AddPendingClose(std::exchange(documentToClose, nullptr));
        return true;
    }
    std::string GetName() const override { return "Close"; }
    bool IsUndoable() const override { return false; }
};

class CDocumentSocketTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "shell_core_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            application = new QCoreApplication(argc, argv);
        RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
        CommandRegistry::GetCommandRegistry()->Register("closedocument", &CloseDocumentCommand::Create);
    }

    void SetUp() override
    {
        RegisterFileFormats(io);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        oldHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        doc = new CViewerDoc(io);
        doc->SetTitle("abc");
    }

    void TearDown() override
    {
        delete doc.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageHook(oldHook);
    }

    // Connects the document and takes the connection on the service's side.
    QTcpSocket* Connect(bool handshake = true)
    {
        doc->AttachControlLink("127.0.0.1", server.serverPort(), "doc1");
        EXPECT_TRUE(server.waitForNewConnection(5000));
        QTcpSocket* peer = server.nextPendingConnection();
        EXPECT_EQ(ReadBytes(peer, 15), "mirrorid doc1\r\n");
        if (handshake)
            peer->write("ok\r\n");
        return peer;
    }

    // What the service receives until count bytes came or the time passed.
    static std::string ReadBytes(QTcpSocket* peer, size_t count, int milliseconds = 5000)
    {
        std::string got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents();
            peer->waitForReadyRead(10);
            got += peer->readAll().toStdString();
        }
        return got;
    }

    // Runs the idle turns until the document's lines are done.
    void RunIdle()
    {
        for (int turn = 0; turn < 1000 && doc != nullptr && doc->DoIdleWork(1); ++turn)
            QCoreApplication::processEvents();
    }

    static inline QCoreApplication* application = nullptr;
    MoleculeIO io;
    QTcpServer server;
    QPointer<CViewerDoc> doc;
    MessageHook oldHook = nullptr;
    std::vector<std::string> messages;
};

TEST_F(CDocumentSocketTest, RepliesByteForByte)
{
    QTcpSocket* peer = Connect();
    struct Row {
        std::string sent;
        std::string reply;
    };
    const Row rows[] = {
        {"GETTITLE\r\ngetversion\r\n", "Result 3\r\nabc\r\n" "Result 0\r\n\r\n"},
        {"settitle A b\r\ngettitle\r\n", "OK\r\nResult 3\r\nA b\r\n"},
        {"checkpoint\r\n", "OK\r\n"},
        {"selectall\r\n", "Result 2\r\n\r\n"},
        {"nosuchkeyword 1\r\n", "error Unknown command: nosuchkeyword 1\r\n"},
        {std::string(RemoteLineParser::maxLine + 1, 'x') + "\r\ncheckpoint\r\n", "error Line too long\r\nOK\r\n"},
    };
    for (const Row& row : rows) {
        peer->write(row.sent.data(), static_cast<qint64>(row.sent.size()));
        std::string got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < row.reply.size() && clock.elapsed() < 5000) {
            RunIdle();
            got += ReadBytes(peer, 1);
        }
        EXPECT_EQ(got, row.reply) << row.sent.substr(0, 40);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CDocumentSocketTest, LineSplitOverTwoPacketsRunsOnce)
{
    QTcpSocket* peer = Connect();
    peer->write("get");
    peer->flush();
    EXPECT_EQ(ReadBytes(peer, 1, 200), "");
    peer->write("title\r\n");
    std::string got;
    for (int i = 0; i < 50 && got.size() < 15; ++i) {
        RunIdle();
        got += ReadBytes(peer, 1);
    }
    EXPECT_EQ(got, "Result 3\r\nabc\r\n");
}

// Only the exact "ok" opens the link; a flood of other lines shows one box.
TEST_F(CDocumentSocketTest, RejectedHandshakeShowsOneMessage)
{
    QTcpSocket* peer = Connect(false);
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood += "OK\r\n";
    peer->write(flood.data(), static_cast<qint64>(flood.size()));
    peer->write("ok\r\ngettitle\r\n");
    std::string got;
    for (int i = 0; i < 200 && got.size() < 15; ++i) {
        RunIdle();
        got += ReadBytes(peer, 1);
    }
    EXPECT_EQ(got, "Result 3\r\nabc\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{"Error from server: OK"});
}

// The service going away leaves the document, its lines answered first.
TEST_F(CDocumentSocketTest, DisconnectRunsWhatWaitsThenCloses)
{
    QTcpSocket* peer = Connect();
    peer->write("gettitle\r\ncheckpoint\r\n");
    peer->flush();
    EXPECT_EQ(ReadBytes(peer, 15 + 4), "Result 3\r\nabc\r\nOK\r\n");
    peer->disconnectFromHost();
    QElapsedTimer clock;
    clock.start();
    while (doc->GetControlLink() != nullptr && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        RunIdle();
    }
    EXPECT_EQ(doc->GetControlLink(), nullptr);
}

// A peer sending without pause: reading stops while the queue is full, and
// every line is still answered, in order.
TEST_F(CDocumentSocketTest, FastPeerWaitsInTcpAndIsAnsweredInOrder)
{
    QTcpSocket* peer = Connect();
    std::string lines;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        lines += i % 2 == 0 ? "checkpoint\r\n" : "gettitle\r\n";
        expected += i % 2 == 0 ? "OK\r\n" : "Result 3\r\nabc\r\n";
    }
    peer->write(lines.data(), static_cast<qint64>(lines.size()));
    std::string got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < expected.size() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents();
        ASSERT_LE(doc->GetControlLink()->GetQueuedCount(), CDocumentSocket::maxQueued + CLineSocket::readPiece);
        RunIdle();
        got += ReadBytes(peer, 1, 10);
    }
    EXPECT_EQ(got, expected);
}

// A pause that handles events: lines and the disconnect that arrive meanwhile
// wait for it, then run; nothing hangs.
TEST_F(CDocumentSocketTest, DisconnectDuringAPauseRunsTheRestAfterIt)
{
    EventPumpingServices services;
    ProgramServices::Set(&services);
    QTcpSocket* peer = Connect();
    peer->write("pause 0.3\r\n");
    peer->flush();
    QTimer::singleShot(100, peer, [peer] {
        peer->write("settitle after\r\nsettitle last\r\n");
        peer->flush();
        peer->disconnectFromHost();
    });
    QElapsedTimer clock;
    clock.start();
    while (doc->GetControlLink() != nullptr && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        RunIdle();
    }
    ProgramServices::Set(nullptr);
    EXPECT_EQ(doc->GetControlLink(), nullptr);
    EXPECT_EQ(doc->GetTitle(), "last");
}

// A line that closes its own document: the link goes with it, later.
TEST_F(CDocumentSocketTest, LineClosingItsDocument)
{
    QTcpSocket* peer = Connect();
    documentToClose = doc;
    peer->write("closedocument\r\ngettitle\r\n");
    QElapsedTimer clock;
    clock.start();
    while (doc != nullptr && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        RunIdle();
    }
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(ReadBytes(peer, 12 + 15), "Result 2\r\n\r\nResult 3\r\nabc\r\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A new link replacing one that is running a line.
TEST_F(CDocumentSocketTest, ReplacedWhileBusy)
{
    EventPumpingServices services;
    ProgramServices::Set(&services);
    QTcpSocket* peer = Connect();
    peer->write("pause 0.2\r\n");
    peer->flush();
    QTcpSocket* second = nullptr;
    QTimer::singleShot(50, doc, [&] { second = Connect(); });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) {
        QCoreApplication::processEvents();
        RunIdle();
    }
    ProgramServices::Set(nullptr);
    ASSERT_NE(second, nullptr);
    second->write("gettitle\r\n");
    std::string got;
    while (got.size() < 15 && clock.elapsed() < 5000) {
        RunIdle();
        got += ReadBytes(second, 1, 10);
    }
    EXPECT_EQ(got, "Result 3\r\nabc\r\n");
}

// A refused port throws the file exception that names the connection.
TEST_F(CDocumentSocketTest, RefusedPortThrowsNamingTheConnection)
{
    const quint16 port = server.serverPort();
    server.close();
    try {
        doc->AttachControlLink("127.0.0.1", port, "doc1");
        FAIL() << "connected to a closed port";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName, "127.0.0.1:" + std::to_string(port) + ":doc1");
    }
    EXPECT_EQ(doc->GetControlLink(), nullptr);
}

// A host that never answers: the connector is given the connect time-out and
// its failure names the connection.
int connectMilliseconds = 0;
bool SilentHost(QTcpSocket&, const std::string&, int, int milliseconds)
{
    connectMilliseconds = milliseconds;
    return false;
}

TEST_F(CDocumentSocketTest, SilentHostFailsAfterTheConnectTimeout)
{
    CLineSocket::SetConnectTimeout(2500);
    const CLineSocket::Connector old = CLineSocket::SetConnector(&SilentHost);
    try {
        doc->AttachControlLink("service.example", 4000, "doc1");
        ADD_FAILURE() << "connected to a silent host";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName, "service.example:4000:doc1");
    }
    CLineSocket::SetConnector(old);
    CLineSocket::SetConnectTimeout(CLineSocket::defaultConnectTimeout);
    EXPECT_EQ(connectMilliseconds, 2500);
    EXPECT_EQ(doc->GetControlLink(), nullptr);
}

} // namespace
