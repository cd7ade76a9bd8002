// SPDX-License-Identifier: MIT
// curvfit's command line read into its options record: its two forms and the conversion of
// the index arguments.
#pragma once

#include <cstdint>

namespace curvfit {

// An index argument as a decimal integer: leading blanks, tabs, line feeds, vertical tabs,
// form feeds and carriage returns are skipped, then one optional + or -, then the digits up to
// the first character that is not one. Text without leading digits gives 0 and a fractional
// part is ignored. The value is taken modulo 65536 as a 16-bit signed integer: 65534 gives -2.
std::int16_t convert_index(const char* text);

struct curvfit_options {
    bool usable;         // the argument count was one of the two forms
    bool indices_valid;  // both indices lie within LOWEST_INDEX to HIGHEST_INDEX
    std::int16_t min_index;
    std::int16_t max_index;
    int first_file_arg;  // the data file's position; the report file's follows it
};

// Reads either form: inputfile outputfile (the full range) or min_index max_index inputfile
// outputfile. The indices are those given, in the order given.
curvfit_options read_curvfit_options(int argc, const char* const* argv);

}  // namespace curvfit
