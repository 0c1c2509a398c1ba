#pragma once
// A file held in memory: written into a growing buffer, or read from given bytes.

#include "platform/CFile.h"

#include <cstdint>
#include <vector>

class CMemFile : public CFile {
public:
    // An empty file that grows in steps of growBytes.
    explicit CMemFile(unsigned growBytes = 1024);
    // A file over a copy of the given bytes, positioned at the start.
    CMemFile(const void* data, size_t size);
    explicit CMemFile(std::vector<uint8_t> data);

    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t GetLength() const override { return m_data.size(); }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    const std::vector<uint8_t>& GetData() const { return m_data; }
    // Hands the bytes to the caller and leaves the file empty.
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> m_data;
    size_t m_position = 0;
    unsigned m_growBytes;
};
