// SPDX-License-Identifier: MIT
// Student's t quantiles against their closed forms, published tables and their contract.
#include "reference/student_t.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics_cases.h"

namespace curvfit {
namespace {

using statistics_cases::quantile_case;
using statistics_cases::QUANTILE_CASES;

constexpr double INF = std::numeric_limits<double>::infinity();

// 1, 2 and 4 degrees of freedom have closed forms (a cotangent; (2p - 1) / sqrt(2p(1 - p));
// the distribution function of 4 inverted by Newton's method), evaluated in 40 digits: Boost
// is within a few units of 1e-16 of them.
TEST(StudentT, QuantilesAgreeWithClosedForms) {
    for (const quantile_case& c : QUANTILE_CASES) {
        SCOPED_TRACE(testing::Message()
                     << "t(" << c.probability << ", " << c.degrees_of_freedom << ")");
        EXPECT_NEAR(student_t_quantile(c.probability, c.degrees_of_freedom), c.quantile,
                    1e-14 * std::fabs(c.quantile));
    }
}

// The two-sided tables of every statistics text, to the digits they print.
TEST(StudentT, QuantilesAgreeWithPublishedTables) {
    const struct {
        double probability;
        double freedom;
        double table;
        double half_unit;  // half a unit of the table's last digit
    } rows[] = {
        {0.975, 1, 12.7062, 5e-5},  {0.975, 10, 2.2281, 5e-5}, {0.975, 30, 2.0423, 5e-5},
        {0.95, 5, 2.015, 5e-4},     {0.995, 20, 2.845, 5e-4},  {0.90, 120, 1.289, 5e-4},
        {0.99, 15, 2.602, 5e-4},    {0.999, 3, 10.215, 5e-4},  {0.975, INF, 1.960, 5e-4},
        {0.025, 10, -2.2281, 5e-5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "t(" << row.probability << ", " << row.freedom << ")");
        EXPECT_NEAR(student_t_quantile(row.probability, row.freedom), row.table, row.half_unit);
    }
}

TEST(StudentT, QuantileContract) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double probability;
        double freedom;
        double expected;  // NaN: a NaN
    } rows[] = {
        {"probability 0", 0.0, 5, -INF},
        {"probability 1", 1.0, 5, INF},
        {"the median", 0.5, 5, 0.0},
        {"probability below 0", -0.1, 5, nan},
        {"probability above 1", 1.1, 5, nan},
        {"a NaN probability", nan, 5, nan},
        {"no degrees of freedom", 0.975, 0, nan},
        {"negative degrees of freedom", 0.975, -3, nan},
        {"NaN degrees of freedom", 0.975, nan, nan},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double t = student_t_quantile(row.probability, row.freedom);
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(t)) << t;
        } else {
            EXPECT_EQ(t, row.expected);
        }
    }
    // Fractional degrees of freedom are allowed, and lie between their neighbours.
    EXPECT_GT(student_t_quantile(0.975, 2.5), student_t_quantile(0.975, 3));
    EXPECT_LT(student_t_quantile(0.975, 2.5), student_t_quantile(0.975, 2));
}

}  // namespace
}  // namespace curvfit
