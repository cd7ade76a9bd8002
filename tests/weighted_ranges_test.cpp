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
        // Ranked by the least-squares RMS in Y's units, so that the best fits come first.
        const std::vector<int> ranked = rank_results(results);
        for (std::size_t k = 1; k < ranked.size(); ++k) {
            const least_squares_result& before =
                results[static_cast<std::size_t>(ranked[k - 1])].least_squares;
            const least_squares_result& after =
                results[static_cast<std::size_t>(ranked[k])].least_squares;
            EXPECT_LE(before.figures.rms_difference, after.figures.rms_difference) << k;
        }
    }
}

}  // namespace
}  // namespace curvfit
