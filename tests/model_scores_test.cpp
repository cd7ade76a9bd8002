// SPDX-License-Identifier: MIT
// The model-selection scores against exact least squares, R's published figures and their
// edges: perfect fits, leverage 1, overflow.
#include "reference/model_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics_cases.h"

namespace curvfit {
namespace {

using statistics_cases::score_case;
using statistics_cases::SCORE_CASES;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Agreement to a relative tolerance; a NaN expected means a NaN is returned.
void expect_near_relative(double expected, double actual, double tolerance, const char* what) {
    SCOPED_TRACE(what);
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
        return;
    }
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << expected;
}

likelihood_input input_of(const score_case& c, sigma_kind sigmas) {
    return {c.point_count, c.kept_terms, c.residual_rms, sigmas,
            c.weighted ? sigma_log_sum(c.sigmas, c.point_count) : 0.0};
}

// Every score of every exact fit: the information criteria to within what the log and the
// RMS's rounding leave (a few units of 1e-16 of the terms), the rest to the rounding of the
// inputs (a leverage of 0.9994 rounded to a double leaves 1 - h with about 2e-13 of its own).
TEST(ModelScores, AgreeWithExactLeastSquares) {
    for (const score_case& c : SCORE_CASES) {
        SCOPED_TRACE(c.name);
        const likelihood_input estimated =
            input_of(c, c.weighted ? sigma_kind::relative : sigma_kind::none);
        expect_near_relative(c.aicc, aicc_score(estimated), 1e-13, "AICc");
        expect_near_relative(c.bic, bic_score(estimated), 1e-13, "BIC");
        const likelihood_input absolute = input_of(c, sigma_kind::absolute);
        expect_near_relative(c.absolute_aicc, aicc_score(absolute), 1e-13, "AICc, absolute");
        expect_near_relative(c.absolute_bic, bic_score(absolute), 1e-13, "BIC, absolute");
        if (c.weighted) {
            expect_near_relative(c.sigma_log_sum, sigma_log_sum(c.sigmas, c.point_count), 1e-14,
                                 "sum of log sigma^2");
        }
        expect_near_relative(
            c.adjusted_r_squared,
            adjusted_r_squared(c.r_squared, c.centred, c.point_count, c.kept_terms), 1e-14,
            "adjusted R^2");
        expect_near_relative(c.loo_rms,
                             leave_one_out_rms(c.residuals, c.leverages,
                                               c.weighted ? c.sigmas : nullptr, c.point_count),
                             1e-13, "leave-one-out RMS");
    }
}

// R documents, for lm(dist ~ speed) on its cars data: AIC 419.1569, BIC 424.8929, adjusted
// R-squared 0.6438. AICc is AIC plus 2 K (K + 1) / (n - K - 1) = 24 / 46 (K = 3, n = 50).
TEST(ModelScores, MatchRsPublishedFiguresOnCars) {
    const score_case& cars = SCORE_CASES[std::size(SCORE_CASES) - 1];
    ASSERT_STREQ(cars.name, "cars");
    const likelihood_input fit = input_of(cars, sigma_kind::none);
    EXPECT_EQ(estimated_parameter_count(fit), 3);
    EXPECT_NEAR(aicc_score(fit) - 24.0 / 46.0, 419.1569, 5e-5);
    EXPECT_NEAR(bic_score(fit), 424.8929, 5e-5);
    EXPECT_NEAR(adjusted_r_squared(cars.r_squared, true, 50, 2), 0.6438, 5e-5);
}

TEST(ModelScores, ParameterCountsTheScaleUnlessSigmasAreAbsolute) {
    const struct {
        sigma_kind sigmas;
        int parameters;
    } rows[] = {{sigma_kind::none, 4}, {sigma_kind::relative, 4}, {sigma_kind::absolute, 3}};
    for (const auto& row : rows) {
        EXPECT_EQ(estimated_parameter_count({10, 3, 1.0, row.sigmas, 0.0}), row.parameters);
    }
}

// The edges of the criteria: a perfect fit, residuals too large to square, too few points.
TEST(ModelScores, CriteriaAtTheirEdges) {
    const struct {
        const char* name;
        likelihood_input fit;
        double aicc;  // NaN: does not exist; else the sign of an infinity, or 0 for finite
        double bic;
    } rows[] = {
        {"a perfect fit is infinitely likely", {6, 2, 0.0, sigma_kind::none, 0.0}, -INF, -INF},
        {"an infinite RMS", {6, 2, INF, sigma_kind::none, 0.0}, INF, INF},
        {"a NaN RMS", {6, 2, NaN, sigma_kind::none, 0.0}, NaN, NaN},
        {"n - K - 1 = 0: AICc does not exist", {4, 2, 0.5, sigma_kind::none, 0.0}, NaN, 0.0},
        {"n - K - 1 < 0", {2, 1, 0.5, sigma_kind::none, 0.0}, NaN, 0.0},
        {"absolute sigmas: K = k", {4, 2, 0.5, sigma_kind::absolute, 0.0}, 0.0, 0.0},
        {"residuals near 1e300", {6, 2, 1e300, sigma_kind::none, 0.0}, 0.0, 0.0},
        {"chi^2 beyond the doubles", {6, 2, 1e300, sigma_kind::absolute, 0.0}, INF, INF},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double aicc = aicc_score(row.fit);
        const double bic = bic_score(row.fit);
        if (std::isnan(row.aicc)) {
            EXPECT_TRUE(std::isnan(aicc)) << aicc;
        } else if (row.aicc == 0.0) {
            EXPECT_TRUE(std::isfinite(aicc)) << aicc;
        } else {
            EXPECT_EQ(aicc, row.aicc);
        }
        if (std::isnan(row.bic)) {
            EXPECT_TRUE(std::isnan(bic)) << bic;
        } else if (row.bic == 0.0) {
            EXPECT_TRUE(std::isfinite(bic)) << bic;
        } else {
            EXPECT_EQ(bic, row.bic);
        }
    }
    // 1e300 as the RMS: n (log(2 pi) + 1 + 2 log 1e300) + 2K + 2K(K + 1)/(n - K - 1), by hand.
    const double expected =
        6.0 * (1.8378770664093455 + 1.0 + 2.0 * 690.77552789821368) + 6.0 + 12.0;
    EXPECT_NEAR(aicc_score({6, 2, 1e300, sigma_kind::none, 0.0}), expected, 1e-12 * expected);
}

TEST(ModelScores, AdjustedRSquaredAtItsEdges) {
    const struct {
        const char* name;
        double r_squared;
        bool centred;
        int points;
        int kept;
        double expected;
    } rows[] = {
        {"centred: (n - 1) / (n - k)", 0.9, true, 11, 2, 1.0 - 0.1 * 10.0 / 9.0},
        {"uncentred: n / (n - k)", 0.9, false, 11, 2, 1.0 - 0.1 * 11.0 / 9.0},
        {"a perfect fit stays 1", 1.0, true, 5, 3, 1.0},
        {"may fall below 0", 0.1, true, 5, 3, 1.0 - 0.9 * 4.0 / 2.0},
        {"no freedom left", 0.5, true, 3, 3, NaN},
        {"a NaN R^2", NaN, true, 5, 2, NaN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expect_near_relative(row.expected,
                             adjusted_r_squared(row.r_squared, row.centred, row.points, row.kept),
                             1e-15, "adjusted R^2");
    }
}

TEST(ModelScores, LeaveOneOutAtItsEdges) {
    const double residuals[] = {0.5, -1.0, 0.25};
    const struct {
        const char* name;
        double leverages[3];
        double expected;
    } rows[] = {
        // Hand-worked: errors 1, -2, 0.5: sqrt((1 + 4 + 0.25) / 3).
        {"errors e / (1 - h)", {0.5, 0.5, 0.5}, 1.3228756555322954},
        {"leverage 1: that point cannot be predicted", {0.5, 1.0, 0.5}, INF},
        {"leverage within the margin of 1", {0.5, 1.0 - 1e-13, 0.5}, INF},
        {"leverage above 1 from rounding", {0.5, 1.0 + 2e-16, 0.5}, INF},
        {"a NaN leverage", {0.5, NaN, 0.5}, NaN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double loo = leave_one_out_rms(residuals, row.leverages, nullptr, 3);
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(loo)) << loo;
        } else if (std::isinf(row.expected)) {
            EXPECT_EQ(loo, row.expected);
        } else {
            EXPECT_NEAR(loo, row.expected, 1e-15 * row.expected);
        }
    }
    const double zeros[] = {0.0, 0.0, 0.0};
    const double leverages[] = {0.5, 0.5, 0.5};
    EXPECT_EQ(leave_one_out_rms(zeros, leverages, nullptr, 3), 0.0);
    const double with_nan[] = {0.5, NaN, 0.25};
    EXPECT_TRUE(std::isnan(leave_one_out_rms(with_nan, leverages, nullptr, 3)));
    // Squares beyond the doubles, an RMS within them: errors 2e300, -4e300, 1e300.
    const double huge[] = {1e300, -2e300, 0.5e300};
    EXPECT_NEAR(leave_one_out_rms(huge, leverages, nullptr, 3), 2.6457513110645907e300, 1e286);
    // Sigmas whose squares' reciprocals overflow, and a common scale that changes nothing.
    const double tiny_sigmas[] = {1e-200, 2e-200, 1e-200};
    const double unit_sigmas[] = {1.0, 2.0, 1.0};
    EXPECT_NEAR(leave_one_out_rms(residuals, leverages, tiny_sigmas, 3),
                leave_one_out_rms(residuals, leverages, unit_sigmas, 3), 1e-15);
    // Hand-worked weights 1, 1/4, 1: sqrt((1 + 4/4 + 0.25) / (9/4)) = 1.
    EXPECT_NEAR(leave_one_out_rms(residuals, leverages, unit_sigmas, 3), 1.0, 1e-15);
}

}  // namespace
}  // namespace curvfit
