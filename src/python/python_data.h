// SPDX-License-Identifier: MIT
// The data files a Python caller names, read as the programs read them: curvfit's pairs, or
// the columns of a delimited lab file, with the companions' warnings as texts.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "fit/workspace.h"

namespace curvfit {

// Reads the data file named as curvfit reads it, into data; throws refused_error with
// curvfit's message when curvfit would refuse it.
void read_data_file_named(const std::string& name, fit_workspace& data, std::int64_t& left_out);

// curvfit.read_data()'s work without columns: (x, y, left_out, warnings), every point however
// many (the search's own limit is fit()'s to say), warnings a list of
// the texts the companions warn with (a token that is no number or holds a comma, an odd
// count, the pairs left out), in Python's words for the reader of columns.
pybind11::tuple read_pairs(pybind11::handle path);

// curvfit.read_data()'s work with columns: (x, y, sigma, left_out, warnings), sigma None
// unless columns chooses SIGMA. columns is a str as parse_column_list takes it (ValueError with
// its words otherwise, TypeError when it is no str); delimiter None to detect it, or one of
// ",", ";", "\t", " " (blanks); ValueError or TypeError naming the choices otherwise. Throws
// refused_error with the reader's message for a file it refuses.
pybind11::tuple read_columns(pybind11::handle path, pybind11::handle columns,
                             pybind11::handle delimiter);

}  // namespace curvfit
