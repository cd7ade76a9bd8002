// SPDX-License-Identifier: MIT
// The coefficients and statistics of a least-squares solution.
#include "reference/least_squares_statistics.h"

#include <cmath>
#include <cstdint>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// 1 - (a_scale^2 a_sum) / (b_scale^2 b_sum), NaN when the denominator is 0.
double one_minus_ratio(double a_scale, double a_sum, double b_scale, double b_sum) {
    if (b_scale == 0.0) return NOT_A_NUMBER;
    const double q = a_scale / b_scale;
    return 1.0 - q * q * (a_sum / b_sum);
}

// The standard errors s sqrt(((A^T A)^-1)_jj) and the covariance s^2 (A^T A)^-1 of the kept
// powers, in the powers' own order and the data's units: s is in units of 2^s_exponent (Y's
// scale for s from the residuals, the weights' for absolute sigmas, s = 1).
void set_uncertainties(const scaled_design& d, double s, int s_exponent,
                       const double (*inverse)[MAX_TERMS], least_squares_result& result) {
    for (int c = 0; c < d.rank; ++c) {
        const int j = d.column_of[c];
        const int j_exponent = s_exponent - d.column_exponent[j];
        result.standard_errors[j] = scaled_by(s * std::sqrt(std::fabs(inverse[c][c])), j_exponent);
        for (int i = 0; i < d.rank; ++i) {
            const int l = d.column_of[i];
            const int l_exponent = s_exponent - d.column_exponent[l];
            result.covariance[j][l] =
                scaled_by(scaled_by(s * inverse[c][i] * s, j_exponent), l_exponent);
        }
    }
}

// R^2 of a fit about the mean and about 0.
struct r_squared_pair {
    double centred;
    double uncentred;
};

// R^2 of residuals in Y's units (scaled by 2^-plain_y_exponent) against the points' Y, every
// point alike; the uncentred one only when with_uncentred says so (else NaN).
r_squared_pair plain_r_squared(const scaled_design& d, const double* y, double residual_scale,
                               double residual_sum, bool with_uncentred) {
    const std::int64_t n = d.rows;
    point_array<double> scaled_y(n, for_overwrite);
    dd_number total{0.0, 0.0};
    for (std::int64_t p = 0; p < n; ++p) {
        scaled_y[p] = scaled_by(y[p], -d.plain_y_exponent);
        total = dd_add(total, scaled_y[p]);
    }
    const dd_number mean = dd_multiply(total, dd_reciprocal(static_cast<double>(n)));
    point_array<double> spread(n, for_overwrite);
    for (std::int64_t p = 0; p < n; ++p) {
        spread[p] = dd_value(dd_add(dd_number{-mean.high, -mean.low}, scaled_y[p]));
    }
    double spread_scale = 0.0;
    const double spread_sum = scaled_squares(spread.data(), n, spread_scale);
    const double centred = one_minus_ratio(residual_scale, residual_sum, spread_scale, spread_sum);
    if (!with_uncentred) return {centred, NOT_A_NUMBER};
    double y_scale = 0.0;
    const double y_sum = scaled_squares(scaled_y.data(), n, y_scale);
    return {centred, one_minus_ratio(residual_scale, residual_sum, y_scale, y_sum)};
}

// R^2 of the weighted residuals (scaled as the design's Y) against the weighted Y: each square
// weighs 1 / sigma^2, about the weighted mean Y when centred says so, else about 0.
double weighted_r_squared(const scaled_design& d, double residual_scale, double residual_sum,
                          bool centred) {
    const std::int64_t n = d.rows;
    // Row r of the design holds Y_p w_p and w_p = 1 / sigma_share_p for its point p, so the
    // weighted mean Y (scaled) is sum w_p (Y_p w_p) / sum w_p^2.
    point_array<double> weight(n, for_overwrite);
    point_array<double> weighted_y(n, for_overwrite);
    dd_number total{0.0, 0.0};
    dd_number weight_total{0.0, 0.0};
    for (std::int64_t r = 0; r < n; ++r) {
        weight[r] = 1.0 / d.sigma_share[d.row_of[r]];
        weighted_y[r] = dd_value(dd_number{d.b[r], d.b_low[r]});
        total = dd_add(total, dd_two_product(weight[r], weighted_y[r]));
        weight_total = dd_add(weight_total, dd_two_product(weight[r], weight[r]));
    }
    if (!centred) {
        double y_scale = 0.0;
        const double y_sum = scaled_squares(weighted_y.data(), n, y_scale);
        return one_minus_ratio(residual_scale, residual_sum, y_scale, y_sum);
    }
    const double mean = dd_value(total) / dd_value(weight_total);
    point_array<double> spread(n, for_overwrite);
    for (std::int64_t r = 0; r < n; ++r) {
        spread[r] = dd_value(dd_add(dd_two_product(-weight[r], mean), weighted_y[r]));
    }
    double spread_scale = 0.0;
    const double spread_sum = scaled_squares(spread.data(), n, spread_scale);
    return one_minus_ratio(residual_scale, residual_sum, spread_scale, spread_sum);
}

// The search's figures and the residuals in the data's units, from the residuals in Y's units
// (scaled by 2^-plain_y_exponent) whose RMS, scaled alike, is rms.
void set_figures(const scaled_design& d, const double* x, const double* residual, double rms,
                 double r_squared_centred, least_squares_result& result) {
    const std::int64_t n = d.rows;
    const int e = d.plain_y_exponent;
    double signed_total = 0.0;
    for (std::int64_t p = 0; p < n; ++p) signed_total -= residual[p];
    result.figures.mean_deviation = scaled_by(std::fabs(signed_total / static_cast<double>(n)), e);
    double largest = -1.0;
    result.residuals.resize(static_cast<std::size_t>(n));
    for (std::int64_t p = 0; p < n; ++p) {
        if (std::fabs(residual[p]) > largest) {
            largest = std::fabs(residual[p]);
            result.figures.largest_point = static_cast<int>(p);
        }
        result.residuals[static_cast<std::size_t>(p)] = scaled_by(residual[p], e);
    }
    result.figures.largest_difference = scaled_by(largest, e);
    result.figures.largest_x = x[result.figures.largest_point];
    result.figures.rms_difference = rms;
    result.figures.r_squared = r_squared_centred;
}

}  // namespace

void set_coefficients(const scaled_design& d, const dd_number* solution,
                      least_squares_result& result) {
    double scaled[MAX_TERMS] = {};
    for (int c = 0; c < d.rank; ++c) {
        const int j = d.column_of[c];
        scaled[j] = dd_value(solution[c]);
        result.kept[j] = true;
    }
    for (int j = 0; j < d.columns; ++j) {
        result.coefficients[j] = scaled_by(scaled[j], d.y_exponent - d.column_exponent[j]);
        result.overflow = result.overflow || !std::isfinite(result.coefficients[j]);
    }
}

void set_statistics(const scaled_design& d, const double* x, const double* y,
                    const double* residual, const double* y_residual,
                    const double (*inverse)[MAX_TERMS], least_squares_result& result) {
    const std::int64_t n = d.rows;
    double residual_scale = 0.0;
    const double residual_sum = scaled_squares(residual, n, residual_scale);
    const double count = static_cast<double>(n);
    // Weighted residuals are in units of 2^(y_exponent - weight_exponent) of Y / sigma.
    const int figure_exponent = d.y_exponent - d.weight_exponent;
    result.rms = scaled_by(residual_scale * std::sqrt(residual_sum / count), figure_exponent);
    const std::int64_t freedom = n - d.rank;
    if (freedom > 0) {
        const double s = residual_scale * std::sqrt(residual_sum / static_cast<double>(freedom));
        result.residual_sd = scaled_by(s, figure_exponent);
        if (!result.absolute_sigma) set_uncertainties(d, s, d.y_exponent, inverse, result);
    }
    // Absolute sigmas fix the scale: s = 1, however few the points.
    if (result.absolute_sigma) set_uncertainties(d, 1.0, d.weight_exponent, inverse, result);
    const bool defined = freedom > 0 || result.absolute_sigma;
    for (int j = 0; j < d.columns; ++j) {
        if (!defined || !result.kept[j]) result.standard_errors[j] = NOT_A_NUMBER;
        for (int l = 0; l < d.columns; ++l) {
            if (!defined || !result.kept[j] || !result.kept[l]) {
                result.covariance[j][l] = NOT_A_NUMBER;
            }
        }
    }
    if (!d.weighted) {
        const r_squared_pair plain =
            plain_r_squared(d, y, residual_scale, residual_sum, !result.r_squared_centred);
        result.r_squared = result.r_squared_centred ? plain.centred : plain.uncentred;
        set_figures(d, x, residual, result.rms, plain.centred, result);
        return;
    }
    result.r_squared =
        weighted_r_squared(d, residual_scale, residual_sum, result.r_squared_centred);
    double y_scale = 0.0;
    const double y_sum = scaled_squares(y_residual, n, y_scale);
    const double y_rms = scaled_by(y_scale * std::sqrt(y_sum / count), d.plain_y_exponent);
    set_figures(d, x, y_residual, y_rms, plain_r_squared(d, y, y_scale, y_sum, false).centred,
                result);
}

}  // namespace curvfit
