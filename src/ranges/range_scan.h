// SPDX-License-Identifier: MIT
// The range scan: the search of every power range on one data set, in parallel, each range
// exactly as curvfit runs it, with the figures that judge each fit.
#pragma once

#include <cstdint>
#include <vector>

#include "fit/simplex_search.h"
#include "fit/workspace.h"
#include "reference/least_squares.h"
#include "reference/model_scores.h"
#include "reference/runs_test.h"

namespace curvfit {

// Power ranges MIN..MAX with LOWEST_INDEX <= MIN <= MAX <= HIGHEST_INDEX.
inline constexpr int MAX_RANGES =
    (HIGHEST_INDEX - LOWEST_INDEX + 1) * (HIGHEST_INDEX - LOWEST_INDEX + 2) / 2;

struct power_range {
    int min_index;
    int max_index;
};

// How the search of one range ended, in the terms a person asks about.
enum class range_verdict {
    fits,           // the best deviation fell below 1% of the Y range
    came_back,      // no fit: the search returned to a simplex it had been in
    iteration_cap,  // no fit: MAX_ITERATIONS ran
    refused,        // the search refused the data for this range (search holds why)
    // Not searched: the data hold more points than the search takes (MAX_POINTS), so only the
    // least-squares fit exists. Every range of such a scan has it.
    not_searched,
};

struct range_result {
    power_range range;
    int term_count;
    int point_count;  // of the data set
    // As many terms as points or more: the curve can pass through every point, so how well it
    // fits says nothing. Such a range is ranked after every other that is not refused.
    bool interpolates;
    search_outcome search;
    range_verdict verdict;
    std::uint32_t iteration_count;  // 0 when refused or not_searched
    // The figures below are NaN when the verdict is refused or not_searched. They are computed from
    // the fitted values of the reported vertex at full precision, not from a report's digits.
    double deviation_share;     // the reported mean deviation divided by the Y range
    double rms_difference;      // root-mean-square of (given Y - fitted)
    double largest_difference;  // largest |given Y - fitted|
    // The least-squares fit of the same powers to the same points, at full precision, weighed
    // as the scan's weights say; not ok (refusal no_points) when the verdict is refused.
    least_squares_result least_squares;
    // The scores of that fit (least_squares_scores, with the same weights); NaN when it is not
    // ok. Ranges not searched have them too: they are what ranks those ranges.
    model_scores scores;
    // The runs test on the signs of that fit's residuals along X; no runs and p 1 when it is
    // not ok.
    runs_test_result runs;
};

// The ranges within lo..hi (LOWEST_INDEX <= lo <= hi <= HIGHEST_INDEX), by ascending MIN, then
// ascending MAX.
std::vector<power_range> ranges_within(int lo, int hi);

// What asks for one search thread per processor.
inline constexpr int ONE_THREAD_PER_PROCESSOR = 0;

// The threads a scan of range_count ranges on point_count points runs: requested (at least 1),
// or for ONE_THREAD_PER_PROCESSOR one per processor the process may run on
// (usable_processor_count; 1 when the system cannot tell) but no more than the work is worth,
// each thread taking at least a few ranges and fewer for few points, since threads started for
// too little work slow the scan down; never more than MAX_RANGES: more threads than ranges
// would have nothing to do.
int search_thread_count(long long requested, int range_count, std::int64_t point_count);

// Runs the search of every range on the data set of data (point_count >= 1, as the reader left
// it), using thread_count threads (at least 1; more than there are ranges is the same as one
// per range); results[i], resized to the number of ranges before any thread starts, describes
// the search of range i. Each thread searches its ranges one after another on one workspace of
// its own, set up afresh for each range as curvfit sets up its own, so that the scan holds no
// more memory than its threads use; search_one_range gives any range's workspace again. Nothing
// a search writes is shared with another, so every result is the same whatever the thread count
// and however the threads are scheduled. The least-squares fits weigh the points by weights
// (the search weighs them alike); weights.sigma, when given, holds one standard deviation per
// point of the data set.
void scan_ranges(const fit_workspace& data, const std::vector<power_range>& ranges,
                 int thread_count, std::vector<range_result>& results, point_weights weights = {});

// As scan_ranges, and keeps every range's workspace: search i runs on workspaces[i] (resized to
// the number of ranges before any thread starts), which afterwards holds what curvfit's
// workspace holds after that search, so write_report on it writes curvfit's report for range i.
void scan_ranges(const fit_workspace& data, const std::vector<power_range>& ranges,
                 int thread_count, std::vector<fit_workspace>& workspaces,
                 std::vector<range_result>& results, point_weights weights = {});

// The search of range on the data set of data, exactly as curvfit and scan_ranges run it:
// workspace afterwards holds what curvfit's workspace holds after it, the same bits the scan's
// search of that range left, so write_report on it writes curvfit's report for the range. Returns
// how the search ended.
search_outcome search_one_range(const fit_workspace& data, power_range range,
                                fit_workspace& workspace);

// The least-squares fit of every range to points the search cannot take, more than MAX_POINTS
// of them (x, y and weights.sigma, when given, each point_count values, at most INT_MAX for
// the scores' counts): results[i], resized to the number of ranges, is range i's with verdict
// not_searched (search not_converged, which no search returned), no iterations and NaN for
// the search's figures, and the fit's scores and runs test as a searched range has them.
void fit_ranges_unsearched(const double* x, const double* y, std::int64_t point_count,
                           const std::vector<power_range>& ranges,
                           std::vector<range_result>& results, point_weights weights = {});

}  // namespace curvfit
