// SPDX-License-Identifier: MIT
// A report's lines read one at a time for the parser, and the messages that name them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace curvfit {

// The lines of the report after its results line, one at a time, each without its line end.
// Every line ends as the results line does: in CR LF as curvfit writes them, or in LF as an
// editor may have saved them.
struct line_reader {
    std::string_view text;
    std::string_view line_end;  // "\r\n" or "\n"
    std::size_t position;
    int line;  // number of the line take() returns next

    bool at_end() const {
        return position >= text.size();
    }
    // The next line, and in ended whether a line end of the report's kind ended it.
    std::string_view take(bool& ended);
};

// The report's lines with the refusal of one that is not what it should be: the report's
// name, the line's number and what was expected, in message.
struct report_lines {
    line_reader lines;
    std::string_view report_name;
    std::string& message;

    // Sets message to "NAME: line N: WHAT" (or "NAME: line N, WHAT" for a what that begins
    // with a comma) and returns false.
    bool fail(int line, std::string_view what);

    // What a line holds when it is not what it should be: a line end of the other kind, or
    // the text itself, quoted.
    std::string found(std::string_view line) const;

    // Whether a line taken holds a line end of the other kind: a LF inside a line that ends
    // in CR LF, or a CR at the end of one that ends in LF.
    bool other_line_end(std::string_view line) const;

    // The next line, which must exist and end in the report's line end; false (refused, what
    // naming the line expected) when it does not.
    bool next_line(std::string_view& line, std::string_view what);

    // The next line, which must be expected; false (refused, what naming it) when it is not.
    bool exact_line(std::string_view expected, std::string_view what);

    // The number of the line taken last.
    int last_line() const {
        return lines.line - 1;
    }
};

}  // namespace curvfit
