// SPDX-License-Identifier: MIT
// The ranking of power ranges: by each criterion, its ties, the ranges never the best, and on
// data whose best powers are known.
#include "reference/range_ranking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "reference/least_squares.h"

namespace curvfit {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A range with a least-squares fit of every power, scored by aicc = bic = loo = score.
range_standing scored(int min_index, int max_index, double score, double rms) {
    const int terms = max_index - min_index + 1;
    return {min_index, terms, true, terms, rms, {score, score, NaN, score}, search_standing::fits,
            rms};
}

// The same with a kept count and a search outcome of its own.
range_standing with(range_standing range, int kept, search_standing search, double search_rms) {
    range.kept_terms = kept;
    range.search = search;
    range.search_rms = search_rms;
    return range;
}

range_standing unfitted(int min_index, int max_index) {
    range_standing range = scored(min_index, max_index, NaN, NaN);
    range.least_squares_ok = false;
    range.search = search_standing::refused;
    return range;
}

struct ranking_case {
    const char* name;
    std::vector<range_standing> ranges;
    int point_count;
    rank_criterion criterion;
    std::vector<int> order;
    int best;
};

TEST(RangeRanking, OrdersByTheCriterion) {
    const ranking_case cases[] = {
        {"the lowest AICc first",
         {scored(0, 2, 10.0, 0.1), scored(0, 1, 12.0, 0.2), scored(1, 1, 11.0, 0.3)},
         20,
         rank_criterion::aicc,
         {0, 2, 1},
         0},
        {"within the tie of the lowest: fewer terms",
         {scored(0, 2, 10.0, 0.1), scored(0, 1, 10.0 + 1e-9, 0.2), scored(1, 1, 10.5, 0.3)},
         20,
         rank_criterion::aicc,
         {1, 0, 2},
         1},
        {"beyond the tie the lower score wins",
         {scored(0, 2, 10.0, 0.1), scored(0, 1, 10.0 + 1e-6, 0.2)},
         20,
         rank_criterion::bic,
         {0, 1},
         0},
        {"equal terms: the lower RMS, whatever the last bits of the log say",
         {scored(0, 1, 10.0, 0.2), scored(1, 2, 10.0 + 1e-14, 0.1)},
         20,
         rank_criterion::aicc,
         {1, 0},
         1},
        {"equal terms and RMS: the lower MIN",
         {scored(1, 2, 10.0, 0.1), scored(0, 1, 10.0, 0.1)},
         20,
         rank_criterion::aicc,
         {1, 0},
         1},
        {"equal terms: fewer kept first",
         {scored(0, 2, 10.0, 0.1), with(scored(1, 3, 10.0, 0.1), 2, search_standing::fits, 0.1)},
         20,
         rank_criterion::aicc,
         {1, 0},
         1},
        {"perfect fits tie at -infinity: fewer terms",
         {scored(0, 3, -INF, 0.0), scored(2, 2, -INF, 0.0), scored(0, 1, 5.0, 1.0)},
         20,
         rank_criterion::aicc,
         {1, 0, 2},
         1},
        {"an infinite score does not tie with a finite one",
         {scored(0, 0, INF, 1.0), scored(0, 3, 1e300, 1.0)},
         20,
         rank_criterion::aicc,
         {1, 0},
         1},
        {"leave-one-out ties only when equal",
         {scored(0, 2, 1.0, 0.1), scored(0, 1, 1.0 + 1e-15, 0.2), scored(2, 2, 1.0, 0.3)},
         20,
         rank_criterion::loo,
         {2, 0, 1},
         2},
        {"as many terms as points or more: never the best",
         {scored(0, 3, -INF, 0.0), scored(0, 4, -INF, 0.0), scored(1, 2, 7.0, 0.5)},
         4,
         rank_criterion::aicc,
         {2, 0, 1},
         2},
        {"a score that does not exist after every one that does",
         {scored(0, 1, NaN, 0.1), scored(0, 0, NaN, 0.5), scored(1, 1, 3.0, 0.9)},
         4,
         rank_criterion::aicc,
         {2, 1, 0},
         2},
        {"no score at all: fewer terms, then the lower RMS, and still a best",
         {scored(0, 0, NaN, 0.5), scored(1, 1, NaN, 0.2), scored(0, 1, NaN, 0.01)},
         3,
         rank_criterion::aicc,
         {1, 0, 2},
         1},
        {"without a fit after those with as many terms as points",
         {unfitted(-2, -2), scored(0, 2, 1.0, 0.1), scored(0, 0, 1.0, 0.1)},
         2,
         rank_criterion::aicc,
         {2, 1, 0},
         2},
        {"every range interpolates: no best",
         {scored(0, 1, NaN, 0.0), scored(1, 1, NaN, 0.0)},
         1,
         rank_criterion::aicc,
         {1, 0},
         -1},
        {"every range without a fit: no best",
         {unfitted(0, 1), unfitted(-1, -1)},
         5,
         rank_criterion::bic,
         {1, 0},
         -1},
        {"nothing to rank", {}, 5, rank_criterion::aicc, {}, -1},
    };
    for (const ranking_case& c : cases) {
        SCOPED_TRACE(c.name);
        const range_ranking ranking = rank_ranges(c.ranges, c.point_count, c.criterion);
        EXPECT_EQ(ranking.order, c.order);
        EXPECT_EQ(ranking.best, c.best);
    }
}

// By search, the order the scan has always shown: the fits within 1% first, then the others,
// then those with as many terms as points, then the refused; in each by the search's RMS (a
// NaN last), then fewer terms, then the lower MIN. The least-squares scores play no part.
TEST(RangeRanking, BySearchAsTheScanAlwaysHas) {
    const std::vector<range_standing> ranges = {
        with(scored(0, 1, 1.0, 0.1), 2, search_standing::no_fit, 0.01),  // 0
        with(scored(0, 2, 9.0, 0.1), 3, search_standing::fits, 0.5),     // 1
        with(scored(1, 1, 9.0, 0.1), 1, search_standing::fits, 0.2),     // 2
        with(scored(2, 2, 9.0, 0.1), 1, search_standing::fits, 0.2),     // 3
        with(scored(0, 0, 9.0, 0.1), 1, search_standing::fits, 0.2),     // 4
        with(scored(-1, 2, 9.0, 0.1), 4, search_standing::fits, 0.0),    // 5: interpolates
        with(scored(0, 3, 9.0, 0.1), 4, search_standing::refused, NaN),  // 6
        with(scored(1, 2, 9.0, 0.1), 2, search_standing::no_fit, NaN),   // 7
    };
    const range_ranking ranking = rank_ranges(ranges, 4, rank_criterion::search);
    EXPECT_EQ(ranking.order, (std::vector<int>{4, 2, 3, 1, 0, 7, 5, 6}));
    EXPECT_EQ(ranking.best, 4);
    // A search that did not fit may still be the best, as today's scan names it.
    const range_ranking no_fit = rank_ranges({ranges[0], ranges[5]}, 4, rank_criterion::search);
    EXPECT_EQ(no_fit.best, 0);
}

// A data set with a known trend, 1 + 2 X - 0.5 X^2 and a small regular disturbance on 30
// points: every range fitted by least squares and scored by the textbook formulas, AICc and
// BIC name 0..2.
TEST(RangeRanking, NamesTheTrendsPowers) {
    constexpr int POINTS = 30;
    double x[POINTS];
    double y[POINTS];
    for (int p = 0; p < POINTS; ++p) {
        x[p] = 0.5 + 0.25 * p;
        const double disturbance = ((p * 7) % 5 - 2) * 0.01;
        y[p] = 1.0 + 2.0 * x[p] - 0.5 * x[p] * x[p] + disturbance;
    }
    std::vector<range_standing> ranges;
    for (int lo = LOWEST_INDEX; lo <= HIGHEST_INDEX; ++lo) {
        for (int hi = lo; hi <= HIGHEST_INDEX; ++hi) {
            const least_squares_result fit = fit_least_squares(x, y, POINTS, lo, hi);
            ASSERT_TRUE(fit.ok);
            const likelihood_input input{POINTS, fit.rank, fit.rms, sigma_kind::none, 0.0};
            const model_scores scores{aicc_score(input), bic_score(input), NaN, NaN};
            ranges.push_back(
                {lo, hi - lo + 1, true, fit.rank, fit.rms, scores, search_standing::fits, fit.rms});
        }
    }
    for (const rank_criterion criterion : {rank_criterion::aicc, rank_criterion::bic}) {
        const range_ranking ranking = rank_ranges(ranges, POINTS, criterion);
        ASSERT_GE(ranking.best, 0);
        const range_standing& best = ranges[static_cast<std::size_t>(ranking.best)];
        EXPECT_EQ(best.min_index, 0);
        EXPECT_EQ(best.term_count, 3);
    }
}

}  // namespace
}  // namespace curvfit
