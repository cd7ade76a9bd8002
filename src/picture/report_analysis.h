// SPDX-License-Identifier: MIT
// What the picture and the figures say about a report: the figures of its fit and of the
// least-squares fit for the same powers, and whether the fit met the 1% test.
#pragma once

#include <ostream>

#include "reference/fit_figures.h"
#include "reference/least_squares.h"
#include "report/report_parser.h"

namespace curvfit {

struct report_analysis {
    double y_low;  // smallest and largest finite Y-given
    double y_high;
    bool within_one_percent;  // mean deviation below 1% of y_high - y_low, as printed
    fit_figures fit;          // of the Y-calculated column, with the report's own mean deviation
    least_squares_result reference;
    double reference_fitted[MAX_POINTS];  // the reference's values at each X (if reference.ok)
    fit_figures reference_figures;        // reference.figures (if reference.ok)
};

// The analysis of a parsed report (point_count >= 1), from its printed values.
report_analysis analyse_report(const parsed_report& report);

// The figures of the fit and of the reference side by side, a few lines ending in LF, each
// value in the report's number format.
void write_figures_text(std::ostream& out, const parsed_report& report,
                        const report_analysis& analysis);

}  // namespace curvfit
