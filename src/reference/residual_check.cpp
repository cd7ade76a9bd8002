// SPDX-License-Identifier: MIT
// The residuals of a least-squares solution and the rounding of their sum of squares.
#include "reference/residual_check.h"

#include <cmath>
#include <cstdint>

#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// The rounding of a residual computed in double-double: a few units of 2^-104 of the largest
// term, for the dozen operations each term goes through.
constexpr double RESIDUAL_ROUNDING = 0x1p-99;
// A sum of squares is resolved when rounding moves it by less than this share.
constexpr double RESOLVED_SHARE = 0x1p-40;
// Half a unit in the last place of a double, relative.
constexpr double HALF_UNIT = 0x1p-53;

}  // namespace

residual_check check_residuals(const scaled_design& d, const dd_number* solution,
                               double* residual) {
    const std::int64_t n = d.rows;
    point_array<double> high(n, for_overwrite);
    point_array<double> low(n, for_overwrite);
    point_array<double> magnitude(n, for_overwrite);
    for (std::int64_t r = 0; r < n; ++r) {
        high[r] = d.b[r];
        low[r] = d.b_low[r];
        magnitude[r] = std::fabs(d.b[r]);
    }
    subtract_kept_columns(d, solution, high.data(), low.data(), magnitude.data());
    double change = 0.0;
    double sum = 0.0;
    double largest_b = 0.0;
    for (std::int64_t r = 0; r < n; ++r) {
        const double e = high[r] + low[r];
        residual[d.row_of[r]] = e;
        const double bound = RESIDUAL_ROUNDING * magnitude[r];
        change += (2.0 * std::fabs(e) + bound) * bound;
        sum += e * e;
        largest_b = larger(largest_b, std::fabs(d.b[r]));
    }
    const double data_rounding = DOUBLE_EPSILON * largest_b;
    const bool resolved = change <= RESOLVED_SHARE * sum +
                                        static_cast<double>(d.rows) * data_rounding * data_rounding;
    return {resolved, sum + change, sum};
}

void round_solution(const scaled_design& d, const dd_number* solution, dd_number* returned,
                    double* residual) {
    for (int c = 0; c < d.rank; ++c) returned[c] = {dd_value(solution[c]), 0.0};
    bool negligible[MAX_TERMS];
    bool any = false;
    for (int c = 0; c < d.rank; ++c) {
        negligible[c] = returned[c].high != 0.0;
        any = any || negligible[c];
    }
    // A coefficient stays negligible only while every point says so: the search over the
    // points stops once none is left.
    for (std::int64_t r = 0; any && r < d.rows; ++r) {
        double terms[MAX_TERMS];
        double magnitude = 0.0;  // the sum of the terms' sizes at this point
        for (int c = 0; c < d.rank; ++c) {
            terms[c] = std::fabs(d.power[r][c].high * returned[c].high);
            magnitude += terms[c];
        }
        any = false;
        for (int c = 0; c < d.rank; ++c) {
            negligible[c] = negligible[c] && terms[c] <= HALF_UNIT * magnitude;
            any = any || negligible[c];
        }
    }
    const residual_check kept = check_residuals(d, returned, residual);
    if (!any) return;
    dd_number tidy[MAX_TERMS];
    for (int c = 0; c < d.rank; ++c) tidy[c] = negligible[c] ? dd_number{0.0, 0.0} : returned[c];
    point_array<double> tidy_residual(d.rows, for_overwrite);
    if (check_residuals(d, tidy, tidy_residual.data()).sum > kept.sum) return;
    for (int c = 0; c < d.rank; ++c) returned[c] = tidy[c];
    for (std::int64_t p = 0; p < d.rows; ++p) residual[p] = tidy_residual[p];
}

void residuals_in_y_units(const scaled_design& d, const dd_number* solution, double* residual) {
    const int unweighting = d.y_exponent - d.plain_y_exponent;
    const std::int64_t n = d.rows;
    point_array<double> high(n, for_overwrite);
    point_array<double> low(n, for_overwrite);
    for (std::int64_t r = 0; r < n; ++r) {
        high[r] = d.b[r];
        low[r] = d.b_low[r];
    }
    subtract_kept_columns(d, solution, high.data(), low.data(), nullptr);
    for (std::int64_t r = 0; r < n; ++r) {
        const std::int64_t p = d.row_of[r];
        const dd_number value = dd_multiply(dd_number{high[r], low[r]}, d.sigma_share[p]);
        residual[p] = scaled_by(dd_value(value), unweighting);
    }
}

}  // namespace curvfit
