#pragma once
// A stream of a compound-file storage as a file, so that an archive can read
// or write it. The stream holds a reference to its storage while it is open.
// A stream read answers no more bytes than its sector chain holds (the
// storage checked that when it opened the file).

#include "platform/CFile.h"
#include "platform/storage/IStorage.h"

#include <string>

class COleStreamFile : public CFile {
public:
    COleStreamFile() = default;
    // Aborts an open stream.
    ~COleStreamFile() override;

    // The stream name of storage, found without regard to case; false (error
    // filled when given) when there is none or the storage is written.
    bool OpenStream(IStorage* storage, const std::string& name, unsigned mode = STGM_READ | STGM_SHARE_EXCLUSIVE,
                    CFileException* error = nullptr);
    // A new stream of a storage being written.
    bool CreateStream(IStorage* storage, const std::string& name,
                      unsigned mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                      CFileException* error = nullptr);

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    // Streams only grow by writing.
    void SetLength(uint64_t length) override;
    void Flush() override {}
    // Throws CFileException when the stream's last bytes cannot be written.
    void Close() override;
    // Closes without throwing.
    void Abort();
    bool IsOpen() const override { return m_in != nullptr || m_out != nullptr; }

private:
    [[noreturn]] void Fail(int cause) const;

    IStorage* m_storage = nullptr;
    _GsfInput* m_in = nullptr;
    _GsfOutput* m_out = nullptr;
};
