// SPDX-License-Identifier: MIT
// The least-squares curve's confidence and prediction intervals at any X, from Python.
#include "python/python_intervals.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fit/exact_power.h"
#include "python/python_input.h"
#include "python/python_model.h"
#include "reference/intervals.h"
#include "reference/power_model.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// Whether interval asks for the prediction interval (else the confidence interval).
bool names_prediction(py::handle interval) {
    if (PyUnicode_Check(interval.ptr())) {
        const std::string word = interval.cast<std::string>();
        if (word == "prediction") return true;
        if (word == "confidence") return false;
    }
    throw py::value_error("interval must be 'confidence' or 'prediction', not " +
                          py::repr(interval).cast<std::string>());
}

// The level as a share strictly between 0 and 1 (0.95 for 95%).
double interval_level(py::handle level) {
    const double share = PyFloat_AsDouble(level.ptr());
    if (share == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw py::type_error("level must be a real number, not " +
                             py::repr(level).cast<std::string>());
    }
    if (!(share > 0.0 && share < 1.0)) {
        throw py::value_error("level must lie strictly between 0 and 1 (0.95 for 95%), not " +
                              py::repr(level).cast<std::string>());
    }
    return share;
}

// The covariance as the intervals take it: the kept powers' entries, and zeros in the rows
// and columns of a power left out, whose coefficient is exactly 0 and so adds no variance.
void kept_covariance(const least_squares_result& fit, double* covariance) {
    const int n = fit.term_count;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            covariance[i * n + j] = fit.kept[i] && fit.kept[j] ? fit.covariance[i][j] : 0.0;
        }
    }
}

// How far a new measurement at X scatters about the curve, and the degrees of freedom its
// scale was estimated with: s^2 from the residuals, with n - rank.
struct measurement_scatter {
    double variance;
    double degrees_of_freedom;
};

measurement_scatter scatter_of(const least_squares_result& fit) {
    return {fit.residual_sd * fit.residual_sd, static_cast<double>(fit.point_count - fit.rank)};
}

}  // namespace

py::array_t<double> covariance_array(const least_squares_result& fit) {
    const auto n = static_cast<py::ssize_t>(fit.term_count);
    py::array_t<double> matrix({n, n});
    double* entries = matrix.mutable_data();
    for (int i = 0; i < fit.term_count; ++i) {
        std::memcpy(entries + i * fit.term_count, fit.covariance[i],
                    static_cast<std::size_t>(fit.term_count) * sizeof(double));
    }
    return matrix;
}

py::tuple interval_values_at(const least_squares_result& fit, py::handle x, py::handle interval,
                             py::handle level) {
    const bool prediction = names_prediction(interval);
    const double share = interval_level(level);
    const auto values = py::array_t<double, py::array::c_style>::ensure(real_values(x, "x"));
    if (!values) throw py::error_already_set();
    const std::vector<py::ssize_t> shape(values.shape(), values.shape() + values.ndim());
    py::array_t<double> value(shape);
    py::array_t<double> lower(shape);
    py::array_t<double> upper(shape);
    double covariance[MAX_TERMS * MAX_TERMS];
    kept_covariance(fit, covariance);
    const measurement_scatter scatter = scatter_of(fit);
    const double* given = values.data();
    double* centre = value.mutable_data();
    double* below = lower.mutable_data();
    double* above = upper.mutable_data();
    const py::ssize_t count = values.size();
    {
        const py::gil_scoped_release unlocked;
        for (py::ssize_t i = 0; i < count; ++i) {
            double row[MAX_TERMS];
            for (int j = 0; j < fit.term_count; ++j) {
                row[j] = exact_power(given[i], fit.min_index + j);
            }
            const interval_half_widths half =
                interval_half_widths_at(covariance, row, fit.term_count, scatter.variance, share,
                                        scatter.degrees_of_freedom);
            const double width = prediction ? half.prediction : half.confidence;
            centre[i] = model_value(fit.coefficients, fit.min_index, fit.term_count, given[i]);
            below[i] = centre[i] - width;
            above[i] = centre[i] + width;
        }
    }
    return py::make_tuple(numpy_result(value), numpy_result(lower), numpy_result(upper));
}

}  // namespace curvfit
