/*
 * Turns a list of toolbar states into line-based text and back. Encode writes the version line,
 * then one line per toolbar: the number, a tab, comma-separated commands with "=class" after
 * plug-in buttons, a tab, then the name. Decode reads the same layout but skips any line or
 * command that fails a check. Its result holds only standard or user numbers, each once, with
 * bounded names and known or well-formed plug-in commands.
 */
#include "app/shell/ToolbarStates.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace {

constexpr std::string_view versionLine = "toolbars 1";

bool ParseNumber(std::string_view text, unsigned& number)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // The whole field must be digits that fit in unsigned: "12x" parses as 12 but fails the end
    // check.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// Splits off the text up to separator; the rest stays in text.
std::string_view TakeField(std::string_view& text, char separator)
{
    const size_t at = text.find(separator);
    const std::string_view field = text.substr(0, at);
    // Without the separator, the whole rest is the field and text becomes empty, which ends the
    // callers' loops.
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return field;
}

bool IsClassText(std::string_view text)
{
    // Only length and characters are checked: hex digits, hyphens and braces, up to maxClassBytes.
    // A brace-wrapped UUID of 38 fits, but the layout is not enforced.
    return !text.empty() && text.size() <= ToolbarStates::maxClassBytes &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-' || c == '{' || c == '}'; });
}

bool IsStandard(unsigned number)
{
    return (number >= ToolbarStates::firstStandard && number < ToolbarStates::firstUser) ||
           number == ToolbarStates::animationToolbar;
}

} // namespace

namespace ToolbarStates {

std::string Encode(const std::vector<ToolbarState>& toolbars)
{
    std::string text(versionLine);
    text += '\n';
    for (const ToolbarState& toolbar : toolbars) {
        text += std::to_string(toolbar.number);
        text += '\t';
        for (size_t i = 0; i < toolbar.commands.size(); ++i) {
            if (i > 0)
                text += ',';
            text += std::to_string(toolbar.commands[i]);
            // Only a command with a recorded class gets "=class"; Decode accepts that suffix only
            // for commands in the plug-in range.
            if (const auto plugIn = toolbar.plugInClasses.find(toolbar.commands[i]);
                plugIn != toolbar.plugInClasses.end())
                text += '=' + plugIn->second;
        }
        text += '\t';
        // The name ends the line.
        std::string name = toolbar.name.substr(0, maxNameBytes);
        // A line break in the name would split the line, and Decode would read the rest as another
        // toolbar.
        std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        text += name;
        text += '\n';
    }
    return text;
}

std::vector<ToolbarState> Decode(std::string_view text, const std::function<bool(unsigned)>& isKnownCommand)
{
    std::vector<ToolbarState> toolbars;
    if (TakeField(text, '\n') != versionLine)
        return toolbars;
    // Distinct numbers in the user range also bound the user's toolbars.
    std::set<unsigned> taken;
    while (!text.empty()) {
        std::string_view line = TakeField(text, '\n');
        ToolbarState toolbar;
        // A repeated number keeps only its first line; later duplicates are skipped.
        if (!ParseNumber(TakeField(line, '\t'), toolbar.number) || taken.count(toolbar.number) != 0)
            continue;
        const bool user = toolbar.number >= firstUser && toolbar.number <= lastUser;
        if (!IsStandard(toolbar.number) && !user)
            continue;
        std::string_view commands = TakeField(line, '\t');
        // line now holds what follows the second tab, the name; a line with fewer than two tabs
        // has an empty name and is skipped.
        if (line.empty() || line.size() > maxNameBytes)
            continue;
        toolbar.name = line;
        // As the list is written: a carriage return would end the line.
        std::replace(toolbar.name.begin(), toolbar.name.end(), '\r', ' ');
        while (!commands.empty()) {
            std::string_view entry = TakeField(commands, ',');
            unsigned command = 0;
            if (!ParseNumber(TakeField(entry, '='), command))
                continue;
            if (entry.empty()) {
                if (isKnownCommand(command))
                    toolbar.commands.push_back(command);
            } else if (command >= firstPlugIn && command <= lastPlugIn && IsClassText(entry)) {
                toolbar.commands.push_back(command);
                toolbar.plugInClasses[command] = entry;
            }
        }
        taken.insert(toolbar.number);
        toolbars.push_back(std::move(toolbar));
    }
    return toolbars;
}

} // namespace ToolbarStates
