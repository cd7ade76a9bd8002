// SPDX-License-Identifier: MIT
// What the picture and the figures say about a report: the figures worked out.
#include "picture/report_analysis.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "fit/simplex_search.h"
#include "reference/power_model.h"

namespace curvfit {
namespace {

// The share of a value its 7 printed significant digits may leave out, with room to spare:
// half a unit in the 7th digit is at most 5e-7 of it.
constexpr double PRINTED_SHARE = 1e-6;

}  // namespace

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
    analysis.hidden_coefficients = false;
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

bool hides_coefficients(const parsed_report& report) {
    bool printed_zero = false;
    double sizes[MAX_TERMS] = {};
    for (int j = 0; j < report.term_count; ++j) {
        printed_zero |= report.coefficients[j] == 0.0;
        sizes[j] = std::fabs(report.coefficients[j]);
    }
    if (!printed_zero) return false;
    double model[MAX_POINTS];
    double terms[MAX_POINTS];  // the sum of the terms' magnitudes
    double magnitudes[MAX_POINTS];
    for (int p = 0; p < report.point_count; ++p) magnitudes[p] = std::fabs(report.x[p]);
    model_values(report.coefficients, report.min_index, report.term_count, report.x,
                 report.point_count, model);
    model_values(sizes, report.min_index, report.term_count, magnitudes, report.point_count, terms);
    for (int p = 0; p < report.point_count; ++p) {
        // Beyond what the printed digits of the other coefficients and of the fitted value
        // explain: a coefficient printed as 0 carries it.
        const double explained = PRINTED_SHARE * (terms[p] + std::fabs(report.fitted[p]));
        if (std::fabs(report.fitted[p] - model[p]) > explained) return true;
    }
    return false;
}

}  // namespace curvfit
