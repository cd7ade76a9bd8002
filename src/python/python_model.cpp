// SPDX-License-Identifier: MIT
// A fitted power model from Python: its values at any X, and its coefficients as the records'
// reprs show them.
#include "python/python_model.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "python/python_points.h"
#include "reference/power_model.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// The digits a repr gives: a coefficient or figure as a report prints it, a standard error
// with enough to say how far the coefficient is known.
constexpr int FIGURE_DIGITS = 7;
constexpr int ERROR_DIGITS = 2;

std::string significant(double value, int digits) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

// The value rounded to digits significant digits, correctly, from its exact binary value.
double rounded(double value, int digits) {
    const std::string text = significant(value, digits);
    double result = value;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// A standard error with digits significant digits, trailing zeros kept, since they are
// digits of the error too: 1.0, 0.075, 22, 1.2e+09 (not 1 for 1.006 at 2 digits).
std::string error_figure(double error, int digits) {
    const double value = rounded(error, digits);
    if (!std::isfinite(value) || value == 0.0) return short_figure(value);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    char text[32];
    const bool plain = exponent >= -4 && exponent < FIGURE_DIGITS;
    const auto end = plain
                         ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                         std::max(0, digits - 1 - exponent))
                         : std::to_chars(text, text + sizeof text, value,
                                         std::chars_format::scientific, digits - 1);
    return std::string(text, end.ptr);
}

}  // namespace

py::object model_values_at(const double* coefficients, int min_index, int term_count,
                           py::handle x) {
    const auto values = py::array_t<double, py::array::c_style>::ensure(real_values(x, "x"));
    if (!values) throw py::error_already_set();
    const std::vector<py::ssize_t> shape(values.shape(), values.shape() + values.ndim());
    py::array_t<double> model(shape);
    const double* given = values.data();
    double* result = model.mutable_data();
    const py::ssize_t count = values.size();
    {
        const py::gil_scoped_release unlocked;
        for (py::ssize_t i = 0; i < count; ++i) {
            result[i] = model_value(coefficients, min_index, term_count, given[i]);
        }
    }
    return numpy_result(model);
}

py::object numpy_result(const py::array& values) {
    if (values.ndim() == 0) return values[py::tuple()];
    return values;
}

std::string coefficient_lines(const double* coefficients, int min_index, int term_count,
                              const double* standard_errors, const bool* kept) {
    std::vector<std::string> labels;
    std::vector<std::string> values;
    std::size_t label_width = 0;
    std::size_t value_width = 0;
    for (int j = 0; j < term_count; ++j) {
        labels.push_back("X^" + std::to_string(min_index + j));
        values.push_back(short_figure(coefficients[j]));
        label_width = std::max(label_width, labels.back().size());
        value_width = std::max(value_width, values.back().size());
    }
    std::string lines;
    for (int j = 0; j < term_count; ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        lines += "\n  " + labels[at] + std::string(label_width - labels[at].size() + 2, ' ');
        lines += std::string(value_width - values[at].size(), ' ') + values[at];
        if (kept != nullptr && !kept[j]) {
            lines += "  (left out: dependent)";
        } else if (standard_errors != nullptr && !std::isnan(standard_errors[j])) {
            lines += " \u00b1 " + error_figure(standard_errors[j], ERROR_DIGITS);
        }
    }
    return lines;
}

std::string short_figure(double value) {
    return significant(value, FIGURE_DIGITS);
}

}  // namespace curvfit
