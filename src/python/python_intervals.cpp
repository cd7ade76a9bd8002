// SPDX-License-Identifier: MIT
// The least-squares curve's confidence and prediction intervals at any X, from Python.
#include "python/python_intervals.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fit/exact_power.h"
#include "python/python_model.h"
#include "python/python_points.h"
#include "reference/intervals.h"
#include "reference/power_model.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// Whether interval asks for the prediction interval (else the confidence interval).
bool names_prediction(py::handle interval) {
    // Compared as str, never encoded: a str UTF-8 cannot encode is another word too.
    if (PyUnicode_Check(interval.ptr())) {
        if (PyUnicode_CompareWithASCIIString(interval.ptr(), "prediction") == 0) return true;
        if (PyUnicode_CompareWithASCIIString(interval.ptr(), "confidence") == 0) return false;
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

// How far a new measurement at X scatters about the curve, for each unit of its sigma squared,
// and the degrees of freedom that scale was estimated with. Unweighted: s^2 = RSS / (n - rank)
// (a unit sigma); with relative sigmas s^2, the reduced chi-square, times the new
// measurement's sigma^2; with absolute sigmas that sigma^2 alone, with infinite freedom: the
// scale is known, not estimated.
struct measurement_scale {
    double variance;
    double degrees_of_freedom;
};

measurement_scale scale_of(const least_squares_result& fit) {
    if (fit.weighted && fit.absolute_sigma) return {1.0, std::numeric_limits<double>::infinity()};
    return {fit.residual_sd * fit.residual_sd, static_cast<double>(fit.point_count - fit.rank)};
}

// The standard deviation of a new measurement at each of the count X of shape, as sigma gives
// it (a number for every X, or one per X in x's shape): for a weighted fit's prediction
// interval, which needs it where the fit was given sigmas, and only there. Every other
// interval takes a unit sigma (so does a fit whose absolute sigmas were all taken as 1): an
// empty array.
py::array_t<double> new_measurement_sigmas(const least_squares_result& fit, bool sigmas_given,
                                           py::handle sigma, bool prediction,
                                           const std::vector<py::ssize_t>& shape,
                                           py::ssize_t count) {
    if (sigma.is_none()) {
        if (prediction && sigmas_given) {
            throw py::value_error(
                "a weighted fit's prediction interval needs sigma: the standard deviation of a "
                "new measurement at each X, in Y's units");
        }
        return py::array_t<double>(0);
    }
    if (!fit.weighted) {
        throw py::type_error(
            "sigma is for a weighted fit's prediction interval: this fit has no "
            "sigmas, and its residuals give the scatter");
    }
    if (!prediction) {
        throw py::type_error(
            "sigma is for a prediction interval: the curve's confidence "
            "interval needs none");
    }
    auto sigmas = py::array_t<double, py::array::c_style>::ensure(real_values(sigma, "sigma"));
    if (!sigmas) throw py::error_already_set();
    const std::vector<py::ssize_t> given(sigmas.shape(), sigmas.shape() + sigmas.ndim());
    if (!given.empty() && given != shape) {
        throw py::value_error("sigma must be a number or an array of x's shape " +
                              py::repr(py::tuple(py::cast(shape))).cast<std::string>() +
                              ", not of shape " +
                              py::repr(py::tuple(py::cast(given))).cast<std::string>());
    }
    for (py::ssize_t i = 0; i < sigmas.size(); ++i) {
        const double value = sigmas.data()[i];
        if (!(value > 0.0 && std::isfinite(value))) {
            throw py::value_error("sigma holds " + py::repr(py::float_(value)).cast<std::string>() +
                                  ": a standard deviation is a finite number above 0");
        }
    }
    if (given.empty()) {
        py::array_t<double> every(count);
        std::fill(every.mutable_data(), every.mutable_data() + count, sigmas.data()[0]);
        return every;
    }
    return sigmas;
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

py::tuple interval_values_at(const least_squares_result& fit, bool sigmas_given, py::handle x,
                             py::handle interval, py::handle level, py::handle sigma) {
    const bool prediction = names_prediction(interval);
    const double share = interval_level(level);
    const auto values = py::array_t<double, py::array::c_style>::ensure(real_values(x, "x"));
    if (!values) throw py::error_already_set();
    const std::vector<py::ssize_t> shape(values.shape(), values.shape() + values.ndim());
    const py::ssize_t count = values.size();
    const py::array_t<double> sigmas =
        new_measurement_sigmas(fit, sigmas_given, sigma, prediction, shape, count);
    py::array_t<double> value(shape);
    py::array_t<double> lower(shape);
    py::array_t<double> upper(shape);
    double covariance[MAX_TERMS * MAX_TERMS];
    kept_covariance(fit, covariance);
    const measurement_scale scale = scale_of(fit);
    const double* given = values.data();
    const double* new_sigma = sigmas.size() == 0 ? nullptr : sigmas.data();
    double* centre = value.mutable_data();
    double* below = lower.mutable_data();
    double* above = upper.mutable_data();
    {
        const py::gil_scoped_release unlocked;
        const double t = interval_quantile(share, scale.degrees_of_freedom);
        for (py::ssize_t i = 0; i < count; ++i) {
            double row[MAX_TERMS];
            for (int j = 0; j < fit.term_count; ++j) {
                row[j] = exact_power(given[i], fit.min_index + j);
            }
            const double spread = new_sigma == nullptr ? 1.0 : new_sigma[i] * new_sigma[i];
            const interval_half_widths half = interval_half_widths_for(
                covariance, row, fit.term_count, scale.variance * spread, t);
            const double width = prediction ? half.prediction : half.confidence;
            centre[i] = model_value(fit.coefficients, fit.min_index, fit.term_count, given[i]);
            below[i] = centre[i] - width;
            above[i] = centre[i] + width;
        }
    }
    return py::make_tuple(numpy_result(value), numpy_result(lower), numpy_result(upper));
}

}  // namespace curvfit
