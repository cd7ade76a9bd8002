// SPDX-License-Identifier: MIT
// The curvfit-plot driver: its command line, the files it reads and writes, every message
// and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace curvfit {

// Exit statuses of curvfit-plot.
inline constexpr int PLOT_DONE = 0;     // the picture was written, the figures printed
inline constexpr int PLOT_REFUSED = 1;  // a usage error, a file that is not a report, or a
                                        // file that could not be read or written

// The picture's file name when none is given: the report's name with the extension of its
// last component replaced by .svg ("fit.report" -> "fit.svg"), or with .svg added when it
// has no extension or already ends in .svg ("fit" -> "fit.svg", "a.svg" -> "a.svg.svg").
std::string default_picture_name(std::string_view report_name);

// Runs curvfit-plot on its argument vector (argv[0] the program's name): REPORT [SVG],
// --help or --version. Reads the whole report, refuses it unless it is a curvfit report,
// writes the SVG file (never over the report itself), then prints the figures to out. Help
// and version go to out; every message goes to err as one line. Returns the exit status.
int run_plot(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace curvfit
