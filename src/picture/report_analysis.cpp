// SPDX-License-Identifier: MIT
// What the picture and the figures say about a report: the figures worked out.
#include "picture/report_analysis.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "fit/simplex_search.h"
#include "picture/search_coefficients.h"

namespace curvfit {

report_analysis analyse_report(const parsed_report& report, point_weights weights) {
    report_analysis analysis{};
    analysis.y_low = std::numeric_limits<double>::infinity();
    analysis.y_high = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.y[p])) continue;
        analysis.y_low = std::fmin(analysis.y_low, report.y[p]);
        analysis.y_high = std::fmax(analysis.y_high, report.y[p]);
    }
    const double y_range = analysis.y_high - analysis.y_low;
    analysis.within_one_percent = meets_stop_test(report.mean_deviation, y_range);
    analysis.full_precision = false;
    analysis.left_out = -1;
    analysis.has_sigma = false;
    analysis.printed_zeros = printed_zero_coefficients(report);
    analysis.search_coefficients = false;
    analysis.fit = compute_fit_figures(report.x, report.y, report.fitted, report.point_count);
    // One mean deviation per report: its own, not one recomputed from its 7-digit columns.
    analysis.fit.mean_deviation = report.mean_deviation;
    analysis.reference = fit_least_squares(report.x, report.y, report.point_count, report.min_index,
                                           report.max_index, weights);
    if (analysis.reference.ok) {
        // The fitted values of the least-squares solution itself, whose residuals were computed
        // with twice a double's precision.
        for (int p = 0; p < report.point_count; ++p) {
            analysis.reference_fitted[p] =
                report.y[p] - analysis.reference.residuals[static_cast<std::size_t>(p)];
        }
        analysis.reference_figures = analysis.reference.figures;
    }
    return analysis;
}

}  // namespace curvfit
