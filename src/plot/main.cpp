// SPDX-License-Identifier: MIT
// curvfit-plot: draws a curvfit report as an SVG picture and prints its figures.
#include <iostream>

#include "platform/file_names.h"
#include "plot/plot_driver.h"

namespace {

int hand_over(int argc, const char* const* argv) {
    const int status = curvfit::run_plot(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over as UTF-16: the program takes it as UTF-8, as elsewhere.
int wmain(int argc, wchar_t* argv[]) {
    return curvfit::run_with_utf8_arguments(argc, argv, hand_over);
}
#else
int main(int argc, char* argv[]) {
    return hand_over(argc, argv);
}
#endif
