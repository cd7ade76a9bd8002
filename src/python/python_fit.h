// SPDX-License-Identifier: MIT
// The search as curvfit runs it, from Python: the fit record and its report.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "fit/simplex_search.h"
#include "fit/workspace.h"

namespace curvfit {

// One finished search: the workspace as curvfit's is after the search (so its report is
// curvfit's report), how it ended and the data file name its refusals and report name.
struct python_fit {
    fit_workspace workspace;
    search_outcome outcome;  // converged or not_converged: refusals raise instead
    std::string data_file_name;
};

// Runs the search on the points and powers given (both indices None: every power), with the
// interpreter's lock released while it runs. Throws as take_points and take_power_indices do,
// and refused_error with curvfit's message when the search refuses the data (all Y equal,
// values too large).
python_fit* run_fit(pybind11::handle x, pybind11::handle y, pybind11::handle min_index,
                    pybind11::handle max_index, pybind11::handle data_file_name);

// The search's outcome in the module's words: "fits", "came_back" or "iteration_cap".
const char* outcome_name(const python_fit& fit);

// The report bytes curvfit writes for this fit, naming data_file_name (None: the name the fit
// was given).
pybind11::bytes fit_report(const python_fit& fit, pybind11::handle data_file_name);

// Seconds per search of the same points and powers, run repeats times in C++ alone with the
// lock released: what a fit costs without the interpreter, for the benchmark.
double search_seconds(pybind11::handle x, pybind11::handle y, pybind11::handle min_index,
                      pybind11::handle max_index, long long repeats);

// Defines the class curvfit.Fit in module.
void define_fit_class(pybind11::module_& module);

}  // namespace curvfit
