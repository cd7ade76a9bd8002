// SPDX-License-Identifier: MIT
// curvfit: fits a sum of integer powers of X to (X, Y) pairs and writes a report.
#include <cstdio>
#include <string>

#include "curvfit/driver.h"
#include "platform/console.h"
#include "platform/program_entry.h"

int curvfit::program_main(int argc, const char* const* argv) {
    std::string console;
    const int status = run_curvfit(argc, argv, console);
    // The console takes what it can: curvfit's status tells of the fit and the report only.
    std::string ignored;
    write_whole(stdout, console, ignored);
    return status;
}
