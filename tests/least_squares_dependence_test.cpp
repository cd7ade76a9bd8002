// SPDX-License-Identifier: MIT
// The least-squares reference on designs near and at dependence, against exact rational
// least squares: which powers it keeps, the condition of the whole design, figures that
// belong to the coefficients returned, the covariance matrix and the digits it claims.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "data/data_reader.h"
#include "least_squares_truths.h"
#include "reference/least_squares.h"

namespace curvfit {
namespace {

// One set and range's exact figures (tests/tools/least_squares_fixtures.py).
struct truth {
    int rank = 0;
    double condition = 0.0;  // infinity for an exactly dependent design
    double rms = 0.0;
    std::map<int, double> coefficients;  // NaN for a power exact Gram-Schmidt leaves out
    std::map<std::pair<int, int>, double> covariance;
    int digits = -1;  // -1: not given
};

using testing::truth_key;

std::map<truth_key, truth> read_truths(const std::string& path) {
    std::map<truth_key, truth> truths;
    testing::read_truth_lines(path, [&](const truth_key& key, const std::string& what,
                                        const std::string& index, const std::string& value) {
        truth& t = truths[key];
        const double number = value == "-"          ? std::numeric_limits<double>::quiet_NaN()
                              : value == "infinite" ? std::numeric_limits<double>::infinity()
                                                    : std::strtod(value.c_str(), nullptr);
        if (what == "rank") t.rank = std::stoi(value);
        if (what == "condition") t.condition = number;
        if (what == "rms") t.rms = number;
        if (what == "coefficient") t.coefficients[std::stoi(index)] = number;
        if (what == "digits") t.digits = std::stoi(value);
        if (what == "covariance") {
            const std::size_t colon = index.find(':');
            t.covariance[{std::stoi(index.substr(0, colon)), std::stoi(index.substr(colon + 1))}] =
                number;
        }
    });
    return truths;
}

// sqrt(mean over the points of (sum_j 2^-53 |c_j x^k|)^2): the most that rounding each
// coefficient by half a unit can move the RMS.
double coefficient_rounding(const fit_workspace& data, const least_squares_result& fit) {
    return std::sqrt(testing::coefficient_rounding_squares(data, fit) / data.point_count);
}

struct dependence_case {
    const char* file;
    int min_index;
    int max_index;
};

class Dependence : public ::testing::TestWithParam<dependence_case> {};

TEST_P(Dependence, AgreesWithExactLeastSquares) {
    const dependence_case& c = GetParam();
    const std::string folder = std::string(CURVFIT_TEST_DATA) + "/dependence";
    const std::map<truth_key, truth> truths = read_truths(folder + "/truths.txt");
    const auto found = truths.find({c.file, c.min_index, c.max_index});
    ASSERT_NE(found, truths.end());
    const truth& t = found->second;
    fit_workspace data{};
    std::ifstream file(folder + "/" + c.file, std::ios::binary);
    ASSERT_EQ(read_data_file(file, data), read_outcome::complete);
    const least_squares_result fit = fit_least_squares(data.data_set.x, data.data_set.y,
                                                       data.point_count, c.min_index, c.max_index);
    ASSERT_TRUE(fit.ok);

    // Every power the data can tell apart is kept, and no power exactly dependent.
    EXPECT_EQ(fit.rank, t.rank);
    EXPECT_FALSE(fit.not_converged);
    // The condition of the whole design: an estimate, to a quarter of itself up to 1e15;
    // beyond the reach of doubles for a design exactly dependent.
    if (std::isinf(t.condition)) {
        EXPECT_GE(fit.condition, 1e15);
    } else {
        EXPECT_NEAR(fit.condition, t.condition, 0.25 * t.condition);
    }
    // The RMS is that of the coefficients returned: never below the exact minimum, above it
    // by at most what rounding the coefficients adds; 0 for exact data fitted exactly.
    const double rounding = coefficient_rounding(data, fit);
    EXPECT_GE(fit.rms, t.rms * (1.0 - 1e-13));
    EXPECT_LE(fit.rms, t.rms * (1.0 + 1e-13) + 2.0 * rounding);
    if (t.rms == 0.0 && fit.rank == 1) {
        EXPECT_EQ(fit.rms, 0.0);
    }
    const double exact_s2 = t.rms * t.rms * static_cast<double>(fit.point_count) /
                            static_cast<double>(fit.point_count - t.rank);
    for (int j = 0; j < fit.term_count; ++j) {
        SCOPED_TRACE(j);
        const double exact = t.coefficients.at(j);
        if (fit.rank == fit.term_count) {
            // Refined to the exact minimum of the doubles: to 13 digits.
            EXPECT_NEAR(fit.coefficients[j], exact, 1e-13 * std::fabs(exact) + 1e-300);
        }
        if (!fit.kept[j]) {
            EXPECT_EQ(fit.coefficients[j], 0.0);
            EXPECT_TRUE(std::isnan(fit.standard_errors[j]));
        }
        for (int l = 0; l < fit.term_count; ++l) {
            if (!fit.kept[j] || !fit.kept[l]) {
                EXPECT_TRUE(std::isnan(fit.covariance[j][l])) << l;
                continue;
            }
            // Another basic solution than the truth's, or s = 0.
            if (fit.rank < fit.term_count || exact_s2 == 0.0) continue;
            // s^2 (A^T A)^-1 with s that of the coefficients returned (checked through the
            // RMS above): (A^T A)^-1 to 10 digits of the scale sqrt(var_j var_l).
            const double s_ratio = fit.residual_sd * fit.residual_sd / exact_s2;
            const double scale =
                std::sqrt(t.covariance.at({j, j})) * std::sqrt(t.covariance.at({l, l}));
            EXPECT_NEAR(fit.covariance[j][l] / s_ratio, t.covariance.at({j, l}), 1e-10 * scale)
                << l;
        }
        if (fit.kept[j] && fit.point_count > fit.rank) {
            EXPECT_DOUBLE_EQ(fit.standard_errors[j], std::sqrt(fit.covariance[j][j]));
        }
    }
    // The digits claimed are within 2 of what the exact componentwise sensitivity leaves.
    if (t.digits >= 0) {
        EXPECT_NEAR(fit.reliable_digits, t.digits, 2);
    }
}

const dependence_case CASES[] = {
    {"near_dependent.xy", 0, 3}, {"three_x.xy", 1, 4},      {"three_x.xy", 0, 5},
    {"exact_square.xy", 2, 2},   {"exact_square.xy", 2, 3}, {"noisy.xy", 0, 2},
    {"noisy.xy", -1, 2},
};

INSTANTIATE_TEST_SUITE_P(Sets, Dependence, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<dependence_case>& param_info) {
                             std::string name = std::string(param_info.param.file) + "_" +
                                                std::to_string(param_info.param.min_index) + "_" +
                                                std::to_string(param_info.param.max_index);
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace curvfit
