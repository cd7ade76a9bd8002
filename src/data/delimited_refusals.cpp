// SPDX-License-Identifier: MIT
// The texts of the refusals of a delimited lab file.
#include "data/delimited_refusals.h"

#include <cassert>

#include "data/refusals.h"

namespace curvfit {
namespace {

// Bytes of a field quoted in a message: enough to recognise it.
constexpr std::int64_t LONGEST_QUOTE = 40;

std::string quoted(std::string_view start, std::int64_t length) {
    std::string out = "\"";
    std::int64_t count = 0;
    for (const char byte : start) {
        if (count++ == LONGEST_QUOTE) break;
        const auto c = static_cast<unsigned char>(byte);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (length > LONGEST_QUOTE) out += "...";
    return out + '"';
}

std::string place(std::string_view data_file_name, const delimited_refusal& refusal) {
    return std::string(data_file_name) + ", line " + std::to_string(refusal.line) + ", column " +
           std::to_string(refusal.column);
}

std::string columns_text(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " column" : " columns");
}

}  // namespace

std::string delimited_refusal_message(const delimited_refusal& refusal,
                                      std::string_view data_file_name) {
    const std::string line = std::string(data_file_name) + ", line " + std::to_string(refusal.line);
    switch (refusal.problem) {
        case delimited_problem::no_such_column:
            return line + " holds " + columns_text(refusal.line_fields) + ": there is no column " +
                   std::to_string(refusal.column);
        case delimited_problem::name_not_found:
            return line + ": the header names no column " +
                   quoted(refusal.text, refusal.text_length);
        case delimited_problem::not_a_number:
            return place(data_file_name, refusal) + ": " +
                   quoted(refusal.text, refusal.text_length) + " is not a number";
        case delimited_problem::empty_field:
            return place(data_file_name, refusal) + " is empty";
        case delimited_problem::sigma_not_positive:
            return place(data_file_name, refusal) + ": " +
                   quoted(refusal.text, refusal.text_length) +
                   " is no SIGMA: a standard deviation is positive";
        case delimited_problem::no_rows:
            return read_refusal_message(read_outcome::no_points, data_file_name);
        case delimited_problem::read_error:
            return read_refusal_message(read_outcome::read_error, data_file_name);
        case delimited_problem::none:
            break;
    }
    assert(false && "a file read whole is no refusal");
    return {};
}

}  // namespace curvfit
