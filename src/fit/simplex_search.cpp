// SPDX-License-Identifier: MIT
// The simplex search over coefficient sets, from the initial simplex to its stop test.
#include "fit/simplex_search.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "fit/evaluation.h"
#include "fit/search_steps.h"

namespace curvfit {
namespace {

// A pass of the ordering only takes deviations strictly below this bound...
constexpr double ORDER_BOUND = 1.0000000000000006e300;
// ...and overwrites each placed entry of its copy with this mark.
constexpr double PLACED_MARK = 2.0000000000000013e300;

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

enum class replacement { growth, quarter, three_quarters, trial };

// Where the trial deviation falls against the best, middle and worst deviations of this
// iteration decides which multiple of the reflected point replaces the worst vertex.
replacement choose_replacement(const double* deviation, int best, int middle, int worst,
                               double trial_deviation) {
    if (deviation[best] > trial_deviation) return replacement::growth;
    if (deviation[worst] < trial_deviation) return replacement::quarter;
    if (deviation[best] < trial_deviation && deviation[middle] > trial_deviation) {
        return replacement::three_quarters;
    }
    return replacement::trial;
}

// The multiples are taken about the origin of coefficient space: 4c - 2w is twice the trial
// set 2c - w, c/2 - w/4 a quarter of it and (6c - 3w)/4 three quarters.
void replace_worst(double* w, const double* centroid, const double* trial_set, int term_count,
                   replacement step) {
    switch (step) {
        case replacement::growth:
            for (int i = 0; i < term_count; ++i) w[i] = centroid[i] * 4.0 - w[i] * 2.0;
            return;
        case replacement::quarter:
            for (int i = 0; i < term_count; ++i) w[i] = centroid[i] / 2.0 - w[i] / 4.0;
            return;
        case replacement::three_quarters:
            for (int i = 0; i < term_count; ++i) w[i] = (centroid[i] * 6.0 - w[i] * 3.0) / 4.0;
            return;
        case replacement::trial:
            for (int i = 0; i < term_count; ++i) w[i] = trial_set[i];
            return;
    }
}

// Whether vertex u ranks before vertex v in the order order_vertices gives: by ascending
// deviation, ties by vertex number, deviations at or above the bound (or NaN) after all others
// by vertex number.
bool ranks_before(const double* deviation, int u, int v) {
    const bool u_orderable = deviation[u] < ORDER_BOUND;
    const bool v_orderable = deviation[v] < ORDER_BOUND;
    if (u_orderable != v_orderable) return u_orderable;
    if (!u_orderable) return u < v;
    return deviation[u] < deviation[v] || (deviation[u] == deviation[v] && u < v);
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
            // Selects without a branch: the outcome of each comparison is unpredictable.
            const bool lower = scratch_deviation[j] < bound;
            bound = lower ? scratch_deviation[j] : bound;
            chosen = lower ? j : chosen;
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

void reorder_replaced_vertex(fit_workspace& workspace) {
    std::int16_t* order = workspace.vertex_order;
    const int last = workspace.vertex_count - 1;
    const std::int16_t replaced = order[last];
    int place = 0;
    for (int k = 0; k < last; ++k) place += ranks_before(workspace.deviation, order[k], replaced);
    for (int k = last; k > place; --k) order[k] = order[k - 1];
    order[place] = replaced;
}

std::optional<search_outcome> start_search(fit_workspace& workspace, power_table& table) {
    assert(workspace.point_count > 0);
    assert(workspace.term_count >= 1 && workspace.term_count <= MAX_TERMS);
    set_up_simplex(workspace);
    find_y_range(workspace);
    if (!std::isfinite(workspace.y_range)) return search_outcome::values_too_large;
    if (workspace.y_range == 0.0) return search_outcome::all_y_equal;
    fill_power_table(table, workspace);
    for (int v = 0; v < workspace.vertex_count; ++v) {
        evaluate_vertex(workspace, table, v);
        if (!std::isfinite(workspace.deviation[v])) return search_outcome::values_too_large;
    }
    workspace.iteration_count = 0;
    return std::nullopt;
}

bool search_iteration(fit_workspace& workspace, const power_table& table) {
    const int term_count = workspace.term_count;
    ++workspace.iteration_count;
    // Each iteration changes one vertex, the last in the order, so after the first the order
    // needs only that vertex moved.
    if (workspace.iteration_count == 1) {
        order_vertices(workspace);
    } else {
        reorder_replaced_vertex(workspace);
    }
    const int best = workspace.vertex_order[0];
    const int worst = workspace.vertex_order[term_count];
    const int middle = workspace.vertex_order[term_count / 2];

    // The mean of every vertex but the worst, added in rank order, and its reflection.
    double centroid[MAX_TERMS] = {};
    double trial_set[MAX_TERMS] = {};
    for (int i = 0; i < term_count; ++i) {
        double sum = 0.0;
        for (int k = 0; k < term_count; ++k) sum += workspace.simplex[workspace.vertex_order[k]][i];
        centroid[i] = sum / static_cast<double>(term_count);
        trial_set[i] = centroid[i] * 2.0 - workspace.simplex[worst][i];
    }
    double trial_fitted[PADDED_POINTS];
    const double trial_deviation = evaluate_set(workspace, table, trial_set, trial_fitted);

    const replacement step =
        choose_replacement(workspace.deviation, best, middle, worst, trial_deviation);
    replace_worst(workspace.simplex[worst], centroid, trial_set, term_count, step);
    if (step == replacement::trial) {
        // The new vertex is the trial set itself: its evaluation would repeat the trial's
        // operations one for one, so the trial's values are already its values.
        set_vertex_values(workspace, worst, trial_fitted, trial_deviation);
    } else {
        evaluate_vertex(workspace, table, worst);
    }

    // The test reads the best vertex of this iteration's ordering, which the replacement never
    // touches: that is the vertex the report shows.
    return meets_stop_test(workspace.deviation[best], workspace.y_range);
}

search_outcome simplex_search(fit_workspace& workspace) {
    power_table table;
    if (const std::optional<search_outcome> refusal = start_search(workspace, table)) {
        return *refusal;
    }
    // The search is deterministic and its state is the simplex alone, so meeting a simplex
    // seen before means it cycles for ever. Comparing against a copy saved at every power of
    // two of the count finds any cycle within twice its length of entering it.
    double saved_simplex[MAX_VERTICES][MAX_TERMS];
    bool have_saved = false;
    for (;;) {
        if (search_iteration(workspace, table)) return search_outcome::converged;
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
