// SPDX-License-Identifier: MIT
// Every text curvfit prints, but the data file's refusals, which curvfit-scan shares.
#include "curvfit/messages.h"

#include "text/plain_numbers.h"

namespace curvfit::curvfit_messages {

// Builds curvfit's console texts from fixed wording, names and decimal numbers. Line feeds differ
// between them: the usage text has one before its count and the write failure starts with one, but
// none of the fixed texts ends with one, so a caller that wants a closing line feed adds it.
std::string usage_message(int argument_count) {
    std::string text = "Usage: curvfit min_index max_index inputfile outputfile\n";
    append_decimal(text, argument_count);
    return text;
}

std::string report_is_data_message(std::string_view report_name) {
    std::string text = "Output file ";
    text += report_name;
    text += " is the data file";
    return text;
}

std::string cannot_write_message(std::string_view report_name) {
    std::string text = "\nCannot write to output file ";
    text += report_name;
    return text;
}

std::string not_converged_message(std::uint32_t iteration_count) {
    std::string text = "No fit within 1% of the Y range after ";
    append_decimal(text, iteration_count);
    text += " iterations";
    return text;
}

}  // namespace curvfit::curvfit_messages
