#include "platform/LargeStack.h"

#include <cstdint>
#include <exception>
#include <pthread.h>
#include <stdexcept>

namespace {

constexpr size_t minimumStackBytes = size_t(64) << 20;

thread_local bool onLargeStack = false;
// Lowest usable address of this thread's stack, found on first use.
thread_local const char* stackLimit = nullptr;

struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* RunJob(void* argument)
{
    auto* job = static_cast<Job*>(argument);
    onLargeStack = true;
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

} // namespace

namespace LargeStack {

void RunOnNewThread(const std::function<void()>& work, size_t stackBytes)
{
    Job job{&work, nullptr};
    pthread_t thread;
    int failed = 0;
    // Where address space is rationed, settle for a smaller stack.
    for (size_t bytes = stackBytes;; bytes /= 2) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, bytes);
        failed = pthread_create(&thread, &attributes, &RunJob, &job);
        pthread_attr_destroy(&attributes);
        if (failed == 0 || bytes <= minimumStackBytes)
            break;
    }
    if (failed != 0)
        throw std::runtime_error("cannot start a thread for a deep operation");
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}

void Run(const std::function<void()>& work, size_t stackBytes)
{
    if (onLargeStack)
        work();
    else
        RunOnNewThread(work, stackBytes);
}

bool OnLargeStack()
{
    return onLargeStack;
}

size_t Remaining()
{
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    if (stackLimit == nullptr) {
        pthread_attr_t attributes;
        void* address = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return SIZE_MAX;
        pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        stackLimit = static_cast<const char*>(address);
    }
    return frame > stackLimit ? static_cast<size_t>(frame - stackLimit) : 0;
}

} // namespace LargeStack
