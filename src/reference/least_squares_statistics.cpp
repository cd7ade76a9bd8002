// SPDX-License-Identifier: MIT
// The coefficients and statistics of a least-squares solution.
#include "reference/least_squares_statistics.h"

#include <cmath>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"
#include "reference/refinement.h"

namespace curvfit {
namespace {

// Up to this condition number the standard errors come from R^-1 alone, to 12 digits or more.
constexpr double PLAIN_ERRORS_CONDITION = 1e3;
// A standard error is wanted to a double's precision, not beyond.
constexpr double ERROR_SETTLED_SHARE = 0x1p-56;

// 1 - (a_scale^2 a_sum) / (b_scale^2 b_sum), NaN when the denominator is 0.
double one_minus_ratio(double a_scale, double a_sum, double b_scale, double b_sum) {
    if (b_scale == 0.0) return NOT_A_NUMBER;
    const double q = a_scale / b_scale;
    return 1.0 - q * q * (a_sum / b_sum);
}

// s sqrt(((A^T A)^-1)_jj) for each kept power j: ((A^T A)^-1)_jj is the squared length of
// row j of R^-1 where that carries 12 digits and more (R's error is about the condition number
// times a double's rounding), else from the same refinement as the solution with b = 0 and
// c = -e_j.
void set_standard_errors(const scaled_design& d, double s, least_squares_result& result) {
    const bool refined_errors = !(result.condition <= PLAIN_ERRORS_CONDITION);
    double inverse[MAX_TERMS][MAX_TERMS] = {};
    for (int c = 0; c < d.rank && !refined_errors; ++c) {
        double unit[MAX_TERMS] = {};
        unit[c] = 1.0;
        solve_upper(d, unit);
        for (int i = 0; i < d.rank; ++i) inverse[i][c] = unit[i];
    }
    const double zero[MAX_POINTS] = {};
    for (int c = 0; c < d.rank; ++c) {
        double diagonal_root = 0.0;
        if (refined_errors) {
            dd_number column[MAX_TERMS];
            result.not_converged =
                !refine(d, zero, c, ERROR_SETTLED_SHARE, column) || result.not_converged;
            diagonal_root = std::sqrt(std::fabs(dd_value(column[c])));
        } else {
            diagonal_root = length_of(inverse[c], 0, d.rank);
        }
        const int j = d.column_of[c];
        result.standard_errors[j] =
            scaled_by(s * diagonal_root, d.y_exponent - d.column_exponent[j]);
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
                    const double* residual, least_squares_result& result) {
    const int n = d.rows;
    double residual_scale = 0.0;
    const double residual_sum = scaled_squares(residual, n, residual_scale);
    const double count = static_cast<double>(n);
    result.rms = scaled_by(residual_scale * std::sqrt(residual_sum / count), d.y_exponent);
    const int freedom = n - d.rank;
    if (freedom > 0) {
        const double s = residual_scale * std::sqrt(residual_sum / freedom);
        result.residual_sd = scaled_by(s, d.y_exponent);
        set_standard_errors(d, s, result);
    }
    for (int j = 0; j < d.columns; ++j) {
        if (freedom <= 0 || !result.kept[j]) result.standard_errors[j] = NOT_A_NUMBER;
    }
    const double centred = set_r_squared(d, y, residual_scale, residual_sum, result);
    set_figures(d, x, residual, centred, result);
}

}  // namespace curvfit
