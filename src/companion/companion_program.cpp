// SPDX-License-Identifier: MIT
// A companion's run from start to end.
#include "companion/companion_program.h"

#include <cstdio>

#include "companion/companion_messages.h"

namespace curvfit {

int run_companion(companion_run run, int argc, const char* const* argv, std::string& out,
                  std::string& err, std::string_view prefix) {
    return run_within_memory(run, argc, argv, out, err, prefix, companion_messages::OUT_OF_MEMORY);
}

int refuse_companion_memory(std::string& out, std::string& err, std::string_view prefix) {
    return refuse_out_of_memory(out, err, prefix, companion_messages::OUT_OF_MEMORY);
}

int run_companion_program(companion_run run, int argc, const char* const* argv,
                          std::string_view prefix) {
    std::string out;
    std::string err;
    // The run only fills the two strings; they are written to the console here after it returns.
    // No memory guard is added at this level, so run has to bring its own.
    const int status = run(argc, argv, out, err);
    std::string reason;
    const bool out_written = write_whole(stdout, out, reason);
    std::string ignored;
    // A failure on standard error has nowhere left to be reported, so its reason is dropped and
    // the status stays unaffected.
    write_whole(stderr, err, ignored);
    if (out_written) return status;
    write_whole(stderr, companion_messages::cannot_write_standard_output(prefix, reason), ignored);
    // Replaces the run's own status, even a successful one, because its output did not arrive
    // whole.
    return REFUSED_STATUS;
}

}  // namespace curvfit
