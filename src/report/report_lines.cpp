// SPDX-License-Identifier: MIT
// A report's lines one at a time, and the refusals that name them.
#include "report/report_lines.h"

#include "text/quoting.h"

namespace curvfit {

// Walks a report's text line by line and words the refusal of a line that is not as expected. take
// cuts at the report's own line end and moves both position and line number on; next_line adds the
// checks of the line's end, and exact_line compares the text as well. Refusals go through fail,
// whose false the callers return as their own.
std::string_view line_reader::take(bool& ended) {
    const std::size_t end = text.find(line_end, position);
    std::string_view result;
    if (end == std::string_view::npos) {
        result = text.substr(position);
        position = text.size();
        ended = false;
    } else {
        result = text.substr(position, end - position);
        position = end + line_end.size();
        ended = true;
    }
    ++line;
    return result;
}

bool report_lines::fail(int line, std::string_view what) {
    message.assign(report_name);
    message += ": line ";
    message += std::to_string(line);
    message += what.substr(0, 1) == "," ? "" : ": ";
    message += what;
    return false;
}

std::string report_lines::found(std::string_view line) const {
    // take passes over a lone LF here, so "a\nb\r\n" arrives as the one line "a\nb".
    if (lines.line_end == "\r\n" && line.find('\n') != std::string_view::npos) {
        return "a line that ends in LF where the report's lines end in CR LF";
    }
    // Cut at the LF, "a\r\n" arrives as "a\r".
    if (lines.line_end == "\n" && !line.empty() && line.back() == '\r') {
        return "a line that ends in CR LF where the report's lines end in LF";
    }
    return quoted_text(line);
}

bool report_lines::other_line_end(std::string_view line) const {
    return line.find('\n') != std::string_view::npos ||
           (lines.line_end == "\n" && !line.empty() && line.back() == '\r');
}

bool report_lines::next_line(std::string_view& line, std::string_view what) {
    // Nothing has been taken yet, so the number is that of the line that should have followed;
    // after take it is last_line().
    if (lines.at_end()) {
        return fail(lines.line, "expected " + std::string(what) + ", found the end of the file");
    }
    bool ended = false;
    line = lines.take(ended);
    // A last line without its line end is refused even when its words are right.
    if (!ended) {
        return fail(last_line(), "expected " + std::string(what) + ", found " + quoted_text(line) +
                                     " and the end of the file");
    }
    if (other_line_end(line)) {
        return fail(last_line(), "expected " + std::string(what) + ", found " + found(line));
    }
    return true;
}

bool report_lines::exact_line(std::string_view expected, std::string_view what) {
    std::string_view line;
    if (!next_line(line, what)) return false;
    // next_line has refused the other kind of line end, so found quotes the text here.
    if (line != expected) {
        return fail(last_line(), "expected " + std::string(what) + ", found " + found(line));
    }
    return true;
}

}  // namespace curvfit
