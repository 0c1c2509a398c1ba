#include "fuzz/FuzzTargets.h"

#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <optional>
#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

using Lines = std::vector<std::string>;

// What reading every line gave: the lines, or the failure's message.
struct Reading {
    Lines lines;
    std::optional<std::string> failure;
    bool operator==(const Reading&) const = default;
};

enum class Mode { limited, whole, lookingAhead };

Reading ReadAll(const std::string& text, unsigned bufferSize, int limit, Mode mode, bool rewind)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load, bufferSize);
    CTextArchiveParser parser(ar);
    Reading reading;
    std::vector<char> buf(static_cast<size_t>(limit));
    try {
        if (rewind) {
            // Half the text read and looked at, then from the start again.
            std::string line;
            for (size_t i = 0; i < 4 && parser.ReadString(line); ++i)
                parser.CheckNextCharacter('\n');
            Require(parser.Rewind(), "a memory file could not be rewound");
        }
        for (;;) {
            std::string line;
            bool read = false;
            if (mode == Mode::limited) {
                read = parser.ReadString(buf.data(), limit) != nullptr;
                line = read ? std::string(buf.data()) : std::string();
                Require(line.size() < static_cast<size_t>(limit), "a line longer than the limit");
            } else {
                if (mode == Mode::lookingAhead)
                    parser.CheckNextCharacter(text.empty() ? 'A' : text[text.size() / 2]);
                read = parser.ReadString(line);
            }
            if (!read)
                break;
            reading.lines.push_back(line);
        }
    } catch (const CStrException& e) {
        reading.failure = e.GetMessage();
    }
    return reading;
}

// Joins the pieces of lines cut at the limit: a piece of limit-1 characters
// continues with the next one.
Lines JoinPieces(const Lines& pieces, int limit)
{
    Lines lines;
    bool continued = false;
    for (const std::string& piece : pieces) {
        if (continued)
            lines.back() += piece;
        else
            lines.push_back(piece);
        continued = piece.size() == static_cast<size_t>(limit - 1);
    }
    return lines;
}

} // namespace

void ReadTextLines(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const unsigned bufferSize = 512u + 512u * (data[0] % 8);
    const int limit = 2 + data[1] % 128;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Reading whole = ReadAll(text, bufferSize, limit, Mode::whole, false);
    Reading limited = ReadAll(text, bufferSize, limit, Mode::limited, false);
    Require(limited.failure == whole.failure, "cut lines and whole lines fail differently");
    if (whole.failure)
        return;
    limited.lines = JoinPieces(limited.lines, limit);
    Require(limited.lines == whole.lines, "cut lines do not join into the whole lines");
    Require(ReadAll(text, bufferSize, limit, Mode::lookingAhead, false) == whole,
            "looking ahead changed the lines");
    // A rewind keeps the pairing as the first reading left it, which changes
    // the lines only where a CR is.
    const Reading again = ReadAll(text, bufferSize, limit, Mode::whole, true);
    Require(text.find('\r') != std::string::npos || again == whole, "reading again after a rewind differs");
}

} // namespace ZylFuzz
