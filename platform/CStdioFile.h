#pragma once
// A buffered file of the C library, read and written as text lines or bytes.
// CFile carries no run-time class here, so this class brings its own, which
// lets callers recognise its subclasses (IsKindOf).

#include "platform/CFile.h"
#include "platform/CObject.h"

#include <cstdio>
#include <string>

class CStdioFile : public CFile, public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(CStdioFile)
public:
    // Open flags of the class library that change nothing on Linux but are kept
    // so that callers can pass them.
    static constexpr unsigned shareDenyNone = 0x0040;
    static constexpr unsigned typeText = 0x4000;
    static constexpr unsigned typeBinary = 0x8000;

    CStdioFile();
    // Takes over an open stream (closed with the file).
    explicit CStdioFile(FILE* stream);
    // Opens at once; throws CFileException on failure.
    CStdioFile(const std::string& path, unsigned flags);
    ~CStdioFile() override;

    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    void SetLength(uint64_t length) override;
    void Flush() override;
    void Close() override;
    bool IsOpen() const override { return m_stream != nullptr; }

    // Reads a line of at most size - 1 characters, its line feed kept (a
    // carriage return before it dropped) and a zero after it. Null when no
    // character was left (or size is 0).
    virtual char* ReadString(char* buffer, unsigned size);
    // Reads a line without its line end; false only when nothing was left.
    virtual bool ReadString(std::string& text);
    virtual void WriteString(const char* text);

    FILE* GetStream() const { return m_stream; }

private:
    [[noreturn]] void ThrowStreamError() const;

    FILE* m_stream = nullptr;
};
