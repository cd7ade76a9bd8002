// SPDX-License-Identifier: MIT
// The reader of delimited lab files: the columns X, Y and SIGMA of a CSV, a semicolon- or
// tab-separated file or blank-separated columns, any number of rows.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "column_list.h"
#include "delimited_fields.h"

namespace curvfit {

enum class delimited_problem {
    none,
    no_such_column,      // a data line holds fewer columns than the one chosen
    name_not_found,      // the header line names no column so
    not_a_number,        // a chosen field the number syntax does not take whole
    empty_field,         // a chosen field that holds nothing
    sigma_not_positive,  // a SIGMA that is zero or negative
    no_rows,             // no data row, or every one left out
    read_error,          // the stream failed before the end of its data
};

// Why a file was refused, and where.
struct delimited_refusal {
    delimited_problem problem;
    std::int64_t line;         // counting from 1 (0 for no_rows and read_error)
    std::int64_t column;       // the column chosen, counting from 1
    std::int64_t line_fields;  // no_such_column: the columns that line holds
    std::string text;  // name_not_found: the name; not_a_number, sigma_not_positive: the field's
                       // first bytes
    std::int64_t text_length;  // the field's whole length in bytes
};

struct delimited_data {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> sigma;    // empty unless SIGMA was chosen
    std::int64_t left_out_count;  // rows left out for an X practically zero
    field_delimiter delimiter;    // the delimiter the rows were split by
    bool header;                  // whether the first line with data was a header
};

// Reads the stream from its current position to its end, or to a Ctrl-Z byte, into data: the
// rows in file order, each value converted by the data file reader's number syntax. A UTF-8
// byte order mark in the first three bytes is skipped and carriage returns are discarded, as
// the pair reader does; lines are split into fields as data/delimited_fields.h says, and lines
// without data, or whose fields are all empty, are skipped. The first line with data is a
// header when a column is chosen by name, or when a chosen field of it holds text that is no
// number; its fields name the columns. A row whose X is practically zero is left out and counted,
// as the pair reader leaves such a pair out. Memory beyond the rows is the same for every file: of
// a field only its first FIELD_KEPT_BYTES bytes are kept. Returns the first refusal (problem none
// when the file is read whole), with data unspecified then. The stream is left open.
delimited_refusal read_delimited(std::istream& stream, const column_list& columns_chosen,
                                 field_delimiter delimiter, delimited_data& data);

}  // namespace curvfit
