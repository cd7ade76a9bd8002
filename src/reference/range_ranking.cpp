// SPDX-License-Identifier: MIT
// The ranges of one data set ordered by a model-selection score or by the search.
#include "reference/range_ranking.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace curvfit {
namespace {

// The groups of the order, best first (see rank_ranges).
enum range_group { SCORED = 0, UNSCORED = 1, INTERPOLATING = 2, UNFITTED = 3 };

double score_of(const range_standing& range, rank_criterion criterion) {
    switch (criterion) {
        case rank_criterion::aicc:
            return range.scores.aicc;
        case rank_criterion::bic:
            return range.scores.bic;
        case rank_criterion::loo:
        case rank_criterion::search:
            break;
    }
    return range.scores.loo_rms;
}

range_group group_of(const range_standing& range, int point_count, rank_criterion criterion) {
    if (criterion == rank_criterion::search) {
        if (range.search == search_standing::refused) return UNFITTED;
        return range.term_count >= point_count ? INTERPOLATING : SCORED;
    }
    if (!range.least_squares_ok) return UNFITTED;
    if (range.term_count >= point_count) return INTERPOLATING;
    return std::isnan(score_of(range, criterion)) ? UNSCORED : SCORED;
}

// Ascending, a NaN after every number; true when a comes strictly before b. Returns through
// decided whether a and b differ at all.
bool figure_before(double a, double b, bool& decided) {
    const bool a_nan = std::isnan(a);
    const bool b_nan = std::isnan(b);
    decided = a_nan != b_nan || (!a_nan && a != b);
    if (a_nan || b_nan) return !a_nan;
    return a < b;
}

// The order within a group once any tie of scores is settled: fewer terms, (with a fit)
// fewer kept terms and the lower RMS, then the lower MIN. By search: the search's fits within
// 1% first, then its RMS, then fewer terms, then the lower MIN.
bool settles_before(const range_standing& a, const range_standing& b, range_group group,
                    rank_criterion criterion) {
    bool decided = false;
    if (criterion == rank_criterion::search) {
        const bool a_fits = a.search == search_standing::fits;
        const bool b_fits = b.search == search_standing::fits;
        if (group == SCORED && a_fits != b_fits) return a_fits;
        const bool before = figure_before(a.search_rms, b.search_rms, decided);
        if (decided) return before;
    }
    if (a.term_count != b.term_count) return a.term_count < b.term_count;
    if (criterion != rank_criterion::search && (group == SCORED || group == UNSCORED)) {
        if (a.kept_terms != b.kept_terms) return a.kept_terms < b.kept_terms;
        const bool before = figure_before(a.residual_rms, b.residual_rms, decided);
        if (decided) return before;
    }
    return a.min_index < b.min_index;
}

// Whether score ties with the lowest score of its group, lowest.
bool ties_with_lowest(double score, double lowest, int point_count, rank_criterion criterion) {
    if (score == lowest) return true;
    // An infinite score ties only with its equal; loo comes from sqrt alone, exact everywhere.
    if (criterion == rank_criterion::loo || !std::isfinite(score) || !std::isfinite(lowest)) {
        return false;
    }
    const double margin = SCORE_TIE * (std::fabs(score) + std::fabs(lowest) + point_count);
    return score - lowest <= margin;
}

// The best of the ranges still unplaced (placed[i] false), at least one of which is left.
int best_left(const std::vector<range_standing>& ranges, const std::vector<bool>& placed,
              int point_count, rank_criterion criterion) {
    range_group group = UNFITTED;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (!placed[i]) {
            const range_group own = group_of(ranges[i], point_count, criterion);
            if (own < group) group = own;
        }
    }
    std::vector<bool> candidate(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        candidate[i] = !placed[i] && group_of(ranges[i], point_count, criterion) == group;
    }
    if (group == SCORED && criterion != rank_criterion::search) {
        double lowest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (candidate[i]) lowest = std::fmin(lowest, score_of(ranges[i], criterion));
        }
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            candidate[i] = candidate[i] && ties_with_lowest(score_of(ranges[i], criterion), lowest,
                                                            point_count, criterion);
        }
    }
    int best = -1;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (!candidate[i]) continue;
        if (best < 0 ||
            settles_before(ranges[i], ranges[static_cast<std::size_t>(best)], group, criterion)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

range_ranking rank_ranges(const std::vector<range_standing>& ranges, int point_count,
                          rank_criterion criterion) {
    range_ranking ranking{{}, -1};
    std::vector<bool> placed(ranges.size(), false);
    for (std::size_t place = 0; place < ranges.size(); ++place) {
        const int next = best_left(ranges, placed, point_count, criterion);
        placed[static_cast<std::size_t>(next)] = true;
        ranking.order.push_back(next);
    }
    if (!ranking.order.empty()) {
        const range_group first = group_of(ranges[static_cast<std::size_t>(ranking.order.front())],
                                           point_count, criterion);
        if (first == SCORED || first == UNSCORED) ranking.best = ranking.order.front();
    }
    return ranking;
}

}  // namespace curvfit
