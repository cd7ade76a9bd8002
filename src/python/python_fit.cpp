// SPDX-License-Identifier: MIT
// The search as curvfit runs it, from Python: the fit record and its report.
#include "python/python_fit.h"

#include <pybind11/numpy.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "data/refusals.h"
#include "python/python_input.h"
#include "python/python_model.h"
#include "python/python_points.h"
#include "reference/fit_figures.h"
#include "reference/least_squares_warnings.h"
#include "report/report_writer.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// The name refusals and reports use when the caller names no data file.
constexpr const char* UNNAMED_DATA = "data";

// An explicit name goes through file_name_bytes, the same conversion as for files that are opened.
std::string name_or_default(py::handle name) {
    return name.is_none() ? std::string(UNNAMED_DATA) : file_name_bytes(name);
}

// vertex_order lists vertices by rank, and its first entry is the index to use in simplex,
// deviation and fitted_table alike. Taking every figure through this function keeps them all on
// the same vertex.
int best_vertex(const python_fit& fit) {
    return fit.workspace.vertex_order[0];
}

// Points into the fit's own workspace, so it is valid only as long as the fit. It holds term_count
// values, lowest power first.
const double* best_coefficients(const python_fit& fit) {
    return fit.workspace.simplex[best_vertex(fit)];
}

// The best vertex's fitted value at every point, into fitted.
void best_fitted_values(const python_fit& fit, double* fitted) {
    // The table is indexed by point first and vertex second, so one vertex's values have to be
    // gathered entry by entry. The caller's array needs room for point_count values.
    for (int p = 0; p < fit.workspace.point_count; ++p) {
        fitted[p] = fit.workspace.fitted_table[p][best_vertex(fit)];
    }
}

// The figures of the best vertex's fitted values, as curvfit-scan computes them for its table.
fit_figures best_figures(const python_fit& fit) {
    // Sized for the largest workspace, but only the first point_count entries are set and passed
    // on. Nothing is cached: each call computes the figures again.
    double fitted[MAX_POINTS];
    best_fitted_values(fit, fitted);
    return compute_fit_figures(fit.workspace.data_set.x, fit.workspace.data_set.y, fitted,
                               fit.workspace.point_count);
}

// Builds the text from the same helpers as the properties, so the outcome, deviation and RMS
// difference shown agree with them apart from rounding.
std::string fit_repr(const python_fit& fit) {
    const fit_workspace& workspace = fit.workspace;
    return "<curvfit.Fit " + powers_text(workspace.min_index, workspace.max_index) + ": " +
           outcome_name(fit) + " after " + std::to_string(workspace.iteration_count) +
           (workspace.iteration_count == 1 ? " iteration" : " iterations") + ", mean deviation " +
           short_figure(workspace.deviation[best_vertex(fit)]) + ", RMS difference " +
           short_figure(best_figures(fit).rms_difference) +
           coefficient_lines(best_coefficients(fit), workspace.min_index, workspace.term_count,
                             nullptr, nullptr) +
           ">";
}

}  // namespace

// Fills a new workspace from the Python arguments, searches it without the GIL and hands it to
// Python as a Fit. The name is settled first because take_points and the search's refusal both
// need it.
python_fit* run_fit(py::handle x, py::handle y, py::handle min_index, py::handle max_index,
                    py::handle data_file_name) {
    auto fit = std::make_unique<python_fit>();
    fit->data_file_name = name_or_default(data_file_name);
    take_power_indices(min_index, max_index, "fit", fit->workspace);
    take_points(x, y, fit->data_file_name, fit->workspace);
    {
        // The search uses only this workspace, which no Python code can reach until the function
        // returns, so it can run beside other threads. The arguments must already have been copied
        // out of their Python objects.
        const py::gil_scoped_release unlocked;
        fit->outcome = simplex_search(fit->workspace);
    }
    // These two outcomes leave no result to show and are raised. A search that ran but found no
    // fit still returns a Fit, and the caller learns of it from outcome.
    if (fit->outcome == search_outcome::all_y_equal ||
        fit->outcome == search_outcome::values_too_large) {
        throw refused_error{search_refusal_message(fit->outcome, fit->data_file_name)};
    }
    // pybind11 takes ownership of a returned raw pointer by default and deletes the object with
    // its Python wrapper. Up to this line the unique_ptr frees it if anything throws.
    return fit.release();
}

// Relies on run_fit having raised for all_y_equal and values_too_large; either would otherwise be
// named here as if the search had run. Convergence is tested first, so a fit that converges on the
// very last allowed iteration is still "fits". Of the rest, one that stopped after 12 iterations
// is "came_back".
const char* outcome_name(const python_fit& fit) {
    if (fit.outcome == search_outcome::converged) return "fits";
    return fit.workspace.iteration_count >= MAX_ITERATIONS ? "iteration_cap" : "came_back";
}

// A name given here is used for this report only; the fit keeps the one it was made with.
py::bytes fit_report(const python_fit& fit, py::handle data_file_name) {
    const std::string name =
        data_file_name.is_none() ? fit.data_file_name : file_name_bytes(data_file_name);
    std::ostringstream report;
    write_report(report, name, fit.workspace);
    // Returned as bytes, so the report reaches Python exactly as written, with no decoding that a
    // file name could make fail.
    return py::bytes(report.str());
}

// Times the search alone: arguments are converted and both workspaces allocated before the clock
// starts, and the result is the mean over all repeats.
double search_seconds(py::handle x, py::handle y, py::handle min_index, py::handle max_index,
                      long long repeats) {
    // Zero repeats would divide by zero at the end.
    if (repeats < 1) throw py::value_error("repeats must be at least 1");
    const auto data = std::make_unique<fit_workspace>();
    take_power_range(whole_number(min_index, "min_index"), whole_number(max_index, "max_index"),
                     *data);
    take_points(x, y, UNNAMED_DATA, *data);
    // This copy brings the power range with it, so the loop has to renew only the points and their
    // count. The search works on the copy, and data stays as the unchanged source for each repeat.
    const auto workspace = std::make_unique<fit_workspace>(*data);
    // Released before the clock is read and held off until the return, so waiting for the GIL is
    // not part of the time.
    const py::gil_scoped_release unlocked;
    const auto start = std::chrono::steady_clock::now();
    for (long long r = 0; r < repeats; ++r) {
        // What a C++ program does for a fit: the points and powers into its workspace, then
        // the search.
        workspace->data_set = data->data_set;
        workspace->point_count = data->point_count;
        // The outcome is not looked at: points that run_fit would refuse are timed here without an
        // error.
        simplex_search(*workspace);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // For example, 1000 repeats in 2 seconds give 0.002.
    return elapsed.count() / static_cast<double>(repeats);
}

// No constructor is defined, so Python code gets a Fit only from run_fit. Each property reads the
// stored workspace when it is accessed, and the binding offers no way to change it.
void define_fit_class(py::module_& module) {
    py::class_<python_fit>(module, "Fit",
                           "The result of curvfit.fit(): the best vertex of the search's last\n"
                           "iteration, as curvfit reports it.")
        .def_property_readonly(
            "min_index", [](const python_fit& fit) { return fit.workspace.min_index; },
            "The lowest power of X in the model.")
        .def_property_readonly(
            "max_index", [](const python_fit& fit) { return fit.workspace.max_index; },
            "The highest power of X in the model.")
        .def_property_readonly(
            "powers",
            [](const python_fit& fit) {
                // A tuple made by size starts with empty slots, so the loop must fill every one
                // before it is returned. With min_index 1 and term_count 3 the result is (1, 2,
                // 3).
                py::tuple powers(static_cast<std::size_t>(fit.workspace.term_count));
                for (int j = 0; j < fit.workspace.term_count; ++j) {
                    powers[static_cast<std::size_t>(j)] = py::int_(fit.workspace.min_index + j);
                }
                return powers;
            },
            "The powers of X in the model, lowest first: (min_index, ..., max_index).")
        .def_property_readonly(
            "coefficients",
            [](const python_fit& fit) {
                return float_array(best_coefficients(fit), fit.workspace.term_count);
            },
            "The coefficients, a float64 array in the order of powers: coefficients[0]\n"
            "multiplies X^min_index (the report's a), the last X^max_index. A new array on\n"
            "every access.")
        .def_property_readonly(
            "mean_deviation",
            [](const python_fit& fit) { return fit.workspace.deviation[best_vertex(fit)]; },
            "|mean of (fitted Y - given Y)|, the search's figure of merit, at full precision.")
        .def_property_readonly(
            "rms_difference",
            [](const python_fit& fit) { return best_figures(fit).rms_difference; },
            "sqrt(mean((y - fitted_values)^2)), as curvfit-scan's table gives it for the range:\n"
            "how far the points are from the fit, which the mean deviation does not say.")
        .def_property_readonly(
            "y_range", [](const python_fit& fit) { return fit.workspace.y_range; },
            "Largest minus smallest given Y: the search stops below 1% of it.")
        .def_property_readonly(
            "iterations", [](const python_fit& fit) { return fit.workspace.iteration_count; },
            "The iterations the search ran, as the report's first line gives them.")
        .def_property_readonly("outcome", &outcome_name,
                               "How the search ended: 'fits' (the mean deviation fell below 1%\n"
                               "of the Y range; curvfit exits 0), 'came_back' (no fit: it\n"
                               "returned to a simplex it had been in) or 'iteration_cap' (no\n"
                               "fit: 1,000,000 iterations); curvfit exits 2 for both.")
        .def_property_readonly(
            "fitted_values",
            [](const python_fit& fit) {
                // This buffer ends with the call, so the array returned must hold a copy of the
                // values and not refer to it.
                double fitted[MAX_POINTS];
                best_fitted_values(fit, fitted);
                return float_array(fitted, fit.workspace.point_count);
            },
            "The model's Y at every point (the report's Y-calculated at full precision), a\n"
            "float64 array.")
        .def_property_readonly(
            "x",
            [](const python_fit& fit) {
                return float_array(fit.workspace.data_set.x, fit.workspace.point_count);
            },
            "The X of the points fitted, a float64 array.")
        .def_property_readonly(
            "y",
            [](const python_fit& fit) {
                return float_array(fit.workspace.data_set.y, fit.workspace.point_count);
            },
            "The Y of the points fitted, a float64 array.")
        .def("_report", &fit_report, py::arg("data_file_name"), "The report's bytes, for report().")
        .def(
            "_predict",
            [](const python_fit& fit, py::handle x) {
                // Passes the same coefficients and lowest power that the properties show, so
                // predictions belong to the reported vertex.
                return model_values_at(best_coefficients(fit), fit.workspace.min_index,
                                       fit.workspace.term_count, x);
            },
            py::arg("x"), "The model's values at x, for predict().")
        .def("__repr__", &fit_repr);
}

}  // namespace curvfit
