// SPDX-License-Identifier: MIT
// A fitted power model from Python: its values at any X, and its coefficients as the records'
// reprs show them.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

namespace curvfit {

// The model's values at x, by the programs' own evaluation (model_value: each power exactly
// rounded, added from the highest down), the same bits as the fit's fitted values at its
// points. x is anything real_values takes: a float64 array of x's shape is returned, and for a
// single number (shape ()) a numpy.float64. Any value of X is evaluated: a NaN gives a NaN, and
// X = 0 with a negative power an infinity or a NaN, as the arithmetic gives them. Throws
// TypeError as real_values does.
pybind11::object model_values_at(const double* coefficients, int min_index, int term_count,
                                 pybind11::handle x);

// Values computed for an x of any shape, as numpy's functions return them: the array itself,
// and for a single number (shape ()) its numpy.float64.
pybind11::object numpy_result(const pybind11::array& values);

// The coefficients as a repr lists them, one line per power, each starting with a line feed:
// "\n  X^0  84.89955", with " ± 2.1" when standard_errors is given and the error is a number,
// and "  (left out: dependent)" for a power whose kept entry is false. Every value with 7
// significant digits, standard errors rounded to 2, their trailing zeros kept (" ± 1.0",
// " ± 220", not " ± 1" or " ± 2.2e+02"). standard_errors and kept may be null.
std::string coefficient_lines(const double* coefficients, int min_index, int term_count,
                              const double* standard_errors, const bool* kept);

// A figure as a repr shows it: 7 significant digits, written as C's %.7g writes them
// ("0.0093012", "1.234568e+09", "nan", "inf").
std::string short_figure(double value);

}  // namespace curvfit
