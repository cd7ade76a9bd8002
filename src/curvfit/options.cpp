// SPDX-License-Identifier: MIT
// curvfit's command line read into its options record.
#include "curvfit/options.h"

#include "fit/power_range.h"
#include "fit/workspace.h"

namespace curvfit {
namespace {

constexpr int SHORT_FORM_COUNT = 3;  // program, inputfile, outputfile
constexpr int LONG_FORM_COUNT = 5;   // program, min_index, max_index, inputfile, outputfile

bool is_index_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int16_t convert_index(const char* text) {
    while (is_index_space(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Arithmetic modulo 65536 from the start, so that no digit string can overflow.
    std::uint16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    }
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

curvfit_options read_curvfit_options(int argc, const char* const* argv) {
    curvfit_options line{};
    if (argc == LONG_FORM_COUNT) {
        line.usable = true;
        line.min_index = convert_index(argv[1]);
        line.max_index = convert_index(argv[2]);
        line.first_file_arg = 3;
    } else if (argc == SHORT_FORM_COUNT) {
        line.usable = true;
        line.min_index = LOWEST_INDEX;
        line.max_index = HIGHEST_INDEX;
        line.first_file_arg = 1;
    }
    line.indices_valid =
        line.usable && is_power_index(line.min_index) && is_power_index(line.max_index);
    return line;
}

}  // namespace curvfit
