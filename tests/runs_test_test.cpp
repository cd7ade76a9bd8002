// SPDX-License-Identifier: MIT
// The runs test: its distribution against every arrangement of signs counted (and the binomial
// formula for larger counts), the runs of residuals along X, and very many points.
#include "reference/runs_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "statistics_cases.h"

namespace curvfit {
namespace {

using statistics_cases::runs_case;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using statistics_cases::RUNS_CASES;

double exact_p(int runs, int positives, int negatives) {
    for (const runs_case& c : RUNS_CASES) {
        if (c.runs == runs && c.positives == positives && c.negatives == negatives) {
            return c.p_too_few;
        }
    }
    ADD_FAILURE() << "no exact case for " << runs << " runs of " << positives << " and "
                  << negatives;
    return 0.0;
}

TEST(RunsTest, DistributionIsExact) {
    for (const runs_case& c : RUNS_CASES) {
        SCOPED_TRACE(testing::Message()
                     << c.runs << " runs of " << c.positives << " and " << c.negatives);
        const double p = runs_p_too_few(c.runs, c.positives, c.negatives);
        EXPECT_NEAR(p, c.p_too_few, 1e-13 * c.p_too_few);
        EXPECT_LE(p, 1.0);
    }
}

TEST(RunsTest, DistributionAtItsEdges) {
    const struct {
        const char* name;
        int runs;
        int positives;
        int negatives;
        double expected;
    } rows[] = {
        {"one sign only: nothing to test", 1, 6, 0, 1.0},
        {"no signed residual", 0, 0, 0, 1.0},
        {"the most runs the counts allow", 7, 3, 4, 1.0},
        {"equal counts: at most 2m runs", 10, 5, 5, 1.0},
        {"fewer than 2 runs cannot happen with both signs", 1, 3, 4, 0.0},
        // Hand-worked: of the C(4, 2) = 6 orders of ++--, two have 2 runs (++--, --++).
        {"two of each, two runs", 2, 2, 2, 1.0 / 3.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runs_p_too_few(row.runs, row.positives, row.negatives), row.expected);
    }
}

// Residuals in the data's order, the runs counted along ascending X.
TEST(RunsTest, RunsOfResidualsAlongX) {
    const struct {
        const char* name;
        std::vector<double> x;
        std::vector<double> residuals;
        runs_test_result expected;  // p_too_few: the exact distribution's, checked apart
    } rows[] = {
        {"sorted by X first", {3, 1, 2, 4}, {1, 1, -1, -1}, {2, 2, 0, 4, 0}},
        {"zeros of either sign left out", {1, 2, 3, 4, 5}, {1, 0, -0.0, 1, -2}, {2, 1, 2, 2, 0}},
        {"a NaN left out", {1, 2, 3}, {1, NaN, -1}, {1, 1, 1, 2, 0}},
        {"equal X keep the data's order", {1, 1, 2}, {-1, 1, 1}, {2, 1, 0, 2, 0}},
        {"nothing signed", {1, 2}, {0, 0}, {0, 0, 2, 0, 0}},
        {"no points", {}, {}, {0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const runs_test_result result =
            residual_runs_test(row.x.data(), row.residuals.data(), static_cast<int>(row.x.size()));
        EXPECT_EQ(result.positives, row.expected.positives);
        EXPECT_EQ(result.negatives, row.expected.negatives);
        EXPECT_EQ(result.left_out, row.expected.left_out);
        EXPECT_EQ(result.runs, row.expected.runs);
        EXPECT_EQ(result.p_too_few,
                  runs_p_too_few(result.runs, result.positives, result.negatives));
    }
}

// A curve that misses a trend: its residuals change sign 3 times in 40 points, given here in
// reverse X order, ten of one sign at a time.
TEST(RunsTest, ThreeSignChangesInFortyPoints) {
    std::vector<double> x;
    std::vector<double> residuals;
    for (int p = 39; p >= 0; --p) {
        x.push_back(0.1 * p);
        residuals.push_back((p / 10) % 2 == 0 ? 0.3 : -0.2);
    }
    const runs_test_result result = residual_runs_test(x.data(), residuals.data(), 40);
    EXPECT_EQ(result.runs - 1, 3);
    EXPECT_EQ(result.positives, 20);
    EXPECT_EQ(result.negatives, 20);
    const double exact = exact_p(4, 20, 20);
    EXPECT_NEAR(result.p_too_few, exact, 1e-13 * exact);
    EXPECT_LT(result.p_too_few, 1e-8);
    // The same 3 sign changes with only 5 points below the curve are far likelier by chance.
    const double uneven = runs_p_too_few(4, 35, 5);
    EXPECT_NEAR(uneven, exact_p(4, 35, 5), 1e-13 * uneven);
    EXPECT_GT(uneven, 1e-4);
    EXPECT_LT(uneven, 1e-3);
}

// Counts far beyond any table, where C(n, n+) is beyond the doubles: the exact distribution
// still comes out, close to the normal approximation with continuity correction
// (mean 2 n+ n- / n + 1, variance 2 n+ n- (2 n+ n- - n) / (n^2 (n - 1))).
TEST(RunsTest, VeryManyPoints) {
    const struct {
        int positives;
        int negatives;
    } rows[] = {{2000, 2000}, {500000, 500000}, {700000, 300000}};
    for (const auto& row : rows) {
        const double a = row.positives;
        const double b = row.negatives;
        const double n = a + b;
        const double mean = 2.0 * a * b / n + 1.0;
        const double sd = std::sqrt(2.0 * a * b * (2.0 * a * b - n) / (n * n * (n - 1.0)));
        for (const double z : {-3.0, -1.0, 0.0, 0.5, 2.0}) {
            const int runs = static_cast<int>(std::floor(mean + z * sd));
            SCOPED_TRACE(testing::Message()
                         << runs << " runs of " << row.positives << " and " << row.negatives);
            const double normal = 0.5 * std::erfc(-((runs + 0.5 - mean) / sd) / std::sqrt(2.0));
            const double p = runs_p_too_few(runs, row.positives, row.negatives);
            EXPECT_NEAR(p, normal, 0.02 * normal + 1e-3);
        }
        EXPECT_EQ(runs_p_too_few(2, row.positives, row.negatives), 0.0);  // underflows
    }
}

}  // namespace
}  // namespace curvfit
