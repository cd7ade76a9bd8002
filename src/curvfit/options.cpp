// SPDX-License-Identifier: MIT
// curvfit's command line read into its options record.
#include "curvfit/options.h"

#include "fit/power_range.h"
#include "fit/workspace.h"

namespace curvfit {
namespace {

// The argument vector of either form: the program's name, then min_index max_index in the
// long form only, then inputfile outputfile.
constexpr int MIN_INDEX_ARGUMENT = 1;
constexpr int MAX_INDEX_ARGUMENT = 2;
constexpr int FILE_ARGUMENTS = 2;
constexpr int SHORT_FORM_COUNT = 1 + FILE_ARGUMENTS;
constexpr int LONG_FORM_COUNT = MAX_INDEX_ARGUMENT + 1 + FILE_ARGUMENTS;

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
    curvfit_options options{};
    if (argc == LONG_FORM_COUNT) {
        options.usable = true;
        options.min_index = convert_index(argv[MIN_INDEX_ARGUMENT]);
        options.max_index = convert_index(argv[MAX_INDEX_ARGUMENT]);
    } else if (argc == SHORT_FORM_COUNT) {
        options.usable = true;
        options.min_index = LOWEST_INDEX;
        options.max_index = HIGHEST_INDEX;
    }
    if (options.usable) options.first_file_arg = argc - FILE_ARGUMENTS;
    options.indices_valid =
        options.usable && is_power_index(options.min_index) && is_power_index(options.max_index);
    return options;
}

}  // namespace curvfit
