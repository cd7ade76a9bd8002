// SPDX-License-Identifier: MIT
// Every program's entry: main, or wmain on Windows, is written once (program_entry.cpp) and
// hands the command line over in UTF-8, as every program takes it on every system.
#pragma once

namespace curvfit {

// Runs the program on its argument vector (argv[0] the program's name, argv[argc] null) and
// returns its exit status. Each program defines it, in its main.cpp.
int program_main(int argc, const char* const* argv);

}  // namespace curvfit
