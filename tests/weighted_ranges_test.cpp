// SPDX-License-Identifier: MIT
// The scan's least-squares rows carry the data's weights, whether the search ran or the data
// held more points than it takes: each row's fit is the one fit_least_squares gives for the same
// points, powers and weights, bit for bit, and a row not searched has none of the search's
// figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ranges/range_scan.h"
#include "ranges/scan_table.h"

namespace curvfit {
namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// n points of a gentle curve with a wiggle, and sigmas of three sizes.
struct weighted_points {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> sigma;
};

weighted_points make_points(int n) {
    weighted_points points;
    for (int i = 1; i <= n; ++i) {
        const double x = i * 0.125;
        points.x.push_back(x);
        points.y.push_back(1.0 + 2.0 * x - 0.25 * x * x + ((i * 37) % 11 - 5) * 1e-3);
        points.sigma.push_back(0.01 * (1 + i % 3));
    }
    return points;
}

void expect_same_fit(const least_squares_result& got, const least_squares_result& want) {
    ASSERT_EQ(got.ok, want.ok);
    EXPECT_EQ(got.weighted, want.weighted);
    EXPECT_EQ(got.absolute_sigma, want.absolute_sigma);
    EXPECT_EQ(got.point_count, want.point_count);
    for (int j = 0; j < want.term_count; ++j) {
        EXPECT_TRUE(same_bits(got.coefficients[j], want.coefficients[j])) << j;
        EXPECT_TRUE(same_bits(got.standard_errors[j], want.standard_errors[j])) << j;
    }
    EXPECT_TRUE(same_bits(got.rms, want.rms));
}

// Each table of weights: none, relative sigmas, absolute sigmas.
std::vector<point_weights> weight_cases(const weighted_points& points) {
    return {point_weights{}, point_weights{points.sigma.data(), false},
            point_weights{points.sigma.data(), true}};
}

TEST(WeightedRanges, SearchedRowsFitWithTheWeights) {
    const weighted_points points = make_points(30);
    const auto data = std::make_unique<fit_workspace>();
    for (std::size_t p = 0; p < points.x.size(); ++p) {
        data->data_set.x[p] = points.x[p];
        data->data_set.y[p] = points.y[p];
    }
    data->point_count = static_cast<std::int16_t>(points.x.size());
    const std::vector<power_range> ranges = ranges_within(0, 2);
    for (const point_weights& weights : weight_cases(points)) {
        std::vector<fit_workspace> workspaces;
        std::vector<range_result> results;
        scan_ranges(*data, ranges, 2, workspaces, results, weights);
        ASSERT_EQ(results.size(), ranges.size());
        for (const range_result& result : results) {
            SCOPED_TRACE(result.range.min_index * 10 + result.range.max_index);
            EXPECT_NE(result.verdict, range_verdict::not_searched);
            expect_same_fit(
                result.least_squares,
                fit_least_squares(points.x.data(), points.y.data(), 30, result.range.min_index,
                                  result.range.max_index, weights));
        }
    }
}

TEST(WeightedRanges, RowsNotSearchedFitEveryPointWithTheWeights) {
    const weighted_points points = make_points(MAX_POINTS + 50);
    const auto count = static_cast<std::int64_t>(points.x.size());
    const std::vector<power_range> ranges = ranges_within(-1, 3);
    for (const point_weights& weights : weight_cases(points)) {
        std::vector<range_result> results;
        fit_ranges_unsearched(points.x.data(), points.y.data(), count, ranges, results, weights);
        ASSERT_EQ(results.size(), ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const range_result& result = results[i];
            SCOPED_TRACE(result.range.min_index * 10 + result.range.max_index);
            EXPECT_EQ(result.range.min_index, ranges[i].min_index);
            EXPECT_EQ(result.range.max_index, ranges[i].max_index);
            EXPECT_EQ(result.term_count, ranges[i].max_index - ranges[i].min_index + 1);
            EXPECT_FALSE(result.interpolates);
            EXPECT_EQ(result.verdict, range_verdict::not_searched);
            EXPECT_EQ(result.iteration_count, 0u);
            EXPECT_TRUE(std::isnan(result.deviation_share));
            EXPECT_TRUE(std::isnan(result.rms_difference));
            EXPECT_TRUE(std::isnan(result.largest_difference));
            EXPECT_EQ(outcome_text(result), "not searched: more than 100 points");
            expect_same_fit(result.least_squares,
                            fit_least_squares(points.x.data(), points.y.data(), count,
                                              ranges[i].min_index, ranges[i].max_index, weights));
        }
        // Scored and tested as a searched row is, so that a score ranks them: nothing left at 0.
        const scan_ranking by_aicc = rank_scan(results, rank_criterion::aicc);
        ASSERT_GE(by_aicc.best, 0);
        for (std::size_t k = 1; k < by_aicc.order.size(); ++k) {
            const range_result& before = results[static_cast<std::size_t>(by_aicc.order[k - 1])];
            const range_result& after = results[static_cast<std::size_t>(by_aicc.order[k])];
            EXPECT_TRUE(std::isfinite(before.scores.aicc) && std::isfinite(before.scores.bic));
            EXPECT_LE(before.scores.aicc, after.scores.aicc) << k;
        }
        for (const range_result& result : results) {
            EXPECT_EQ(result.runs.positives + result.runs.negatives + result.runs.left_out, count);
            EXPECT_GT(result.runs.runs, 0);
        }
        // The search ranks nothing it did not run.
        EXPECT_EQ(rank_scan(results, rank_criterion::search).best, -1);
    }
}

// A weighted row's leave-one-out RMS is that of refits without each point, with the same
// weights, each error weighing 1 / sigma^2: the leverages are the weighted fit's.
TEST(WeightedRanges, TheLeaveOneOutRmsOfRowsNotSearchedIsThatOfRefits) {
    const weighted_points points = make_points(MAX_POINTS + 20);
    const auto count = static_cast<std::int64_t>(points.x.size());
    const std::vector<power_range> ranges{{0, 2}};
    for (const bool absolute : {false, true}) {
        const point_weights weights{points.sigma.data(), absolute};
        std::vector<range_result> results;
        fit_ranges_unsearched(points.x.data(), points.y.data(), count, ranges, results, weights);
        double error_sum = 0.0;
        double weight_sum = 0.0;
        for (std::int64_t left = 0; left < count; ++left) {
            weighted_points rest = points;
            const auto at = static_cast<std::ptrdiff_t>(left);
            rest.x.erase(rest.x.begin() + at);
            rest.y.erase(rest.y.begin() + at);
            rest.sigma.erase(rest.sigma.begin() + at);
            const least_squares_result without =
                fit_least_squares(rest.x.data(), rest.y.data(), count - 1, 0, 2,
                                  point_weights{rest.sigma.data(), absolute});
            const double x = points.x[static_cast<std::size_t>(left)];
            const double fitted = without.coefficients[0] + without.coefficients[1] * x +
                                  without.coefficients[2] * x * x;
            const double error = points.y[static_cast<std::size_t>(left)] - fitted;
            const double weight = 1.0 / (points.sigma[static_cast<std::size_t>(left)] *
                                         points.sigma[static_cast<std::size_t>(left)]);
            error_sum += weight * error * error;
            weight_sum += weight;
        }
        const double refitted = std::sqrt(error_sum / weight_sum);
        EXPECT_NEAR(results[0].scores.loo_rms, refitted, 1e-9 * refitted) << absolute;
    }
}

// A weighted row's AICc and BIC are those of its chi-square: relative sigmas all alike give the
// unweighted scores, relative sigmas scaled together give the same ones, and absolute sigmas,
// whose size is the data's own spread, give others.
TEST(WeightedRanges, WeightedScoresAreThoseOfTheChiSquare) {
    const weighted_points points = make_points(MAX_POINTS + 20);
    const auto count = static_cast<std::int64_t>(points.x.size());
    const std::vector<power_range> ranges{{0, 2}};
    const std::vector<double> alike(points.x.size(), 0.3);
    std::vector<double> scaled = points.sigma;
    for (double& sigma : scaled) sigma *= 4.0;
    const auto scores_of = [&](point_weights weights) {
        std::vector<range_result> results;
        fit_ranges_unsearched(points.x.data(), points.y.data(), count, ranges, results, weights);
        return results[0].scores;
    };
    const model_scores plain = scores_of({});
    const model_scores even = scores_of({alike.data(), false});
    const model_scores relative = scores_of({points.sigma.data(), false});
    const model_scores relative_scaled = scores_of({scaled.data(), false});
    const model_scores absolute = scores_of({points.sigma.data(), true});
    const double margin = 1e-9 * std::fabs(plain.aicc);
    EXPECT_NEAR(even.aicc, plain.aicc, margin);
    EXPECT_NEAR(even.bic, plain.bic, margin);
    EXPECT_NEAR(relative_scaled.aicc, relative.aicc, margin);
    EXPECT_NEAR(relative_scaled.bic, relative.bic, margin);
    EXPECT_GT(std::fabs(relative.aicc - plain.aicc), 1.0);
    EXPECT_GT(std::fabs(absolute.aicc - relative.aicc), 1.0);
}

}  // namespace
}  // namespace curvfit
