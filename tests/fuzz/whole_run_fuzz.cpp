// SPDX-License-Identifier: MIT
// Fuzzes a whole run in memory: the first two bytes choose the indices, the rest is the data
// file. The search refuses exactly the data it cannot take, converges exactly when its best
// vertex meets the 1% test, and a written report has the exact layout: every number field 15
// characters wide, every line its fixed width.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "fit/power_range.h"
#include "fit/simplex_search.h"
#include "fuzz_checks.h"
#include "report/report_writer.h"

namespace {

using namespace curvfit;

std::vector<std::string> lines_of(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = report.find("\r\n", start);
        lines.push_back(report.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

void check_report(const std::string& report, const fit_workspace& workspace) {
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n') FUZZ_CHECK(i > 0 && report[i - 1] == '\r');
    }
    const std::vector<std::string> lines = lines_of(report);
    const std::size_t terms = static_cast<std::size_t>(workspace.term_count);
    const std::size_t points = static_cast<std::size_t>(workspace.point_count);
    FUZZ_CHECK(lines.size() == 8 + terms + points);
    FUZZ_CHECK(lines[2].empty() && lines[3] == "Coefficients :");
    for (std::size_t i = 0; i < terms; ++i) {
        const std::string& line = lines[4 + i];
        FUZZ_CHECK(line.size() == 2 + 15 && line[0] == static_cast<char>('a' + i) &&
                   line[1] == ' ');
    }
    FUZZ_CHECK(lines[4 + terms].empty());
    FUZZ_CHECK(lines[5 + terms].size() == 17 + 15);
    FUZZ_CHECK(lines[6 + terms].empty());
    FUZZ_CHECK(lines[7 + terms].size() == 69);
    for (std::size_t p = 0; p < points; ++p) FUZZ_CHECK(lines[8 + terms + p].size() == 69);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    static fit_workspace workspace;
    set_power_range(workspace, LOWEST_INDEX + bytes[0] % 8, LOWEST_INDEX + bytes[1] % 8);

    std::istringstream data(std::string(reinterpret_cast<const char*>(bytes) + 2, size - 2));
    if (read_data_file(data, workspace) != read_outcome::complete) return 0;

    double smallest = workspace.data_set.y[0];
    double largest = workspace.data_set.y[0];
    for (int p = 1; p < workspace.point_count; ++p) {
        smallest = std::fmin(smallest, workspace.data_set.y[p]);
        largest = std::fmax(largest, workspace.data_set.y[p]);
    }
    const double y_range = largest - smallest;

    const search_outcome outcome = simplex_search(workspace);
    // The search refuses all equal Y, and a Y range beyond the doubles, and nothing else for
    // those reasons.
    FUZZ_CHECK((outcome == search_outcome::all_y_equal) == (y_range == 0.0));
    if (!std::isfinite(y_range)) FUZZ_CHECK(outcome == search_outcome::values_too_large);
    if (outcome != search_outcome::converged && outcome != search_outcome::not_converged) {
        return 0;
    }
    FUZZ_CHECK(workspace.y_range == y_range);
    FUZZ_CHECK(workspace.iteration_count >= 1 && workspace.iteration_count <= MAX_ITERATIONS);
    const int best = workspace.vertex_order[0];
    FUZZ_CHECK(best >= 0 && best < workspace.vertex_count);
    // Converged exactly when the best vertex of the last iteration met the 1% test.
    FUZZ_CHECK((outcome == search_outcome::converged) ==
               meets_stop_test(workspace.deviation[best], workspace.y_range));

    std::ostringstream report;
    write_report(report, "data", workspace);
    check_report(report.str(), workspace);
    return 0;
}
