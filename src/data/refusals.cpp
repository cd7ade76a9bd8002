// SPDX-License-Identifier: MIT
// The texts of the program's refusals of a data file.
#include "data/refusals.h"

#include <cassert>

namespace curvfit {
namespace {

// Copies all three pieces into a string of its own, so the result stays valid after the views
// passed in have ended.
std::string message(std::string_view before, std::string_view name, std::string_view after) {
    std::string text(before);
    text += name;
    text += after;
    return text;
}

}  // namespace

std::string open_refusal_message(std::string_view data_file_name) {
    // Nothing follows the name, which lets companion_open_refusal_message append a colon and the
    // reason directly.
    return message("Cannot open data file ", data_file_name, "");
}

std::string read_refusal_message(read_outcome outcome, std::string_view data_file_name) {
    switch (outcome) {
        case read_outcome::too_many_points:
            // The concatenated temporary lives until the return expression ends, and message
            // copies it before then, so its view does not dangle.
            return message("Data file ", data_file_name,
                           " holds more than " + std::to_string(MAX_POINTS) + " points");
        case read_outcome::lone_x_value:
            return message("Data file ", data_file_name,
                           " ends with an X value that has no Y value");
        case read_outcome::no_points:
            return message("No data points in data file ", data_file_name, "");
        case read_outcome::read_error:
            return message("Cannot read data file ", data_file_name, "");
        case read_outcome::complete:
            break;
    }
    // Reached for complete or a value outside the enumeration; with NDEBUG defined the assert
    // vanishes and the caller gets an empty string.
    assert(false && "a complete read is no refusal");
    return {};
}

std::string search_refusal_message(search_outcome outcome, std::string_view data_file_name) {
    switch (outcome) {
        case search_outcome::values_too_large:
            return message("Values in data file ", data_file_name, " are too large to fit");
        case search_outcome::all_y_equal:
            return message("All Y values in data file ", data_file_name, " are equal");
        // Both finished outcomes leave the switch for the assert below, converged or not.
        case search_outcome::converged:
        case search_outcome::not_converged:
            break;
    }
    assert(false && "a finished search is no refusal");
    return {};
}

std::string companion_refusal_message(std::string_view curvfit_message) {
    std::string text(curvfit_message);
    // Every refusal starts with an ASCII capital ("Cannot", "Data", "No", "All", "Values").
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        // Only the first character changes, so a file name later in the text keeps its case. In
        // ASCII 'C' gives 67 - 65 + 97 = 99, 'c'; the sum is an int, hence the cast.
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

std::string companion_open_refusal_message(std::string_view data_file_name,
                                           std::string_view reason) {
    // The lowered message goes in as the leading piece and the reason as the last, so the reason's
    // own capitals are kept.
    return message(companion_refusal_message(open_refusal_message(data_file_name)), ": ", reason);
}

}  // namespace curvfit
