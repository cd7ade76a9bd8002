// SPDX-License-Identifier: MIT
// The texts of the refusals of a delimited lab file.
#include "data/delimited_refusals.h"

#include <cassert>

#include "data/refusals.h"
#include "text/quoting.h"

namespace curvfit {
namespace {

// Words a refusal of read_delimited as one message. delimited_refusal_message chooses the text by
// the problem and fills it from the refusal, with small helpers for the place, the column count
// and the quoted text. The quoting is given both the kept bytes and the field's whole length,
// which is larger when the field was cut.
std::string quoted_field(const delimited_refusal& refusal) {
    return quoted_text(refusal.text, static_cast<std::size_t>(refusal.text_length));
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
    // For problems with no field to point at: a column the line lacks, or a name not found, whose
    // column is 0.
    const std::string line = std::string(data_file_name) + ", line " + std::to_string(refusal.line);
    switch (refusal.problem) {
        case delimited_problem::no_such_column:
            return line + " holds " + columns_text(refusal.line_fields) + ": there is no column " +
                   std::to_string(refusal.column);
        case delimited_problem::name_not_found:
            return line + ": the header names no column " + quoted_field(refusal);
        case delimited_problem::not_a_number:
            return place(data_file_name, refusal) + ": " + quoted_field(refusal) +
                   " is not a number";
        case delimited_problem::empty_field:
            return place(data_file_name, refusal) + " is empty";
        case delimited_problem::sigma_not_positive:
            return place(data_file_name, refusal) + ": " + quoted_field(refusal) +
                   " is no SIGMA: a standard deviation is positive";
        case delimited_problem::no_rows:
            return read_refusal_message(read_outcome::no_points, data_file_name);
        case delimited_problem::read_error:
            return read_refusal_message(read_outcome::read_error, data_file_name);
        case delimited_problem::none:
            break;
    }
    // Reached for delimited_problem::none, which callers must not pass: the assert stops a debug
    // build, and with NDEBUG the message is empty.
    assert(false && "a file read whole is no refusal");
    return {};
}

}  // namespace curvfit
