// SPDX-License-Identifier: MIT
// The least-squares reference from Python: every figure the companions print for a power range.
#include "python/python_reference.h"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "python/python_input.h"
#include "python/python_intervals.h"
#include "python/python_model.h"
#include "python/python_points.h"
#include "reference/least_squares_warnings.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// How the points weighed, as the repr names it: nothing when alike; a weighted fit's RMS and
// R^2 are those of the residuals over their sigmas, which the reader must know.
const char* weighting_text(const least_squares_result& fit) {
    // An unweighted fit adds no text to the repr. A fit given absolute_sigma without sigma does,
    // because take_weights hands it sigmas of 1 and so counts it among the weighted ones.
    if (!fit.weighted) return "";
    return fit.absolute_sigma ? ", weighted by absolute sigmas" : ", weighted by sigmas";
}

// Builds the header on one line, then appends coefficient_lines and the closing bracket. A fit of
// three powers that lost one as dependent reads "rank 2 of 3" there, so a reduced rank shows
// without opening the warnings.
std::string least_squares_repr(const least_squares_result& fit) {
    // Counted from the same call that serves the warnings property, so the number shown equals the
    // length of that list.
    const std::size_t warning_count = least_squares_warnings(fit).size();
    std::string text = "<curvfit.LeastSquares " + powers_text(fit.min_index, fit.max_index) +
                       weighting_text(fit) + ": RMS " + short_figure(fit.rms) + ", R^2 " +
                       short_figure(fit.r_squared) +
                       (fit.r_squared_centred ? " (centred)" : " (uncentred)") + ", rank " +
                       std::to_string(fit.rank) + " of " + std::to_string(fit.term_count);
    // Without warnings the header ends at the rank; one gives ", 1 warning", two give ", 2
    // warnings".
    if (warning_count > 0) {
        text +=
            ", " + std::to_string(warning_count) + (warning_count == 1 ? " warning" : " warnings");
    }
    return text +
           coefficient_lines(fit.coefficients, fit.min_index, fit.term_count, fit.standard_errors,
                             fit.kept) +
           ">";
}

}  // namespace

// Checks the powers first, then the points, then sigma, so with several bad arguments the error
// names the earliest of these. Everything is copied into C++ vectors before the fit, and the
// Python record is made only after it.
py::object run_least_squares(py::handle x, py::handle y, py::handle min_index, py::handle max_index,
                             py::handle sigma, bool absolute_sigma) {
    // Only the power range of this workspace is set and read: it is not cleared first.
    const auto powers = std::make_unique_for_overwrite<fit_workspace>();
    // Must come before any read of powers: the workspace was allocated without initialisation, and
    // min_index and max_index hold no usable values until this call sets them.
    take_power_indices(min_index, max_index, "least_squares", *powers);
    std::vector<double> xs;
    std::vector<double> ys;
    // No file is behind these points, so "data" stands as the name in the refusal for no points at
    // all.
    take_point_values(x, y, "data", xs, ys);
    const auto count = static_cast<py::ssize_t>(xs.size());
    std::vector<double> sigmas;
    // The weights point into sigmas and do not own it, so sigmas must be neither resized nor moved
    // until the fit has returned. With sigma None and absolute_sigma set, three points give {1, 1,
    // 1}; with neither, the pointer is null and the fit is unweighted.
    const point_weights weights = take_weights(sigma, absolute_sigma, count, sigmas);
    const auto fit = std::make_unique<least_squares_result>();
    {
        // Other Python threads may run during the fit, and even change the caller's arrays, since
        // the fit reads only the copies in xs, ys and sigmas. The block ends before the throw and
        // the cast below, because making Python objects needs the lock again.
        const py::gil_scoped_release unlocked;
        *fit = fit_least_squares(xs.data(), ys.data(), count, powers->min_index, powers->max_index,
                                 weights);
    }
    // The points and sigmas were checked: finite, none practically zero, at least one.
    if (!fit->ok) throw refused_error{least_squares_refusal_text(fit->refusal)};
    // Drops the ones that take_weights filled in for absolute_sigma alone, so that the record's
    // sigma reads None and _interval sees no given sigmas. This has to wait until the fit is done,
    // as weights points into this vector; fit->weighted keeps its value.
    if (sigma.is_none()) sigmas.clear();
    // The base part comes first in the braces, then x, y and sigma in the order the struct
    // declares them. Swapping two of the vectors would still compile.
    return py::cast(
        python_least_squares{std::move(*fit), std::move(xs), std::move(ys), std::move(sigmas)});
}

// Copies the fit and the points where run_least_squares moves them, because the caller goes on
// using its own: run_scan makes one record per row from the same x and y.
py::object least_squares_record(const least_squares_result& fit, const double* x, const double* y,
                                const double* sigma) {
    if (!fit.ok) return py::none();
    // This count is the length read from x, y and sigma alike, so each array passed must hold at
    // least fit.point_count values.
    const auto count = static_cast<std::size_t>(fit.point_count);
    std::vector<double> sigmas;
    // A null sigma leaves the vector empty, which is how the record says that no standard
    // deviations were given.
    if (sigma != nullptr) sigmas.assign(sigma, sigma + count);
    // A pair of pointers in braces selects the vector's range constructor, so {x, x + count}
    // copies count values; it is not a list of two elements.
    return py::cast(python_least_squares{fit, {x, x + count}, {y, y + count}, std::move(sigmas)});
}

// Has to run before the first record is cast to Python, since pybind11 cannot convert a type that
// is not registered. No constructor is defined, so Python code gets records only from the module's
// functions. The properties have no setters, and those built with float_array return a new copy at
// each access, so writing into such an array leaves the record as it was.
void define_least_squares_class(py::module_& module) {
    using record = python_least_squares;
    py::class_<record>(module, "LeastSquares",
                       "The least-squares fit of a power range, every figure as curvfit-scan\n"
                       "--json and curvfit-plot --json give it, at full precision: the smallest\n"
                       "sum of squared differences any coefficients of these powers reach.")
        .def_property_readonly(
            "min_index", [](const record& fit) { return fit.min_index; },
            "The lowest power of X in the model.")
        .def_property_readonly(
            "max_index", [](const record& fit) { return fit.max_index; },
            "The highest power of X in the model.")
        .def_property_readonly(
            "powers",
            [](const record& fit) {
                // Counts up from min_index, matching the order of coefficients: min_index -2 with
                // 4 terms gives (-2, -1, 0, 1). Powers left out as dependent are listed too, so
                // the tuple is as long as coefficients.
                py::tuple powers(static_cast<std::size_t>(fit.term_count));
                for (int j = 0; j < fit.term_count; ++j) {
                    powers[static_cast<std::size_t>(j)] = py::int_(fit.min_index + j);
                }
                return powers;
            },
            "The powers of X, lowest first: (min_index, ..., max_index).")
        .def_property_readonly(
            "coefficients",
            [](const record& fit) { return float_array(fit.coefficients, fit.term_count); },
            "The coefficients of the smallest sum of squared differences, X^min_index first,\n"
            "a float64 array; 0 for a power left out as dependent on the others, an infinity\n"
            "for one beyond the range of doubles (a warning says so).")
        .def_property_readonly(
            "standard_errors",
            [](const record& fit) { return float_array(fit.standard_errors, fit.term_count); },
            "sqrt(s^2 * ((A^T A)^-1)_jj) for each coefficient, a float64 array; NaN for a\n"
            "power left out, and for every power when s is undefined.")
        .def_property_readonly(
            "covariance", [](const record& fit) { return covariance_array(fit); },
            "The covariance matrix of the coefficients, s^2 (A^T A)^-1, a\n"
            "float64 array of shape (terms, terms), X^min_index first; its\n"
            "diagonal is standard_errors squared. NaN in the row and column\n"
            "of a power left out, and everywhere when s is undefined.")
        .def_property_readonly(
            "residual_sd", [](const record& fit) { return fit.residual_sd; },
            "s = sqrt(RSS / (n - rank)); NaN when there are no more points than the rank.\n"
            "Weighted, RSS is chi^2 = sum ((y - model) / sigma)^2: s^2 is the reduced chi-square.")
        .def_property_readonly(
            "rms", [](const record& fit) { return fit.rms; },
            "sqrt(RSS / n); weighted, sqrt(chi^2 / n).")
        .def_property_readonly(
            "r_squared", [](const record& fit) { return fit.r_squared; },
            "R^2: centred, 1 - RSS / sum (y - mean y)^2, when X^0 is among the powers, else\n"
            "uncentred, 1 - RSS / sum y^2 (as reference sets certify a model without a\n"
            "constant); NaN when the denominator is 0. r_squared_kind says which.")
        .def_property_readonly(
            "r_squared_kind",
            [](const record& fit) { return fit.r_squared_centred ? "centred" : "uncentred"; },
            "'centred' or 'uncentred': how r_squared was taken.")
        .def_property_readonly(
            "rank", [](const record& fit) { return fit.rank; },
            "The number of powers kept: the number of powers unless some are dependent on\n"
            "the others over these X values.")
        .def_property_readonly(
            "condition", [](const record& fit) { return fit.condition; },
            "The 2-norm condition number of the design of the kept powers, each column scaled\n"
            "to length 1: the coefficients carry about 16 - log10(condition) reliable digits.")
        .def_property_readonly(
            "warnings", [](const record& fit) { return least_squares_warnings(fit); },
            "The warnings the companions print, one sentence each: dependent\n"
            "powers, as many terms as points, an ill-conditioned design, a\n"
            "refinement that did not settle, a coefficient beyond doubles.")
        .def_property_readonly(
            "residuals",
            [](const record& fit) {
                // The length comes from point_count and not from the vector, which must therefore
                // hold at least that many residuals.
                return float_array(fit.residuals.data(), static_cast<py::ssize_t>(fit.point_count));
            },
            "y - model at each point, computed with twice a double's precision.")
        .def_property_readonly(
            "leverages",
            [](const record& fit) {
                // Also read by point_count, so entry p belongs to the same point as residuals[p].
                // A residual of 0.3 at leverage 0.4 gives a leave-one-out error of 0.3 / 0.6 =
                // 0.5.
                return float_array(fit.leverages.data(), static_cast<py::ssize_t>(fit.point_count));
            },
            "The leverage of each point, the diagonal of the hat matrix A (A^T A)^-1 A^T of the\n"
            "kept powers (of the weighted design with sigma): between 0 and 1, summing to rank;\n"
            "residuals / (1 - leverages) are the leave-one-out prediction errors.")
        .def_property_readonly(
            "weighted", [](const record& fit) { return fit.weighted; },
            "Whether the fit weighed each point by 1 / sigma^2 (sigma given, or absolute_sigma).")
        .def_property_readonly(
            "absolute_sigma", [](const record& fit) { return fit.absolute_sigma; },
            "Whether the sigmas were taken as the points' standard deviations as they stand:\n"
            "then the standard errors are not scaled by the reduced chi-square.")
        .def_property_readonly(
            "x",
            [](const record& fit) {
                // These are the values as the fit read them: integers passed in come back as
                // float64.
                return float_array(fit.x.data(), static_cast<py::ssize_t>(fit.x.size()));
            },
            "The X of the points fitted, a float64 array.")
        .def_property_readonly(
            "y",
            [](const record& fit) {
                return float_array(fit.y.data(), static_cast<py::ssize_t>(fit.y.size()));
            },
            "The Y of the points fitted, a float64 array.")
        .def_property_readonly(
            "sigma",
            [](const record& fit) -> py::object {
                // An empty vector can only mean that no sigmas were given, because a fit without
                // points is refused earlier. A fit with absolute_sigma alone gives None here
                // although weighted is True. The lambda names its return type because the two
                // returns differ in type.
                if (fit.sigma.empty()) return py::none();
                return float_array(fit.sigma.data(), static_cast<py::ssize_t>(fit.sigma.size()));
            },
            "The standard deviations of the points' Y a weighted fit was given, a float64\n"
            "array; None for a fit without them.")
        .def_property_readonly(
            "largest_difference", [](const record& fit) { return fit.figures.largest_difference; },
            "The largest |y - model| over the points.")
        .def(
            "_predict",
            [](const record& fit, py::handle x) {
                // Coefficient j belongs to X^(min_index + j), so min_index must travel with the
                // array.
                return model_values_at(fit.coefficients, fit.min_index, fit.term_count, x);
            },
            py::arg("x"), "The model's values at x, for predict().")
        .def(
            "_interval",
            [](const record& fit, py::handle x, py::handle interval, py::handle level,
               py::handle sigma) {
                // The second argument tells whether the fit was given sigmas, which is not the
                // same as fit.weighted: it is false for absolute_sigma alone. The sigma passed
                // last is the caller's argument to this call, not the one stored in the record.
                return interval_values_at(fit, !fit.sigma.empty(), x, interval, level, sigma);
            },
            py::arg("x"), py::arg("interval"), py::arg("level"), py::arg("sigma"),
            "(value, lower, upper) at x, for predict(interval=...).")
        .def("__repr__", [](const record& fit) { return least_squares_repr(fit); });
}

}  // namespace curvfit
