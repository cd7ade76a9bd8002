// SPDX-License-Identifier: MIT
// What a Python caller hands the module, checked and turned into curvfit's own terms: points,
// values of X, power indices and file names; and the refusal that becomes curvfit.Refused.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "fit/workspace.h"

namespace curvfit {

// A refusal in the program's own words (with a data file's name as its bytes), raised in
// Python as curvfit.Refused, a ValueError whose message is that text.
struct refused_error {
    std::string message;
};

// Text that holds a file name's bytes, decoded as the file system's names are, so that every
// byte survives (a name that is no UTF-8 too).
pybind11::str file_system_text(const std::string& bytes);

// Makes curvfit.Refused in module and turns every refused_error thrown below it into one.
void register_refused(pybind11::module_& module);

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

// values as a float64 numpy array of the same shape, as numpy.asarray shapes it (a number is an
// array of shape ()): booleans, integers and floats of every width as numpy converts them,
// objects each as float() takes it. Throws pybind11::type_error naming the argument for text,
// complex or other values that are no real numbers, as take_points does. Values are not
// checked further: a NaN, an infinity or a zero is a value like any other.
pybind11::array real_values(pybind11::handle values, const char* argument_name);

// Sets the workspace's power range from two indices as curvfit takes them: the smaller one is
// the lowest power. Throws refused_error with curvfit's message when one lies outside
// LOWEST_INDEX to HIGHEST_INDEX.
void take_power_range(long long first_index, long long second_index, fit_workspace& workspace);

// Sets the workspace's power range from the two indices a call of function_name was given:
// both None for every power, LOWEST_INDEX to HIGHEST_INDEX, or both whole numbers, taken as
// take_power_range takes them. Throws TypeError naming both arguments when only one is given:
// fit(x, y, 2) could mean X^2..X^5 or X^2 alone, so neither is guessed. Throws as whole_number
// does for an index that is no whole number.
void take_power_indices(pybind11::handle min_index, pybind11::handle max_index,
                        const char* function_name, fit_workspace& workspace);

// A whole number given for the argument named: an int or anything with __index__, clamped to
// the range of long long. Throws TypeError naming the argument for anything else.
long long whole_number(pybind11::handle value, const char* argument_name);

// A file name as the program sees it: str (encoded as the file system encodes names, UTF-8 on
// Linux), bytes or an os.PathLike. Throws TypeError for anything else, and ValueError
// "embedded null byte", as Python's open does, for a name holding a NUL: no file is named so,
// and the system would read the name only up to it.
std::string file_name_bytes(pybind11::handle name);

// A str as UTF-8 bytes. Throws ValueError naming the argument, the codec's own error as its
// cause, for a str that UTF-8 cannot encode (one holding a lone surrogate, such as '\udcff').
std::string utf8_text(pybind11::handle text, const char* argument_name);

// A float64 numpy array of its own holding count values.
pybind11::array_t<double> float_array(const double* values, pybind11::ssize_t count);

}  // namespace curvfit
