#pragma once
// The line reader of every text-format reader, over a loading archive (not
// owned). Lines are found by scanning the archive's buffer, not byte by byte.
//
// Line ends: CR LF, LF CR, CR and LF each end one line. The byte after a line
// end is looked at: its partner (LF after CR, CR after LF) is taken with it;
// any other byte switches the pairing off for the rest of the text, so that
// from then on every CR and every LF ends a line by itself.
//
// Control bytes: NUL or Ctrl-Z followed by nothing but more of them is padding
// and ends the text. Any other NUL or Ctrl-Z, and every Ctrl-C or Ctrl-D, makes
// the read throw CStrException naming its offset, so that a damaged file is
// never read as a shorter one. Every other byte, 0xFF among them, is data.
//
// An archive exception of cause endOfFile or a file exception met while
// reading ends the text; other exceptions pass to the caller.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class CTextArchiveParser {
public:
    // What GetNextCharacter answers at the end of the text.
    static constexpr int endOfData = -1;

    explicit CTextArchiveParser(CArchive& ar) : m_archive(&ar) {}

    // The next line into buf, which holds n bytes: at most n-1 characters,
    // terminated, without its line end. The rest of a longer line comes back
    // as the next line, so a line of exactly n-1 characters is followed by an
    // empty one. Null at the end of the text; a last line without a line end
    // is still returned.
    char* ReadString(char* buf, int n);
    // The same, with the same limit of n-1 characters, into line; false, with
    // line empty, at the end of the text.
    bool ReadString(std::string& line, int n);
    // A whole line of any length; false, with line empty, at the end.
    bool ReadString(std::string& line);
    // Reads one character, puts it back and answers whether it is c.
    bool CheckNextCharacter(char c);
    // Back to the start of the file, with the end and the held character
    // cleared (the pairing stays as it is); false when there is no file or it
    // cannot seek.
    bool Rewind();

protected:
    // The next character, a line end read as '\n'; endOfData at the end.
    int GetNextCharacter();
    // Puts c back, so that the next read answers it again: the archive steps
    // back over the bytes of the character just read where it can; otherwise
    // c waits in a one-character slot (replacing one held there). endOfData
    // ends the text instead.
    void SaveCharacter(int c);

private:
    // Appends the next line, at most limit characters, through append(bytes,
    // count); false when the text ended before the line's first character.
    template <typename Append>
    bool ReadLine(size_t limit, Append append);
    // The unread bytes of the archive, refilled when none are left; empty,
    // with the end flag set, at the end of the text.
    std::span<const unsigned char> FetchReadAhead();
    // The next byte, after the control-byte check; endOfData at the end.
    int ReadByte();
    // After a line end byte: takes its partner when it follows; answers
    // whether it did.
    bool PairLineEnd(unsigned char lineEnd);
    // After a control byte was taken: ends the text when only padding
    // follows, otherwise throws.
    void EndAtPadding(unsigned char code);
    // Puts c back over bytes bytes of the archive, else into the slot.
    void PutBack(int c, size_t bytes);
    bool StepBack(size_t bytes);

    CArchive* m_archive;
    bool m_endOfData = false;
    bool m_hasSavedCharacter = false;
    bool m_pairLineEnds = true;
    int m_savedCharacter = 0;
    // What the last GetNextCharacter answered and the archive bytes it took
    // (0 when it took none): what SaveCharacter may step back over.
    int m_lastCharacter = endOfData;
    size_t m_lastCharacterBytes = 0;
};

} // namespace Orlun_MolecularDataModel
