// SPDX-License-Identifier: MIT
// The least-squares reference: exact polynomials come back exactly, and hard scalings work.
#include "reference/least_squares.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "reference/fit_figures.h"
#include "reference/power_model.h"

namespace curvfit {
namespace {

struct polynomial_case {
    const char* name;
    int min_index;
    int max_index;
    std::vector<double> coefficients;
    std::vector<double> xs;
};

// Relative agreement of a fitted coefficient with the true one, against the largest term.
void expect_recovers(const polynomial_case& c, double tolerance) {
    SCOPED_TRACE(c.name);
    const int terms = c.max_index - c.min_index + 1;
    std::vector<double> ys;
    for (double x : c.xs) ys.push_back(model_value(c.coefficients.data(), c.min_index, terms, x));
    const least_squares_result fit = fit_least_squares(
        c.xs.data(), ys.data(), static_cast<int>(c.xs.size()), c.min_index, c.max_index);
    ASSERT_TRUE(fit.ok);
    EXPECT_EQ(fit.rank, terms);
    for (int j = 0; j < terms; ++j) {
        const double expected = c.coefficients[static_cast<std::size_t>(j)];
        EXPECT_NEAR(fit.coefficients[j], expected, tolerance * std::fabs(expected) + 1e-300)
            << "coefficient " << j;
    }
    for (int j = terms; j < MAX_TERMS; ++j) EXPECT_EQ(fit.coefficients[j], 0.0);

    std::vector<double> fitted;
    double largest_y = 0.0;
    for (std::size_t p = 0; p < c.xs.size(); ++p) {
        fitted.push_back(model_value(fit.coefficients, c.min_index, terms, c.xs[p]));
        largest_y = std::fmax(largest_y, std::fabs(ys[p]));
    }
    const fit_figures figures =
        compute_fit_figures(c.xs.data(), ys.data(), fitted.data(), static_cast<int>(c.xs.size()));
    EXPECT_LE(figures.largest_difference, tolerance * largest_y);
    if (c.min_index == 0 && c.max_index == 0) {
        EXPECT_TRUE(std::isnan(figures.r_squared));  // every Y the same: no spread to explain
    } else {
        EXPECT_NEAR(figures.r_squared, 1.0, tolerance);
    }
}

std::vector<double> spaced(double from, double to, int count) {
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) xs.push_back(from + (to - from) * i / (count - 1));
    return xs;
}

TEST(LeastSquares, ExactPolynomialsGiveTheirCoefficients) {
    const polynomial_case cases[] = {
        {"line", 0, 1, {1.0, 1.5}, spaced(1.0, 10.0, 10)},
        {"constant", 0, 0, {-3.25}, spaced(-5.0, 5.0, 7)},
        {"inverse square", -2, -2, {4.0}, spaced(0.5, 3.0, 6)},
        {"full range",
         -2,
         5,
         {0.5, -1.0, 2.0, 0.25, -0.125, 0.0625, 1.0, -0.5},
         spaced(0.5, 4.0, 30)},
        {"full range, both signs of X", -2, 5, {1, 2, 3, 4, 5, 6, 7, 8}, spaced(-3.0, 3.1, 40)},
        {"high powers only", 3, 5, {2.0, -1.0, 0.5}, spaced(-2.0, 2.0, 9)},
        {"exactly as many points as terms", -1, 2, {1.0, 2.0, -1.0, 0.5}, {0.5, 1.0, 2.0, 3.0}},
        {"hundred points", -1, 3, {-7.0, 0.5, 3.0, -2.0, 1.0}, spaced(0.1, 10.0, 100)},
        {"huge X", 1, 2, {3e-100, 1e-201}, spaced(1e100, 1e101, 12)},
        {"tiny X", -2, 0, {1e-280, 5e-141, 1.0}, spaced(1e-140, 9e-140, 12)},
        {"huge Y", 0, 2, {1e300, 2e299, -1e298}, spaced(1.0, 5.0, 8)},
    };
    for (const polynomial_case& c : cases) expect_recovers(c, 1e-8);
}

TEST(LeastSquares, FewerDistinctXThanTermsStillPassesThroughThePoints) {
    // Two distinct X values for three terms: rank 2, and the fit goes through both means.
    const double xs[] = {1.0, 1.0, 2.0, 2.0};
    const double ys[] = {2.0, 4.0, 5.0, 7.0};
    const least_squares_result fit = fit_least_squares(xs, ys, 4, 0, 2);
    ASSERT_TRUE(fit.ok);
    EXPECT_EQ(fit.rank, 2);
    EXPECT_NEAR(model_value(fit.coefficients, 0, 3, 1.0), 3.0, 1e-12);
    EXPECT_NEAR(model_value(fit.coefficients, 0, 3, 2.0), 6.0, 1e-12);
}

TEST(LeastSquares, ExactlyDependentPowersAreLeftOutWhateverTheirNumber) {
    // 100 points on three distinct X (over decades and of both signs): three powers at most
    // are independent, whatever the range; the fit is then exact at the three means, to the
    // rounding of its coefficients.
    struct dependent_case {
        double xs[3];
        int min_index;
        int max_index;
    };
    const dependent_case cases[] = {
        {{1.0, 2.0, 3.0}, 0, 5}, {{0.001, 1.0, 1000.0}, -2, 5}, {{-7.5, 0.25, 1e6}, 1, 4}};
    for (const dependent_case& c : cases) {
        SCOPED_TRACE(c.min_index);
        double xs[MAX_POINTS];
        double ys[MAX_POINTS];
        for (int p = 0; p < MAX_POINTS; ++p) {
            xs[p] = c.xs[p % 3];
            ys[p] = (p % 3) * 10.0 + (p % 7) * 0.125;
        }
        const least_squares_result fit =
            fit_least_squares(xs, ys, MAX_POINTS, c.min_index, c.max_index);
        ASSERT_TRUE(fit.ok);
        EXPECT_EQ(fit.rank, 3);
        EXPECT_TRUE(fit.rank_deficient);
        for (int p = 0; p < 3; ++p) {
            double mean = 0.0;
            int count = 0;
            for (int q = p; q < MAX_POINTS; q += 3) {
                mean += ys[q];
                ++count;
            }
            mean /= count;
            // The residuals are those of the coefficients returned, each rounded to a double:
            // at X = 1e6 their terms cancel by 20 digits, and rounding each by half a unit
            // moves the fitted value by up to 2^-53 of their sizes' sum.
            double terms = 0.0;
            for (int j = 0; j < fit.term_count; ++j) {
                terms += std::fabs(fit.coefficients[j] * std::pow(c.xs[p], c.min_index + j));
            }
            EXPECT_NEAR(ys[p] - fit.residuals[static_cast<std::size_t>(p)], mean,
                        1e-12 * 30.0 + 0x1p-53 * terms)
                << p;
        }
    }
}

TEST(LeastSquares, RefusesWhatItCannotFit) {
    const double xs[] = {0.0, 1.0, 2.0};
    const double ys[] = {1.0, 2.0, 3.0};
    EXPECT_FALSE(fit_least_squares(xs, ys, 0, 0, 1).ok);
    EXPECT_FALSE(fit_least_squares(xs, ys, 3, -1, 1).ok);                 // X = 0 under X^-1
    const least_squares_result fit = fit_least_squares(xs, ys, 3, 0, 1);  // X = 0 is fine here
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.coefficients[0], 1.0, 1e-14);
    EXPECT_NEAR(fit.coefficients[1], 1.0, 1e-14);
}

// The same bits on every compiler, C library and CPU (the cross builds run this too): the
// fit of all eight powers to 50 points whose X and Y come from exactly rounded operations
// alone. After a deliberate change of the method, print the new bits with
// CURVFIT_PRINT_BITS=1 and put them here.
TEST(LeastSquares, SameBitsOnEveryPlatform) {
    const std::vector<double> xs = spaced(-2.0, 7.0, 50);
    std::vector<double> ys;
    for (std::size_t p = 0; p < xs.size(); ++p) {
        ys.push_back(static_cast<double>(p * 37 % 23) / 4.0 - 2.5 + xs[p] * 0.75);
    }
    const least_squares_result fit = fit_least_squares(xs.data(), ys.data(), 50, -2, 5);
    ASSERT_TRUE(fit.ok);
    const double figures[] = {fit.coefficients[0], fit.coefficients[1], fit.coefficients[2],
                              fit.coefficients[3], fit.coefficients[4], fit.coefficients[5],
                              fit.coefficients[6], fit.coefficients[7], fit.rms,
                              fit.r_squared};
    if (std::getenv("CURVFIT_PRINT_BITS") != nullptr) {
        for (double figure : figures) {
            std::printf("0x%016llx,\n",
                        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(figure)));
        }
    }
    // a to h (X^-2 to X^5), the RMS difference and R squared.
    const std::uint64_t EXPECTED[] = {
        0xbf6f955e96703f27, 0x3fcac92b7b7194f6, 0x3fded0988283e696, 0x3fd3e397334602f1,
        0xbfc08dfab4f49d51, 0x3fc59253ff3b71ca, 0xbfa35e83d3c0f840, 0x3f64a7320add4c11,
        0x3ffa005c8a602c64, 0x3fe43b942ddc2a0a,
    };
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(figures[i]), EXPECTED[i]) << "figure " << i;
    }
}

TEST(PowerModel, AddsThePowersHighestFirst) {
    const double coefficients[] = {1.0, 2.0, 3.0};  // 1/x + 2 + 3x
    EXPECT_EQ(model_value(coefficients, -1, 3, 2.0), 8.5);
}

struct figures_case {
    const char* name;
    std::vector<double> ys;
    std::vector<double> fitted;
    double mean_deviation;
    double rms_difference;
    double largest_difference;
    int largest_point;
    double r_squared;
};

TEST(FitFigures, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const figures_case cases[] = {
        {"perfect", {1, 2, 3}, {1, 2, 3}, 0.0, 0.0, 0.0, 0, 1.0},
        // Differences +1 and -1 cancel in the mean deviation but not in the others.
        {"cancelling", {1, 3}, {2, 2}, 0.0, 1.0, 1.0, 0, 0.0},
        {"one off", {0, 0, 0, 4}, {0, 0, 0, 2}, 0.5, 1.0, 2.0, 3, 1.0 - 4.0 / 12.0},
        {"first of equal largest",
         {0, 1, 2},
         {1, 0, 2},
         0.0,
         std::sqrt(2.0 / 3.0),
         1.0,
         0,
         1.0 - 2.0 / 2.0},
        {"all Y equal", {5, 5}, {5, 6}, 0.5, std::sqrt(0.5), 1.0, 1, nan},
        // Squares of these would overflow; the figures do not.
        {"huge", {1e200, -1e200}, {-1e200, 1e200}, 0.0, 2e200, 2e200, 0, -3.0},
        {"infinite difference", {1e308, 0}, {-1e308, 0}, inf, inf, inf, 0, -inf},
    };
    for (const figures_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs;
        for (std::size_t p = 0; p < c.ys.size(); ++p) xs.push_back(10.0 + static_cast<double>(p));
        const fit_figures f = compute_fit_figures(xs.data(), c.ys.data(), c.fitted.data(),
                                                  static_cast<int>(c.ys.size()));
        EXPECT_DOUBLE_EQ(f.mean_deviation, c.mean_deviation);
        EXPECT_DOUBLE_EQ(f.rms_difference, c.rms_difference);
        EXPECT_DOUBLE_EQ(f.largest_difference, c.largest_difference);
        EXPECT_EQ(f.largest_point, c.largest_point);
        EXPECT_EQ(f.largest_x, 10.0 + c.largest_point);
        if (std::isnan(c.r_squared)) {
            EXPECT_TRUE(std::isnan(f.r_squared));
        } else {
            EXPECT_DOUBLE_EQ(f.r_squared, c.r_squared);
        }
    }
}

}  // namespace
}  // namespace curvfit
