// SPDX-License-Identifier: MIT
// Every text curvfit-scan prints.
#include "scan/messages.h"

#include "fit/workspace.h"
#include "platform/console.h"

namespace curvfit::scan_messages {

// USAGE already ends in a line feed, so only the message gets one here; the closing sentence
// carries none.
std::string usage_error(std::string_view message) {
    return joined({message, "\n", USAGE, "Try 'curvfit-scan --help' for more information."});
}

std::string more_than_one_data_file(std::string_view name) {
    return joined({"more than one data file: ", name});
}

std::string option_needs_a_value(std::string_view option) {
    return joined({"option ", option, " needs a value"});
}

std::string bad_powers(std::string_view value) {
    // The bounds are spelled out in the text, while read_powers tests LOWEST_INDEX and
    // HIGHEST_INDEX: a change to those constants has to be made here too.
    return joined({"--powers needs LO..HI with -2 <= LO <= HI <= 5, not ", value});
}

std::string bad_thread_count(std::string_view value) {
    return joined({"--threads needs a whole number of at least 1, not ", value});
}

std::string bad_rank(std::string_view value) {
    return joined({"--rank needs aicc, bic, loo or search, not ", value});
}

std::string range_warning(int min_index, int max_index, std::string_view warning) {
    // The strings made by std::to_string live until the whole return expression is done, so joined
    // may read them through views.
    return joined({"powers ", std::to_string(min_index), "..", std::to_string(max_index),
                   ": warning: ", warning});
}

std::string other_ranges_warned(int count) {
    // The caller, write_notes, asks only for counts above 0, so the plural form starts at 2.
    return joined({std::to_string(count), count == 1 ? " other range has" : " other ranges have",
                   " least-squares warnings; --json lists them"});
}

std::string table_and_output_name_one_file(std::string_view option) {
    return joined({option, " and the table name the same file, standard error"});
}

std::string not_searched_no_files(bool best_named) {
    // The flag picks only the opening words; the limit is taken from MAX_POINTS, so the text
    // follows that constant.
    return joined({best_named ? "the best range has no report or picture: the search takes at most "
                              : "no best range, so no report or picture is written: the search "
                                "takes at most ",
                   std::to_string(MAX_POINTS), " points"});
}

}  // namespace curvfit::scan_messages
