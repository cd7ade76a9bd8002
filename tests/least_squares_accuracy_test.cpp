// SPDX-License-Identifier: MIT
// The least-squares reference against exact rational solutions: the linear NIST StRD sets and
// ill-conditioned sets of our own, digit for digit.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "data/data_reader.h"
#include "least_squares_truths.h"
#include "reference/least_squares.h"

namespace curvfit {
namespace {

// One set's exact figures, each as its 20-digit text read into a double.
struct truth {
    std::map<int, double> coefficients;
    std::map<int, double> standard_errors;
    double residual_sd = 0.0;
    double r_squared = 0.0;
};

using testing::truth_key;

std::map<truth_key, truth> read_truths(const std::string& path) {
    std::map<truth_key, truth> truths;
    testing::read_truth_lines(path, [&](const truth_key& key, const std::string& what,
                                        const std::string& index, const std::string& value) {
        truth& t = truths[key];
        const double number = std::strtod(value.c_str(), nullptr);
        if (what == "coefficient") t.coefficients[std::stoi(index)] = number;
        if (what == "standard_error") t.standard_errors[std::stoi(index)] = number;
        if (what == "residual_sd") t.residual_sd = number;
        if (what == "r_squared") t.r_squared = number;
    });
    return truths;
}

// Agreement to the given number of significant digits, beyond a share allowed for the
// rounding of the coefficients: |a - b| <= (10^-digits + allowed) |b|.
void expect_digits(double value, double exact, double digits, const char* what, int j = -1,
                   double allowed = 0.0) {
    EXPECT_LE(std::fabs(value - exact), (std::pow(10.0, -digits) + allowed) * std::fabs(exact))
        << what << ' ' << j << ": " << value << " against " << exact;
}

// sqrt(sum over the points of (sum_j 2^-53 |c_j x^k|)^2 / (N - rank)): the most that rounding
// each coefficient by half a unit can move the residuals, on the scale of s.
double coefficient_rounding(const fit_workspace& data, const least_squares_result& fit) {
    return std::sqrt(testing::coefficient_rounding_squares(data, fit) /
                     static_cast<double>(fit.point_count - fit.rank));
}

struct accuracy_case {
    const char* folder;
    const char* file;
    int min_index;
    int max_index;
};

class Accuracy : public ::testing::TestWithParam<accuracy_case> {};

TEST_P(Accuracy, AgreesWithTheExactSolution) {
    const accuracy_case& c = GetParam();
    const std::string folder = std::string(CURVFIT_TEST_DATA) + "/" + c.folder;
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
    EXPECT_EQ(fit.rank, fit.term_count);
    EXPECT_FALSE(fit.not_converged);
    double largest_y = 0.0;
    for (int p = 0; p < data.point_count; ++p) {
        largest_y = std::fmax(largest_y, std::fabs(data.data_set.y[p]));
    }
    // s is that of the coefficients returned: above the exact minimum's by at most what
    // rounding each coefficient by half a unit can add to the residuals, in share of s.
    const double rounding = coefficient_rounding(data, fit) / t.residual_sd;
    for (int j = 0; j < fit.term_count; ++j) {
        expect_digits(fit.coefficients[j], t.coefficients.at(j), 13, "coefficient", j);
        const double error = t.standard_errors.at(j);
        if (error == 0.0) {
            // An exact fit: the standard errors are rounding, far below the coefficient.
            EXPECT_LE(fit.standard_errors[j], 1e-13 * std::fabs(fit.coefficients[j])) << j;
        } else {
            expect_digits(fit.standard_errors[j], error, 10, "standard error", j, rounding);
        }
    }
    if (t.residual_sd == 0.0) {
        EXPECT_LE(fit.residual_sd, 1e-13 * largest_y);
    } else {
        expect_digits(fit.residual_sd, t.residual_sd, 13, "residual sd", -1, rounding);
    }
    expect_digits(fit.r_squared, t.r_squared, 13, "R^2");
    EXPECT_EQ(fit.r_squared_centred, c.min_index <= 0 && 0 <= c.max_index);
}

const accuracy_case CASES[] = {
    {"strd", "norris.xy", 0, 1},           {"strd", "pontius.xy", 0, 2},
    {"strd", "noint1.xy", 1, 1},           {"strd", "noint2.xy", 1, 1},
    {"strd", "wampler1.xy", 0, 5},         {"strd", "wampler2.xy", 0, 5},
    {"strd", "wampler3.xy", 0, 5},         {"strd", "wampler4.xy", 0, 5},
    {"strd", "wampler5.xy", 0, 5},         {"hard", "far_from_zero.xy", 0, 5},
    {"hard", "far_from_zero.xy", -1, 5},   {"hard", "far_from_zero.xy", -2, 5},
    {"hard", "decades.xy", -2, 2},         {"hard", "decades.xy", -2, 5},
    {"hard", "negative_powers.xy", -2, 1}, {"hard", "negative_powers.xy", -2, 3},
};

INSTANTIATE_TEST_SUITE_P(Sets, Accuracy, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<accuracy_case>& param_info) {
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
