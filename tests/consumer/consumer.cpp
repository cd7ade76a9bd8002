// SPDX-License-Identifier: MIT
// Fits a line to ten points held in a string, prints how the search ended, and writes the
// report, of which it prints the first line.
#include <curvfit/data/data_reader.h>
#include <curvfit/fit/power_range.h>
#include <curvfit/fit/simplex_search.h>
#include <curvfit/fit/workspace.h>
#include <curvfit/report/report_writer.h>

#include <cstdio>
#include <sstream>
#include <string>

int main() {
    static curvfit::fit_workspace workspace;
    std::istringstream data(
        "1 2.53\n2 4.38\n3 5.22\n4 7.30\n5 8.42\n6 9.92\n7 12.07\n8 13.05\n9 14.49\n10 16.22\n");
    if (curvfit::read_data_file(data, workspace) != curvfit::read_outcome::complete) {
        std::puts("the data were refused");
        return 1;
    }
    curvfit::set_power_range(workspace, 0, 1);
    const bool converged = curvfit::simplex_search(workspace) == curvfit::search_outcome::converged;
    const double* best = workspace.simplex[workspace.vertex_order[0]];
    std::printf("%d points, %s after %u iterations: y = %.17g + %.17g x\n",
                static_cast<int>(workspace.point_count), converged ? "converged" : "not converged",
                static_cast<unsigned>(workspace.iteration_count), best[0], best[1]);
    std::ostringstream report;
    curvfit::write_report(report, "ten.xy", workspace);
    const std::string text = report.str();
    std::printf("%s\n", text.substr(0, text.find('\r')).c_str());
    return 0;
}
