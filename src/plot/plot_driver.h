// SPDX-License-Identifier: MIT
// The curvfit-plot driver: its command line, the files it reads and writes, every message
// and the exit status.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

// curvfit-plot's exit status when the picture was written and the figures printed.
inline constexpr int PLOT_DONE = 0;

// The picture's file name when none is given: the report's name with the extension of its
// last component replaced by .svg ("fit.report" -> "fit.svg"), or with .svg added when it
// has no extension or already ends in .svg ("fit" -> "fit.svg", "a.svg" -> "a.svg.svg").
std::string default_picture_name(std::string_view report_name);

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
