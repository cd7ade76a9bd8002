// SPDX-License-Identifier: MIT
// The fit as its definitions state it, step by step.
#include "reference/reference_fit.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "fit/exact_power.h"
#include "fit/search_steps.h"

namespace curvfit::reference {
namespace {

// stride is the distance between neighbouring points in fitted: 1 for a packed array, MAX_VERTICES
// to walk down one column of fitted_table. The differences keep their sign while they are summed,
// so +2 and -2 cancel to 0; the absolute value is taken only after the division.
double deviation_of(const fit_workspace& workspace, const double* fitted, int stride) {
    double total = 0.0;
    for (int p = 0; p < workspace.point_count; ++p) {
        total += fitted[p * stride] - workspace.data_set.y[p];
    }
    return std::fabs(total / static_cast<double>(workspace.point_count));
}

}  // namespace

double term_sum(const fit_workspace& workspace, const double* coefficients, double x) {
    double sum = 0.0;
    // Floating-point addition depends on its order, so summing from the lowest power up could
    // change the last bits of the result.
    for (int j = workspace.term_count - 1; j >= 0; --j) {
        sum += coefficients[j] * exact_power(x, workspace.min_index + j);
    }
    return sum;
}

double mean_deviation(const fit_workspace& workspace, const double* coefficients) {
    double fitted[MAX_POINTS];
    for (int p = 0; p < workspace.point_count; ++p) {
        fitted[p] = term_sum(workspace, coefficients, workspace.data_set.x[p]);
    }
    return deviation_of(workspace, fitted, 1);
}

void evaluate_vertex(fit_workspace& workspace, int v) {
    for (int p = 0; p < workspace.point_count; ++p) {
        workspace.fitted_table[p][v] =
            term_sum(workspace, workspace.simplex[v], workspace.data_set.x[p]);
    }
    workspace.deviation[v] = deviation_of(workspace, &workspace.fitted_table[0][v], MAX_VERTICES);
}

std::optional<search_outcome> start_search(fit_workspace& workspace) {
    // The whole array is written whatever the term count, since simplex_search saves and compares
    // all of its bytes. Row v starts with v ones: row 0 is all zeros, row 2 is 1, 1, 0 and so on.
    for (int v = 0; v < MAX_VERTICES; ++v) {
        for (int i = 0; i < MAX_TERMS; ++i) workspace.simplex[v][i] = i < v ? 1.0 : 0.0;
    }
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < workspace.point_count; ++p) {
        if (workspace.data_set.y[p] < smallest) smallest = workspace.data_set.y[p];
        if (workspace.data_set.y[p] > largest) largest = workspace.data_set.y[p];
    }
    workspace.y_range = largest - smallest;
    // Finite Y values can still overflow here: 1e308 and -1e308 differ by infinity. With no points
    // the range is -infinity and is refused the same way.
    if (!std::isfinite(workspace.y_range)) return search_outcome::values_too_large;
    if (workspace.y_range == 0.0) return search_outcome::all_y_equal;
    for (int v = 0; v <= workspace.term_count; ++v) {
        evaluate_vertex(workspace, v);
        if (!std::isfinite(workspace.deviation[v])) return search_outcome::values_too_large;
    }
    workspace.iteration_count = 0;
    return std::nullopt;
}

bool search_iteration(fit_workspace& workspace) {
    const int terms = workspace.term_count;
    ++workspace.iteration_count;
    order_vertices(workspace);
    const int best = workspace.vertex_order[0];
    const int worst = workspace.vertex_order[terms];
    const int middle = workspace.vertex_order[terms / 2];
    double centroid[MAX_TERMS] = {};
    double trial[MAX_TERMS] = {};
    for (int i = 0; i < terms; ++i) {
        double sum = 0.0;
        for (int k = 0; k < terms; ++k) sum += workspace.simplex[workspace.vertex_order[k]][i];
        centroid[i] = sum / static_cast<double>(terms);
        trial[i] = centroid[i] * 2.0 - workspace.simplex[worst][i];
    }
    const double t = mean_deviation(workspace, trial);
    const double* deviation = workspace.deviation;
    double* w = workspace.simplex[worst];
    for (int i = 0; i < terms; ++i) {
        const double c = centroid[i];
        // The four branches set w to the trial times 2, 1/4, 3/4 or 1: with c = 1 and w = 0 the
        // trial is 2 and they give 4, 0.5, 1.5 and 2. t and deviation do not change inside the
        // loop, so every coordinate takes the same branch. A NaN t fails each comparison and ends
        // in the last one.
        if (deviation[best] > t) {
            w[i] = c * 4.0 - w[i] * 2.0;
        } else if (deviation[worst] < t) {
            w[i] = c / 2.0 - w[i] / 4.0;
        } else if (deviation[best] < t && deviation[middle] > t) {
            w[i] = (c * 6.0 - w[i] * 3.0) / 4.0;
        } else {
            w[i] = trial[i];
        }
    }
    evaluate_vertex(workspace, worst);
    // best was chosen before the replacement, so a new vertex that beats it counts only from the
    // next iteration.
    return std::fabs(workspace.deviation[best] / workspace.y_range) < 0.01;
}

search_outcome simplex_search(fit_workspace& workspace) {
    if (const std::optional<search_outcome> refusal = start_search(workspace)) return *refusal;
    double saved[MAX_VERTICES][MAX_TERMS];
    bool have_saved = false;
    for (;;) {
        if (search_iteration(workspace)) return search_outcome::converged;
        // The comparison comes before the save, or a simplex would match itself. The copy saved at
        // count 8 is compared at counts 9 to 16, which finds a return to it within 8 iterations.
        // Bytes are compared, so 0.0 and -0.0 differ.
        if (have_saved && std::memcmp(saved, workspace.simplex, sizeof saved) == 0) {
            return search_outcome::not_converged;
        }
        const std::uint32_t count = workspace.iteration_count;
        if ((count & (count - 1)) == 0) {
            std::memcpy(saved, workspace.simplex, sizeof saved);
            have_saved = true;
        }
        if (count >= MAX_ITERATIONS) return search_outcome::not_converged;
    }
}

}  // namespace curvfit::reference
