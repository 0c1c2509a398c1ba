#pragma once
// Runs work whose recursion depth follows the data (writing, copying, drawing
// or deleting a deep object tree) on a thread with a large stack, while the
// calling thread waits. Only one thread touches the data at any time.
// Exceptions thrown by the work are rethrown in the caller.

#include <cstddef>
#include <functional>

namespace LargeStack {

// Address space only: pages are committed as the recursion touches them.
constexpr size_t defaultStackBytes = size_t(4) << 30;
// Stack that one more level of a recursion over a tree may need, with room to
// spare for the sanitizers.
constexpr size_t levelReserve = size_t(512) << 10;

// Runs work on a new thread with a large stack.
void RunOnNewThread(const std::function<void()>& work, size_t stackBytes = defaultStackBytes);

// Runs work at once when the calling thread already runs on a large stack,
// else on the one long-lived large-stack thread (a new one while another
// caller occupies it, or for another stack size).
void Run(const std::function<void()>& work, size_t stackBytes = defaultStackBytes);

// True on a thread started by this module.
bool OnLargeStack();

// The stack bytes left below the caller's frame on the calling thread, so that
// deep work can fail cleanly before it overflows.
size_t Remaining();

// One level of a recursion over a tree: runs work here, or on a new large
// stack when this one is running low, so the depth of a tree never overflows.
template <typename Work>
void WithStack(Work&& work)
{
    if (Remaining() >= levelReserve)
        work();
    else
        RunOnNewThread([&] { work(); });
}

// The same for a recursion whose depth a file decides: calls fail, which
// throws, when even a large stack runs low.
template <typename Work, typename Fail>
void WithStackOrFail(Work&& work, Fail&& fail)
{
    if (Remaining() >= levelReserve)
        work();
    else if (OnLargeStack())
        fail();
    else
        RunOnNewThread([&] { work(); });
}

} // namespace LargeStack
