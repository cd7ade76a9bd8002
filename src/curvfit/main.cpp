// SPDX-License-Identifier: MIT
// curvfit: fits a sum of integer powers of X to (X, Y) pairs and writes a report.
#include "curvfit/run.h"
#include "platform/program_entry.h"

int curvfit::program_main(int argc, const char* const* argv) {
    return run_curvfit_program(argc, argv);
}
