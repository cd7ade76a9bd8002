// SPDX-License-Identifier: MIT
// Every text curvfit-scan prints.
#include "scan/messages.h"

#include "curvfit_version.h"
#include "platform/console.h"

namespace curvfit::scan_messages {
std::string version_text() {
    return "curvfit-scan " CURVFIT_VERSION "\n";
}

std::string usage_error(std::string_view message) {
    return joined({message, "\n", USAGE, "Try 'curvfit-scan --help' for more information."});
}

std::string more_than_one_data_file(std::string_view name) {
    return joined({"more than one data file: ", name});
}

std::string unknown_option(std::string_view option) {
    return joined({"unknown option ", option});
}

std::string option_needs_a_value(std::string_view option) {
    return joined({"option ", option, " needs a value"});
}

std::string bad_powers(std::string_view value) {
    return joined({"--powers needs LO..HI with -2 <= LO <= HI <= 5, not ", value});
}

std::string bad_thread_count(std::string_view value) {
    return joined({"--threads needs a whole number of at least 1, not ", value});
}

std::string warning(std::string_view what) {
    return joined({"warning: ", what});
}

std::string range_warning(int min_index, int max_index, std::string_view warning) {
    return joined({"powers ", std::to_string(min_index), "..", std::to_string(max_index),
                   ": warning: ", warning});
}

std::string other_ranges_warned(int count) {
    return joined({std::to_string(count), count == 1 ? " other range has" : " other ranges have",
                   " least-squares warnings; --json lists them"});
}

std::string output_is_the_data(std::string_view what, std::string_view name) {
    return joined({"cannot write ", what, " ", name, ": it is the data file"});
}

std::string picture_over_other_file(std::string_view name) {
    return joined({"cannot write picture ", name, ": the file exists and is not an SVG picture"});
}

std::string cannot_write(std::string_view what, std::string_view name, std::string_view reason) {
    return joined({"cannot write ", what, " ", name, ": ", reason});
}

std::string table_and_output_name_one_file(std::string_view option) {
    return joined({option, " and the table name the same file, standard error"});
}

std::string cannot_write_standard_output(std::string_view reason) {
    return joined({PREFIX, "cannot write standard output: ", reason, "\n"});
}

}  // namespace curvfit::scan_messages
