// SPDX-License-Identifier: MIT
// The range scan: the search of every power range on one data set, in parallel.
#include "ranges/range_scan.h"

#include <cassert>
#include <limits>

#include "fit/power_range.h"
#include "ranges/range_scores.h"
#include "ranges/task_threads.h"
#include "reference/fit_figures.h"

namespace curvfit {
namespace {

constexpr double NOT_A_FIGURE = std::numeric_limits<double>::quiet_NaN();

// A thread costs about as much to start as fitting a few ranges of some tens of points, and
// threads beyond the work slow the scan down: curvfit-scan of 36 ranges of 100 points took
// 7.5 ms on 1 thread, 6.6 to 7.2 ms on 3, 5.7 to 6.2 ms on 6, 6.2 to 7.3 ms on 8 and 7.6 ms
// on 15, and inside a process that had started threads before, 1.9 ms on 1, 0.85 ms on 8 and
// 1.7 ms on 15. Unless told how many, each thread is given at least this many ranges, and at
// least this many points counted once for every range it takes.
constexpr int RANGES_PER_THREAD = 6;
constexpr long long POINT_RANGES_PER_THREAD = 600;

// The threads the work of range_count ranges on point_count points is worth: at least 1.
int threads_worth(int range_count, std::int64_t point_count) {
    const long long by_ranges = range_count / RANGES_PER_THREAD;
    const long long by_points =
        static_cast<long long>(range_count) * point_count / POINT_RANGES_PER_THREAD;
    const long long worth = by_ranges < by_points ? by_ranges : by_points;
    return worth < 1 ? 1 : static_cast<int>(worth < range_count ? worth : range_count);
}

range_verdict verdict_of(search_outcome search, std::uint32_t iteration_count) {
    switch (search) {
        case search_outcome::converged:
            return range_verdict::fits;
        case search_outcome::not_converged:
            // The search gives up at the cap or on meeting an earlier simplex; only the
            // count tells which.
            return iteration_count >= MAX_ITERATIONS ? range_verdict::iteration_cap
                                                     : range_verdict::came_back;
        case search_outcome::all_y_equal:
        case search_outcome::values_too_large:
            break;
    }
    return range_verdict::refused;
}

// The scores of the result's least-squares fit, weighed as it was, and the runs test on the signs
// of its residuals along x (the fit's own X values); no scores and no runs when it is not ok.
void judge_least_squares(range_result& result, const double* x, point_weights weights) {
    const least_squares_result& fit = result.least_squares;
    result.scores = least_squares_scores(fit, weights);
    result.runs = fit.ok ? residual_runs_test(x, fit.residuals.data(), result.point_count)
                         : residual_runs_test(nullptr, nullptr, 0);
}

// A result without the search's figures: refused or not searched.
void clear_search_figures(range_result& result) {
    result.iteration_count = 0;
    result.deviation_share = NOT_A_FIGURE;
    result.rms_difference = NOT_A_FIGURE;
    result.largest_difference = NOT_A_FIGURE;
}

// The search of one range on its own workspace, exactly as the curvfit driver runs it, and
// the figures of the result.
range_result search_range(fit_workspace& workspace, point_weights weights) {
    range_result result{};
    result.range = {workspace.min_index, workspace.max_index};
    result.term_count = workspace.term_count;
    result.point_count = workspace.point_count;
    result.interpolates = workspace.term_count >= workspace.point_count;
    result.search = simplex_search(workspace);
    result.verdict = verdict_of(result.search, workspace.iteration_count);
    if (result.verdict == range_verdict::refused) {
        clear_search_figures(result);
        result.least_squares = least_squares_result{};
        result.least_squares.refusal = least_squares_refusal::no_points;
        judge_least_squares(result, nullptr, weights);
        return result;
    }
    result.iteration_count = workspace.iteration_count;
    const int best = workspace.vertex_order[0];
    double fitted[MAX_POINTS];
    for (int p = 0; p < workspace.point_count; ++p) fitted[p] = workspace.fitted_table[p][best];
    const fit_figures figures = compute_fit_figures(workspace.data_set.x, workspace.data_set.y,
                                                    fitted, workspace.point_count);
    result.deviation_share = workspace.deviation[best] / workspace.y_range;
    result.rms_difference = figures.rms_difference;
    result.largest_difference = figures.largest_difference;
    result.least_squares =
        fit_least_squares(workspace.data_set.x, workspace.data_set.y, workspace.point_count,
                          workspace.min_index, workspace.max_index, weights);
    judge_least_squares(result, workspace.data_set.x, weights);
    return result;
}

// Makes workspace the data set of data with the powers of range, as curvfit's driver sets up
// its workspace before the search: nothing an earlier search left in it takes part.
void set_up_range(const fit_workspace& data, power_range range, fit_workspace& workspace) {
    workspace = data;
    const bool set = set_power_range(workspace, range.min_index, range.max_index);
    assert(set);
    (void)set;
}

// The search of every range on thread_count threads (see scan_ranges): range i on (*kept)[i]
// when kept is given (as many workspaces as ranges), else on a workspace of its thread's own.
void search_every_range(const fit_workspace& data, const std::vector<power_range>& ranges,
                        int thread_count, std::vector<fit_workspace>* kept,
                        std::vector<range_result>& results, point_weights weights) {
    assert(data.point_count > 0 && thread_count >= 1);
    assert(kept == nullptr || kept->size() == ranges.size());
    results.assign(ranges.size(), range_result{});
    // Which thread runs a range changes only when it runs, never what the search computes: a
    // search writes only its own workspace and result.
    run_tasks_on_threads(static_cast<int>(ranges.size()), thread_count, [&](int i) {
        // On the stack of the thread that runs the search: the same memory for every range
        // that thread takes.
        fit_workspace own;
        const auto slot = static_cast<std::size_t>(i);
        fit_workspace& workspace = kept != nullptr ? (*kept)[slot] : own;
        set_up_range(data, ranges[slot], workspace);
        results[slot] = search_range(workspace, weights);
    });
}

}  // namespace

int search_thread_count(long long requested, int range_count, std::int64_t point_count) {
    long long count = requested;
    if (count == ONE_THREAD_PER_PROCESSOR) {
        count = usable_processor_count();
        const int worth = threads_worth(range_count, point_count);
        if (count > worth) count = worth;
    }
    if (count < 1) count = 1;
    return count < MAX_RANGES ? static_cast<int>(count) : MAX_RANGES;
}

std::vector<power_range> ranges_within(int lo, int hi) {
    assert(LOWEST_INDEX <= lo && lo <= hi && hi <= HIGHEST_INDEX);
    std::vector<power_range> ranges;
    for (int min_index = lo; min_index <= hi; ++min_index) {
        for (int max_index = min_index; max_index <= hi; ++max_index) {
            ranges.push_back({min_index, max_index});
        }
    }
    return ranges;
}

void scan_ranges(const fit_workspace& data, const std::vector<power_range>& ranges,
                 int thread_count, std::vector<range_result>& results, point_weights weights) {
    search_every_range(data, ranges, thread_count, nullptr, results, weights);
}

void scan_ranges(const fit_workspace& data, const std::vector<power_range>& ranges,
                 int thread_count, std::vector<fit_workspace>& workspaces,
                 std::vector<range_result>& results, point_weights weights) {
    workspaces.resize(ranges.size());
    search_every_range(data, ranges, thread_count, &workspaces, results, weights);
}

search_outcome search_one_range(const fit_workspace& data, power_range range,
                                fit_workspace& workspace) {
    set_up_range(data, range, workspace);
    return simplex_search(workspace);
}

void fit_ranges_unsearched(const double* x, const double* y, std::int64_t point_count,
                           const std::vector<power_range>& ranges,
                           std::vector<range_result>& results, point_weights weights) {
    assert(point_count > MAX_POINTS && point_count <= std::numeric_limits<int>::max());
    results.assign(ranges.size(), range_result{});
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        range_result& result = results[i];
        result.range = ranges[i];
        result.term_count = ranges[i].max_index - ranges[i].min_index + 1;
        result.point_count = static_cast<int>(point_count);
        result.interpolates = result.term_count >= point_count;
        result.search = search_outcome::not_converged;
        result.verdict = range_verdict::not_searched;
        clear_search_figures(result);
        result.least_squares =
            fit_least_squares(x, y, point_count, ranges[i].min_index, ranges[i].max_index, weights);
        judge_least_squares(result, x, weights);
    }
}

}  // namespace curvfit
