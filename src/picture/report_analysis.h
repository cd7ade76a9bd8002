// SPDX-License-Identifier: MIT
// What the picture and the figures say about a report: the figures of its fit and of the
// least-squares fit for the same powers, and whether the fit met the 1% test.
#pragma once

#include <cstdint>

#include "reference/fit_figures.h"
#include "reference/least_squares.h"
#include "report/report_parser.h"

namespace curvfit {

struct report_analysis {
    double y_low;  // smallest and largest finite Y-given
    double y_high;
    bool within_one_percent;  // the search's 1% test on the printed mean deviation and
                              // y_high - y_low (meets_stop_test)
    fit_figures fit;          // of the Y-calculated column, with the report's own mean deviation
    least_squares_result reference;
    double reference_fitted[MAX_POINTS];  // the reference's values at each X (if reference.ok)
    fit_figures reference_figures;        // reference.figures (if reference.ok)
    // Whether X and Y are the data file's full-precision values (curvfit-plot --data, the
    // scan's picture) rather than the report's 7-digit columns.
    bool full_precision;
    // Pairs the data file's reader left out for an X practically zero; -1 when unknown (no
    // data file was read).
    std::int64_t left_out;
    // Whether the data carry a standard deviation for each Y (a SIGMA column), in sigma.
    bool has_sigma;
    double sigma[MAX_POINTS];
    // How many of the report's coefficients are printed as 0 (printed_zero_coefficients):
    // each may stand for a value below the smallest the report prints.
    int printed_zeros;
    // Whether the coefficients (and the fitted values from them) are the search's own, every
    // digit, found by running it again on the data file's values (search_coefficients),
    // because some printed as 0.
    bool search_coefficients;
};

// The analysis of a parsed report (point_count >= 1), from its X, Y and Y-calculated columns
// as they stand (the printed values, or the data file's put in their place), full_precision
// false, left_out -1, has_sigma and search_coefficients false until the caller says otherwise.
// The least-squares reference weighs the points by weights (weights.sigma, when given, one per
// point of the report).
report_analysis analyse_report(const parsed_report& report, point_weights weights = {});

}  // namespace curvfit
