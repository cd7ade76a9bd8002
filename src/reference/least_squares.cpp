// SPDX-License-Identifier: MIT
// The least-squares reference fit of a power model: the design scaled, solved by pivoted
// Householder QR refined in double-double, and the statistics of the result.
#include "reference/least_squares.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "reference/coefficient_sensitivity.h"
#include "reference/design_solution.h"
#include "reference/least_squares_statistics.h"
#include "reference/magnitudes.h"
#include "reference/residual_check.h"
#include "reference/scaled_design.h"

namespace curvfit {
namespace {

// Why there can be no fit of these points, or none.
least_squares_refusal refusal_of(const double* x, const double* y, int point_count, int min_index) {
    if (point_count == 0) return least_squares_refusal::no_points;
    bool zero_x = false;
    for (int p = 0; p < point_count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) return least_squares_refusal::not_finite;
        zero_x = zero_x || x[p] == 0.0;
    }
    if (zero_x && min_index < 0) return least_squares_refusal::zero_x_negative_power;
    return least_squares_refusal::none;
}

}  // namespace

least_squares_result fit_least_squares(const double* x, const double* y, int point_count,
                                       int min_index, int max_index) {
    assert(point_count >= 0 && point_count <= MAX_POINTS);
    assert(LOWEST_INDEX <= min_index && min_index <= max_index && max_index <= HIGHEST_INDEX);
    least_squares_result result{};
    result.min_index = min_index;
    result.max_index = max_index;
    result.term_count = max_index - min_index + 1;
    result.point_count = point_count;
    result.residual_sd = NOT_A_NUMBER;
    result.rms = NOT_A_NUMBER;
    result.r_squared = NOT_A_NUMBER;
    result.condition = NOT_A_NUMBER;
    result.r_squared_centred = min_index <= 0 && 0 <= max_index;
    result.refusal = refusal_of(x, y, point_count, min_index);
    if (result.refusal != least_squares_refusal::none) return result;

    // Every entry scale_design leaves unset lies beyond the points and powers and is never
    // read: the record need not be cleared first (new without an initialiser leaves it as
    // make_unique_for_overwrite would, which not every standard library has yet).
    const std::unique_ptr<scaled_design> d(new scaled_design);
    scale_design(x, y, point_count, min_index, max_index, *d);
    dd_number solution[MAX_TERMS];
    double residual[MAX_POINTS];
    const solve_outcome outcome = solve_least_squares(*d, solution, residual);
    result.limited_by_rounding = !outcome.resolved || outcome.dropped;
    result.rank = d->rank;
    result.condition = outcome.condition;
    // Every figure belongs to the coefficients returned: their own residuals, worked out in
    // double-double, so that exact data with exact coefficients leave residuals of 0.
    double minimum_residual[MAX_POINTS];  // those of the solution before rounding
    for (int p = 0; p < point_count; ++p) minimum_residual[p] = residual[p];
    dd_number returned[MAX_TERMS];
    round_solution(*d, solution, returned, residual);
    set_coefficients(*d, returned, result);
    double inverse[MAX_TERMS][MAX_TERMS];
    const bool inverse_settled = normal_inverse(*d, result.condition, inverse);
    result.not_converged = !outcome.converged || !inverse_settled;
    set_statistics(*d, x, y, residual, inverse, result);

    result.ok = true;
    result.rank_deficient = d->rank < result.term_count;
    result.no_freedom = point_count <= result.term_count;
    result.ill_conditioned = !(result.condition <= ILL_CONDITIONED);
    result.reliable_digits = reliable_digits_of(*d, returned, minimum_residual);
    return result;
}

}  // namespace curvfit
