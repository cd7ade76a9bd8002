// SPDX-License-Identifier: MIT
// The least-squares design as scale_design makes it: every column scaled to a length from 1/2 to
// 1, lengths on a power of two and next to one included, and the residual passes over its
// columns bit for bit those of the plain row-by-row double-double loop, signed zeros included.
#include "reference/scaled_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "reference/double_double.h"
#include "reference/magnitudes.h"
#include "test_support.h"

namespace curvfit {
namespace {

using testing::bits;

struct design_case {
    const char* name;
    std::vector<double> x;
    std::vector<double> sigma;  // empty: none
    int min_index;
    int max_index;
};

// X = first, first + step, ... (count of them).
std::vector<double> evenly(std::int64_t count, double first, double step) {
    std::vector<double> x;
    for (std::int64_t p = 0; p < count; ++p) x.push_back(first + static_cast<double>(p) * step);
    return x;
}

// count pseudo-random values from low to high, spread evenly in their logarithm, the same on
// every run.
std::vector<double> scattered(std::int64_t count, std::uint64_t seed, double low, double high) {
    std::vector<double> values;
    for (std::int64_t p = 0; p < count; ++p) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const double share = static_cast<double>(seed >> 11) * 0x1p-53;
        values.push_back(low * std::exp2(share * (std::log2(high) - std::log2(low))));
    }
    return values;
}

std::vector<design_case> design_cases() {
    return {
        // A column of n ones has length sqrt(n): a power of two for 4, 64 and 1024 points.
        {"4 ones", std::vector<double>(4, 1.0), {}, 0, 0},
        {"64 ones", std::vector<double>(64, 1.0), {}, 0, 0},
        {"1024 ones", std::vector<double>(1024, 1.0), {}, 0, 0},
        {"65 ones", std::vector<double>(65, 1.0), {}, 0, 0},
        // 0.6^2 + 0.8^2 rounds to just below or at 1: a length next to a power of two.
        {"0.6 and 0.8", {0.6, 0.8}, {}, 1, 1},
        {"3 and 4", {3.0, 4.0}, {}, 1, 2},
        // Lengths within a rounding of 1 that the sum of plain squares puts on the other side
        // of 1 from length_of's.
        {"length_of 1, plain squares below", {0.56693832200626626, 0.82376024366360323}, {}, 1, 1},
        {"length_of below 1, plain squares 1",
         {0.94265227837525334, 0.33377639532169412},
         {},
         1,
         1},
        {"one point", {0.75}, {}, -2, 5},
        {"hundred points", evenly(100, 0.25, 0.5), {}, -2, 5},
        {"250 points", evenly(250, -3.0, 0.0625), {}, 0, 5},
        {"scattered", scattered(200, 7, 0.001, 1000.0), {}, -2, 5},
        {"weighted", evenly(64, 1.0, 1.0), std::vector<double>(64, 3.0), -2, 5},
        {"weights far apart", scattered(100, 11, 0.5, 2.0), scattered(100, 13, 0x1p-600, 0x1p600),
         -2, 5},
        {"tiny weights but one",
         evenly(16, 1.0, 1.0),
         {1.0, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700,
          0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700, 0x1p700},
         -2,
         5},
        // The powers of the one point that weighs underflow; the other's are 2^-805.
        {"a column below 2^-800", {1e-90, 1.0}, {1.0, 0x1p800}, 5, 5},
    };
}

TEST(ScaledDesign, EveryColumnHasALengthFromHalfToOne) {
    for (const design_case& c : design_cases()) {
        SCOPED_TRACE(c.name);
        const std::int64_t n = static_cast<std::int64_t>(c.x.size());
        const std::vector<double> y(c.x.size(), 1.0);
        scaled_design d;
        scale_design(c.x.data(), y.data(), c.sigma.empty() ? nullptr : c.sigma.data(), n,
                     c.min_index, c.max_index, d);
        ASSERT_EQ(d.columns, c.max_index - c.min_index + 1);
        for (int j = 0; j < d.columns; ++j) {
            SCOPED_TRACE(j);
            std::vector<double> column;
            for (std::int64_t p = 0; p < n; ++p) {
                column.push_back(d.a[p][j]);
                EXPECT_EQ(bits(d.a[p][j]), bits(dd_value(d.power[p][j])));
            }
            const double length = length_of(column.data(), 0, n);
            EXPECT_GE(length, 0.5);
            EXPECT_LT(length, 1.0);
        }
    }
}

// values[r] -= sum over the kept columns of power(r, c) solution[c], row by row.
void subtract_row_by_row(const scaled_design& d, const dd_number* solution, double* high,
                         double* low, double* magnitude) {
    for (std::int64_t r = 0; r < d.rows; ++r) {
        dd_number value{high[r], low[r]};
        for (int c = 0; c < d.rank; ++c) {
            const dd_number term = dd_multiply(d.power[r][c], solution[c]);
            value = dd_add(value, dd_negated(term));
            magnitude[r] += std::fabs(term.high);
        }
        high[r] = value.high;
        low[r] = value.low;
    }
}

TEST(ScaledDesign, SubtractingColumnsGivesTheBitsOfTheRowByRowLoop) {
    // X of both signs, -0 among them (its odd powers are -0), Y of zeros and not.
    const std::vector<double> x = {-0.0, 0.0, 1.0, -1.0, 0.5, -0.375, 3.0, 1e-5, -7.25};
    const std::vector<double> y = {0.0, -0.0, 1.0, 2.0, -0.5, 0.25, 9.0, 0.0, -3.0};
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    // Coefficients rounded to doubles (low +0 and -0), with low parts, and zeros of each sign.
    const dd_number solutions[][6] = {
        {{1.0, 0.0}, {-0.5, 0.0}, {0.0, 0.0}, {-0.0, 0.0}, {3.0, -0.0}, {0.1, 0.0}},
        {{1.0, 0x1p-60}, {-0.5, -0x1p-58}, {0.0, 0.0}, {-0.0, -0.0}, {3.0, 0x1p-55}, {0.1, 0.0}},
        {{-0.0, 0.0}, {-0.0, -0.0}, {-0.0, 0.0}, {0.0, -0.0}, {-0.0, 0.0}, {-0.0, 0.0}},
    };
    scaled_design d;
    scale_design(x.data(), y.data(), nullptr, n, 0, 5, d);
    d.rank = d.columns;
    put_in_pivot_order(d);
    for (const auto& solution : solutions) {
        std::vector<double> high(d.b.data(), d.b.data() + n);
        std::vector<double> low(d.b_low.data(), d.b_low.data() + n);
        std::vector<double> magnitude(x.size(), 0.0);
        std::vector<double> row_high = high;
        std::vector<double> row_low = low;
        std::vector<double> row_magnitude = magnitude;
        subtract_kept_columns(d, solution, high.data(), low.data(), magnitude.data());
        subtract_row_by_row(d, solution, row_high.data(), row_low.data(), row_magnitude.data());
        for (std::int64_t r = 0; r < n; ++r) {
            SCOPED_TRACE(r);
            const std::size_t i = static_cast<std::size_t>(r);
            EXPECT_EQ(bits(high[i]), bits(row_high[i]));
            EXPECT_EQ(bits(low[i]), bits(row_low[i]));
            EXPECT_EQ(bits(magnitude[i]), bits(row_magnitude[i]));
        }
    }
}

}  // namespace
}  // namespace curvfit
