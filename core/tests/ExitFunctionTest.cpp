/*
 * Checks the three scope-bound callers: EntryFunction runs its function once when built,
 * ExitFunction only when destroyed, and ExitFunctionList runs what was added in reverse order when
 * it leaves scope, skipping null functions.
 */
#include "core/ExitFunction.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Shared record of which helpers ran, in call order; it outlives each test, so every test clears
// it first.
std::vector<int> calls;
void F1() { calls.push_back(1); }
void F2() { calls.push_back(2); }
void F3() { calls.push_back(3); }

} // namespace

TEST(ExitFunctionTest, EntryFunctionCallsOnceDuringConstruction)
{
    calls.clear();
    {
        EntryFunction entry(F1);
        EXPECT_EQ(calls, std::vector<int>{1});
    }
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(ExitFunctionTest, ExitFunctionCallsOnDestructionOnly)
{
    calls.clear();
    {
        ExitFunction exit(F2);
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(ExitFunctionTest, NullFunctionsAreSkipped)
{
    calls.clear();
    {
        EntryFunction entry(nullptr);
        ExitFunction exit(nullptr);
        ExitFunctionList list;
        list.AddFunction(F1);
        list.AddFunction(nullptr);
    }
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(ExitFunctionTest, ListCallsInReverseOrderOfAddition)
{
    calls.clear();
    {
        ExitFunctionList list;
        list.AddFunction(F1);
        list.AddFunction(F2);
        list.AddFunction(F3);
        EXPECT_TRUE(calls.empty());
    }
    // Added 1, 2, 3, so the list is expected to unwind them last in, first out.
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
}
