#include "app/shell/CLineSocket.h"

#include "app/shell/MessageBox.h"
#include "platform/CException.h"

#include <QTimer>

#include <exception>
#include <utility>
#include <vector>

namespace {

int connectTimeout = CLineSocket::defaultConnectTimeout;

bool ConnectOverNetwork(QTcpSocket& socket, const std::string& host, int port, int milliseconds)
{
    socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    return socket.waitForConnected(milliseconds);
}

CLineSocket::Connector connector = &ConnectOverNetwork;

constexpr int receiveBufferSize = 64 * 1024;
// What Qt itself buffers of the peer's bytes; the rest waits in TCP.
constexpr qint64 readBufferSize = 64 * 1024;

} // namespace

void CLineSocket::SetConnectTimeout(int milliseconds)
{
    connectTimeout = milliseconds > 0 ? milliseconds : defaultConnectTimeout;
}

int CLineSocket::GetConnectTimeout()
{
    return connectTimeout;
}

CLineSocket::Connector CLineSocket::SetConnector(Connector replacement)
{
    return std::exchange(connector, replacement != nullptr ? replacement : &ConnectOverNetwork);
}

CLineSocket::CLineSocket(const std::string& host, int port, const std::string& id)
    : m_host(host), m_port(port), m_name(host + ":" + std::to_string(port) + ":" + id)
{
    m_socket.setReadBufferSize(readBufferSize);
    if (port < 1 || port > 65535 || !connector(m_socket, host, port, connectTimeout)) {
        const int error = static_cast<int>(m_socket.error());
        m_socket.abort();
        throw CFileException(CFileException::genericException, error, m_name);
    }
    // With 8 KiB a peer sending lines ahead waits on TCP's window updates,
    // some 100 us a line; reading still pauses at the queue's bound, the
    // rest waits in TCP.
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBufferSize);
    // Each reply leaves at once: with Nagle's rule the last replies of a
    // burst would wait for the peer's delayed acknowledgement (40 ms).
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&m_socket, &QTcpSocket::readyRead, this, &CLineSocket::OnReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &CLineSocket::OnPeerClosed);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &CLineSocket::OnPeerClosed);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket.bytesToWrite() > maxUnsent)
            Close();
    });
    SendLine("mirrorid " + id + "\r\n");
}

CLineSocket::~CLineSocket()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

void CLineSocket::SendLine(const std::string& text)
{
    if (m_closed)
        return;
    // A peer that does not read is dropped rather than buffered without end.
    if (m_socket.bytesToWrite() + static_cast<qint64>(text.size()) > maxUnsent) {
        Close();
        return;
    }
    m_socket.write(text.data(), static_cast<qint64>(text.size()));
}

void CLineSocket::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_parser.Clear();
    m_socket.disconnect(this);
    m_socket.abort();
    // Reported once the work that found it closed has returned.
    QTimer::singleShot(0, this, [this] {
        try {
            OnDisconnect();
        } catch (const std::exception&) {
        }
    });
}

void CLineSocket::OnReadyRead()
{
    try {
        ReadWaitingBytes();
    } catch (const std::exception&) {
        // An exception must not leave the event loop: the connection ends.
        Close();
    }
}

void CLineSocket::OnPeerClosed()
{
    // What the peer sent before it closed still counts, paused or not: Qt
    // holds at most its read buffer of it.
    std::vector<RemoteLineParser::Line> lines;
    try {
        m_parser.Append(m_socket.readAll().toStdString(), lines);
        for (RemoteLineParser::Line& line : lines)
            TakeLine(line);
    } catch (const std::exception&) {
    }
    Close();
}

void CLineSocket::ReadWaitingBytes()
{
    char buffer[readPiece];
    std::vector<RemoteLineParser::Line> lines;
    while (!m_closed && !IsReadingPaused() && m_socket.bytesAvailable() > 0) {
        const qint64 count = m_socket.read(buffer, readPiece);
        if (count <= 0)
            return;
        lines.clear();
        m_parser.Append(std::string_view(buffer, static_cast<size_t>(count)), lines);
        for (RemoteLineParser::Line& line : lines) {
            if (m_closed)
                return;
            TakeLine(line);
        }
    }
}

void CLineSocket::TakeLine(RemoteLineParser::Line& line)
{
    if (m_handshakeDone) {
        if (line.tooLong)
            OnLineTooLong();
        else
            OnLine(line.text);
        return;
    }
    if (!line.tooLong && line.text == "ok") {
        m_handshakeDone = true;
        return;
    }
    // A box inside the read would nest an event loop here, and a peer could
    // flood the user with them: one box, after the read.
    if (m_rejectionShown)
        return;
    m_rejectionShown = true;
    const std::string text = "Error from server: " + line.text.substr(0, 1024);
    QTimer::singleShot(0, this, [text] { ShowMessage(text); });
}
