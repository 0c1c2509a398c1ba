// A script line through the program's command-name registry, as a script, the
// Enter Command dialog or the remote-control link hands it over: made into a
// command or refused, never run. Leading blanks change nothing, and a command
// made copies into one of its own class.

#include "app/shell/CommandRegistry.h"
#include "app/shell/ScriptCommandTable.h"
#include "fuzz/FuzzTargets.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace ZylFuzz {

void MakeScriptCommand(const uint8_t* data, size_t size)
{
    using Orlun_MolecularDataModel::Command;
    static CommandRegistry* const registry = [] {
        CommandRegistry* filled = CommandRegistry::GetCommandRegistry();
        RegisterScriptCommands(*filled);
        return filled;
    }();
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\0'));

    const std::unique_ptr<Command> command(registry->CreateFromLine(line.c_str()));
    const std::unique_ptr<Command> indented(registry->CreateFromLine((" \t" + line).c_str()));
    Require((command == nullptr) == (indented == nullptr), "leading blanks decide whether a command is made");
    if (command == nullptr)
        return;
    Require(typeid(*command) == typeid(*indented), "leading blanks change the command made");
    const std::unique_ptr<Command> copy(command->Copy());
    Require(copy != nullptr && typeid(*copy) == typeid(*command), "a command made copies into its own class");
    Require(copy->GetName() == command->GetName(), "a copy keeps its caption");
}

} // namespace ZylFuzz
