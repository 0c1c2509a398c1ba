// A peer's bytes on the remote-control link, cut into reads where the first
// two bytes say: the lines must be those of the whole stream, bounded, and
// each line goes through both keyword tables and the "selectcallback" fields.

#include "app/shell/RemoteLineParser.h"
#include "fuzz/FuzzTargets.h"

#include <string_view>
#include <vector>

namespace ZylFuzz {

void SplitRemoteLines(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const size_t pieces[2] = {size_t{data[0]} + 1, size_t{data[1]} * 64 + 1};
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    RemoteLineParser whole;
    std::vector<RemoteLineParser::Line> expected;
    whole.Append(stream, expected);

    RemoteLineParser parser;
    std::vector<RemoteLineParser::Line> lines;
    for (size_t at = 0, turn = 0; at < stream.size(); at += pieces[turn++ % 2]) {
        parser.Append(stream.substr(at, pieces[turn % 2]), lines);
        Require(parser.PendingText().size() <= RemoteLineParser::maxLine + 1, "waiting text grows unbounded");
    }
    Require(parser.PendingText() == whole.PendingText(), "the cut changes the waiting text");
    Require(lines.size() == expected.size(), "the cut changes the number of lines");
    for (size_t i = 0; i < lines.size(); ++i) {
        const RemoteLineParser::Line& line = lines[i];
        Require(line == expected[i], "the cut changes a line");
        Require(line.text.size() <= RemoteLineParser::maxLine, "a line longer than the bound");
        Require(line.text.find('\n') == std::string::npos, "a line holds its line end");

        const auto control = RemoteLineParser::SplitControlLine(line.text);
        Require(control.keyword.size() + control.argument.size() <= line.text.size(), "control split adds text");
        RemoteLineParser::ControlKeywordOf(control.keyword);
        const auto document = RemoteLineParser::SplitDocumentLine(line.text);
        Require(document.keyword.size() + document.argument.size() <= line.text.size(), "document split adds text");
        RemoteLineParser::DocumentKeywordOf(document.keyword);
        if (const auto fields = RemoteLineParser::ParseSelectCallback(document.argument)) {
            Require(fields->port >= 1 && fields->port <= 65535, "a port out of range");
            Require(fields->host.size() <= RemoteLineParser::maxField && fields->id.size() <= RemoteLineParser::maxField &&
                        fields->tag.size() <= RemoteLineParser::maxField,
                    "a field longer than the bound");
        }
        const std::string reply = RemoteLineParser::ErrorReply(line.text);
        Require(reply.find('\n') == reply.size() - 1, "an error reply of more than one line");
    }
}

} // namespace ZylFuzz
