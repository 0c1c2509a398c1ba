#include "import/formats/CTextArchiveParser.h"

#include "import/formats/CStrException.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

constexpr unsigned char ctrlC = 3;
constexpr unsigned char ctrlD = 4;
constexpr unsigned char ctrlZ = 26;

bool IsPadding(unsigned char b)
{
    return b == 0 || b == ctrlZ;
}

// The bytes that stop the scan of a line: line ends and control bytes.
constexpr std::array<bool, 256> stopBytes = [] {
    std::array<bool, 256> stops{};
    for (unsigned char b : {static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n'),
                            static_cast<unsigned char>(0), ctrlC, ctrlD, ctrlZ})
        stops[b] = true;
    return stops;
}();

// The index of the first stop byte of bytes[0, count), or count. Every stop
// byte is below 0x20, so the bytes are looked at eight at a time and a word
// without any byte below 0x20 is passed over whole. In a word that has one,
// every such byte has its high bit set in the mask (a byte after one may
// too): only those are looked up, in order, rather than a byte loop whose
// exit the branch predictor would guess.
size_t FindStop(const unsigned char* bytes, size_t count)
{
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highBits = 0x8080808080808080u;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        // Byte k of the text as byte k of the word from the low end.
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        for (uint64_t below = (word - 0x20 * ones) & ~word & highBits; below != 0; below &= below - 1)
            if (const size_t j = i + static_cast<size_t>(std::countr_zero(below)) / 8; stopBytes[bytes[j]])
                return j;
    }
    for (; i < count; ++i)
        if (stopBytes[bytes[i]])
            return i;
    return count;
}

} // namespace

char* CTextArchiveParser::ReadString(char* buf, int n)
{
    if (n <= 0)
        return nullptr;
    size_t length = 0;
    const bool read = ReadLine(static_cast<size_t>(n - 1), [&](const unsigned char* bytes, size_t count) {
        std::memcpy(buf + length, bytes, count);
        length += count;
    });
    buf[length] = '\0';
    return read ? buf : nullptr;
}

bool CTextArchiveParser::ReadString(std::string& line, int n)
{
    line.clear();
    if (n <= 0)
        return false;
    return ReadLine(static_cast<size_t>(n - 1), [&](const unsigned char* bytes, size_t count) {
        line.append(reinterpret_cast<const char*>(bytes), count);
    });
}

bool CTextArchiveParser::ReadString(std::string& line)
{
    line.clear();
    return ReadLine(std::numeric_limits<size_t>::max(), [&](const unsigned char* bytes, size_t count) {
        line.append(reinterpret_cast<const char*>(bytes), count);
    });
}

bool CTextArchiveParser::CheckNextCharacter(char c)
{
    const int next = GetNextCharacter();
    SaveCharacter(next);
    return next == static_cast<unsigned char>(c);
}

bool CTextArchiveParser::Rewind()
{
    CFile* file = m_archive->GetFile();
    if (file == nullptr)
        return false;
    try {
        m_archive->Flush();
        file->SeekToBegin();
    } catch (const CFileException&) {
        return false;
    }
    m_endOfData = false;
    m_hasSavedCharacter = false;
    m_lastCharacterBytes = 0;
    return true;
}

int CTextArchiveParser::GetNextCharacter()
{
    m_lastCharacterBytes = 0;
    if (m_hasSavedCharacter) {
        m_hasSavedCharacter = false;
        m_lastCharacter = m_savedCharacter;
        return m_lastCharacter;
    }
    if (m_endOfData) {
        m_lastCharacter = endOfData;
        return endOfData;
    }
    const int b = ReadByte();
    if (b == '\r' || b == '\n') {
        const bool paired = PairLineEnd(static_cast<unsigned char>(b));
        // A look past the line end that met the end of the text may have taken
        // padding after it: then the line end is put back into the slot.
        m_lastCharacterBytes = m_endOfData ? 0 : paired ? 2 : 1;
        m_lastCharacter = '\n';
    } else {
        m_lastCharacterBytes = b == endOfData ? 0 : 1;
        m_lastCharacter = b;
    }
    return m_lastCharacter;
}

void CTextArchiveParser::SaveCharacter(int c)
{
    const size_t bytes = std::exchange(m_lastCharacterBytes, 0);
    if (c == endOfData) {
        m_endOfData = true;
        return;
    }
    // Only the character just read can be given back to the archive.
    PutBack(c, c == m_lastCharacter ? bytes : 0);
}

template <typename Append>
bool CTextArchiveParser::ReadLine(size_t limit, Append append)
{
    m_lastCharacterBytes = 0;
    size_t length = 0;
    for (;;) {
        if (length == limit)
            return true;
        if (m_hasSavedCharacter) {
            m_hasSavedCharacter = false;
            if (m_savedCharacter == '\n')
                return true;
            const auto c = static_cast<unsigned char>(m_savedCharacter);
            append(&c, 1);
            ++length;
            continue;
        }
        if (m_endOfData)
            return length > 0;
        const std::span<const unsigned char> bytes = FetchReadAhead();
        if (bytes.empty())
            continue;
        const size_t room = std::min(bytes.size(), limit - length);
        const size_t run = FindStop(bytes.data(), room);
        append(bytes.data(), run);
        length += run;
        m_archive->Consume(run);
        if (run == room)
            continue;
        const unsigned char stop = bytes[run];
        m_archive->Consume(1);
        if (stop == '\r' || stop == '\n') {
            PairLineEnd(stop);
            return true;
        }
        EndAtPadding(stop);
    }
}

std::span<const unsigned char> CTextArchiveParser::FetchReadAhead()
{
    try {
        const std::span<const unsigned char> bytes = m_archive->GetReadAhead();
        if (!bytes.empty())
            return bytes;
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
    } catch (const CFileException&) {
    }
    m_endOfData = true;
    return {};
}

int CTextArchiveParser::ReadByte()
{
    const std::span<const unsigned char> bytes = FetchReadAhead();
    if (bytes.empty())
        return endOfData;
    const unsigned char b = bytes[0];
    m_archive->Consume(1);
    if (b == ctrlC || b == ctrlD || IsPadding(b)) {
        EndAtPadding(b);
        return endOfData;
    }
    return b;
}

bool CTextArchiveParser::PairLineEnd(unsigned char lineEnd)
{
    if (!m_pairLineEnds)
        return false;
    const int next = ReadByte();
    if (next == endOfData)
        return false;
    if (next == (lineEnd == '\r' ? '\n' : '\r'))
        return true;
    m_pairLineEnds = false;
    // The byte just taken is still in the buffer, so this never needs the slot.
    PutBack(next == '\r' ? '\n' : next, 1);
    return false;
}

void CTextArchiveParser::EndAtPadding(unsigned char code)
{
    uint64_t padding = 0; // bytes taken after the control byte
    if (IsPadding(code)) {
        for (;;) {
            const std::span<const unsigned char> bytes = FetchReadAhead();
            if (bytes.empty())
                return;
            size_t run = 0;
            while (run < bytes.size() && IsPadding(bytes[run]))
                ++run;
            if (run < bytes.size())
                break;
            m_archive->Consume(run);
            padding += run;
        }
    }
    std::string message = "Unexpected control character (code " + std::to_string(code) + ")";
    try {
        message += " at byte " + std::to_string(m_archive->GetPosition() - padding - 1);
    } catch (const CFileException&) {
        // A file that cannot tell its position: the message goes without it.
    }
    throw CStrException(message + ".");
}

void CTextArchiveParser::PutBack(int c, size_t bytes)
{
    if (bytes > 0 && !m_hasSavedCharacter && StepBack(bytes))
        return;
    m_savedCharacter = c;
    m_hasSavedCharacter = true;
}

bool CTextArchiveParser::StepBack(size_t bytes)
{
    if (m_archive->Unconsume(bytes))
        return true;
    // The bytes left the buffer: back to them through the file.
    try {
        m_archive->Flush();
        m_archive->GetFile()->Seek(-static_cast<int64_t>(bytes), CFile::current);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

} // namespace Orlun_MolecularDataModel
