// SPDX-License-Identifier: MIT
// Confidence and prediction intervals of a least-squares curve at a new X: how far the true
// curve, and a new measurement, may lie from the fitted value.
#pragma once

namespace curvfit {

// The variance of the fitted value at a new X: r^T C r, with C the coefficients' covariance
// (term_count x term_count, row-major: covariance[i * term_count + j] is Cov(c_i, c_j); a power
// left out of the fit has a row and column of zeros) and r the row of powers at that X
// (row[j] = X^(min_index + j)). Summed as sum_i r_i (sum_j C_ij r_j), in index order. For a
// positive semidefinite C the form is at least 0; a negative result from rounding is returned
// as 0. term_count >= 1.
double fitted_value_variance(const double* covariance, const double* row, int term_count);

struct interval_half_widths {
    double confidence;  // t sqrt(r^T C r): where the curve itself lies
    double prediction;  // t sqrt(s^2 + r^T C r): where a new measurement at X lies
};

// The half-widths of the two-sided intervals at level (0.95 for 95%) around the fitted value
// at a new X, t = student_t_quantile((1 + level) / 2, degrees_of_freedom): fitted value
// -/+ half-width. observation_variance is the variance of one new measurement at X: s^2 =
// RSS / (n - rank) for an unweighted fit, s^2 sigma^2 with relative sigmas and sigma^2 with
// absolute ones (degrees_of_freedom then +infinity: the scale is known). Both half-widths are
// NaN when level is not strictly between 0 and 1 or when degrees_of_freedom is not above 0 (no
// degree of freedom left: s is not defined); a NaN among the other inputs makes the half-widths
// that use it NaN.
interval_half_widths interval_half_widths_at(const double* covariance, const double* row,
                                             int term_count, double observation_variance,
                                             double level, double degrees_of_freedom);

// The two steps of interval_half_widths_at, for a curve of many X: the quantile t of the level
// once (NaN where the half-widths would be), then the half-widths at each X for that t, the
// same bits as interval_half_widths_at gives at that X.
double interval_quantile(double level, double degrees_of_freedom);
interval_half_widths interval_half_widths_for(const double* covariance, const double* row,
                                              int term_count, double observation_variance,
                                              double t);

}  // namespace curvfit
