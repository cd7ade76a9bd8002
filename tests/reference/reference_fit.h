// SPDX-License-Identifier: MIT
// The fit as its definitions state it, step by step: the reference the program's own
// evaluation and search must match bit for bit, and the cost they are measured against.
#pragma once

#include <optional>

#include "fit/simplex_search.h"
#include "fit/workspace.h"

namespace curvfit::reference {

// The model value at x: 0.0 plus coefficients[j] * x^(min_index + j) for j from the highest
// power down, each power computed anew.
double term_sum(const fit_workspace& workspace, const double* coefficients, double x);

// The absolute value of the mean of (term_sum - given Y) over every point, in point order.
double mean_deviation(const fit_workspace& workspace, const double* coefficients);

// Column v of fitted_table from term_sum of row v of simplex, then deviation[v] from those
// stored values.
void evaluate_vertex(fit_workspace& workspace, int v);

// The search's setup: the simplex, the Y range and every initial vertex evaluated. Returns
// the refusal, or nothing when the iterations can begin.
std::optional<search_outcome> start_search(fit_workspace& workspace);

// One iteration, literally: a full ordering, the trial's deviation by mean_deviation, and the
// replaced vertex evaluated again. True when the stop test held.
bool search_iteration(fit_workspace& workspace);

// The whole search, literally: a full ordering every iteration, the trial's deviation by
// mean_deviation, and every replaced vertex evaluated again. It ends as the program's search
// ends: on the stop test, on returning to a simplex saved at a power of two of the count, at
// MAX_ITERATIONS, or refusing the data before any iteration.
search_outcome simplex_search(fit_workspace& workspace);

}  // namespace curvfit::reference
