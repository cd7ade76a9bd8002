// SPDX-License-Identifier: MIT
// Tasks shared out over threads: each run once whatever the counts, its writes seen by the
// caller, a failing task thrown again only once the others have run; the processors counted as
// the process's affinity allows.
#include "ranges/task_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ranges/range_scan.h"

#ifdef CURVFIT_HAVE_SCHED_GETAFFINITY
#include <sched.h>
#endif

namespace curvfit {
namespace {

TEST(TaskThreads, RunsEveryTaskOnceWhateverTheCounts) {
    const struct {
        int tasks;
        int threads;
    } cases[] = {{0, 1}, {0, 4}, {1, 1}, {1, 8}, {36, 1}, {36, 6}, {36, 36}, {36, 100}, {1000, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tasks) + " tasks on " + std::to_string(c.threads));
        // Plain ints, each written by its own task only: the caller must see every write.
        std::vector<int> runs(static_cast<std::size_t>(c.tasks), 0);
        std::atomic<int> calls{0};
        run_tasks_on_threads(c.tasks, c.threads, [&](int i) {
            ++runs[static_cast<std::size_t>(i)];
            calls.fetch_add(1, std::memory_order_relaxed);
        });
        EXPECT_EQ(calls.load(), c.tasks);
        for (int i = 0; i < c.tasks; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1) << i;
    }
}

// A task that throws leaves the caller's memory in use by no thread: every other task has run
// when the exception reaches the caller, whichever thread ran the task that threw.
TEST(TaskThreads, ThrowsAFailureAgainOnceEveryOtherTaskHasRun) {
    for (const int threads : {1, 3, 8}) {
        for (const int failing : {0, 17, 35}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, task " + std::to_string(failing));
            std::vector<int> runs(36, 0);
            try {
                run_tasks_on_threads(36, threads, [&](int i) {
                    ++runs[static_cast<std::size_t>(i)];
                    if (i == failing) throw std::runtime_error("task " + std::to_string(i));
                });
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& failure) {
                EXPECT_EQ(std::string(failure.what()), "task " + std::to_string(failing));
            }
            for (int i = 0; i < 36; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1) << i;
        }
    }
    // Every task failing: one of their exceptions, after all of them ran.
    std::atomic<int> calls{0};
    EXPECT_THROW(run_tasks_on_threads(20, 4,
                                      [&](int) {
                                          calls.fetch_add(1);
                                          throw std::runtime_error("each");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(calls.load(), 20);
}

#ifdef CURVFIT_HAVE_SCHED_GETAFFINITY
// A thread confined to one processor counts one, and the scan it runs without --threads starts
// no thread beside it, however much work there is.
TEST(TaskThreads, CountsTheProcessorsTheAffinityAllows) {
    EXPECT_GE(usable_processor_count(), 1);
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        GTEST_SKIP() << "no thread can be started here";
    }
    int confined_count = -1;
    int confined_threads = -1;
    bool confined = false;
    std::thread confined_thread([&] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        int first = 0;
        while (!CPU_ISSET(first, &allowed)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        confined = true;
        confined_count = usable_processor_count();
        confined_threads = search_thread_count(ONE_THREAD_PER_PROCESSOR, MAX_RANGES, 100000);
    });
    confined_thread.join();
    ASSERT_TRUE(confined);
    EXPECT_EQ(confined_count, 1);
    EXPECT_EQ(confined_threads, 1);
}
#endif

}  // namespace
}  // namespace curvfit
