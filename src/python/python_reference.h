// SPDX-License-Identifier: MIT
// The least-squares reference from Python: every figure the companions print for a power range.
#pragma once

#include <pybind11/pybind11.h>

#include "reference/least_squares.h"

namespace curvfit {

// The least-squares fit of the powers min_index..max_index (in either order; both None: every
// power) to the points, any number of them, as a curvfit.LeastSquares record: weighted by
// sigma (None: every point alike; absolute_sigma alone: every sigma 1), the covariance scaled
// by the reduced chi-square unless absolute_sigma. Throws as take_point_values,
// take_sigma_values and take_power_indices do.
pybind11::object run_least_squares(pybind11::handle x, pybind11::handle y,
                                   pybind11::handle min_index, pybind11::handle max_index,
                                   pybind11::handle sigma, bool absolute_sigma);

// A fit the companions computed, as a curvfit.LeastSquares record; None when it was refused
// (a range the search refused has none).
pybind11::object least_squares_record(const least_squares_result& fit);

// Defines the class curvfit.LeastSquares in module.
void define_least_squares_class(pybind11::module_& module);

}  // namespace curvfit
