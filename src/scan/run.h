// SPDX-License-Identifier: MIT
// curvfit-scan's run: the data file, the table, the best range's files, and its exit status.
#pragma once

#include <string>

namespace curvfit {

// Exit statuses of a scan; every refusal's is REFUSED_STATUS.
// The search fits a range with fewer terms than points within 1% of the Y range.
inline constexpr int SCAN_FOUND_FIT = 0;
// The table was printed; the search fits no range with fewer terms than points within 1%.
inline constexpr int SCAN_FOUND_NO_FIT = 2;

// Runs curvfit-scan on its argument vector (argv[0] the program's name). What belongs on
// standard output (the table, the help, the version) is appended to out, messages to err,
// each line ending in a line feed. The data file is read with curvfit's reader and refused
// with curvfit's messages; files named by --report and --plot are written only after the
// scan, by write_output_file, and never when they name the data file or one another, nor the
// picture over an existing file that is no SVG picture. Every message starts with the
// program's name; running out of memory is refused with a message. Returns the exit status.
int run_scan(int argc, const char* const* argv, std::string& out, std::string& err);

// The whole program: run_scan, then its output on standard output and its messages on
// standard error; a standard output that cannot take the output is refused with a message.
int run_scan_program(int argc, const char* const* argv);

}  // namespace curvfit
