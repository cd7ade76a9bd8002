// The simplex search over coefficient sets, from the initial simplex to its stop test.
#include "fit/simplex_search.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "fit/evaluation.h"

namespace curvfit {
namespace {

// A pass of the ordering only takes deviations strictly below this bound...
constexpr double ORDER_BOUND = 1.0000000000000006e300;
// ...and overwrites each placed entry of its copy with this mark.
constexpr double PLACED_MARK = 2.0000000000000013e300;
// The search has converged once the best deviation is below this share of the Y range.
constexpr double STOP_THRESHOLD = 0.01;

void set_up_simplex(fit_workspace& workspace) {
    // A lower triangle of ones: vertex v has ones in its first v coefficients.
    for (int v = 0; v < MAX_VERTICES; ++v) {
        for (int i = 0; i < MAX_TERMS; ++i) workspace.simplex[v][i] = i < v ? 1.0 : 0.0;
    }
}

void find_y_range(fit_workspace& workspace) {
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < workspace.point_count; ++p) {
        const double y = workspace.data_set.y[p];
        if (y < smallest) smallest = y;
        if (y > largest) largest = y;
    }
    workspace.y_range = largest - smallest;
}

// Moves the worst vertex to a multiple of the reflected point, chosen by where the trial
// deviation falls against the best, middle and worst deviations of this iteration.
void replace_worst(fit_workspace& workspace, int best, int middle, int worst,
                   const double* centroid, const double* trial_set, double trial_deviation) {
    const double* deviation = workspace.deviation;
    double* w = workspace.simplex[worst];
    const int term_count = workspace.term_count;
    if (deviation[best] > trial_deviation) {
        for (int i = 0; i < term_count; ++i) w[i] = centroid[i] * 4.0 - w[i] * 2.0;
    } else if (deviation[worst] < trial_deviation) {
        for (int i = 0; i < term_count; ++i) w[i] = centroid[i] / 2.0 - w[i] / 4.0;
    } else if (deviation[best] < trial_deviation && deviation[middle] > trial_deviation) {
        for (int i = 0; i < term_count; ++i) w[i] = (centroid[i] * 6.0 - w[i] * 3.0) / 4.0;
    } else {
        for (int i = 0; i < term_count; ++i) w[i] = trial_set[i];
    }
}

bool is_power_of_two(std::uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

void order_vertices(fit_workspace& workspace) {
    const int vertex_count = workspace.vertex_count;
    double scratch_deviation[MAX_VERTICES];
    bool placed[MAX_VERTICES] = {};
    for (int v = 0; v < vertex_count; ++v) scratch_deviation[v] = workspace.deviation[v];

    for (int rank = 0; rank < vertex_count; ++rank) {
        double bound = ORDER_BOUND;
        int chosen = -1;
        for (int j = 0; j < vertex_count; ++j) {
            if (scratch_deviation[j] < bound) {
                bound = scratch_deviation[j];
                chosen = j;
            }
        }
        if (chosen < 0) {
            // Nothing left below the bound: place the lowest vertex not yet placed.
            chosen = 0;
            while (placed[chosen]) ++chosen;
        }
        assert(chosen < vertex_count && !placed[chosen]);
        workspace.vertex_order[rank] = static_cast<std::int16_t>(chosen);
        scratch_deviation[chosen] = PLACED_MARK;
        placed[chosen] = true;
    }
}

search_outcome start_search(fit_workspace& workspace) {
    assert(workspace.point_count > 0);
    assert(workspace.term_count >= 1 && workspace.term_count <= MAX_TERMS);
    set_up_simplex(workspace);
    find_y_range(workspace);
    if (!std::isfinite(workspace.y_range)) return search_outcome::values_too_large;
    if (workspace.y_range == 0.0) return search_outcome::all_y_equal;
    fill_power_table(workspace);
    for (int v = 0; v < workspace.vertex_count; ++v) {
        table_evaluate_vertex(workspace, v);
        if (!std::isfinite(workspace.deviation[v])) return search_outcome::values_too_large;
    }
    workspace.iteration_count = 0;
    return search_outcome::running;
}

bool search_iteration(fit_workspace& workspace) {
    const int term_count = workspace.term_count;
    ++workspace.iteration_count;
    order_vertices(workspace);
    const int best = workspace.vertex_order[0];
    const int worst = workspace.vertex_order[term_count];
    const int middle = workspace.vertex_order[term_count / 2];

    // The mean of every vertex but the worst, added in rank order, and its reflection.
    double centroid[MAX_TERMS];
    double trial_set[MAX_TERMS];
    for (int i = 0; i < term_count; ++i) {
        double sum = 0.0;
        for (int k = 0; k < term_count; ++k) sum += workspace.simplex[workspace.vertex_order[k]][i];
        centroid[i] = sum / static_cast<double>(term_count);
        trial_set[i] = centroid[i] * 2.0 - workspace.simplex[worst][i];
    }
    const double trial_deviation = table_mean_deviation(workspace, trial_set);
    replace_worst(workspace, best, middle, worst, centroid, trial_set, trial_deviation);
    table_evaluate_vertex(workspace, worst);

    // The test reads the best vertex of this iteration's ordering, which the replacement never
    // touches: that is the vertex the report shows.
    return std::fabs(workspace.deviation[best] / workspace.y_range) < STOP_THRESHOLD;
}

search_outcome simplex_search(fit_workspace& workspace) {
    if (const search_outcome start = start_search(workspace); start != search_outcome::running) {
        return start;
    }
    // The search is deterministic and its state is the simplex alone, so meeting a simplex
    // seen before means it cycles for ever. Comparing against a copy saved at every power of
    // two of the count finds any cycle within twice its length of entering it.
    double saved_simplex[MAX_VERTICES][MAX_TERMS];
    bool have_saved = false;
    for (;;) {
        if (search_iteration(workspace)) return search_outcome::converged;
        if (have_saved &&
            std::memcmp(saved_simplex, workspace.simplex, sizeof saved_simplex) == 0) {
            return search_outcome::not_converged;
        }
        if (is_power_of_two(workspace.iteration_count)) {
            std::memcpy(saved_simplex, workspace.simplex, sizeof saved_simplex);
            have_saved = true;
        }
        if (workspace.iteration_count >= MAX_ITERATIONS) return search_outcome::not_converged;
    }
}

}  // namespace curvfit
