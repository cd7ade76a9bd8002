// SPDX-License-Identifier: MIT
// The simplex search over coefficient sets, from the initial simplex to its stop test.
#pragma once

#include <cmath>
#include <cstdint>

#include "workspace.h"

namespace curvfit {

// Iterations after which a search that has not met its stop test gives up.
inline constexpr std::uint32_t MAX_ITERATIONS = 1000000;

// The share of the Y range a mean deviation must stay below for a fit to be within 1%.
inline constexpr double STOP_THRESHOLD = 0.01;

// The 1% test the search stops on, and the one every reader of a report judges a fit by:
// |mean_deviation / y_range| below STOP_THRESHOLD, false when the quotient is NaN (a zero
// Y range with a zero deviation). Inline: the search runs it once per iteration.
inline bool meets_stop_test(double mean_deviation, double y_range) {
    return std::fabs(mean_deviation / y_range) < STOP_THRESHOLD;
}

enum class search_outcome {
    converged,         // the best deviation fell below 1% of the Y range
    not_converged,     // stopped at MAX_ITERATIONS, or on returning to an earlier simplex
    all_y_equal,       // the Y range is zero: no relative deviation exists
    values_too_large,  // the Y range or an initial deviation is not a finite double
};

// Runs the search on a data set of at least one point and the workspace's term range. On
// converged and not_converged, vertex_order[0] is the best vertex of the last iteration, its
// row, deviation and fitted values agree, and iteration_count holds the iterations run (at
// least 1). On the two refusals no iteration has run.
search_outcome simplex_search(fit_workspace& workspace);

}  // namespace curvfit
