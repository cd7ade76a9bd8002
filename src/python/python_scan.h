// SPDX-License-Identifier: MIT
// Every power range searched from Python, ranked as curvfit-scan ranks them.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace curvfit {

// The scan of the points over the ranges within lowest..highest, on threads threads (None:
// one per processor), with the interpreter's lock released while the searches run; the
// least-squares fits weighted by sigma (None: unweighted) as run_least_squares weighs them. Returns
// the rows best first by rank (curvfit-scan's --rank word: aicc, bic, loo or search), as a
// list of tuples of the scan's fields in its order: min_index, max_index, terms, outcome,
// iterations, deviation_share, rms_difference, largest_difference, least_squares_rms (None for
// a figure that does not exist), then the least-squares record (None for a refused range),
// then its scores aicc, bic, adjusted_r_squared and loo_rms (None where a score does not
// exist). Throws as take_points does, ValueError for a bad range, thread count or rank, and
// refused_error with curvfit's message when every range is refused.
pybind11::list run_scan(pybind11::handle x, pybind11::handle y, pybind11::handle threads,
                        pybind11::handle powers, const std::string& rank,
                        pybind11::handle data_file_name, pybind11::handle sigma,
                        bool absolute_sigma);

}  // namespace curvfit
