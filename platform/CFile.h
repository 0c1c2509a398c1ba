#pragma once
// A disk file read and written through POSIX calls; the base of the memory file.

#include <cstdint>
#include <string>

class CFileException;

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens at once; throws CFileException on failure.
    CFile(const std::string& path, unsigned flags);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Returns false and fills error (when given) on failure.
    virtual bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);

    // Reads up to count bytes; returns the number read (0 at the end).
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual uint64_t Seek(int64_t offset, SeekPosition from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();
    virtual void Close();
    virtual bool IsOpen() const { return m_fd >= 0; }

    const std::string& GetFilePath() const { return m_path; }
    void SetFilePath(const std::string& path) { m_path = path; }

protected:
    [[noreturn]] void ThrowErrno(int error) const;

private:
    int m_fd = -1;
    std::string m_path;
};
