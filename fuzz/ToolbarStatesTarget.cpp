// The stored toolbar list from the user's settings: whatever it holds, the
// toolbars read have distinct allowed numbers, names within bounds, known
// commands and plug-in buttons within bounds, and writing them and reading again gives them back.

#include "app/shell/ToolbarStates.h"
#include "fuzz/FuzzTargets.h"

#include <set>
#include <string_view>

namespace ZylFuzz {

void ReadToolbarStates(const uint8_t* data, size_t size)
{
    const auto known = [](unsigned command) { return command % 2 == 1; };
    const std::vector<ToolbarState> toolbars =
        ToolbarStates::Decode(std::string_view(reinterpret_cast<const char*>(data), size), known);
    std::set<unsigned> numbers;
    for (const ToolbarState& toolbar : toolbars) {
        Require(numbers.insert(toolbar.number).second, "a number is read twice");
        Require((toolbar.number >= ToolbarStates::firstStandard && toolbar.number <= ToolbarStates::lastUser) ||
                    toolbar.number == ToolbarStates::animationToolbar,
                "a number outside the toolbars' range");
        Require(!toolbar.name.empty() && toolbar.name.size() <= ToolbarStates::maxNameBytes, "a name out of bounds");
        for (unsigned command : toolbar.commands)
            Require(known(command) || toolbar.plugInClasses.count(command) != 0, "an unknown command");
        for (const auto& [command, clsid] : toolbar.plugInClasses)
            Require(command >= ToolbarStates::firstPlugIn && command <= ToolbarStates::lastPlugIn &&
                        !clsid.empty() && clsid.size() <= ToolbarStates::maxClassBytes,
                    "a plug-in button out of bounds");
    }
    Require(ToolbarStates::Decode(ToolbarStates::Encode(toolbars), known) == toolbars, "the list does not round trip");
}

} // namespace ZylFuzz
