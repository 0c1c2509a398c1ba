/*
 * Turns a peer's bytes into bounded lines and parses the keywords, replies and fields of the
 * remote-control link. Append keeps an unfinished tail in m_pendingText across calls. m_dropping
 * marks a line already over the limit, so its remaining bytes are skipped up to the next "\n",
 * which then yields an empty Line marked tooLong. The split, keyword and reply helpers keep no
 * state and each works on one complete line.
 */
#include "app/shell/RemoteLineParser.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool IsFieldText(std::string_view text)
{
    if (text.empty() || text.size() > RemoteLineParser::maxField)
        return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string ReplyWithCount(size_t count, std::string_view text)
{
    std::string reply = "Result " + std::to_string(count) + "\r\n";
    reply.append(text);
    reply.append("\r\n");
    return reply;
}

} // namespace

void RemoteLineParser::Append(std::string_view data, std::vector<Line>& lines)
{
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view piece = data.substr(0, end);
        // A "\r" may still precede the "\n" of a line of maxLine bytes.
        if (!m_dropping && m_pendingText.size() + piece.size() > maxLine + 1) {
            m_dropping = true;
            m_pendingText.clear();
        }
        if (!m_dropping)
            m_pendingText.append(piece);
        // With no "\n" in data the piece stays pending, and the next Append continues it.
        if (end == std::string_view::npos)
            return;
        data.remove_prefix(end + 1);
        if (!m_pendingText.empty() && m_pendingText.back() == '\r')
            m_pendingText.pop_back();
        // A kept line of maxLine + 1 bytes that did not end in "\r" is still too long here.
        if (m_dropping || m_pendingText.size() > maxLine)
            lines.push_back({std::string(), true});
        else
            lines.push_back({std::move(m_pendingText), false});
        // After the move m_pendingText holds an unspecified value; clearing it and m_dropping
        // starts the next line fresh.
        m_pendingText.clear();
        m_dropping = false;
    }
}

void RemoteLineParser::Clear()
{
    m_pendingText.clear();
    m_dropping = false;
}

RemoteLineParser::KeywordAndArgument RemoteLineParser::SplitControlLine(std::string_view line)
{
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0)
        return {std::string(line), std::string()};
    // Only the first space splits, and the argument keeps any further spaces; e.g. "new a b" gives
    // "new" and "a b".
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

RemoteLineParser::KeywordAndArgument RemoteLineParser::SplitDocumentLine(std::string_view line)
{
    const size_t blank = line.find(' ');
    // Unlike control lines, a leading blank here gives an empty keyword and the rest as argument.
    if (blank == std::string_view::npos)
        return {LowerAscii(line), std::string()};
    return {LowerAscii(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

RemoteLineParser::ControlKeyword RemoteLineParser::ControlKeywordOf(std::string_view keyword)
{
    static constexpr std::array<std::pair<std::string_view, ControlKeyword>, 7> keywords{{
        {"new", ControlKeyword::newDocument},
        {"active", ControlKeyword::active},
        {"tilehorz", ControlKeyword::tileHorz},
        {"tilevert", ControlKeyword::tileVert},
        {"cascade", ControlKeyword::cascade},
        {"popapp", ControlKeyword::popApp},
        {"exit", ControlKeyword::exit},
    }};
    for (const auto& [word, value] : keywords)
        if (EqualsIgnoringAsciiCase(keyword, word))
            return value;
    return ControlKeyword::other;
}

RemoteLineParser::DocumentKeyword RemoteLineParser::DocumentKeywordOf(std::string_view keyword)
{
    // The comparisons are exact and rely on the keyword already being lowered; any other keyword
    // is taken as a script command.
    if (keyword == "settitle")
        return DocumentKeyword::setTitle;
    if (keyword == "gettitle")
        return DocumentKeyword::getTitle;
    if (keyword == "getversion")
        return DocumentKeyword::getVersion;
    if (keyword == "checkpoint")
        return DocumentKeyword::checkpoint;
    return DocumentKeyword::scriptCommand;
}

std::string RemoteLineParser::LowerAscii(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string RemoteLineParser::TitleReply(std::string_view text)
{
    return ReplyWithCount(text.size(), text);
}

std::string RemoteLineParser::ResultReply(std::string_view text)
{
    // The count includes the two bytes of the trailing "\r\n"; e.g. "ok" gives "Result
    // 4\r\nok\r\n", where TitleReply gives "Result 2".
    return ReplyWithCount(text.size() + 2, text);
}

std::string RemoteLineParser::ErrorReply(std::string_view text)
{
    std::string reply = "error ";
    for (char c : text)
        reply.push_back(c == '\r' || c == '\n' ? ' ' : c);
    reply.append("\r\n");
    return reply;
}

std::optional<RemoteLineParser::SelectCallbackFields> RemoteLineParser::ParseSelectCallback(std::string_view argument)
{
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < argument.size()) {
        while (at < argument.size() && IsBlank(argument[at]))
            ++at;
        if (at == argument.size())
            break;
        const size_t start = at;
        while (at < argument.size() && !IsBlank(argument[at]))
            ++at;
        // A seventh field fails at once, without scanning the rest of the argument.
        if (fields.size() == 6)
            return std::nullopt;
        fields.push_back(argument.substr(start, at - start));
    }
    if (fields.size() != 6)
        return std::nullopt;
    // Field 3, the port, is checked on its own as a number.
    for (size_t i : {0, 1, 2, 4, 5})
        if (!IsFieldText(fields[i]))
            return std::nullopt;
    SelectCallbackFields result;
    const std::string_view port = fields[3];
    // from_chars must consume the whole field; e.g. "80x" leaves end short of the field's end and
    // is rejected, and "-5" parses but fails the range check.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), result.port);
    if (error != std::errc() || end != port.data() + port.size() || result.port < 1 || result.port > 65535)
        return std::nullopt;
    result.className = fields[0];
    // Any switch text other than "off", in any case, turns the callback on.
    result.on = !EqualsIgnoringAsciiCase(fields[1], "off");
    result.host = fields[2];
    result.id = fields[4];
    result.tag = fields[5];
    return result;
}
