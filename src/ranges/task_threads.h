// SPDX-License-Identifier: MIT
// Numbered tasks shared out over threads, the calling one among them, each thread taking the
// next task not yet taken.
#pragma once

#include <functional>

namespace curvfit {

// Runs task(i) once for every i in 0..task_count-1 on thread_count threads (at least 1, the
// calling thread one of them; a thread the system will not start only means fewer at work) and
// returns once every task has run, with whatever the tasks wrote visible to the caller. Tasks
// may run in any order and at the same time, so each must write only what is its own.
//
// Only the tasks are waited for, never the threads: a thread that ends, or starts, after the
// last task has run finds nothing left to take and ends by itself without touching task or
// anything of the caller's, so the threads' own starting and ending never delay the return.
//
// A task that throws does not stop the others: once every task has run, the first exception
// thrown is thrown again here.
void run_tasks_on_threads(int task_count, int thread_count, const std::function<void(int)>& task);

// The processors this process may run threads on: those its affinity allows where the system
// tells (a process confined to a few processors counts only those), else the machine's; 0 when
// the system cannot tell.
int usable_processor_count();

}  // namespace curvfit
