// SPDX-License-Identifier: MIT
// A companion's run from start to end: its run guarded against running out of memory, and its
// output and messages on the console.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace curvfit {

// Runs run; when it runs out of memory anywhere, it is refused as refuse_companion_memory
// refuses it. Returns the exit status.
int run_companion(companion_run run, int argc, const char* const* argv, std::string& out,
                  std::string& err, std::string_view prefix);

// Ends a run that ran out of memory, also where only a string stream's state said so: what it
// had gathered is given back and its one message is prefix and "out of memory". Returns
// REFUSED_STATUS.
int refuse_companion_memory(std::string& out, std::string& err, std::string_view prefix);

// The whole program: run (a run_companion), then out on standard output and err on standard
// error. When standard output does not take out whole, that is refused on standard error
// after err, with the status REFUSED_STATUS; otherwise the status is run's.
int run_companion_program(companion_run run, int argc, const char* const* argv,
                          std::string_view prefix);

}  // namespace curvfit
