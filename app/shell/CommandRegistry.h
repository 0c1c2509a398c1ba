#pragma once
// The command language of scripts, the Enter Command dialog, automation and
// the remote-control link: a lower-case keyword names a creator that turns the
// rest of a line into a command. One registry serves the whole program; the
// start-up sequence fills it (RegisterScriptCommands).

#include "datamodel/objects/Command.h"

#include <string>
#include <unordered_map>

class CommandRegistry {
public:
    using Command = Orlun_MolecularDataModel::Command;
    // A new command owned by the caller, or null when args make none.
    using Creator = Command* (*)(const char* args);

    // The program's registry, created on first use.
    static CommandRegistry* GetCommandRegistry();

    // Stores creator under keyword, lower-cased; replaces an earlier one.
    void Register(const std::string& keyword, Creator creator);
    // Null when keyword (without regard to case) is not registered, else what
    // its creator makes of args.
    Command* CreateByName(const std::string& keyword, const char* args) const;
    // The keyword runs from the first non-blank character to the next white
    // space, the arguments from the next non-blank character on. Null for a
    // null line or one of white space only.
    Command* CreateFromLine(const char* line) const;
    // The creator of keyword; null when there is none.
    Creator GetCreator(const std::string& keyword) const;

    // The white space that separates a keyword from its arguments.
    static bool IsBlank(char c);
    // A keyword lower-cased by ASCII, whatever the locale.
    static std::string ToKeyword(std::string text);

private:
    std::unordered_map<std::string, Creator> m_creators;
};
