// SPDX-License-Identifier: MIT
// The least-squares curve's confidence and prediction intervals at any X, from Python.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "reference/least_squares.h"

namespace curvfit {

// The covariance matrix of fit's coefficients as a float64 array of shape (term_count,
// term_count), X^min_index first: NaN in the rows and columns of a power left out, and
// everywhere when s is undefined (no more points than the rank).
pybind11::array_t<double> covariance_array(const least_squares_result& fit);

// (value, lower, upper) at x: the least-squares model's value, as model_values_at gives it, and
// the bounds of the two-sided interval at level around it, the one interval names:
// "confidence" (where the true curve lies) or "prediction" (where a new measurement at X
// lies), with the Student-t quantile of n - rank degrees of freedom (the normal quantile for
// absolute sigmas, whose scale is known). A new measurement scatters by s^2 unweighted; the
// prediction interval of a fit given sigmas (sigmas_given) needs sigma, the new measurement's
// standard deviation (a number, or one per X in x's shape): s^2 sigma^2 with relative sigmas,
// sigma^2 with absolute ones (sigma 1 unless given for a fit that took every sigma as 1). Each
// result a float64 array of x's shape, or a numpy.float64 for a single number. Bounds are NaN where
// the intervals are not defined: no degree of freedom left, or a NaN among the values they use.
// Throws ValueError for another interval word, a level not strictly between 0 and 1 (a NaN too), a
// weighted fit's prediction interval without sigma and a sigma of another shape or not a finite
// number above 0; TypeError for a level that is no real number, a sigma given to an unweighted fit
// or a confidence interval, and for x or sigma as model_values_at takes x.
pybind11::tuple interval_values_at(const least_squares_result& fit, bool sigmas_given,
                                   pybind11::handle x, pybind11::handle interval,
                                   pybind11::handle level, pybind11::handle sigma);

}  // namespace curvfit
