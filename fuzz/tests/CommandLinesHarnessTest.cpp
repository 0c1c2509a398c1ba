// The command-line harness picks a script form by the first byte (a third of
// it) and a selection by its remainder: every byte value with an empty line
// runs each script form of the catalogue under each selection, while the
// catalogue has no more than 85 of them.

#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CommandLinesHarness, EveryScriptFormRunsFromAnEmptyLine)
{
    for (int choice = 0; choice < 256; ++choice) {
        const uint8_t data[] = {static_cast<uint8_t>(choice)};
        ZylFuzz::Run(&ZylFuzz::RunCommandLines, data, sizeof data);
    }
}
