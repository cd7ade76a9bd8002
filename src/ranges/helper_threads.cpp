// SPDX-License-Identifier: MIT
// Helper threads that their starter never waits for, on stacks the process keeps.
#include "ranges/helper_threads.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#ifdef CURVFIT_HAVE_THREAD_STACKS
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace curvfit {
namespace {

#ifdef CURVFIT_HAVE_THREAD_STACKS
// A stack the process keeps for helper threads. Only the crew that holds it (in_use, under
// the store's lock) touches the rest.
struct kept_stack {
    void* bottom;      // the lowest address a thread may use, just above the guard page
    std::size_t size;  // from there up
    bool in_use;
    bool ran;  // a thread has run on it and has not been joined: thread names it
    pthread_t thread;
};

// Every stack the process keeps, for its whole life: never destroyed, since a thread may still
// be ending on one as the process exits.
struct stack_store {
    std::mutex lock;
    std::vector<std::unique_ptr<kept_stack>> stacks;
};

stack_store& kept_stacks();

// Joins, as the process exits, the threads that ran on stacks no crew holds, so that no thread
// is left that was never joined; they have found no task left, so they end by themselves, most
// long before.
void join_ended_helpers() {
    stack_store& store = kept_stacks();
    const std::lock_guard<std::mutex> hold(store.lock);
    for (const std::unique_ptr<kept_stack>& stack : store.stacks) {
        if (stack->in_use || !stack->ran) continue;
        pthread_join(stack->thread, nullptr);
        stack->ran = false;
    }
}

stack_store& kept_stacks() {
    static stack_store* const store = [] {
        auto* made = new stack_store;
        std::atexit(join_ended_helpers);
        return made;
    }();
    return *store;
}

// The stack size a thread gets when nothing says otherwise, in whole pages.
std::size_t default_stack_size(std::size_t page) {
    std::size_t size = 0;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
        if (pthread_attr_getstacksize(&attr, &size) != 0) size = 0;
        pthread_attr_destroy(&attr);
    }
    return (size + page - 1) / page * page;
}

// Maps count more stacks into the store, the lock held: one mapping, the guard page below each
// made inaccessible before any thread runs on it. Fewer when the system will not map them.
void map_stacks(stack_store& store, int count) {
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0) return;
    const auto page = static_cast<std::size_t>(page_size);
    const std::size_t size = default_stack_size(page);
    if (size == 0) return;
    const std::size_t span = page + size;
    void* const memory =
        mmap(nullptr, span * static_cast<std::size_t>(count), PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    char* guard = static_cast<char*>(memory);
    for (int i = 0; i < count; ++i, guard += span) {
        if (mprotect(guard, page, PROT_NONE) != 0) return;
        store.stacks.push_back(std::make_unique<kept_stack>(
            kept_stack{guard + page, size, false, false, pthread_t{}}));
    }
}

// Takes up to count stacks not in use, mapping more when too few are kept.
std::vector<kept_stack*> take_stacks(int count) {
    stack_store& store = kept_stacks();
    const std::lock_guard<std::mutex> hold(store.lock);
    std::vector<kept_stack*> taken;
    const auto wanted = static_cast<std::size_t>(count);
    const auto take_free = [&] {
        for (const std::unique_ptr<kept_stack>& stack : store.stacks) {
            if (taken.size() == wanted) return;
            if (!stack->in_use) {
                stack->in_use = true;
                taken.push_back(stack.get());
            }
        }
    };
    take_free();
    if (taken.size() < wanted) {
        map_stacks(store, static_cast<int>(wanted - taken.size()));
        take_free();
    }
    return taken;
}

void* run_job(void* job) {
    const std::unique_ptr<std::function<void()>> own(static_cast<std::function<void()>*>(job));
    (*own)();
    return nullptr;
}

// Starts a thread running a copy of job on stack, once the thread that ran on it before has
// ended; false when it cannot be started.
bool start_on(kept_stack& stack, const std::function<void()>& job) {
    if (stack.ran) {
        pthread_join(stack.thread, nullptr);
        stack.ran = false;
    }
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool started = false;
    if (pthread_attr_setstack(&attr, stack.bottom, stack.size) == 0) {
        try {
            auto copy = std::make_unique<std::function<void()>>(job);
            started = pthread_create(&stack.thread, &attr, run_job, copy.get()) == 0;
            if (started) copy.release();
        } catch (const std::bad_alloc&) {
        }
    }
    pthread_attr_destroy(&attr);
    stack.ran = started;
    return started;
}
#endif

}  // namespace

helper_crew::helper_crew(int count, const std::function<void()>& job) {
    if (count <= 0) return;
#ifdef CURVFIT_HAVE_THREAD_STACKS
    const std::vector<kept_stack*> taken = take_stacks(count);
    stacks_.assign(taken.begin(), taken.end());
    for (kept_stack* stack : taken) {
        // A thread that cannot be started only means fewer at work.
        if (!start_on(*stack, job)) return;
        ++started_;
    }
#else
    for (int t = 0; t < count; ++t) {
        // A thread that cannot be started (no resources, no memory) only means fewer at work.
        try {
            std::thread(job).detach();
        } catch (...) {
            return;
        }
        ++started_;
    }
#endif
}

helper_crew::~helper_crew() {
#ifdef CURVFIT_HAVE_THREAD_STACKS
    if (stacks_.empty()) return;
    stack_store& store = kept_stacks();
    const std::lock_guard<std::mutex> hold(store.lock);
    for (void* stack : stacks_) static_cast<kept_stack*>(stack)->in_use = false;
#endif
}

}  // namespace curvfit
