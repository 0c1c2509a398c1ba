// The application's control connection against a fake service on 127.0.0.1:
// every line answered "OK", whatever its keyword, and the connection gone
// when the service closes it.

#include "app/shell/CViewerApp.h"
#include "app/shell/MessageBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ReadBytes(QTcpSocket* peer, size_t count)
{
    std::string got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < count && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        peer->waitForReadyRead(10);
        got += peer->readAll().toStdString();
    }
    return got;
}

TEST(ControlSocket, EveryLineIsAnsweredOk)
{
    std::vector<std::string> messages;
    const MessageHook old = SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    CViewerApp::OpenControlConnection("127.0.0.1", server.serverPort(), "ctl");
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    EXPECT_EQ(ReadBytes(peer, 14), "mirrorid ctl\r\n");
    // Without the application's windows these do nothing visible, and "new"
    // finds no document to give a link.
    peer->write("ok\r\ntilehorz\r\nTileVert\r\ncascade\r\nPOPAPP\r\nsomething else\r\n\r\nNEW d1\r\n");
    EXPECT_EQ(ReadBytes(peer, 7 * 4), "OK\r\nOK\r\nOK\r\nOK\r\nOK\r\nOK\r\nOK\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to get a valid Doc!"});

    peer->disconnectFromHost();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessageHook(old);
}

} // namespace
