// SPDX-License-Identifier: MIT
// curvfit-plot: draws a curvfit report as an SVG picture and prints its figures.
#include "platform/program_entry.h"
#include "plot/run.h"

int curvfit::program_main(int argc, const char* const* argv) {
    return run_plot_program(argc, argv);
}
