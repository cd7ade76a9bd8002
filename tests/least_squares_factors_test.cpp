// SPDX-License-Identifier: MIT
// The factors the least-squares figures are made of against the QR's own plain operations, bit
// for bit: Q1 against the reflectors applied to each e_k one column at a time, R^-1 against
// each column solved alone, the leverages against Q1's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reference/coefficient_sensitivity.h"
#include "reference/design_solution.h"
#include "reference/householder_qr.h"
#include "reference/orthogonal_factor.h"
#include "reference/scaled_design.h"

namespace curvfit {
namespace {

struct design_case {
    const char* name;
    std::vector<double> x;
    int min_index;
    int max_index;
    bool weighted;
};

// X from first to last in count even steps.
std::vector<double> spaced(double first, double last, int count) {
    std::vector<double> x;
    for (int p = 0; p < count; ++p) x.push_back(first + (last - first) * p / (count - 1));
    return x;
}

// X cycling through the values given, count of them.
std::vector<double> repeated(const std::vector<double>& values, int count) {
    std::vector<double> x;
    for (int p = 0; p < count; ++p)
        x.push_back(values[static_cast<std::size_t>(p) % values.size()]);
    return x;
}

std::vector<design_case> design_cases() {
    return {
        {"hundred points, every power", spaced(0.5, 4.0, 100), -2, 5, false},
        {"hundred points, every power, weighted", spaced(0.5, 4.0, 100), -2, 5, true},
        {"far from 0: ill-conditioned", spaced(1000.0, 1001.0, 40), 0, 5, false},
        {"three points, every power: fewer rows than powers", {1.0, 2.0, 3.0}, -2, 5, false},
        {"two X values: the powers after the second depend on them", repeated({1.0, 2.0}, 9), 0, 3,
         false},
        {"one power", spaced(-3.0, 2.0, 7), 1, 1, false},
        {"X = 0 at some points, no constant: rows of zeros that no reflector changes",
         repeated({0.0, 1.5, 0.0, -2.0, 3.0, 0.5}, 18), 1, 3, false},
        {"odd rank", spaced(0.25, 9.0, 31), -1, 3, true},
    };
}

// The factorised design of a case, as the fit leaves it for its figures.
void factorised(const design_case& c, scaled_design& d) {
    std::vector<double> y;
    std::vector<double> sigma;
    for (std::size_t p = 0; p < c.x.size(); ++p) {
        const double x = c.x[p];
        y.push_back(1.0 / x + 2.0 * x - 0.3 * x * x + 0.01 * static_cast<double>(p % 3));
        sigma.push_back(0.5 + 0.125 * static_cast<double>(p % 5));
    }
    const auto count = static_cast<std::int64_t>(c.x.size());
    scale_design(c.x.data(), y.data(), c.weighted ? sigma.data() : nullptr, count, c.min_index,
                 c.max_index, d);
    std::vector<dd_number> solution(MAX_TERMS);
    std::vector<double> residual(c.x.size());
    solve_least_squares(d, solution.data(), residual.data());
}

// Every entry of Q1 is the reflectors applied to e_k one after another, and every place from
// the rank on holds 0; each leverage is its row's squared length.
TEST(LeastSquaresFactors, OrthogonalFactorIsTheReflectorsAppliedToEachColumn) {
    for (const design_case& c : design_cases()) {
        SCOPED_TRACE(c.name);
        scaled_design d;
        factorised(c, d);
        orthogonal_rows q;
        orthogonal_factor(d, q);
        ASSERT_EQ(q.size(), d.rows);
        for (int k = 0; k < MAX_TERMS; ++k) {
            std::vector<double> column(static_cast<std::size_t>(d.rows), 0.0);
            if (k < d.rank) {
                column[static_cast<std::size_t>(k)] = 1.0;
                reflect_backward(d, column.data());
            }
            for (std::int64_t r = 0; r < d.rows; ++r) {
                ASSERT_EQ(q[r][k], column[static_cast<std::size_t>(r)])
                    << "row " << r << " place " << k;
            }
        }
        std::vector<double> leverages(static_cast<std::size_t>(d.rows));
        hat_diagonal(d, q, leverages.data());
        for (std::int64_t r = 0; r < d.rows; ++r) {
            double sum = 0.0;
            for (int k = 0; k < d.rank; ++k) sum += q[r][k] * q[r][k];
            EXPECT_EQ(leverages[static_cast<std::size_t>(d.row_of[r])], sum) << "row " << r;
        }
    }
}

// Every column of R^-1 is the one solve_upper solves from e_k alone, and 0 beyond the rank.
TEST(LeastSquaresFactors, UpperInverseIsEachColumnSolvedAlone) {
    for (const design_case& c : design_cases()) {
        SCOPED_TRACE(c.name);
        scaled_design d;
        factorised(c, d);
        const upper_inverse root = invert_upper(d);
        for (int k = 0; k < MAX_TERMS; ++k) {
            double column[MAX_TERMS] = {};
            if (k < d.rank) {
                column[k] = 1.0;
                solve_upper(d, column);
            }
            for (int i = 0; i < MAX_TERMS; ++i) {
                EXPECT_EQ(root.column[k][i], i < d.rank ? column[i] : 0.0)
                    << "column " << k << " entry " << i;
            }
        }
    }
}

}  // namespace
}  // namespace curvfit
