// SPDX-License-Identifier: MIT
// What the picture and the figures say about a report: the figures of its fit and of the
// least-squares fit for the same powers, and whether the fit met the 1% test.
#pragma once

#include <cstdint>
#include <string>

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
    // The data file reader's warning (a word read as a number, a comma), without "warning: ";
    // empty when it gave none or no data file was read.
    std::string reader_warning;
    // A coefficient is printed as 0 while the report's own fitted values show it is not: the
    // report prints coefficients below its threshold as 0 (see hides_coefficients).
    bool hidden_coefficients;
    // Whether the coefficients (and the fitted values from them) are the search's own, every
    // digit, found by running it again on the data file's values (search_coefficients),
    // because hidden_coefficients.
    bool search_coefficients;
};

// Whether the report prints a coefficient as 0 whose value its Y-calculated column shows: some
// printed value there differs from the model of the printed coefficients by more than the
// printed digits of the other coefficients and of the value itself explain. Call it on the
// report's own columns, before any are replaced.
bool hides_coefficients(const parsed_report& report);

// The analysis of a parsed report (point_count >= 1), from its X, Y and Y-calculated columns
// as they stand (the printed values, or the data file's put in their place), full_precision
// false, left_out -1, has_sigma, hidden_coefficients and search_coefficients false until the
// caller says otherwise. The least-squares reference weighs the points by weights
// (weights.sigma, when given, one per point of the report).
report_analysis analyse_report(const parsed_report& report, point_weights weights = {});

}  // namespace curvfit
