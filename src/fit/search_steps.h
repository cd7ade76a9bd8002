// SPDX-License-Identifier: MIT
// The simplex search one step at a time, as simplex_search runs it, for the code that watches
// or times each step (the tests, the benchmarks). Not installed: a program that embeds the fit
// calls simplex_search, and the steps may change with it.
#pragma once

#include <optional>

#include "evaluation.h"
#include "simplex_search.h"
#include "workspace.h"

namespace curvfit {

// Ranks vertices 0 to vertex_count - 1 by ascending deviation into vertex_order. Equal
// deviations keep ascending vertex numbers. A deviation of 1e300 or more, infinite or NaN
// ranks after all others, such vertices in ascending vertex number.
void order_vertices(fit_workspace& workspace);

// Brings vertex_order up to date when only the deviation of its last vertex has changed since
// it was made: the others keep their order, so moving that vertex to its place gives the same
// order as order_vertices, in a tenth of the comparisons.
void reorder_replaced_vertex(fit_workspace& workspace);

// Sets up the simplex and the Y range, fills the table with the powers of the data set for
// the term range, and evaluates every initial vertex from it, with iteration_count 0. Returns
// the refusal when the data cannot be searched, nothing when the iterations can begin.
std::optional<search_outcome> start_search(fit_workspace& workspace, power_table& table);

// Runs one iteration on a started search, with the table start_search filled: orders the
// vertices, moves the worst one and re-evaluates it. True when the stop test held for this
// iteration's best vertex.
bool search_iteration(fit_workspace& workspace, const power_table& table);

}  // namespace curvfit
