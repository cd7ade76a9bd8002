// SPDX-License-Identifier: MIT
// curvfit-scan: fits every power range to one data file and says which fits best.
#include "platform/program_entry.h"
#include "scan/run.h"

int curvfit::program_main(int argc, const char* const* argv) {
    return run_scan_program(argc, argv);
}
