// SPDX-License-Identifier: MIT
// curvfit's run: the phases of a run, every console message and the exit status.
#pragma once

#include <string>

namespace curvfit {

// Exit statuses of a run; a refusal's (a message said why, no report was written) is
// REFUSED_STATUS.
inline constexpr int CURVFIT_FITTED = 0;           // report written, fit within 1% of the Y range
inline constexpr int CURVFIT_NOT_CONVERGED = 2;    // report written, but the fit missed the test
inline constexpr int CURVFIT_REPORT_FAILED = 255;  // writing the report file failed: the name
                                                   // holds what it held before (nothing, if it
                                                   // was new), but a device or a file written
                                                   // in place

// Runs the program on its argument vector (argv[0] the program's name): checks the command
// line, reads the data file, runs the search and writes the report file, in that order.
// What the run has to say on the console is appended to console, as MS-DOS text: every line
// feed as CR LF, also one inside a file name. A successful fit says nothing. The report file
// is written only after the search, whole, by write_output_file, so a run refused earlier,
// and a write that fails, leave an existing report file as it was. Running out of memory is
// refused with OUT_OF_MEMORY_MESSAGE. Returns the exit status.
int run_curvfit(int argc, const char* const* argv, std::string& console);

// The whole program: run_curvfit, then its console text on standard output, as much as it
// takes: curvfit's exit status tells of the fit and the report only.
int run_curvfit_program(int argc, const char* const* argv);

}  // namespace curvfit
