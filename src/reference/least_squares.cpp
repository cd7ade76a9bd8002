// SPDX-License-Identifier: MIT
// The least-squares reference fit of a power model: the design scaled, solved by pivoted
// Householder QR refined in double-double, and the statistics of the result.
#include "reference/least_squares.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "reference/coefficient_sensitivity.h"
#include "reference/design_solution.h"
#include "reference/least_squares_statistics.h"
#include "reference/magnitudes.h"
#include "reference/orthogonal_factor.h"
#include "reference/point_array.h"
#include "reference/residual_check.h"
#include "reference/scaled_design.h"

namespace curvfit {
namespace {

// Why there can be no fit of these points, or none.
least_squares_refusal refusal_of(const double* x, const double* y, const double* sigma,
                                 std::int64_t point_count, int min_index) {
    if (point_count == 0) return least_squares_refusal::no_points;
    bool zero_x = false;
    for (std::int64_t p = 0; p < point_count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) return least_squares_refusal::not_finite;
        zero_x = zero_x || x[p] == 0.0;
    }
    for (std::int64_t p = 0; sigma != nullptr && p < point_count; ++p) {
        // Not above 0 or not finite, NaN included.
        if (!(sigma[p] > 0.0 && sigma[p] <= std::numeric_limits<double>::max())) {
            return least_squares_refusal::bad_sigma;
        }
    }
    if (zero_x && min_index < 0) return least_squares_refusal::zero_x_negative_power;
    return least_squares_refusal::none;
}

// The result before any figure: what was asked, the refusal, and NaN for the figures that a
// refused fit has none of.
least_squares_result unfitted(const double* x, const double* y, std::int64_t point_count,
                              int min_index, int max_index, point_weights weights) {
    least_squares_result result{};
    result.min_index = min_index;
    result.max_index = max_index;
    result.term_count = max_index - min_index + 1;
    result.point_count = point_count;
    result.weighted = weights.sigma != nullptr;
    result.absolute_sigma = result.weighted && weights.absolute_sigma;
    result.residual_sd = NOT_A_NUMBER;
    result.rms = NOT_A_NUMBER;
    result.r_squared = NOT_A_NUMBER;
    result.condition = NOT_A_NUMBER;
    result.r_squared_centred = min_index <= 0 && 0 <= max_index;
    result.refusal = refusal_of(x, y, weights.sigma, point_count, min_index);
    return result;
}

}  // namespace

least_squares_result fit_least_squares(const double* x, const double* y, std::int64_t point_count,
                                       int min_index, int max_index, point_weights weights) {
    assert(point_count >= 0);
    assert(LOWEST_INDEX <= min_index && min_index <= max_index && max_index <= HIGHEST_INDEX);
    least_squares_result result = unfitted(x, y, point_count, min_index, max_index, weights);
    if (result.refusal != least_squares_refusal::none) return result;

    scaled_design d;
    scale_design(x, y, weights.sigma, point_count, min_index, max_index, d);
    dd_number solution[MAX_TERMS];
    point_array<double> residual(point_count);
    const solve_outcome outcome = solve_least_squares(d, solution, residual.data());
    result.limited_by_rounding = !outcome.resolved || outcome.dropped;
    result.rank = d.rank;
    result.condition = outcome.condition;
    // Every figure belongs to the coefficients returned: their own residuals, worked out in
    // double-double, so that exact data with exact coefficients leave residuals of 0.
    const point_array<double> minimum_residual = residual;  // of the solution before rounding
    dd_number returned[MAX_TERMS];
    round_solution(d, solution, returned, residual.data());
    set_coefficients(d, returned, result);
    double inverse[MAX_TERMS][MAX_TERMS];
    const upper_inverse root = invert_upper(d);
    const bool inverse_settled = normal_inverse(d, root, result.condition, inverse);
    result.not_converged = !outcome.converged || !inverse_settled;
    point_array<double> y_residual;
    if (d.weighted) {
        y_residual.resize(point_count);
        residuals_in_y_units(d, returned, y_residual.data());
    }
    set_statistics(d, x, y, residual.data(), d.weighted ? y_residual.data() : residual.data(),
                   inverse, result);

    result.ok = true;
    result.rank_deficient = d.rank < result.term_count;
    result.no_freedom = point_count <= result.term_count;
    result.ill_conditioned = !(result.condition <= ILL_CONDITIONED);
    orthogonal_rows q;
    orthogonal_factor(d, q);
    result.leverages.resize(static_cast<std::size_t>(point_count));
    hat_diagonal(d, q, result.leverages.data());
    result.reliable_digits = reliable_digits_of(d, q, root, returned, minimum_residual.data());
    return result;
}

}  // namespace curvfit
