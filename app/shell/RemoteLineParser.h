#pragma once
// The text of the remote-control link, without sockets: received bytes split
// into lines, the keywords of the control and document connections, the
// replies' forms and the fields of "selectcallback". Everything here comes
// from a peer, so every length is bounded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RemoteLineParser {
public:
    // Longest line kept, without its line end.
    static constexpr size_t maxLine = 16383;

    struct Line {
        std::string text;
        // Longer than maxLine: its text is dropped up to its "\n".
        bool tooLong = false;

        bool operator==(const Line&) const = default;
    };

    // Splits received bytes into complete lines (ending at "\n", a "\r" just
    // before it removed), appended to lines; a remainder waits for the next
    // bytes. At most maxLine + 1 bytes wait, however the peer sends.
    void Append(std::string_view data, std::vector<Line>& lines);
    const std::string& PendingText() const { return m_pendingText; }
    void Clear();

    enum class ControlKeyword { newDocument, active, tileHorz, tileVert, cascade, popApp, exit, other };
    enum class DocumentKeyword { setTitle, getTitle, getVersion, checkpoint, scriptCommand };

    struct KeywordAndArgument {
        std::string keyword;
        std::string argument;
    };
    // Control lines: the text before the first blank; with no blank, or a
    // blank first, the whole line is the keyword.
    static KeywordAndArgument SplitControlLine(std::string_view line);
    // Document lines: the text before the first blank, lowered; with no blank
    // the whole line.
    static KeywordAndArgument SplitDocumentLine(std::string_view line);
    static ControlKeyword ControlKeywordOf(std::string_view keyword);
    // The keyword as SplitDocumentLine gives it, already lowered.
    static DocumentKeyword DocumentKeywordOf(std::string_view keyword);

    static std::string LowerAscii(std::string_view text);

    // "Result n", the text and a line end; n counts the text (titles, the
    // version) or the text and its line end (command results).
    static std::string TitleReply(std::string_view text);
    static std::string ResultReply(std::string_view text);
    // One line: "error", a blank and the text, its line ends made blanks.
    static std::string ErrorReply(std::string_view text);

    // The six fields of "selectcallback": class, switch, host, port,
    // identifier, tag. Exactly six; texts of 1-255 bytes without control
    // characters; a port 1-65535.
    struct SelectCallbackFields {
        std::string className;
        bool on = true;
        std::string host;
        int port = 0;
        std::string id;
        std::string tag;
    };
    static constexpr size_t maxField = 255;
    static std::optional<SelectCallbackFields> ParseSelectCallback(std::string_view argument);

private:
    std::string m_pendingText;
    // The current line is too long: bytes are skipped to its "\n".
    bool m_dropping = false;
};
