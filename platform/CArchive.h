#pragma once
// A buffered binary archive over a file, storing or loading, with the class
// library's byte forms: little-endian integers and IEEE numbers, the
// length-prefixed text, the array count, and object serialisation by class
// record (16-bit tags, indices shared by class records and objects).
//
// Loading treats its input as untrusted: every read is bounded by the bytes
// that are left, and running short throws CArchiveException(endOfFile).

#include "platform/CException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFile;
class CObject;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    // The object schema before any reader or writer sets it.
    static constexpr uint32_t schemaUnset = 0xFFFFFFFFu;

    CArchive(CFile* file, Mode mode, unsigned bufferSize = 4096);
    // Loading from bytes in memory, read in place: they must outlive the archive.
    explicit CArchive(std::span<const unsigned char> bytes);
    // The same for bytes embedded in outer's data: errors name outer's file and
    // the object schema is outer's. Outer must outlive it.
    CArchive(std::span<const unsigned char> bytes, const CArchive& outer);
    // A storing archive is flushed; errors at that point are swallowed.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    // Null for an archive over bytes in memory.
    CFile* GetFile() const { return m_file; }
    // The file name used in exception messages.
    std::string GetFileName() const;

    // Storing: writes the buffer to the file. Loading: puts the file back at
    // the archive's read position and empties the buffer.
    void Flush();
    // Flushes; afterwards every read or write throws.
    void Close();

    uint32_t GetObjectSchema() const { return m_objectSchema; }
    void SetObjectSchema(uint32_t schema) { m_objectSchema = schema; }

    // Raw bytes. Read returns the number of bytes read, fewer at the end.
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    // Reads exactly count bytes or throws endOfFile.
    void ReadExact(void* buffer, size_t count);

    // Loading, for readers that scan the buffered bytes in place instead of
    // calling Read per byte: the bytes read ahead and not yet consumed, the
    // buffer refilled from the file first when none are left. Empty at the end
    // of the file. Valid until the next call on the archive.
    std::span<const unsigned char> GetReadAhead();
    // Consumes the first count bytes of the read-ahead (at most all of it).
    void Consume(size_t count);
    // Gives back the last count bytes consumed, when they are still buffered;
    // false, changing nothing, when they are not.
    bool Unconsume(size_t count);
    // Loading: the file position of the next byte to read.
    uint64_t GetPosition() const;

    // Bytes that a loading archive can still read.
    uint64_t GetBytesLeft() const;
    // Throws endOfFile unless count elements of elementSize bytes can still be read.
    void EnsureBytesLeft(uint64_t count, uint64_t elementSize = 1) const;

    CArchive& operator<<(char v) { return WriteValue(v); }
    CArchive& operator<<(signed char v) { return WriteValue(v); }
    CArchive& operator<<(unsigned char v) { return WriteValue(v); }
    CArchive& operator<<(int16_t v) { return WriteValue(v); }
    CArchive& operator<<(uint16_t v) { return WriteValue(v); }
    CArchive& operator<<(int32_t v) { return WriteValue(v); }
    CArchive& operator<<(uint32_t v) { return WriteValue(v); }
    CArchive& operator<<(float v) { return WriteValue(v); }
    CArchive& operator<<(double v) { return WriteValue(v); }
    // The length-prefixed text form.
    CArchive& operator<<(const std::string& text);
    CArchive& operator<<(const char* text) { return *this << std::string(text); }

    CArchive& operator>>(char& v) { return ReadValue(v); }
    CArchive& operator>>(signed char& v) { return ReadValue(v); }
    CArchive& operator>>(unsigned char& v) { return ReadValue(v); }
    CArchive& operator>>(int16_t& v) { return ReadValue(v); }
    CArchive& operator>>(uint16_t& v) { return ReadValue(v); }
    CArchive& operator>>(int32_t& v) { return ReadValue(v); }
    CArchive& operator>>(uint32_t& v) { return ReadValue(v); }
    CArchive& operator>>(float& v) { return ReadValue(v); }
    CArchive& operator>>(double& v) { return ReadValue(v); }
    CArchive& operator>>(std::string& text);

    // Stored forms are 32-bit: the widths that differ between platforms are refused.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(long long) = delete;
    CArchive& operator<<(unsigned long long) = delete;
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(long long&) = delete;
    CArchive& operator>>(unsigned long long&) = delete;

    // The array count: 16 bits, or 0xFFFF followed by 32 bits.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    // Object serialisation. ReadObject creates the stored object (or returns one
    // read before); requested, when given, is the class it must be a kind of.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    // True while the object's own read is under way: it still belongs to that
    // read, which deletes it if it fails, so nothing read inside may take it.
    bool IsBeingRead(const CObject* object) const { return m_beingRead.contains(object); }
    // While a keeper is set, an object whose read fails is moved into it instead
    // of being deleted: objects read beside it may still link to it, and the
    // reader that set the keeper drops those links before deleting it.
    void SetFailedObjectKeeper(std::vector<std::unique_ptr<CObject>>* keeper) { m_failedObjectKeeper = keeper; }
    // Loading: a mark for the two calls below.
    size_t GetReadMark() const { return std::max<size_t>(m_loaded.size(), 1); }
    // The objects that ReadObject made since mark and still knows, in the order
    // made (a failed read forgets its object and deletes it, or hands it to the
    // failed-object keeper). The archive owns
    // none of them: a reader that gives up on its read deletes them.
    std::vector<CObject*> GetObjectsReadSince(size_t mark) const;
    // Forgets those objects: references to them fail from now on.
    void ForgetObjectsReadSince(size_t mark);
    // Loading: check runs when the outermost ReadObject under way has read its
    // object, and with it every object that object refers to (at once when no
    // ReadObject is under way); checks that need objects read later go here. A
    // check throws CArchiveException to fail that read, which then deletes its
    // object. The checks of a failed read are dropped.
    void AfterObjectsRead(std::function<void()> check);
    void WriteClass(const CRuntimeClass* cls);
    // Reads a class tag; the stored schema goes to schema when given.
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, uint32_t* schema = nullptr);

    [[noreturn]] void ThrowArchiveException(int cause) const;

private:
    // A document is millions of small values: those that fit the buffer are
    // copied here, without a call; the rest (and every misuse) go the checked way.
    template <typename T>
    CArchive& WriteValue(T v)
    {
        if (m_mode == store && !m_closed && m_file != nullptr && m_bufferSize - m_bufferPos >= sizeof v) {
            std::memcpy(m_buffer.get() + m_bufferPos, &v, sizeof v);
            m_bufferPos += sizeof v;
            return *this;
        }
        Write(&v, sizeof v);
        return *this;
    }
    template <typename T>
    CArchive& ReadValue(T& v)
    {
        if (m_mode == load && !m_closed && m_bufferEnd - m_bufferPos >= sizeof v) {
            std::memcpy(&v, m_readBytes + m_bufferPos, sizeof v);
            m_bufferPos += sizeof v;
            return *this;
        }
        ReadExact(&v, sizeof v);
        return *this;
    }

    void CheckOpen() const;
    void CheckLoading() const;
    void CheckStoring() const;
    void FillBuffer();
    void WriteIndexTag(uint32_t index, uint32_t bigFlag);
    void RunAfterObjectsRead();

    struct LoadedEntry {
        const CRuntimeClass* cls = nullptr; // set for class records
        uint32_t schema = 0;                // stored schema of a class record
        CObject* object = nullptr;          // set for objects
    };
    // Reads a class tag whose first 16 bits were already read.
    size_t ReadClassEntry(uint16_t tag, uint32_t bigTag);
    // The table of loaded entries, begun with its null entry on first use.
    std::vector<LoadedEntry>& Loaded();

    CFile* m_file;
    bool m_overBytes = false;          // loading from bytes in memory, no file
    const CArchive* m_outer = nullptr; // the archive those bytes are embedded in
    Mode m_mode;
    bool m_closed = false;
    uint32_t m_objectSchema = schemaUnset;
    // Not zero-filled: archives over small embedded blocks are made by the thousand.
    std::unique_ptr<unsigned char[]> m_buffer;
    const unsigned char* m_readBytes; // loading: the buffer, or the bytes in memory
    size_t m_bufferSize;
    size_t m_bufferPos = 0; // next byte to read or write
    size_t m_bufferEnd = 0; // loading: end of the valid bytes

    // Object serialisation state: indices start at 1, 0 stands for null.
    std::unordered_map<const void*, uint32_t> m_storedIndices;
    std::vector<LoadedEntry> m_loaded;
    std::unordered_set<const CObject*> m_beingRead;
    std::vector<std::function<void()>> m_afterObjectsRead;
    std::vector<std::unique_ptr<CObject>>* m_failedObjectKeeper = nullptr;
    uint32_t m_nextStoreIndex = 1;
};
