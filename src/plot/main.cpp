// curvfit-plot: draws a curvfit report as an SVG picture and prints its figures.
#include <iostream>

#include "plot/plot_driver.h"

int main(int argc, char* argv[]) {
    const int status = curvfit::run_plot(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
