#pragma once
// Test support: the cases of the replay suites (a catalogue class, a file of
// tests/data and a selection) and their test names.

#include "commands/tests/CommandDocs.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace ReplayCases {

using ReplayCase = std::tuple<std::string, std::string, CommandDocs::Selection>;

// Class, file without its extension and selection, e.g. "CmdFoo_1d66_old_names_part".
inline std::string CaseName(const testing::TestParamInfo<ReplayCase>& info)
{
    std::string file = std::get<1>(info.param);
    file = file.substr(0, file.find('.'));
    for (char& c : file)
        if (c == '-')
            c = '_';
    return std::get<0>(info.param) + "_" + file + "_" + CommandDocs::NameOf(std::get<2>(info.param));
}

} // namespace ReplayCases

// Instantiates Suite on the classes named by classNames, on file, as a suite
// per selection: a large file's cases then replay in parallel.
#define ZYL_REPLAY_WITH(Suite, classNames, name, file, selection)                                                 \
    INSTANTIATE_TEST_SUITE_P(name, Suite,                                                                         \
                             testing::Combine(testing::ValuesIn(classNames), testing::Values(file),               \
                                              testing::Values(CommandDocs::Selection::selection)),                \
                             ReplayCases::CaseName)
#define ZYL_REPLAY_ON(Suite, classNames, name, file)                                                              \
    ZYL_REPLAY_WITH(Suite, classNames, name##Nothing, file, nothing);                                             \
    ZYL_REPLAY_WITH(Suite, classNames, name##Part, file, part);                                                   \
    ZYL_REPLAY_WITH(Suite, classNames, name##All, file, all)
