// SPDX-License-Identifier: MIT
// Numbered tasks shared out over threads that are never waited for, only their tasks.
#include "ranges/task_threads.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "ranges/helper_threads.h"

#ifdef CURVFIT_HAVE_SCHED_GETAFFINITY
#include <sched.h>
#endif

namespace curvfit {
namespace {

// What the threads of one run share. It lives as long as the longest-lived of them, since a
// thread may still be ending, or only starting, when the caller has gone on.
struct shared_tasks {
    int task_count;
    // The caller's task, called only for a task taken before the last one has run, so only
    // while the caller is still waiting.
    const std::function<void(int)>* task;
    std::atomic<int> next_task{0};
    std::atomic<int> tasks_run{0};
    // What the caller waits on until every task has run (a condition variable rather than
    // std::atomic::wait, which can miss its wake-up where the C++ library has no futex).
    std::mutex done_lock;
    std::condition_variable done;
    std::atomic<bool> failed{false};
    std::exception_ptr failure;  // the first exception; written only by whoever set failed
};

// Takes the next task not yet taken and runs it, until none is left.
void take_tasks(shared_tasks& shared) {
    for (int i = shared.next_task.fetch_add(1); i < shared.task_count;
         i = shared.next_task.fetch_add(1)) {
        try {
            (*shared.task)(i);
        } catch (...) {
            if (!shared.failed.exchange(true)) shared.failure = std::current_exception();
        }
        // Releases what the task wrote (and any failure) to the waiting caller.
        if (shared.tasks_run.fetch_add(1, std::memory_order_acq_rel) + 1 == shared.task_count) {
            const std::lock_guard<std::mutex> hold(shared.done_lock);
            shared.done.notify_all();
        }
    }
}

}  // namespace

void run_tasks_on_threads(int task_count, int thread_count, const std::function<void(int)>& task) {
    assert(task_count >= 0 && thread_count >= 1);
    if (task_count == 0) return;
    const auto shared = std::make_shared<shared_tasks>();
    shared->task_count = task_count;
    shared->task = &task;
    const helper_crew helpers((thread_count < task_count ? thread_count : task_count) - 1,
                              [shared] { take_tasks(*shared); });
    take_tasks(*shared);
    // What is left are the tasks other threads took and are still running.
    {
        std::unique_lock<std::mutex> hold(shared->done_lock);
        shared->done.wait(
            hold, [&] { return shared->tasks_run.load(std::memory_order_acquire) == task_count; });
    }
    // Taken out of what the threads share, so that the exception ends with this thread, not
    // with whichever thread is the last to let go of the shared state.
    const std::exception_ptr failure = std::move(shared->failure);
    if (failure) std::rethrow_exception(failure);
}

int usable_processor_count() {
#ifdef CURVFIT_HAVE_SCHED_GETAFFINITY
    // One system call, where hardware_concurrency reads a file of the system's; a machine of
    // more processors than the set holds makes the call fail and falls back to that.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace curvfit
