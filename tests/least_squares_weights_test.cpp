// SPDX-License-Identifier: MIT
// Weighted least squares against the exact weighted solution, the leverages against the exact
// hat matrix, and what sigmas the fit refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exact_normal_equations.h"
#include "reference/least_squares.h"
#include "reference/least_squares_warnings.h"
#include "test_support.h"

namespace curvfit {
namespace {

using testing::exact_fit;
using testing::integer_data;

// Checks weighted polynomial fits on problems small enough to solve exactly. Each table case goes
// to fit_least_squares as doubles and to solve_exactly as it stands, and the parameterised test
// compares coefficients, errors, covariance, residuals and leverages, once with relative and once
// with absolute sigmas. The R^2 test reuses the same table and pair of solutions. The tests after
// it bring their own data and compare one fit with another, with a hand-worked matrix or with an
// expected refusal. No state passes between tests.
struct weighted_case {
    // Serves as the failure trace and, with spaces replaced, as the gtest case name, so it must be
    // unique in the table.
    const char* name;
    // Braces fill this in the order x, y, sigma, lowest power, highest power: "no constant" ends
    // in 1, 2, so it fits X^1 and X^2 without X^0.
    integer_data data;
};

// Small integer data, each with noise so that chi^2 is not 0, with sigmas of unlike sizes.
const weighted_case CASES[] = {
    {"line", {{1, 2, 3, 4, 5}, {3, 4, 8, 9, 12}, {1, 2, 1, 3, 1}, 0, 1}},
    {"quadratic", {{1, 2, 3, 4, 5, 6}, {1, 4, 10, 15, 26, 35}, {1, 1, 2, 2, 3, 3}, 0, 2}},
    {"no constant", {{1, 2, 3, 4, 5, 7}, {2, 9, 16, 31, 44, 90}, {4, 1, 2, 1, 5, 2}, 1, 2}},
    {"one power", {{2, 3, 5, 8}, {7, 9, 16, 23}, {1, 3, 2, 7}, 1, 1}},
    {"two points more", {{-3, -1, 0, 2, 4}, {9, 2, 1, 3, 18}, {2, 1, 1, 1, 2}, 0, 2}},
    {"unweighted", {{1, 2, 3, 4, 5, 6, 7}, {2, 3, 7, 8, 13, 15, 20}, {1, 1, 1, 1, 1, 1, 1}, 0, 2}},
};

// Callers unpack this with structured bindings, which go by declaration order, so swapping the
// members would swap the names at each use.
struct fitted_pair {
    least_squares_result fit;
    exact_fit exact;
};

// Solves one case twice. Small integers convert to double without rounding, so both solvers see
// the same problem and a difference comes from the arithmetic of the solving. The absolute flag
// reaches the floating-point fit alone; the exact covariance comes back unscaled and the caller
// scales it.
fitted_pair fit_both(const integer_data& data, bool absolute) {
    std::vector<double> x(data.x.begin(), data.x.end());
    std::vector<double> y(data.y.begin(), data.y.end());
    std::vector<double> sigma(data.sigma.begin(), data.sigma.end());
    const point_weights weights{sigma.data(), absolute};
    return {fit_least_squares(x.data(), y.data(), static_cast<std::int64_t>(x.size()),
                              data.min_index, data.max_index, weights),
            testing::solve_exactly(data)};
}

// Passes when the error is at most share times the exact magnitude: with share 1e-13 and an exact
// value of 2, up to 2e-13. The 1e-300 term leaves a sliver of room when the exact value is 0. A
// NaN value fails, since no comparison with NaN holds.
void expect_relative(double value, long double exact, double share, const char* what) {
    const long double error = std::fabs(static_cast<long double>(value) - exact);
    EXPECT_LE(error, static_cast<long double>(share) * std::fabs(exact) + 1e-300L)
        << what << ": " << value;
}

// Holds no state and only carries the parameter. Its tests are registered under the prefix Cases/,
// so the plain TEST(Weighted, ...) tests below form a separate suite and do not clash with this
// fixture.
class Weighted : public ::testing::TestWithParam<weighted_case> {};

TEST_P(Weighted, AgreesWithExactWeightedLeastSquares) {
    for (const bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "absolute sigmas" : "relative sigmas");
        const auto [fit, exact] = fit_both(GetParam().data, absolute);
        ASSERT_TRUE(fit.ok);
        EXPECT_TRUE(fit.weighted);
        EXPECT_EQ(fit.absolute_sigma, absolute);
        const auto n = static_cast<long double>(fit.point_count);
        const long double freedom = n - fit.term_count;
        // Relative sigmas fix the variances only up to a factor, estimated as chi^2 / (n - terms);
        // absolute ones need no factor. "line" has 5 points and 2 terms, so it divides by 3. A new
        // case needs more points than terms, or this divides by zero.
        const long double scale = absolute ? 1.0L : exact.chi_square / freedom;
        for (int j = 0; j < fit.term_count; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            expect_relative(fit.coefficients[j], exact.coefficients[jj], 1e-14, "coefficient");
            expect_relative(fit.standard_errors[j],
                            std::sqrt(scale * exact.unscaled_covariance[jj][jj]), 1e-13,
                            "standard error");
            // Runs over the full matrix, not one triangle, so an entry left unfilled or
            // unsymmetric on either side of the diagonal shows up.
            for (int k = 0; k < fit.term_count; ++k) {
                expect_relative(fit.covariance[j][k],
                                scale * exact.unscaled_covariance[jj][static_cast<std::size_t>(k)],
                                1e-13, "covariance");
            }
        }
        // Uses chi^2 / freedom in both modes: absolute sigmas set the covariance's scale to 1 but
        // leave s as measured.
        expect_relative(fit.residual_sd, std::sqrt(exact.chi_square / freedom), 1e-13, "s");
        expect_relative(fit.rms, std::sqrt(exact.chi_square / n), 1e-13, "rms");
        // Sums the residuals without weights, because figures.rms_difference is in Y's own units,
        // while fit.rms above comes from the weighted chi^2.
        long double plain_sum = 0.0L;
        for (std::size_t p = 0; p < exact.residuals.size(); ++p) {
            // Residuals are y - model in Y's units; to within the rounding of Y's size.
            EXPECT_NEAR(fit.residuals[p], static_cast<double>(exact.residuals[p]), 1e-13) << p;
            // An absolute bound suits leverages, which lie between 0 and 1 as diagonal entries of
            // a projection.
            EXPECT_NEAR(fit.leverages[p], static_cast<double>(exact.leverages[p]), 1e-14) << p;
            plain_sum += exact.residuals[p] * exact.residuals[p];
        }
        expect_relative(fit.figures.rms_difference, std::sqrt(plain_sum / n), 1e-13,
                        "figures' rms");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Weighted, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<weighted_case>& param_info) {
                             // gtest accepts only letters, digits and underscores in a parameter's
                             // name, so "no constant" becomes "no_constant".
                             std::string name = param_info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

// The weighted R^2 is 1 - chi^2 / sum w (y - weighted mean y)^2, as weighted least squares
// reports it, and uncentred 1 - chi^2 / sum w y^2 without X^0.
TEST(Weighted, RSquaredWeighsEachSquare) {
    for (const weighted_case& c : CASES) {
        SCOPED_TRACE(c.name);
        // One mode is enough here: a common factor on the weights cancels between chi^2 and the
        // total.
        const auto [fit, exact] = fit_both(c.data, false);
        long double weight_sum = 0.0L;
        long double weighted_y = 0.0L;
        for (std::size_t p = 0; p < c.data.y.size(); ++p) {
            const long double w =
                1.0L / static_cast<long double>(c.data.sigma[p] * c.data.sigma[p]);
            weight_sum += w;
            weighted_y += w * static_cast<long double>(c.data.y[p]);
        }
        // For "line" the weights are 1, 1/4, 1, 1/9, 1, which sum to 121/36, and the weighted y
        // sum is 25, so the mean is about 7.438. A mean of 0 turns the total below into the
        // uncentred sum w y^2.
        const long double mean = fit.r_squared_centred ? weighted_y / weight_sum : 0.0L;
        long double total = 0.0L;
        for (std::size_t p = 0; p < c.data.y.size(); ++p) {
            const long double w =
                1.0L / static_cast<long double>(c.data.sigma[p] * c.data.sigma[p]);
            const long double spread = static_cast<long double>(c.data.y[p]) - mean;
            total += w * spread * spread;
        }
        EXPECT_NEAR(fit.r_squared, static_cast<double>(1.0L - exact.chi_square / total), 1e-14);
    }
}

// Sigmas all 1 and taken as relative weigh every point alike: the same coefficients and
// covariance, bit for bit, as the fit without sigmas.
TEST(Weighted, EqualSigmasGiveTheUnweightedFit) {
    // No x may be 0, since one of the ranges below starts at X^-2.
    const std::vector<double> x = {0.5, 1.25, 2.0, 3.5, 4.0, 7.25, 9.0, 11.5};
    const std::vector<double> y = {1.1, 0.7, 2.9, 3.3, 5.8, 6.1, 9.7, 12.2};
    const std::vector<double> ones(x.size(), 1.0);
    // Eight points leave freedom even for the widest range, -2..3 with its 6 terms, so the errors
    // compared below are defined.
    for (const auto& [low, high] : {std::pair{0, 2}, std::pair{-2, 3}, std::pair{1, 1}}) {
        SCOPED_TRACE(low);
        const least_squares_result plain = fit_least_squares(x.data(), y.data(), 8, low, high);
        const least_squares_result weighted =
            fit_least_squares(x.data(), y.data(), 8, low, high, {ones.data(), false});
        ASSERT_TRUE(weighted.ok);
        for (int j = 0; j < plain.term_count; ++j) {
            // Bits are compared because == would take 0.0 and -0.0 as equal, and a tolerance would
            // hide a different rounding path.
            EXPECT_EQ(testing::bits(weighted.coefficients[j]),
                      testing::bits(plain.coefficients[j]));
            EXPECT_EQ(testing::bits(weighted.standard_errors[j]),
                      testing::bits(plain.standard_errors[j]));
            for (int k = 0; k < plain.term_count; ++k) {
                EXPECT_EQ(testing::bits(weighted.covariance[j][k]),
                          testing::bits(plain.covariance[j][k]));
            }
        }
        EXPECT_EQ(testing::bits(weighted.residual_sd), testing::bits(plain.residual_sd));
        EXPECT_EQ(testing::bits(weighted.rms), testing::bits(plain.rms));
        EXPECT_EQ(weighted.residuals, plain.residuals);
        EXPECT_EQ(weighted.leverages, plain.leverages);
        // R^2 alone is held to a tolerance instead of to the last bit.
        EXPECT_NEAR(weighted.r_squared, plain.r_squared, 1e-15);
    }
}

// Multiplying every sigma by the same factor changes neither the coefficients nor, with
// relative sigmas, their covariance; with absolute sigmas the covariance grows by its square.
TEST(Weighted, OnlyTheSigmasRatiosMatterUnlessAbsolute) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> y = {1.5, 3.9, 9.4, 15.2, 26.3, 35.1, 50.2};
    const std::vector<double> sigma = {0.1, 0.2, 0.1, 0.4, 0.3, 0.2, 0.5};
    std::vector<double> scaled;
    // A factor of 1e6 on sigma divides each weight by 1e12: sigma 0.1 becomes 1e5, and its weight
    // falls from 100 to 1e-10.
    for (double s : sigma) scaled.push_back(s * 1e6);
    for (const bool absolute : {false, true}) {
        const least_squares_result a =
            fit_least_squares(x.data(), y.data(), 7, 0, 2, {sigma.data(), absolute});
        const least_squares_result b =
            fit_least_squares(x.data(), y.data(), 7, 0, 2, {scaled.data(), absolute});
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(a.coefficients[j], b.coefficients[j], 1e-14 * std::fabs(a.coefficients[j]));
            // The covariance goes with sigma squared, hence (1e6)^2 = 1e12. With relative sigmas
            // the estimated scale takes up the change and the factor is 1.
            const double factor = absolute ? 1e12 : 1.0;
            EXPECT_NEAR(b.covariance[j][j], factor * a.covariance[j][j],
                        1e-13 * factor * a.covariance[j][j]);
        }
        // s is measured in units of sigma, so it shrinks by 1e6 in both modes.
        EXPECT_NEAR(b.residual_sd * 1e6, a.residual_sd, 1e-13 * a.residual_sd);
    }
}

// A point of a sigma 1e300 times the others' weighs nothing a double holds: the fit is the one
// without it, and nothing overflows on the way.
TEST(Weighted, AVastSigmaLeavesItsPointOut) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    // The last y is far off the line of the others, so even a small leftover weight would visibly
    // pull the coefficients.
    const std::vector<double> y = {2.0, 4.1, 5.9, 8.2, 1e6};
    // Squaring 1e300 overflows a double, and its weight of 1e-600 underflows to 0.
    const std::vector<double> sigma = {1, 1, 1, 1, 1e300};
    const least_squares_result with =
        fit_least_squares(x.data(), y.data(), 5, 0, 1, {sigma.data(), false});
    const least_squares_result without = fit_least_squares(x.data(), y.data(), 4, 0, 1);
    ASSERT_TRUE(with.ok);
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(with.coefficients[j], without.coefficients[j], 1e-14);
        EXPECT_TRUE(std::isfinite(with.standard_errors[j]));
    }
    EXPECT_NEAR(with.leverages[4], 0.0, 1e-300);
    // A point without weight still gets its residual from the curve. The first four points give
    // about -0.05 + 2.04 x, which is 10.15 at x = 5, so this residual is near 999989.85.
    EXPECT_NEAR(with.residuals[4], 1e6 - (with.coefficients[0] + 5 * with.coefficients[1]), 1e-6);
}

// With absolute sigmas the scale is known: standard errors exist however few the points.
TEST(Weighted, AbsoluteSigmasGiveErrorsWithoutFreedom) {
    const std::vector<double> x = {1, 2};
    const std::vector<double> y = {3, 5};
    const std::vector<double> sigma = {0.5, 0.5};
    const least_squares_result fit =
        fit_least_squares(x.data(), y.data(), 2, 0, 1, {sigma.data(), true});
    ASSERT_TRUE(fit.ok);
    // Having no freedom is not a refusal: ok and no_freedom are true together.
    EXPECT_TRUE(fit.no_freedom);
    // s would be 0 / 0 here, so it is NaN even though the sigmas are absolute.
    EXPECT_TRUE(std::isnan(fit.residual_sd));
    // (A^T W A)^-1 with A = [1 1; 1 2], W = 4 I: [[5, -3], [-3, 2]] / 4.
    EXPECT_NEAR(fit.covariance[0][0], 1.25, 1e-15);
    EXPECT_NEAR(fit.covariance[0][1], -0.75, 1e-15);
    // The variance of the slope is 2 / 4 = 0.5, from the matrix above.
    EXPECT_NEAR(fit.standard_errors[1], std::sqrt(0.5), 1e-15);
    // The same points with relative sigmas need chi^2 / freedom as their scale, which is undefined
    // with no freedom, so the standard errors are NaN too.
    const least_squares_result relative =
        fit_least_squares(x.data(), y.data(), 2, 0, 1, {sigma.data(), false});
    EXPECT_TRUE(std::isnan(relative.standard_errors[0]));
    // The warning says what is undefined, and no more.
    EXPECT_EQ(least_squares_warnings(fit),
              std::vector<std::string>{
                  "2 points for 2 terms: the least-squares curve passes through every point, so "
                  "its residual standard deviation is undefined (the standard errors come from "
                  "the sigmas alone)"});
    EXPECT_EQ(least_squares_short_warnings(fit),
              std::vector<std::string>{"passes through every point: s undefined"});
    EXPECT_EQ(least_squares_short_warnings(relative),
              std::vector<std::string>{"passes through every point: s and errors undefined"});
}

// One row sets the sigma and y of the middle of three points; the other two stay ordinary, so the
// outcome hangs on this point.
struct refusal_case {
    double sigma;
    double y;
    least_squares_refusal refusal;
};

TEST(Weighted, SigmasThatAreNoStandardDeviationAreRefused) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const refusal_case cases[] = {
        {0.0, 1.0, least_squares_refusal::bad_sigma},
        {-0.0, 1.0, least_squares_refusal::bad_sigma},
        {-2.0, 1.0, least_squares_refusal::bad_sigma},
        {nan, 1.0, least_squares_refusal::bad_sigma},
        {infinity, 1.0, least_squares_refusal::bad_sigma},
        {-infinity, 1.0, least_squares_refusal::bad_sigma},
        {nan, nan, least_squares_refusal::not_finite},  // a Y that is no number comes first
        {4.9e-324, 1.0, least_squares_refusal::none},   // the smallest sigma is a sigma
        {1.7e308, 1.0, least_squares_refusal::none},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.sigma);
        const double x[3] = {1, 2, 3};
        const double y[3] = {1, c.y, 2};
        const double sigma[3] = {1, c.sigma, 1};
        const least_squares_result fit = fit_least_squares(x, y, 3, 0, 1, {sigma, false});
        EXPECT_EQ(fit.refusal, c.refusal);
        // Ties ok to the refusal code, so neither can change without the other.
        EXPECT_EQ(fit.ok, c.refusal == least_squares_refusal::none);
        // The accepted rows sit at the ends of the double range: 1 / 4.9e-324 overflows, and so
        // does the square of 1.7e308. Finite coefficients show that the weighting avoids both.
        if (fit.ok) {
            EXPECT_TRUE(std::isfinite(fit.coefficients[0]));
            EXPECT_TRUE(std::isfinite(fit.coefficients[1]));
        }
    }
}

}  // namespace
}  // namespace curvfit
