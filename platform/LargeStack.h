#pragma once
// Runs work whose recursion depth follows the data (writing or copying a deep
// object tree) on a thread with a large stack, while the calling thread waits.
// Only one thread touches the data at any time. Exceptions thrown by the work
// are rethrown in the caller.

#include <cstddef>
#include <functional>

namespace LargeStack {

// Address space only: pages are committed as the recursion touches them.
constexpr size_t defaultStackBytes = size_t(4) << 30;

// Runs work at once when the calling thread already runs on a large stack.
void Run(const std::function<void()>& work, size_t stackBytes = defaultStackBytes);

// The stack bytes left below the caller's frame on the calling thread, so that
// deep work can fail cleanly before it overflows.
size_t Remaining();

} // namespace LargeStack
