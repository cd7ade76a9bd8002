// SPDX-License-Identifier: MIT
// Fitted values and mean deviation of a coefficient set over the data set.
#pragma once

#include "ieee_doubles.h"
#include "workspace.h"

namespace curvfit {

// Points are evaluated in blocks of this many vector lanes...
inline constexpr int POINT_BLOCK = 8;
// ...so arrays of values per point have room for whole blocks.
inline constexpr int PADDED_POINTS = (MAX_POINTS + POINT_BLOCK - 1) / POINT_BLOCK * POINT_BLOCK;

// The powers of every accepted X for one term range: powers[j][p] = x[p]^(min_index + j),
// exactly rounded (exact_power).
// An evaluation reads its powers from here instead of computing them. Entries from
// point_count to the end of the last block are 0.
struct power_table {
    alignas(64) double powers[MAX_TERMS][PADDED_POINTS];
};

// Fills the table from the workspace's data set and term range. A table serves only the data
// set and term range it was filled from.
void fill_power_table(power_table& table, const fit_workspace& workspace);

// The model's value at every point for a coefficient set, into fitted[0 .. point_count - 1],
// and the mean deviation of those values as the result: the absolute value of the mean of
// (fitted - given Y). Each point's value is 0.0 plus coefficients[j] * X^(min_index + j),
// added from the highest power down; the differences are added in point order. Signed
// differences cancel: this is not a sum of squares. fitted has room for PADDED_POINTS values
// and may be written in all of them. point_count must be > 0.
double evaluate_set(const fit_workspace& workspace, const power_table& table,
                    const double* coefficients, double* fitted);

// Fills column v of fitted_table and deviation[v] from row v of simplex.
void evaluate_vertex(fit_workspace& workspace, const power_table& table, int v);

// Stores fitted values and their mean deviation as those of vertex v.
void set_vertex_values(fit_workspace& workspace, int v, const double* fitted, double deviation);

}  // namespace curvfit
