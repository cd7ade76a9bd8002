// SPDX-License-Identifier: MIT
// The fields of a delimited lab file, split one byte at a time: delimiters, blanks around a
// field, double quotes, # comments and line ends.
#pragma once

#include <cstdint>
#include <string>

#include "column_list.h"
#include "number_syntax.h"

namespace curvfit {

enum class field_delimiter : std::uint8_t {
    detected,  // the first of tab, semicolon, comma on the first line with data, else blanks
    comma,
    semicolon,
    tab,
    blanks,  // runs of blanks and tabs
};

// Bytes of the first line with data looked at to detect its delimiter: a line longer than
// that is split by what its first bytes hold.
inline constexpr std::size_t DETECTION_BYTES = 65536;
// Bytes of a field's start kept with it: enough to compare it with any column name.
inline constexpr std::size_t FIELD_KEPT_BYTES = LONGEST_COLUMN_NAME;

// One field, handed over once it has ended: without the blanks around it and its quotes.
struct delimited_field {
    number_scanner number;  // every byte of the field fed to the number syntax
    std::int64_t line;      // counting from 1
    std::int64_t column;    // counting from 1
    std::int64_t length;    // its bytes
    char start[FIELD_KEPT_BYTES];
};

// What takes the fields of each line, in order.
class field_sink {
  public:
    virtual ~field_sink() = default;
    virtual void take_field(const delimited_field& field) = 0;
    // The end of a line that held a field; all_empty when every one of them was empty.
    virtual void end_line(std::int64_t line, bool all_empty) = 0;
};

struct field_splitter {
    enum class stage : std::uint8_t { field_start, in_field, in_quotes, after_quote, comment };
    field_delimiter delimiter;
    stage at;
    std::int64_t line;
    bool line_has_data;
    bool line_all_empty;
    bool field_open;
    std::int64_t pending_blanks;  // blanks inside an unquoted field, kept unless it ends
    delimited_field field;
    // While the delimiter is detected: the first line's bytes before any comment.
    std::string first_line;
    bool first_line_quoted;
    bool first_line_comment;
};

void start_fields(field_splitter& splitter, field_delimiter delimiter);

// Takes the next byte of the data: carriage returns, a byte order mark and a Ctrl-Z are the
// caller's. A line feed ends a line, inside quotes too. Outside quotes a # starts a comment
// that runs to the line's end. A field that starts with a double quote runs to the next one
// ("" inside is one quote), and what follows up to the delimiter is part of it.
void feed_field_byte(field_splitter& splitter, char c, field_sink& sink);

// Ends the data: a last line without a line feed is handed over.
void finish_fields(field_splitter& splitter, field_sink& sink);

}  // namespace curvfit
