#pragma once
// A TCP connection to the controlling service that carries text lines. The
// program connects, never listens; the first line back must be "ok", and
// only then are lines passed on. Sockets found closed inside their own work
// are deleted later by the event loop, never under a caller.

#include "app/shell/RemoteLineParser.h"

#include <QObject>
#include <QTcpSocket>

#include <string>

class CLineSocket : public QObject {
public:
    // Connects (waiting at most the connect time-out) and sends
    // "mirrorid <id>"; throws CFileException naming "host:port:id" when it
    // cannot.
    CLineSocket(const std::string& host, int port, const std::string& id);
    ~CLineSocket() override;

    // Sends text, which the caller ends with "\r\n". Past maxUnsent bytes
    // that the peer has not taken, the connection is closed.
    void SendLine(const std::string& text);

    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    const std::string& name() const { return m_name; }
    bool handshakeDone() const { return m_handshakeDone; }
    const std::string& pendingText() const { return m_parser.PendingText(); }
    bool IsClosed() const { return m_closed; }

    // Milliseconds a connect may take (a setting; 10 s by default).
    static constexpr int defaultConnectTimeout = 10000;
    static void SetConnectTimeout(int milliseconds);
    static int GetConnectTimeout();

    // Connects socket to host and port within milliseconds; false when it
    // cannot. Tests set their own in place of the network's timing.
    using Connector = bool (*)(QTcpSocket& socket, const std::string& host, int port, int milliseconds);
    // Returns the connector it replaces; null sets the default one.
    static Connector SetConnector(Connector connector);

    static constexpr qint64 maxUnsent = 16 * 1024 * 1024;
    // Bytes are read in pieces of this size and pausing stops between them,
    // so a paused connection holds at most one piece's lines beyond its own
    // bound.
    static constexpr qint64 readPiece = 1024;

protected:
    virtual void OnLine(std::string& line) = 0;
    // A line longer than the bound, dropped: by default ignored.
    virtual void OnLineTooLong() {}
    virtual void OnDisconnect() = 0;
    // While true no more bytes are read: the peer's bytes wait in TCP.
    virtual bool IsReadingPaused() const { return false; }
    // Reads what waits, unless paused (for a subclass that paused).
    void ReadWaitingBytes();
    // Closes the connection and reports it once, after the current work.
    void Close();

private:
    void OnReadyRead();
    void OnPeerClosed();
    void TakeLine(RemoteLineParser::Line& line);

    QTcpSocket m_socket;
    RemoteLineParser m_parser;
    std::string m_host;
    int m_port;
    std::string m_name;
    bool m_handshakeDone = false;
    // One "Error from server" per connection.
    bool m_rejectionShown = false;
    bool m_closed = false;
};
