#include "platform/LargeStack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each level keeps a 1 KB buffer alive, so 20000 levels need about 20 MB of stack,
// more than a default thread has.
int Deep(int depth)
{
    volatile char buffer[1024];
    buffer[0] = static_cast<char>(depth);
    if (depth == 0)
        return buffer[0];
    return Deep(depth - 1) + 1 + buffer[0] * 0;
}

TEST(LargeStack, RunsDeepRecursion)
{
    int result = -1;
    LargeStack::Run([&] { result = Deep(20000); });
    EXPECT_EQ(result, 20000);
}

TEST(LargeStack, RemainingShrinksWithDepth)
{
    size_t outer = 0;
    size_t inner = 0;
    LargeStack::Run([&] {
        outer = LargeStack::Remaining();
        [&] {
            volatile char buffer[64 * 1024];
            buffer[0] = 0;
            inner = LargeStack::Remaining() + buffer[0];
        }();
    });
    EXPECT_GT(outer, size_t(1) << 30);
    EXPECT_LT(inner, outer - 64 * 1024);
    EXPECT_GT(LargeStack::Remaining(), 0u); // the calling thread's own stack
    EXPECT_LT(LargeStack::Remaining(), size_t(1) << 30);
}

TEST(LargeStack, RethrowsInTheCaller)
{
    EXPECT_THROW(LargeStack::Run([] { throw std::logic_error("x"); }), std::logic_error);
}

// A recursion that asks for a new stack per level when it runs low.
int DeepWithStack(int depth)
{
    if (depth == 0)
        return 0;
    volatile char buffer[1024];
    buffer[0] = 0;
    int result = 0;
    LargeStack::WithStack([&] { result = DeepWithStack(depth - 1) + 1 + buffer[0]; });
    return result;
}

TEST(LargeStack, WithStackChainsNewStacksWhenLow)
{
    // Started on a small stack, the recursion continues on new large ones.
    int result = -1;
    LargeStack::RunOnNewThread([&] { result = DeepWithStack(5000); }, size_t(1) << 20);
    EXPECT_EQ(result, 5000);
}

TEST(LargeStack, NestedRunsInline)
{
    int calls = 0;
    LargeStack::Run([&] { LargeStack::Run([&] { ++calls; }); });
    EXPECT_EQ(calls, 1);
}

} // namespace
