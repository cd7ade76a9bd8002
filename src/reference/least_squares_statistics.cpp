// SPDX-License-Identifier: MIT
// The coefficients and statistics of a least-squares solution.
#include "reference/least_squares_statistics.h"

#include <cmath>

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
// powers, in the powers' own order and the data's units.
void set_uncertainties(const scaled_design& d, double s, const double (*inverse)[MAX_TERMS],
                       least_squares_result& result) {
    for (int c = 0; c < d.rank; ++c) {
        const int j = d.column_of[c];
        const int j_exponent = d.y_exponent - d.column_exponent[j];
        result.standard_errors[j] = scaled_by(s * std::sqrt(std::fabs(inverse[c][c])), j_exponent);
        for (int i = 0; i < d.rank; ++i) {
            const int l = d.column_of[i];
            const int l_exponent = d.y_exponent - d.column_exponent[l];
            result.covariance[j][l] =
                scaled_by(scaled_by(s * inverse[c][i] * s, j_exponent), l_exponent);
        }
    }
}

// R^2 about the mean Y and about 0, from Y scaled as the design's; sets r_squared as the
// powers ask and returns the one about the mean.
double set_r_squared(const scaled_design& d, const double* y, double residual_scale,
                     double residual_sum, least_squares_result& result) {
    const int n = d.rows;
    double scaled_y[MAX_POINTS];
    dd_number total{0.0, 0.0};
    for (int p = 0; p < n; ++p) {
        scaled_y[p] = scaled_by(y[p], -d.y_exponent);
        total = dd_add(total, scaled_y[p]);
    }
    const dd_number mean = dd_multiply(total, dd_reciprocal(static_cast<double>(n)));
    double spread[MAX_POINTS];
    for (int p = 0; p < n; ++p) {
        spread[p] = dd_value(dd_add(dd_number{-mean.high, -mean.low}, scaled_y[p]));
    }
    double spread_scale = 0.0;
    const double spread_sum = scaled_squares(spread, n, spread_scale);
    double y_scale = 0.0;
    const double y_sum = scaled_squares(scaled_y, n, y_scale);
    const double centred = one_minus_ratio(residual_scale, residual_sum, spread_scale, spread_sum);
    result.r_squared = result.r_squared_centred
                           ? centred
                           : one_minus_ratio(residual_scale, residual_sum, y_scale, y_sum);
    return centred;
}

// The search's figures and the residuals in the data's units, from the same residuals.
void set_figures(const scaled_design& d, const double* x, const double* residual,
                 double r_squared_centred, least_squares_result& result) {
    const int n = d.rows;
    double signed_total = 0.0;
    for (int p = 0; p < n; ++p) signed_total -= residual[p];
    result.figures.mean_deviation =
        scaled_by(std::fabs(signed_total / static_cast<double>(n)), d.y_exponent);
    double largest = -1.0;
    for (int p = 0; p < n; ++p) {
        if (std::fabs(residual[p]) > largest) {
            largest = std::fabs(residual[p]);
            result.figures.largest_point = p;
        }
        result.residuals[p] = scaled_by(residual[p], d.y_exponent);
    }
    result.figures.largest_difference = scaled_by(largest, d.y_exponent);
    result.figures.largest_x = x[result.figures.largest_point];
    result.figures.rms_difference = result.rms;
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
                    const double* residual, const double (*inverse)[MAX_TERMS],
                    least_squares_result& result) {
    const int n = d.rows;
    double residual_scale = 0.0;
    const double residual_sum = scaled_squares(residual, n, residual_scale);
    const double count = static_cast<double>(n);
    result.rms = scaled_by(residual_scale * std::sqrt(residual_sum / count), d.y_exponent);
    const int freedom = n - d.rank;
    if (freedom > 0) {
        const double s = residual_scale * std::sqrt(residual_sum / freedom);
        result.residual_sd = scaled_by(s, d.y_exponent);
        set_uncertainties(d, s, inverse, result);
    }
    for (int j = 0; j < d.columns; ++j) {
        if (freedom <= 0 || !result.kept[j]) result.standard_errors[j] = NOT_A_NUMBER;
        for (int l = 0; l < d.columns; ++l) {
            if (freedom <= 0 || !result.kept[j] || !result.kept[l]) {
                result.covariance[j][l] = NOT_A_NUMBER;
            }
        }
    }
    const double centred = set_r_squared(d, y, residual_scale, residual_sum, result);
    set_figures(d, x, residual, centred, result);
}

}  // namespace curvfit
