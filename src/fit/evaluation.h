// Fitted values and mean deviation of a coefficient set over the data set.
#pragma once

#include "run/workspace.h"

namespace curvfit {

// How results are computed. direct follows the definitions step by step: pow for every term,
// and in the search a full ordering and a fresh evaluation of every replaced vertex. fast
// takes the powers from power_table and, in the search, reuses what the iteration already
// knows. Both give the same bits: the table holds the doubles pow gives and every sum keeps
// its order. fast needs a current fill_power_table.
enum class compute_path { direct, fast };

// The model value at x: the sum of coefficients[j] * x^(min_index + j), added highest power
// first, each power from the standard library's pow. Serves any x.
double term_sum(const fit_workspace& workspace, const double* coefficients, double x);

// The absolute value of the mean of (fitted - given Y) over every point, added in point
// order. Signed differences cancel: this is not a sum of squares. point_count must be > 0.
double mean_deviation(const fit_workspace& workspace, const double* coefficients);

// Fills column v of fitted_table and deviation[v] from row v of simplex.
void evaluate_vertex(fit_workspace& workspace, int v, compute_path path = compute_path::direct);

// Stores fitted values and their mean deviation as those of vertex v.
void set_vertex_values(fit_workspace& workspace, int v, const double* fitted, double deviation);

// Fills power_table from the data set and the term range, with the very pow calls term_sum
// makes. Run it again whenever either changes.
void fill_power_table(fit_workspace& workspace);

// The fitted values of a coefficient set at every point, into fitted[0 .. point_count - 1],
// and their mean deviation as the result. fitted has room for PADDED_POINTS values; the fast
// path may write all of them.
double evaluate_set(const fit_workspace& workspace, compute_path path, const double* coefficients,
                    double* fitted);

}  // namespace curvfit
