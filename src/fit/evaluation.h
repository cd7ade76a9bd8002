// Fitted values and mean deviation of a coefficient set over the data set.
#pragma once

#include "run/workspace.h"

namespace curvfit {

// The model value at x: the sum of coefficients[j] * x^(min_index + j), added highest power
// first, each power from the standard library's pow. Serves any x.
double term_sum(const fit_workspace& workspace, const double* coefficients, double x);

// The absolute value of the mean of (fitted - given Y) over every point, added in point
// order. Signed differences cancel: this is not a sum of squares. point_count must be > 0.
double mean_deviation(const fit_workspace& workspace, const double* coefficients);

// Fills column v of fitted_table and deviation[v] from row v of simplex.
void evaluate_vertex(fit_workspace& workspace, int v);

// The same three results from power_table instead of the power function, bit for bit: the
// table holds the very doubles pow gives, and every sum keeps its order. fill_power_table must
// have run since the data set or the term range last changed.
void fill_power_table(fit_workspace& workspace);
// Fitted values of a coefficient set at every point, into fitted[0 .. point_count - 1].
void table_fitted_values(const fit_workspace& workspace, const double* coefficients,
                         double* fitted);
// Mean deviation of fitted values given for every point.
double deviation_of_fitted(const fit_workspace& workspace, const double* fitted);
double table_mean_deviation(const fit_workspace& workspace, const double* coefficients);
void table_evaluate_vertex(fit_workspace& workspace, int v);

}  // namespace curvfit
