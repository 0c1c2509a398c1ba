/*
 * Maps lower-cased keywords to creator functions in one program-wide registry, so registration and
 * every lookup ignore case. CreateFromLine splits a line into a keyword and arguments and hands
 * them to CreateByName, which goes through GetCreator; GetCreator lower-cases the keyword again
 * before the lookup.
 */
#include "app/shell/CommandRegistry.h"

CommandRegistry* CommandRegistry::GetCommandRegistry()
{
    // A function-local static: it is built on the first call and is the same object on every later
    // call.
    static CommandRegistry registry;
    return &registry;
}

void CommandRegistry::Register(const std::string& keyword, Creator creator)
{
    m_creators[ToKeyword(keyword)] = creator;
}

CommandRegistry::Command* CommandRegistry::CreateByName(const std::string& keyword, const char* args) const
{
    const Creator creator = GetCreator(keyword);
    return creator != nullptr ? creator(args) : nullptr;
}

CommandRegistry::Command* CommandRegistry::CreateFromLine(const char* line) const
{
    if (line == nullptr)
        return nullptr;
    // For "  Select  all", the keyword is "Select", which is looked up as "select", and args
    // points at "all".
    while (IsBlank(*line))
        ++line;
    if (*line == '\0')
        return nullptr;
    const char* end = line;
    while (*end != '\0' && !IsBlank(*end))
        ++end;
    const std::string keyword(line, end);
    while (IsBlank(*end))
        ++end;
    return CreateByName(keyword, end);
}

CommandRegistry::Creator CommandRegistry::GetCreator(const std::string& keyword) const
{
    const auto found = m_creators.find(ToKeyword(keyword));
    return found != m_creators.end() ? found->second : nullptr;
}

bool CommandRegistry::IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string CommandRegistry::ToKeyword(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
