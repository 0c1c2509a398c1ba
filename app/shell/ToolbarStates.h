#pragma once
// The stored list of the main window's toolbars: each toolbar's number, name
// and commands, one per line under a version line. The list comes from the
// user's settings file, so reading it trusts nothing.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ToolbarState {
    unsigned number = 0;
    std::string name;
    std::vector<unsigned> commands;
    // The class of each plug-in button, by its command.
    std::map<unsigned, std::string> plugInClasses;

    bool operator==(const ToolbarState&) const = default;
};

namespace ToolbarStates {

// The five standard toolbars' numbers, then the numbers of the user's; the
// animation toolbar takes the window number after the standard ones'.
constexpr unsigned firstStandard = 60101;
constexpr unsigned animationToolbar = 60205;
constexpr unsigned firstUser = 60106;
constexpr unsigned lastUser = 60199;
constexpr size_t maxUserToolbars = lastUser - firstUser + 1;
constexpr size_t maxNameBytes = 255;
// Plug-in buttons: a command of this range with its class's UUID text.
constexpr unsigned firstPlugIn = 60001;
constexpr unsigned lastPlugIn = 60100;
constexpr size_t maxClassBytes = 38;

std::string Encode(const std::vector<ToolbarState>& toolbars);

// The valid part of text: an entry with a number neither standard nor a free
// user number, or with an empty or too long name, is left out; so are unknown
// commands, and plug-in buttons outside their range or with a class that is
// no UUID text. Empty when the version line is missing.
std::vector<ToolbarState> Decode(std::string_view text, const std::function<bool(unsigned)>& isKnownCommand);

} // namespace ToolbarStates
