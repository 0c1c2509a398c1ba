#pragma once
// A text file whose bytes come from and go to a connection. It buffers both
// ways and can drain the rest of the incoming data into a temporary file
// (UseTempFile), after which it reads and seeks as a local file.

#include "platform/CStdioFile.h"
#include "platform/SocketStream.h"

#include <memory>
#include <string>
#include <vector>

class CStdioSocketFile : public CStdioFile {
    PLATFORM_DECLARE_RUNTIME_CLASS(CStdioSocketFile)
public:
    // Connects to host and port; throws CFileException "socket host:port: Error: n".
    CStdioSocketFile(const std::string& host, int port, int bufferSize);
    // Over a stream already connected.
    CStdioSocketFile(std::unique_ptr<SocketStream> stream, int bufferSize);
    // Sends what is pending; never throws.
    ~CStdioSocketFile() override;

    // The next byte, or -1 at the orderly end of the data.
    int ReadChar();
    void WriteChar(char c);

    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    char* ReadString(char* buffer, unsigned size) override;
    bool ReadString(std::string& text) override;
    void WriteString(const char* text) override;
    void Flush() override;
    void Close() override;
    // Closes at once, dropping pending bytes; never throws.
    void Abort();
    bool IsOpen() const override { return m_stream != nullptr || m_spool != nullptr; }

    // Drains the rest of the data into a temporary file and reads from it,
    // rewound to its start; returns 1.
    int UseTempFile();
    // On the temporary file only: before it Seek gives -1 and the others throw.
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    void SetLength(uint64_t length) override;

private:
    int ReadCharBuf();
    [[noreturn]] void ThrowInvalid() const;
    // The stream's failure, named after this file.
    [[noreturn]] void Rethrow(const CFileException& error) const;
    size_t Unread() const { return static_cast<size_t>(m_readCount - m_readPosition); }

    std::unique_ptr<SocketStream> m_stream;
    std::unique_ptr<CStdioFile> m_spool;
    int m_bufferSize;
    std::vector<char> m_readBuffer;
    int m_readCount = 0;
    int m_readPosition = 0;
    std::vector<char> m_writeBuffer;
    int m_writeCount = 0;
};
