// SPDX-License-Identifier: MIT
// The numbers a Python caller hands the module, checked and turned into curvfit's own terms
// (points, standard deviations, values of X, each read as float64), and the arrays the module
// hands back.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "fit/workspace.h"
#include "reference/least_squares.h"

namespace curvfit {

// Fills workspace.data_set and point_count from x and y: each any sequence of real numbers
// or a one-dimensional numpy array of them, read as float64. Throws pybind11::value_error
// (ValueError) when the two differ in length, hold more than MAX_POINTS points, a NaN or an
// infinity, or an X practically zero (which curvfit's reader leaves out), and
// pybind11::type_error for text, complex or other values that are no real numbers. No points
// at all is the program's refusal "No data points in data file NAME".
void take_points(pybind11::handle x, pybind11::handle y, const std::string& data_file_name,
                 fit_workspace& workspace);

// x and y checked as take_points checks them, into xs and ys, however many points they hold.
void take_point_values(pybind11::handle x, pybind11::handle y, const std::string& data_file_name,
                       std::vector<double>& xs, std::vector<double>& ys);

// sigma, a sequence or one-dimensional array of point_count standard deviations, into sigmas.
// Throws ValueError when their number is not point_count or one is not a finite number above
// 0 ("sigma[2] is 0.0: ..."), TypeError as take_points does for values that are no numbers.
void take_sigma_values(pybind11::handle sigma, pybind11::ssize_t point_count,
                       std::vector<double>& sigmas);

// The weights of a least-squares fit of point_count points, their sigmas held in sigmas: those
// of sigma (None: none) as take_sigma_values takes them, or, without sigma, for absolute_sigma
// every Y's standard deviation 1, as scipy's curve_fit takes it; unweighted otherwise.
point_weights take_weights(pybind11::handle sigma, bool absolute_sigma,
                           pybind11::ssize_t point_count, std::vector<double>& sigmas);

// values as a float64 numpy array of the same shape, as numpy.asarray shapes it (a number is an
// array of shape ()): booleans, integers and floats of every width as numpy converts them,
// objects each as float() takes it. Throws pybind11::type_error naming the argument for text,
// complex or other values that are no real numbers, as take_points does. Values are not
// checked further: a NaN, an infinity or a zero is a value like any other.
pybind11::array real_values(pybind11::handle values, const char* argument_name);

// A float64 numpy array of its own holding count values.
pybind11::array_t<double> float_array(const double* values, pybind11::ssize_t count);

}  // namespace curvfit
