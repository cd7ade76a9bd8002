// SPDX-License-Identifier: MIT
// Helper crews: every thread started runs its job, on a stack it has to itself, crew after
// crew and from several threads at once, the kept stacks run on again only once free.
#include "ranges/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace curvfit {
namespace {

// A job that fills a large block of its own stack with a mark of its thread and checks it
// afterwards: two threads given the same stack, or a stack too small, would spoil it.
struct stack_check {
    std::atomic<int> ended{0};
    std::atomic<int> spoiled{0};

    std::function<void()> job() {
        return [this] {
            unsigned char block[256 * 1024];
            const auto mark = static_cast<unsigned char>(
                std::hash<std::thread::id>{}(std::this_thread::get_id()) | 1u);
            std::memset(block, mark, sizeof block);
            std::this_thread::yield();
            for (const unsigned char byte : block) {
                if (byte != mark) {
                    spoiled.fetch_add(1);
                    break;
                }
            }
            ended.fetch_add(1, std::memory_order_release);
        };
    }

    // Waits (with no time limit: a test never asserts a time) until count jobs have ended.
    void wait_for(int count) const {
        while (ended.load(std::memory_order_acquire) < count) std::this_thread::yield();
    }
};

// Whether this system starts threads at all (a WebAssembly build under node does not).
bool threads_start() {
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Crew after crew on the same stacks, each let go before its threads have ended.
TEST(HelperThreads, EveryThreadStartedRunsItsJobOnAStackOfItsOwn) {
    if (!threads_start()) GTEST_SKIP() << "no thread can be started here";
    stack_check check;
    int started = 0;
    for (int crew = 0; crew < 20; ++crew) {
        const helper_crew helpers(5, check.job());
        EXPECT_GE(helpers.started(), 1);
        EXPECT_LE(helpers.started(), 5);
        started += helpers.started();
    }
    check.wait_for(started);
    EXPECT_EQ(check.spoiled.load(), 0);
    EXPECT_EQ(helper_crew(0, check.job()).started(), 0);
}

// Crews made by several threads at the same time each get stacks no other crew holds.
TEST(HelperThreads, CrewsMadeAtOnceShareNoStack) {
    if (!threads_start()) GTEST_SKIP() << "no thread can be started here";
    stack_check check;
    std::atomic<int> started{0};
    std::vector<std::thread> makers;
    for (int m = 0; m < 4; ++m) {
        makers.emplace_back([&] {
            for (int crew = 0; crew < 10; ++crew) {
                const helper_crew helpers(3, check.job());
                started.fetch_add(helpers.started());
            }
        });
    }
    for (std::thread& maker : makers) maker.join();
    check.wait_for(started.load());
    EXPECT_GE(started.load(), 40);
    EXPECT_EQ(check.spoiled.load(), 0);
}

}  // namespace
}  // namespace curvfit
