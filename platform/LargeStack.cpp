#include "platform/LargeStack.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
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

// Starts a thread on a stack of stackBytes, or less where address space is
// rationed (not below minimumStackBytes).
bool StartThread(pthread_t& thread, size_t stackBytes, void* (*routine)(void*), void* argument)
{
    for (size_t bytes = stackBytes;; bytes /= 2) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, bytes);
        const int failed = pthread_create(&thread, &attributes, routine, argument);
        pthread_attr_destroy(&attributes);
        if (failed == 0)
            return true;
        if (bytes <= minimumStackBytes)
            return false;
    }
}

// One long-lived thread on a large stack serves Run. A new thread per run cost
// a fresh stack (every page of a deep recursion faulted in again) and its
// creation and teardown each time; this one's stack stays touched.
class Worker {
public:
    // Null when no thread can be started.
    static Worker* Get()
    {
        // Never destroyed: the thread waits for work until the process ends.
        static Worker* worker = [] {
            auto* made = new Worker;
            if (StartThread(made->m_thread, LargeStack::defaultStackBytes, &Serve, made)) {
                pthread_detach(made->m_thread);
                return made;
            }
            delete made;
            return static_cast<Worker*>(nullptr);
        }();
        return worker;
    }

    // Runs work on the worker and waits; false, with nothing run, while another
    // thread's work occupies it.
    bool TryRun(const std::function<void()>& work)
    {
        std::unique_lock busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        Job job{&work, nullptr};
        std::unique_lock lock(m_mutex);
        m_job = &job;
        m_wake.notify_one();
        m_done.wait(lock, [this] { return m_job == nullptr; });
        lock.unlock();
        if (job.error)
            std::rethrow_exception(job.error);
        return true;
    }

private:
    static void* Serve(void* argument)
    {
        auto* worker = static_cast<Worker*>(argument);
        onLargeStack = true;
        std::unique_lock lock(worker->m_mutex);
        for (;;) {
            worker->m_wake.wait(lock, [worker] { return worker->m_job != nullptr; });
            Job* job = worker->m_job;
            lock.unlock();
            RunJob(job);
            lock.lock();
            worker->m_job = nullptr;
            worker->m_done.notify_one();
        }
    }

    pthread_t m_thread{};
    std::mutex m_busy;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_job = nullptr;
};

} // namespace

namespace LargeStack {

void RunOnNewThread(const std::function<void()>& work, size_t stackBytes)
{
    Job job{&work, nullptr};
    pthread_t thread;
    if (!StartThread(thread, stackBytes, &RunJob, &job))
        throw std::runtime_error("cannot start a thread for a deep operation");
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}

void Run(const std::function<void()>& work, size_t stackBytes)
{
    if (onLargeStack) {
        work();
        return;
    }
    if (stackBytes == defaultStackBytes) {
        Worker* worker = Worker::Get();
        if (worker != nullptr && worker->TryRun(work))
            return;
    }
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
