// SPDX-License-Identifier: MIT
// Confidence and prediction half-widths against exact rational least squares, and their
// contract.
#include "reference/intervals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics_cases.h"

namespace curvfit {
namespace {

using statistics_cases::interval_case;
using statistics_cases::INTERVAL_CASES;

// The covariance s^2 (A^T A)^-1 and the half-widths t sqrt(r^T C r), t sqrt(s^2 + r^T C r) of
// exact fits with 1, 2 and 4 degrees of freedom, where t has a closed form; to within the
// quantile's own accuracy and the rounding of the inputs.
TEST(Intervals, AgreeWithExactLeastSquares) {
    for (const interval_case& c : INTERVAL_CASES) {
        SCOPED_TRACE(c.name);
        const interval_half_widths widths = interval_half_widths_at(
            c.covariance, c.row, c.term_count, c.residual_variance, c.level, c.degrees_of_freedom);
        EXPECT_NEAR(widths.confidence, c.confidence, 1e-14 * c.confidence);
        EXPECT_NEAR(widths.prediction, c.prediction, 1e-14 * c.prediction);
        EXPECT_LT(widths.confidence, widths.prediction);
    }
}

TEST(Intervals, FittedValueVariance) {
    // Hand-worked: C = [[4, 1], [1, 2]], r = (1, 3): 4 + 2 * 3 + 2 * 9 = 28.
    const double covariance[] = {4, 1, 1, 2};
    const double row[] = {1, 3};
    EXPECT_EQ(fitted_value_variance(covariance, row, 2), 28.0);
    // A power left out: its zero row and column leave the others' variance.
    const double dropped[] = {4, 0, 1, 0, 0, 0, 1, 0, 2};
    const double dropped_row[] = {1, 1e6, 3};
    EXPECT_EQ(fitted_value_variance(dropped, dropped_row, 3), 28.0);
    // A form that rounding makes negative is 0: [[1, -1], [-1, 1]] at (1, 1 + 2^-52) is
    // 2^-104 exactly, rounded away below.
    const double singular[] = {1, -1, -1, 1};
    const double along[] = {1, 1 + 0x1p-52};
    EXPECT_GE(fitted_value_variance(singular, along, 2), 0.0);
}

TEST(Intervals, HalfWidthContract) {
    const double covariance[] = {4, 1, 1, 2};
    const double row[] = {1, 3};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double level;
        double freedom;
        double observation_variance;
    } undefined[] = {
        {"level 0", 0.0, 5, 1.0},
        {"level 1", 1.0, 5, 1.0},
        {"level above 1", 1.5, 5, 1.0},
        {"a NaN level", nan, 5, 1.0},
        {"no degree of freedom", 0.95, 0, 1.0},
    };
    for (const auto& row_case : undefined) {
        SCOPED_TRACE(row_case.name);
        const interval_half_widths widths = interval_half_widths_at(
            covariance, row, 2, row_case.observation_variance, row_case.level, row_case.freedom);
        EXPECT_TRUE(std::isnan(widths.confidence)) << widths.confidence;
        EXPECT_TRUE(std::isnan(widths.prediction)) << widths.prediction;
    }
    // A known scale (absolute sigmas): the normal quantile, 1.959963984540054 at 95%.
    const interval_half_widths known = interval_half_widths_at(
        covariance, row, 2, 1.0, 0.95, std::numeric_limits<double>::infinity());
    EXPECT_NEAR(known.confidence, 1.959963984540054 * std::sqrt(28.0), 1e-13);
    EXPECT_NEAR(known.prediction, 1.959963984540054 * std::sqrt(29.0), 1e-13);
    // A NaN observation variance leaves the confidence half-width.
    const interval_half_widths no_s = interval_half_widths_at(covariance, row, 2, nan, 0.95, 3);
    EXPECT_TRUE(std::isfinite(no_s.confidence));
    EXPECT_TRUE(std::isnan(no_s.prediction));
}

}  // namespace
}  // namespace curvfit
