/*
 * Implements a buffered text file over a SocketStream: reads refill a fixed-size buffer from the
 * stream, and writes collect in a second buffer that Flush sends. The connecting constructor opens
 * a CSocket with the time limits and wait hook from URLSettings. After UseTempFile has drained the
 * rest of the stream into a temporary CStdioFile, the stream is dropped and the same read buffer
 * refills from that spool. Only then do Seek, GetPosition and GetLength work. IsOpen, Close and
 * Abort look at whichever of m_stream and m_spool is set, and stream failures are rethrown under
 * this file's path.
 */
#include "import/url/CStdioSocketFile.h"

#include "import/url/URLSettings.h"
#include "platform/CException.h"
#include "platform/CNotSupportedException.h"
#include "platform/CSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CStdioSocketFile, CStdioFile, "CStdioSocketFile", 0xFFFF)

namespace {

// Pieces in which the rest of a transfer is copied into the temporary file.
constexpr size_t kSpoolPiece = 64 * 1024;

} // namespace

// A buffer size below 1 becomes 1, so each refill asks for at least one byte.
CStdioSocketFile::CStdioSocketFile(const std::string& host, int port, int bufferSize)
    : m_bufferSize(std::max(bufferSize, 1)), m_readBuffer(m_bufferSize), m_writeBuffer(m_bufferSize)
{
    auto socket = std::make_unique<CSocket>(
        CSocket::Limits{URLSettings::connectTimeoutMs, URLSettings::silenceTimeoutMs, URLSettings::waitHook});
    // The CSocket is kept only if the connect succeeds; on failure it is released as the exception
    // leaves the constructor.
    if (const int error = socket->Connect(host, port); error != 0) {
        char name[1100];
        // The host is cut to 1000 characters so the message, with the port and the error number,
        // fits the 1100-byte buffer.
        std::snprintf(name, sizeof name, "socket %s:%d: Error: %d", host.substr(0, 1000).c_str(), port, error);
        throw CFileException(CFileException::genericException, -1, name);
    }
    m_stream = std::move(socket);
    SetFilePath(host + ":" + std::to_string(port));
}

CStdioSocketFile::CStdioSocketFile(std::unique_ptr<SocketStream> stream, int bufferSize)
    : m_stream(std::move(stream)), m_bufferSize(std::max(bufferSize, 1)), m_readBuffer(m_bufferSize),
      m_writeBuffer(m_bufferSize)
{
}

CStdioSocketFile::~CStdioSocketFile()
{
    // A file that was closed, aborted or spooled has no stream to flush or shut down; the spool's
    // unique_ptr releases itself.
    if (m_stream == nullptr)
        return;
    try {
        // Flushing comes before ShutdownSend so that pending bytes go out before the sending side
        // is shut.
        Flush();
    } catch (...) {
        // The peer is gone; there is nobody left to tell.
    }
    m_stream->ShutdownSend();
}

void CStdioSocketFile::ThrowInvalid() const
{
    throw CFileException(CFileException::invalidFile, -1, GetFilePath());
}

void CStdioSocketFile::Rethrow(const CFileException& error) const
{
    throw CFileException(error.m_cause, error.m_lOsError, GetFilePath());
}

int CStdioSocketFile::ReadCharBuf()
{
    size_t count = 0;
    // Once set, the spool takes over from the stream; with neither, the file is closed and reading
    // is invalid.
    if (m_spool != nullptr) {
        count = m_spool->Read(m_readBuffer.data(), static_cast<unsigned>(m_bufferSize));
    } else if (m_stream != nullptr) {
        try {
            count = m_stream->Receive(m_readBuffer.data(), static_cast<size_t>(m_bufferSize));
        } catch (const CFileException& error) {
            // Only an orderly end ends the data: a reset or a time-out is an error.
            Rethrow(error);
        }
    } else {
        ThrowInvalid();
    }
    // A read of 0 bytes from either source is the end of the data.
    if (count == 0)
        return -1;
    m_readCount = static_cast<int>(count);
    // The first byte is returned here, so the position starts at 1: a refill of 1024 bytes leaves
    // 1023 unread.
    m_readPosition = 1;
    // The cast to unsigned char makes byte 0xFF come back as 255, which keeps it apart from the -1
    // end mark.
    return static_cast<unsigned char>(m_readBuffer[0]);
}

int CStdioSocketFile::ReadChar()
{
    if (m_readPosition < m_readCount)
        return static_cast<unsigned char>(m_readBuffer[m_readPosition++]);
    return ReadCharBuf();
}

void CStdioSocketFile::WriteChar(char c)
{
    if (m_stream == nullptr)
        ThrowInvalid();
    // A full buffer is sent before the new byte is stored, so at most m_bufferSize bytes are ever
    // pending.
    if (m_writeCount == m_bufferSize)
        Flush();
    m_writeBuffer[m_writeCount++] = c;
}

bool CStdioSocketFile::Open(const std::string&, unsigned, CFileException*)
{
    // A socket file can only be opened by its constructors.
    throw CNotSupportedException();
}

unsigned CStdioSocketFile::Read(void* buffer, unsigned count)
{
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // An empty buffer is refilled through ReadCharBuf, which hands back one byte, and the rest
        // is copied in bulk on the next pass. With count 3000 and a 1024 buffer the steps are 1,
        // 1023, 1, 1023, 1 and 951 bytes.
        if (m_readPosition == m_readCount) {
            const int c = ReadCharBuf();
            // At the end of the data the short count is returned, which is 0 if nothing was read.
            if (c < 0)
                break;
            out[done++] = static_cast<char>(c);
            continue;
        }
        const unsigned piece = std::min<unsigned>(count - done, static_cast<unsigned>(Unread()));
        std::memcpy(out + done, m_readBuffer.data() + m_readPosition, piece);
        m_readPosition += static_cast<int>(piece);
        done += piece;
    }
    return done;
}

void CStdioSocketFile::Write(const void* buffer, unsigned count)
{
    const auto* in = static_cast<const char*>(buffer);
    for (unsigned i = 0; i < count; ++i)
        WriteChar(in[i]);
}

void CStdioSocketFile::WriteString(const char* text)
{
    Write(text, static_cast<unsigned>(std::strlen(text)));
}

char* CStdioSocketFile::ReadString(char* buffer, unsigned size)
{
    // A buffer of size 0 has no room even for the terminating zero.
    if (size == 0)
        return nullptr;
    unsigned count = 0;
    int c = 0;
    // The test count + 1 < size keeps one place for the zero, so a line longer than size - 1 is
    // returned in pieces, and the rest is left for the next call.
    while (count + 1 < size && (c = ReadChar()) >= 0) {
        if (c == '\n') {
            // A CR directly before the LF is dropped, so CR LF lines and LF lines read alike.
            if (count > 0 && buffer[count - 1] == '\r')
                --count;
            buffer[count++] = '\n';
            break;
        }
        buffer[count++] = static_cast<char>(c);
    }
    // A last line without a line feed is still a line.
    if (count == 0 && c < 0)
        return nullptr;
    buffer[count] = '\0';
    return buffer;
}

bool CStdioSocketFile::ReadString(std::string& text)
{
    text.clear();
    // End of data at the first read means there is no line. An empty line (a lone LF) still
    // returns true, with empty text.
    int c = ReadChar();
    if (c < 0)
        return false;
    for (; c >= 0 && c != '\n'; c = ReadChar())
        text.push_back(static_cast<char>(c));
    // The CR is dropped only when an LF followed it, so a last line that ends in CR at the end of
    // the data keeps that CR.
    if (c == '\n' && !text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}

void CStdioSocketFile::Flush()
{
    if (m_writeCount == 0)
        return;
    if (m_stream == nullptr)
        ThrowInvalid();
    // The count is reset before sending, so a Send that throws does not leave the same bytes for
    // the destructor's Flush to send again.
    const int count = m_writeCount;
    m_writeCount = 0;
    try {
        m_stream->Send(m_writeBuffer.data(), static_cast<size_t>(count));
    } catch (const CFileException& error) {
        Rethrow(error);
    }
}

void CStdioSocketFile::Close()
{
    // Closing a file that is already closed is invalid.
    if (m_spool == nullptr && m_stream == nullptr)
        ThrowInvalid();
    Flush();
    // After UseTempFile the stream is already gone, so only the spool is closed.
    if (m_spool != nullptr) {
        m_spool->Close();
        m_spool.reset();
        return;
    }
    m_stream->ShutdownSend();
    m_stream.reset();
}

void CStdioSocketFile::Abort()
{
    // Pending writes are discarded here, not flushed.
    m_writeCount = 0;
    if (m_stream != nullptr)
        m_stream->ShutdownSend();
    m_stream.reset();
    m_spool.reset();
}

int CStdioSocketFile::UseTempFile()
{
    // Spooling twice, or spooling after Close, is invalid.
    if (m_spool != nullptr || m_stream == nullptr)
        ThrowInvalid();
    Flush();
    FILE* temp = std::tmpfile();
    if (temp == nullptr)
        throw CFileException(CFileException::genericException, errno, GetFilePath());
    auto spool = std::make_unique<CStdioFile>(temp);
    spool->SetFilePath(GetFilePath());
    // Bytes that were received but not yet read go first into the spool, so nothing is lost. The
    // buffer is then emptied so that the next read refills from the spool.
    spool->Write(m_readBuffer.data() + m_readPosition, static_cast<unsigned>(Unread()));
    m_readCount = m_readPosition = 0;
    std::vector<char> piece(kSpoolPiece);
    try {
        // A Receive of 0 ends the loop. If Receive throws, the local spool is destroyed as the
        // exception leaves, and m_spool stays unset.
        while (const size_t count = m_stream->Receive(piece.data(), piece.size()))
            spool->Write(piece.data(), static_cast<unsigned>(count));
    } catch (const CFileException& error) {
        Rethrow(error);
    }
    m_stream.reset();
    // Rewinding the spool makes reading resume at the byte the caller had reached, because the
    // unread bytes were written first.
    spool->SeekToBegin();
    m_spool = std::move(spool);
    return 1;
}

uint64_t CStdioSocketFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_spool == nullptr)
        return std::numeric_limits<uint64_t>::max();
    if (from == current)
        offset -= static_cast<int64_t>(Unread());
    m_readCount = m_readPosition = 0;
    return m_spool->Seek(offset, from);
}

uint64_t CStdioSocketFile::GetPosition() const
{
    if (m_spool == nullptr)
        throw CNotSupportedException();
    // The same correction applies: the spool's position minus the unread bytes is the caller's
    // position.
    return m_spool->GetPosition() - Unread();
}

uint64_t CStdioSocketFile::GetLength() const
{
    if (m_spool == nullptr)
        throw CNotSupportedException();
    return m_spool->GetLength();
}

void CStdioSocketFile::SetLength(uint64_t)
{
    throw CNotSupportedException();
}
