// SPDX-License-Identifier: MIT
// The least-squares reference from Python: every figure the companions print for a power range.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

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

// A least-squares fit as curvfit.LeastSquares holds it: every figure, and the points it was
// fitted to, which plot() draws, with their sigmas for a weighted fit (else none).
struct python_least_squares : least_squares_result {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> sigma;
};

// A fit the companions computed of the fit.point_count points x, y (with sigma, their standard
// deviations, for a weighted fit; nullptr for none), as a curvfit.LeastSquares record; None
// when it was refused (a range the search refused has none).
pybind11::object least_squares_record(const least_squares_result& fit, const double* x,
                                      const double* y, const double* sigma = nullptr);

// Defines the class curvfit.LeastSquares in module.
void define_least_squares_class(pybind11::module_& module);

}  // namespace curvfit
