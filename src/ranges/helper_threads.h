// SPDX-License-Identifier: MIT
// Helper threads that their starter never waits for, started as cheaply as the system allows.
#pragma once

#include <functional>
#include <vector>

namespace curvfit {

// Up to count threads, each running a copy of job, started when the crew is made. The crew
// never waits for them: job must itself tell whoever needs to know that its work is done, and
// must touch nothing the starter may have let go of by the time it ends.
//
// Where the system lets a thread run on memory of the process's own choosing (POSIX threads),
// each runs on a stack of the default size with a guard page below it, taken from stacks the
// process keeps: a stack goes back when its crew is let go and is run on again only after the
// thread that ran on it has ended, so a scan after the first maps no stack, and no thread
// gives its stack back to the system as it ends; the threads still unjoined are joined as the
// process exits. Elsewhere they are detached std::threads.
class helper_crew {
  public:
    helper_crew(int count, const std::function<void()>& job);
    helper_crew(const helper_crew&) = delete;
    helper_crew& operator=(const helper_crew&) = delete;
    // Gives the stacks back for later crews, without waiting for the threads.
    ~helper_crew();

    // The threads started: fewer than count when the system would not start more.
    int started() const {
        return started_;
    }

  private:
    int started_ = 0;
    std::vector<void*> stacks_;  // the kept stacks this crew holds (none without them)
};

}  // namespace curvfit
