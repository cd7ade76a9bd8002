// SPDX-License-Identifier: MIT
// The least-squares reference beyond the search's hundred points: exact polynomials of 150 and
// 100,000 points come back exactly, a NIST set repeated gives its certified figures, and the
// leverages are the exact hat matrix's diagonal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "exact_normal_equations.h"
#include "reference/least_squares.h"

namespace curvfit {
namespace {

struct exact_polynomial {
    const char* name;
    std::int64_t point_count;
    double step;  // X = first + p * step, exact in doubles
    double first;
    int min_index;
    std::vector<double> coefficients;  // dyadic, so that every Y is exact
};

// Y = sum c_j X^(min_index + j) exactly in doubles: X and c dyadic and every sum within 53 bits.
std::vector<double> exact_values(const exact_polynomial& c, const std::vector<double>& x) {
    std::vector<double> y;
    for (double xp : x) {
        double value = 0.0;
        for (std::size_t j = 0; j < c.coefficients.size(); ++j) {
            double power = 1.0;
            for (int k = 0; k < c.min_index + static_cast<int>(j); ++k) power *= xp;
            value += c.coefficients[j] * power;
        }
        y.push_back(value);
    }
    return y;
}

TEST(LeastSquaresManyPoints, ExactPolynomialsComeBackExactly) {
    const exact_polynomial cases[] = {
        {"150 points, X^0..X^2", 150, 1.0, 1.0, 0, {3.0, -2.0, 0.5}},
        {"150 points, X^1..X^3", 150, 0.25, -18.0, 1, {0.75, -0.125, 0.0625}},
        {"100,000 points, X^0..X^3", 100000, 1.0 / 64, -781.25, 0, {1.0, 0.25, -0.125, 0.0625}},
    };
    for (const exact_polynomial& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x;
        for (std::int64_t p = 0; p < c.point_count; ++p) {
            x.push_back(c.first + static_cast<double>(p) * c.step);
        }
        const std::vector<double> y = exact_values(c, x);
        const int max_index = c.min_index + static_cast<int>(c.coefficients.size()) - 1;
        const least_squares_result fit =
            fit_least_squares(x.data(), y.data(), c.point_count, c.min_index, max_index);
        ASSERT_TRUE(fit.ok);
        EXPECT_EQ(fit.point_count, c.point_count);
        EXPECT_EQ(fit.rank, fit.term_count);
        for (int j = 0; j < fit.term_count; ++j) {
            EXPECT_EQ(fit.coefficients[j], c.coefficients[static_cast<std::size_t>(j)]) << j;
        }
        EXPECT_EQ(fit.rms, 0.0);
        EXPECT_EQ(fit.figures.largest_difference, 0.0);
        ASSERT_EQ(fit.residuals.size(), static_cast<std::size_t>(c.point_count));
        ASSERT_EQ(fit.leverages.size(), static_cast<std::size_t>(c.point_count));
        double leverage_sum = 0.0;
        for (double h : fit.leverages) {
            EXPECT_GE(h, 0.0);
            EXPECT_LE(h, 1.0 + 1e-15);
            leverage_sum += h;
        }
        EXPECT_NEAR(leverage_sum, fit.rank, 1e-9);
    }
}

// Norris (NIST StRD, tests/data/strd/norris.xy, 36 points) with every point three times over:
// 108 points whose least-squares line is Norris's own, certified by NIST. Repeating each point
// k times multiplies A^T A and A^T y by k, so the coefficients and R^2 stay, s becomes
// s sqrt(k (n - p) / (k n - p)) and each standard error its own times that over sqrt(k).
TEST(LeastSquaresManyPoints, ARepeatedNistSetKeepsItsCertifiedFigures) {
    fit_workspace norris{};
    std::ifstream file(std::string(CURVFIT_TEST_DATA) + "/strd/norris.xy", std::ios::binary);
    ASSERT_EQ(read_data_file(file, norris), read_outcome::complete);
    const int n = norris.point_count;
    ASSERT_EQ(n, 36);
    const int k = 3;
    std::vector<double> x;
    std::vector<double> y;
    for (int copy = 0; copy < k; ++copy) {
        x.insert(x.end(), norris.data_set.x, norris.data_set.x + n);
        y.insert(y.end(), norris.data_set.y, norris.data_set.y + n);
    }
    const least_squares_result fit = fit_least_squares(x.data(), y.data(), k * n, 0, 1);
    ASSERT_TRUE(fit.ok);
    // NIST's certified values for Norris.
    const double certified[2] = {-0.262323073774029, 1.00211681802045};
    const double certified_errors[2] = {0.232818234301152, 0.429796848199937e-3};
    const double certified_sd = 0.884796396144373;
    const double certified_r_squared = 0.999993745883712;
    const double sd_factor = std::sqrt(static_cast<double>(k * (n - 2)) / (k * n - 2));
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(fit.coefficients[j], certified[j], 1e-13 * std::fabs(certified[j]));
        const double error = certified_errors[j] * sd_factor / std::sqrt(static_cast<double>(k));
        EXPECT_NEAR(fit.standard_errors[j], error, 1e-12 * error);
    }
    EXPECT_NEAR(fit.residual_sd, certified_sd * sd_factor, 1e-13 * certified_sd);
    EXPECT_NEAR(fit.r_squared, certified_r_squared, 1e-14);
}

// The leverages against H = A (A^T A)^-1 A^T worked out exactly, on designs from one where
// every point weighs about alike to one with a point far out that the fit nearly passes
// through.
TEST(Leverages, AreTheExactHatDiagonal) {
    const testing::integer_data cases[] = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, 0, 1},
        {{1, 2, 3, 4, 40}, {2, 1, 4, 3, 9}, {1, 1, 1, 1, 1}, 0, 1},
        {{-2, -1, 0, 1, 2, 3, 9}, {5, 1, 0, 2, 3, 7, 80}, {1, 1, 1, 1, 1, 1, 1}, 0, 2},
        {{1, 2, 3, 5, 8, 13}, {1, 2, 2, 4, 6, 9}, {1, 1, 1, 1, 1, 1}, 1, 3},
        {{2, 3}, {1, 5}, {1, 1}, 0, 1},  // as many terms as points: each leverage is 1
    };
    for (const testing::integer_data& c : cases) {
        SCOPED_TRACE(c.x.size());
        const testing::exact_fit exact = testing::solve_exactly(c);
        const std::vector<double> x(c.x.begin(), c.x.end());
        const std::vector<double> y(c.y.begin(), c.y.end());
        const least_squares_result fit = fit_least_squares(
            x.data(), y.data(), static_cast<std::int64_t>(x.size()), c.min_index, c.max_index);
        ASSERT_TRUE(fit.ok);
        for (std::size_t p = 0; p < x.size(); ++p) {
            EXPECT_NEAR(fit.leverages[p], static_cast<double>(exact.leverages[p]), 4e-16) << p;
        }
    }
}

// A power left out as dependent takes no part in the hat matrix: the leverages are those of
// the kept powers alone, summing to the rank.
TEST(Leverages, LeaveOutTheDependentPowers) {
    const std::vector<double> x = {2, 2, 3, 3, 5, 5};
    const std::vector<double> y = {1, 1.5, 2, 2.5, 4, 3.5};
    // Three distinct X: X^0..X^3 has rank 3 at most.
    const least_squares_result fit = fit_least_squares(x.data(), y.data(), 6, 0, 3);
    ASSERT_TRUE(fit.ok);
    ASSERT_EQ(fit.rank, 3);
    for (double h : fit.leverages) EXPECT_NEAR(h, 0.5, 1e-14);  // each X twice
}

}  // namespace
}  // namespace curvfit
