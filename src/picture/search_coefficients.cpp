// SPDX-License-Identifier: MIT
// The search's own coefficients behind coefficients printed as 0, found again.
#include "picture/search_coefficients.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "fit/power_range.h"
#include "fit/simplex_search.h"
#include "fit/workspace.h"
#include "report/number_format.h"
#include "report/report_writer.h"

namespace curvfit {

// Counts the exact zeros among a report's coefficients and, when there is at least one, reruns the
// simplex search on the caller's data to recover the unrounded values. The count gates the rerun,
// so a report without zeros costs no search. A rerun is believed only once its outcome, its
// iteration count and the printed form of each coefficient agree with the report.
int printed_zero_coefficients(const parsed_report& report) {
    int zeros = 0;
    for (int j = 0; j < report.term_count; ++j) zeros += report.coefficients[j] == 0.0;
    return zeros;
}

bool search_coefficients(const parsed_report& report, const double* x, const double* y, int count,
                         double* coefficients) {
    if (printed_zero_coefficients(report) == 0 || count != report.point_count) return false;
    // Several arrays of MAX_POINTS values: kept off the stack.
    const auto workspace = std::make_unique<fit_workspace>();
    for (int p = 0; p < count; ++p) {
        workspace->data_set.x[p] = x[p];
        workspace->data_set.y[p] = y[p];
    }
    workspace->point_count = static_cast<std::int16_t>(count);
    if (!set_power_range(*workspace, report.min_index, report.max_index)) return false;
    const search_outcome outcome = simplex_search(*workspace);
    if (outcome == search_outcome::all_y_equal || outcome == search_outcome::values_too_large ||
        workspace->iteration_count != report.iteration_count) {
        return false;
    }
    // The vertex listed first in vertex_order is the one compared and handed back.
    const double* found = workspace->simplex[workspace->vertex_order[0]];
    for (int j = 0; j < report.term_count; ++j) {
        const double shown = std::fabs(found[j]) < SMALLEST_PRINTED_COEFFICIENT ? 0.0 : found[j];
        // Compares printed fields, since the report holds only the digits it printed and
        // full-precision values would seldom be equal.
        if (format_field(shown) != format_field(report.coefficients[j])) return false;
    }
    // Copies in a second loop, so that a mismatch at a later coefficient cannot leave a
    // half-filled array.
    for (int j = 0; j < report.term_count; ++j) coefficients[j] = found[j];
    return true;
}

}  // namespace curvfit
