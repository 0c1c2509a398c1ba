/*
 * Implements the buffered byte transfer and the object format of CArchive. When storing, bytes
 * collect in m_buffer and reach the file on Flush or when a write does not fit. When loading,
 * FillBuffer refills the buffer from the file; an archive over memory treats the whole span as one
 * buffer that m_readBytes points into. Class records and objects share one index sequence: storing
 * maps each pointer to its index in m_storedIndices, and loading appends rows to m_loaded in the
 * same order, so a later tag can refer back. ReadObject tracks nested reads in m_beingRead and
 * runs the deferred checks when the outermost read ends.
 */
#include "platform/CArchive.h"

#include "platform/CFile.h"
#include "platform/CObject.h"
#include "platform/LargeStack.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

// WriteValue and ReadValue copy the native layout with memcpy, so the stored little-endian form
// holds only on little-endian hosts.
static_assert(std::endian::native == std::endian::little, "the stored forms are little-endian");

namespace {

constexpr uint16_t nullTag = 0x0000;
// A new class record follows: schema, name length, then the name bytes.
constexpr uint16_t newClassTag = 0xFFFF;
// With this bit set, a 16-bit tag is an index that refers to a class record rather than to an
// object.
constexpr uint16_t classTag = 0x8000;
// Escape for indices that do not fit in 15 bits: a 32-bit tag follows, whose top bit (bigClassTag)
// marks a class.
constexpr uint16_t bigObjectTag = 0x7FFF;
constexpr uint32_t bigClassTag = 0x80000000u;

} // namespace

// The buffer is never smaller than 512 bytes; for example, a bufferSize of 100 gives 512.
CArchive::CArchive(CFile* file, Mode mode, unsigned bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::make_unique_for_overwrite<unsigned char[]>(std::max(bufferSize, 512u))),
      m_readBytes(m_buffer.get()), m_bufferSize(std::max(bufferSize, 512u))
{
}

// A zero buffer size and an end at the span's size make every byte of the span count as read-ahead
// that is already buffered.
CArchive::CArchive(std::span<const unsigned char> bytes)
    : m_file(nullptr), m_overBytes(true), m_mode(load), m_readBytes(bytes.data()), m_bufferSize(0),
      m_bufferEnd(bytes.size())
{
}

CArchive::CArchive(std::span<const unsigned char> bytes, const CArchive& outer) : CArchive(bytes)
{
    m_outer = &outer;
    // Taking the outer archive's schema lets a Serialize that reads an embedded block see the same
    // version.
    m_objectSchema = outer.GetObjectSchema();
}

CArchive::~CArchive()
{
    if (m_mode == store && !m_closed && m_file != nullptr) {
        try {
            // Flush can throw, and a destructor must not let that escape.
            Flush();
        } catch (...) {
        }
    }
}

std::string CArchive::GetFileName() const
{
    if (m_file != nullptr)
        return m_file->GetFilePath();
    // Archives over memory report the name of the archive they are nested in; a top-level one
    // gives an empty name.
    return m_outer != nullptr ? m_outer->GetFileName() : std::string();
}

void CArchive::AfterObjectsRead(std::function<void()> check)
{
    CheckLoading();
    // With no read under way the check runs now; otherwise it waits for the outermost ReadObject.
    if (m_beingRead.empty())
        check();
    else
        m_afterObjectsRead.push_back(std::move(check));
}

void CArchive::RunAfterObjectsRead()
{
    // The loop repeats because a check may queue further checks; the swap gives them a fresh list
    // while the current list runs.
    while (!m_afterObjectsRead.empty()) {
        std::vector<std::function<void()>> checks;
        checks.swap(m_afterObjectsRead);
        for (const auto& check : checks)
            check();
    }
}

void CArchive::ThrowArchiveException(int cause) const
{
    throw CArchiveException(cause, GetFileName());
}

void CArchive::CheckOpen() const
{
    if (m_closed || (m_file == nullptr && !m_overBytes))
        ThrowArchiveException(CArchiveException::genericException);
}

void CArchive::CheckLoading() const
{
    CheckOpen();
    if (m_mode != load)
        ThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    CheckOpen();
    if (m_mode != store)
        ThrowArchiveException(CArchiveException::readOnly);
}

void CArchive::Flush()
{
    CheckOpen();
    if (m_overBytes)
        return; // all the bytes stay readable
    if (m_mode == store) {
        if (m_bufferPos > 0)
            m_file->Write(m_buffer.get(), static_cast<unsigned>(m_bufferPos));
        m_bufferPos = 0;
    } else {
        // Read-ahead that was not consumed is given back by seeking backwards: with 4096 bytes
        // buffered and 1000 consumed, the seek is -3096.
        const size_t unread = m_bufferEnd - m_bufferPos;
        if (unread > 0)
            m_file->Seek(-static_cast<int64_t>(unread), CFile::current);
        m_bufferPos = m_bufferEnd = 0;
    }
}

void CArchive::Close()
{
    if (m_closed)
        return;
    Flush();
    m_closed = true;
}

void CArchive::FillBuffer()
{
    // Over memory there is nothing to reload, so the position stays at the end and Read stops.
    if (m_overBytes)
        return; // there is no more
    m_bufferPos = 0;
    m_bufferEnd = m_file->Read(m_buffer.get(), static_cast<unsigned>(m_bufferSize));
}

unsigned CArchive::Read(void* buffer, unsigned count)
{
    CheckLoading();
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        if (m_bufferPos == m_bufferEnd) {
            if (m_overBytes)
                break;
            // Large reads bypass the buffer.
            if (count - done >= m_bufferSize) {
                const unsigned n = m_file->Read(out + done, count - done);
                done += n;
                break;
            }
            FillBuffer();
            // The file returned no bytes, which means its end.
            if (m_bufferEnd == 0)
                break;
        }
        const size_t n = std::min<size_t>(count - done, m_bufferEnd - m_bufferPos);
        std::memcpy(out + done, m_readBytes + m_bufferPos, n);
        m_bufferPos += n;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // Read takes an unsigned count, so large requests go in pieces of 1 GiB; any short piece
        // throws endOfFile.
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
        if (Read(out, chunk) != chunk)
            ThrowArchiveException(CArchiveException::endOfFile);
        out += chunk;
        count -= chunk;
    }
}

void CArchive::Write(const void* buffer, unsigned count)
{
    CheckStoring();
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Flushing first keeps bytes in order. With a 4096-byte buffer at position 4000, a 200-byte
    // write flushes 4000 bytes and then copies 200, while a write of 4096 or more goes straight to
    // the file.
    if (m_bufferPos + count > m_bufferSize) {
        Flush();
        if (count >= m_bufferSize) {
            m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_bufferPos, in, count);
    m_bufferPos += count;
}

std::span<const unsigned char> CArchive::GetReadAhead()
{
    CheckLoading();
    // The buffer is refilled only when it is empty, so the span may be short even when the file
    // holds more.
    if (m_bufferPos == m_bufferEnd)
        FillBuffer();
    return {m_readBytes + m_bufferPos, m_bufferEnd - m_bufferPos};
}

void CArchive::Consume(size_t count)
{
    m_bufferPos += std::min(count, m_bufferEnd - m_bufferPos);
}

bool CArchive::Unconsume(size_t count)
{
    // Only bytes still in the current buffer can be given back; a refill resets the position to 0
    // and drops the earlier ones.
    if (count > m_bufferPos)
        return false;
    m_bufferPos -= count;
    return true;
}

uint64_t CArchive::GetPosition() const
{
    CheckLoading();
    if (m_overBytes)
        return m_bufferPos;
    // The file's position lies past the buffered read-ahead, so the unconsumed part is subtracted.
    return m_file->GetPosition() - (m_bufferEnd - m_bufferPos);
}

uint64_t CArchive::GetBytesLeft() const
{
    CheckLoading();
    if (m_overBytes)
        return m_bufferEnd - m_bufferPos;
    const uint64_t length = m_file->GetLength();
    const uint64_t position = m_file->GetPosition();
    const uint64_t inFile = length > position ? length - position : 0;
    return inFile + (m_bufferEnd - m_bufferPos);
}

void CArchive::EnsureBytesLeft(uint64_t count, uint64_t elementSize) const
{
    const uint64_t left = GetBytesLeft();
    // Dividing avoids overflow in count times elementSize. For example, with 10 bytes left and
    // elementSize 4, a count of 3 throws because 3 > 2; an elementSize of 0 never throws.
    if (elementSize != 0 && count > left / elementSize)
        ThrowArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(const std::string& text)
{
    const size_t length = text.size();
    // Below 0xFF the length takes one byte; below 0xFFFE it is 0xFF then 16 bits (300 is stored as
    // FF 2C 01); otherwise 0xFF, 0xFFFF, then 32 bits.
    if (length < 0xFF) {
        *this << static_cast<uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
    } else {
        if (length > std::numeric_limits<uint32_t>::max())
            ThrowArchiveException(CArchiveException::genericException);
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(length);
    }
    Write(text.data(), static_cast<unsigned>(length));
    return *this;
}

CArchive& CArchive::operator>>(std::string& text)
{
    uint8_t shortLength = 0;
    *this >> shortLength;
    uint32_t length = shortLength;
    if (shortLength == 0xFF) {
        uint16_t mediumLength = 0;
        *this >> mediumLength;
        length = mediumLength;
        if (mediumLength == 0xFFFF)
            *this >> length;
    }
    // The declared length is checked against the bytes left before allocating, so a forged length
    // cannot cause a huge allocation.
    EnsureBytesLeft(length);
    std::string value(length, '\0');
    ReadExact(value.data(), length);
    // The caller's text changes only after the whole read succeeded.
    text = std::move(value);
    return *this;
}

void CArchive::WriteCount(uint32_t count)
{
    // 0xFFFF is the escape value, so a count of 0xFFFF itself takes the long form.
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

uint32_t CArchive::ReadCount()
{
    uint16_t shortCount = 0;
    *this >> shortCount;
    if (shortCount != 0xFFFF)
        return shortCount;
    uint32_t count = 0;
    *this >> count;
    return count;
}

void CArchive::WriteIndexTag(uint32_t index, uint32_t bigFlag)
{
    // For example, class index 5 is stored as 0x8005, and object index 40000 as 0x7FFF followed by
    // 40000.
    if (index < bigObjectTag) {
        *this << static_cast<uint16_t>(bigFlag != 0 ? (classTag | index) : index);
    } else {
        *this << bigObjectTag << (bigFlag | index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    CheckStoring();
    // Class and object pointers share one map keyed by address; a class already written is stored
    // only as its index.
    auto it = m_storedIndices.find(cls);
    if (it != m_storedIndices.end()) {
        WriteIndexTag(it->second, bigClassTag);
        return;
    }
    const uint16_t nameLength = static_cast<uint16_t>(std::strlen(cls->m_className));
    *this << newClassTag << static_cast<uint16_t>(cls->m_schema) << nameLength;
    Write(cls->m_className, nameLength);
    // The record takes the next index from the counter shared with objects, matching the row that
    // ReadClassEntry appends on load.
    m_storedIndices.emplace(cls, m_nextStoreIndex++);
}

void CArchive::WriteObject(const CObject* object)
{
    CheckStoring();
    if (object == nullptr) {
        *this << nullTag;
        return;
    }
    auto it = m_storedIndices.find(object);
    if (it != m_storedIndices.end()) {
        WriteIndexTag(it->second, 0);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // The index is registered before Serialize, so an object that refers to itself writes an index
    // tag instead of recursing.
    m_storedIndices.emplace(object, m_nextStoreIndex++);
    const_cast<CObject*>(object)->Serialize(*this);
}

size_t CArchive::ReadClassEntry(uint16_t tag, uint32_t bigTag)
{
    if (tag == newClassTag) {
        uint16_t schema = 0;
        uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        EnsureBytesLeft(nameLength);
        std::string name(nameLength, '\0');
        ReadExact(name.data(), nameLength);
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        if (cls == nullptr)
            ThrowArchiveException(CArchiveException::badClass);
        // Loaded() puts the null row at index 0 first, so the new record's index is its position.
        Loaded().push_back(LoadedEntry{cls, schema, nullptr});
        return m_loaded.size() - 1;
    }
    const uint32_t index = tag == bigObjectTag ? (bigTag & ~bigClassTag) : (tag & ~classTag);
    // A reference must name an existing class row; index 0, an index past the end, or a row
    // holding an object is refused.
    if (index == 0 || index >= m_loaded.size() || m_loaded[index].cls == nullptr)
        ThrowArchiveException(CArchiveException::badIndex);
    return index;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, uint32_t* schema)
{
    CheckLoading();
    uint16_t tag = 0;
    *this >> tag;
    uint32_t bigTag = 0;
    if (tag == bigObjectTag)
        *this >> bigTag;
    const bool isClass = tag == newClassTag || (tag != bigObjectTag && (tag & classTag) != 0) ||
                         (tag == bigObjectTag && (bigTag & bigClassTag) != 0);
    // ReadClass accepts only class tags; object and null tags throw badIndex.
    if (!isClass)
        ThrowArchiveException(CArchiveException::badIndex);
    const LoadedEntry& entry = m_loaded[ReadClassEntry(tag, bigTag)];
    if (requested != nullptr && !entry.cls->IsDerivedFrom(requested))
        ThrowArchiveException(CArchiveException::badClass);
    if (schema != nullptr)
        *schema = entry.schema;
    return entry.cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    CheckLoading();
    uint16_t tag = 0;
    *this >> tag;
    uint32_t bigTag = 0;
    if (tag == bigObjectTag)
        *this >> bigTag;
    const bool isClass = tag == newClassTag || (tag != bigObjectTag && (tag & classTag) != 0) ||
                         (tag == bigObjectTag && (bigTag & bigClassTag) != 0);

    if (!isClass) {
        const uint32_t index = tag == bigObjectTag ? bigTag : tag;
        if (index == 0)
            return nullptr;
        // The row must hold an object; a slot cleared by a failed read or by
        // ForgetObjectsReadSince gives badIndex.
        if (index >= m_loaded.size() || m_loaded[index].cls != nullptr || m_loaded[index].object == nullptr)
            ThrowArchiveException(CArchiveException::badIndex);
        CObject* object = m_loaded[index].object;
        if (requested != nullptr && !object->IsKindOf(requested))
            ThrowArchiveException(CArchiveException::badClass);
        return object;
    }

    const size_t classIndex = ReadClassEntry(tag, bigTag);
    const CRuntimeClass* cls = m_loaded[classIndex].cls;
    const uint32_t storedSchema = m_loaded[classIndex].schema;
    if (requested != nullptr && !cls->IsDerivedFrom(requested))
        ThrowArchiveException(CArchiveException::badClass);
    // The unique_ptr owns the new object until its read succeeds, so every throw below deletes it
    // unless the keeper takes it.
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object)
        ThrowArchiveException(CArchiveException::badClass);

    // The object takes its index before its data, so that references back to it resolve.
    Loaded().push_back(LoadedEntry{nullptr, 0, object.get()});
    const size_t objectIndex = m_loaded.size() - 1;
    const uint32_t previousSchema = m_objectSchema;
    // Serialize sees the stored schema through GetObjectSchema; it is restored afterwards so that
    // the outer object's schema comes back.
    m_objectSchema = storedSchema;
    m_beingRead.insert(object.get());
    try {
        // Objects nest as deep as the stream says (an array inside an array ...).
        LargeStack::WithStackOrFail([&] { object->Serialize(*this); },
                                    [&] { ThrowArchiveException(CArchiveException::genericException); });
        // A size of 1 means this is the outermost read; a check that throws fails this read
        // through the catch.
        if (m_beingRead.size() == 1)
            RunAfterObjectsRead();
    } catch (...) {
        m_beingRead.erase(object.get());
        if (m_beingRead.empty())
            m_afterObjectsRead.clear();
        m_objectSchema = previousSchema;
        // The slot is cleared so that later references to the failed object throw badIndex.
        m_loaded[objectIndex].object = nullptr;
        if (m_failedObjectKeeper != nullptr)
            m_failedObjectKeeper->push_back(std::move(object));
        throw;
    }
    m_beingRead.erase(object.get());
    m_objectSchema = previousSchema;
    // On success the caller takes ownership.
    return object.release();
}

std::vector<CArchive::LoadedEntry>& CArchive::Loaded()
{
    // Index 0 stands for null; most archives (embedded blocks) never load an object.
    if (m_loaded.empty())
        m_loaded.emplace_back();
    return m_loaded;
}

std::vector<CObject*> CArchive::GetObjectsReadSince(size_t mark) const
{
    std::vector<CObject*> objects;
    // A mark from GetReadMark is at least 1, so the null row is skipped; class rows hold no object
    // and are skipped too.
    for (size_t i = mark; i < m_loaded.size(); ++i)
        if (m_loaded[i].object != nullptr)
            objects.push_back(m_loaded[i].object);
    return objects;
}

void CArchive::ForgetObjectsReadSince(size_t mark)
{
    // Rows stay so that indices keep their positions; only the object pointers are cleared, and
    // nothing is deleted.
    for (size_t i = mark; i < m_loaded.size(); ++i)
        m_loaded[i].object = nullptr;
}
