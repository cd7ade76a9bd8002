// SPDX-License-Identifier: MIT
// curvfit-plot's run: the report and data it reads, the picture it writes, the figures it
// prints, and its exit status.
#pragma once

#include <string>

namespace curvfit {

// curvfit-plot's exit status when the picture was written and the figures printed; every
// refusal's is REFUSED_STATUS.
inline constexpr int PLOT_DONE = 0;

// Runs curvfit-plot on its argument vector (argv[0] the program's name): REPORT [SVG],
// --help or --version. Reads the whole report, refuses it unless it is a curvfit report,
// writes the SVG file by write_output_file (never over the report itself, nor over an
// existing file that is no SVG picture), then appends the figures to out. Help and version
// go to out; every message goes to err, starting with the program's name. Running out of
// memory is refused with a message. Returns the exit status.
int run_plot(int argc, const char* const* argv, std::string& out, std::string& err);

// The whole program: run_plot, then its output on standard output and its messages on
// standard error; a standard output that cannot take the output is refused with a message.
int run_plot_program(int argc, const char* const* argv);

}  // namespace curvfit
