/*
 * Parses a setoption line into a name and a value and passes both to the program services.
 * Applying them is left to the services. Merging is refused so that each setting keeps its own
 * undo entry.
 */
#include "app/shell/CmdSetOption.h"

#include "app/shell/ProgramServices.h"
#include "core/StringUtils.h"

#include <string_view>
#include <utility>

using Orlun_MolecularDataModel::StringUtils;

namespace {

// A quoted text when text begins with a quote, else what rest gives.
template <class Rest>
std::string QuotedOr(std::string& text, Rest rest)
{
    // Any of the three quote characters starts a quoted text.
    if (!text.empty() && std::string_view("\"'`").find(text.front()) != std::string_view::npos)
        return StringUtils::ParseQuotedString(text);
    return rest(text);
}

} // namespace

CmdSetOption::CmdSetOption(std::string option, std::string value)
    : m_option(std::move(option)), m_value(std::move(value))
{
}

Orlun_MolecularDataModel::Command* CmdSetOption::Create(const char* args)
{
    // Null or empty text yields no command.
    if (args == nullptr || *args == '\0')
        return nullptr;
    std::string text = args;
    StringUtils::CleanString(text);
    std::string option = QuotedOr(text, [](std::string& rest) { return StringUtils::Parse(rest); });
    // Spaces between the name and the value are dropped, so an unquoted value starts at its first
    // character.
    const size_t start = text.find_first_not_of(' ');
    text.erase(0, start == std::string::npos ? text.size() : start);
    // Unquoted, the value takes all the remaining text. "width 3 px" gives "width" and "3 px";
    // "color 'dark blue'" gives "color" and "dark blue".
    std::string value = QuotedOr(text, [](std::string& rest) { return std::exchange(rest, {}); });
    return new CmdSetOption(std::move(option), std::move(value));
}

Orlun_MolecularDataModel::Command* CmdSetOption::Copy() const
{
    return new CmdSetOption(*this);
}

bool CmdSetOption::Do(ChemDoc* doc)
{
    return ProgramServices::Get().SetOption(doc, m_option, m_value);
}

bool CmdSetOption::Merge(const Command*)
{
    // Merging is never accepted, so consecutive settings stay separate.
    return false;
}
