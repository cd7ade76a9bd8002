// SPDX-License-Identifier: MIT
// The figures of a least-squares solution: its coefficients, the standard errors, s, the RMS,
// R^2 and the search's own figures, each unscaled to the data's units.
#pragma once

#include "reference/double_double.h"
#include "reference/least_squares.h"
#include "reference/scaled_design.h"

namespace curvfit {

// The coefficients of the solution (of the kept columns of the factorised d, in working
// order) in the powers' own order, and which powers were kept; overflow when one is beyond the
// range of doubles.
void set_coefficients(const scaled_design& d, const dd_number* solution,
                      least_squares_result& result);

// Every figure built on the residuals (in the points' own order, scaled units) of the points
// x, y and on inverse, (A^T A)^-1 of the kept columns (normal_inverse): rms, residual_sd,
// standard_errors and covariance (NaN where undefined), r_squared, figures and residuals.
// y_residual holds the same residuals in Y's units (residuals_in_y_units) for a weighted
// design, and is residual itself for an unweighted one. result.absolute_sigma says whether
// the covariance takes the weights as they stand.
void set_statistics(const scaled_design& d, const double* x, const double* y,
                    const double* residual, const double* y_residual,
                    const double (*inverse)[MAX_TERMS], least_squares_result& result);

}  // namespace curvfit
