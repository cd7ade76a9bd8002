// SPDX-License-Identifier: MIT
// What a Python caller hands the module beside its numbers (python_points.h), checked and
// turned into curvfit's own terms: power indices, whole numbers, file names and text; and the
// refusal that becomes curvfit.Refused.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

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

}  // namespace curvfit
