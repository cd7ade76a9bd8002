// SPDX-License-Identifier: MIT
// The report parser: reads back, strictly, the report curvfit writes, section by section; the
// table's rows are report_rows'.
#include "report/report_parser.h"

#include <charconv>
#include <limits>

#include "report/report_layout.h"
#include "report/report_lines.h"
#include "report/report_number.h"
#include "report/report_rows.h"
#include "text/quoting.h"

namespace curvfit {
namespace {

// Reads the report from top to bottom through one report_lines cursor, each reader taking its own
// lines and storing their values in the caller's parsed_report. The order is fixed, because later
// steps rest on earlier ones: the results line settles which line end the rest must have, and the
// index line how many coefficient lines follow. The first reader to fail ends the parse with the
// message it gave to p.fail. The table rows are left to read_report_rows, which also reports rows
// that disagree with themselves.
const std::string RESULTS_FORM =
    "the results line \"Results of analysis of data file : NAME after N iterations\"";
// The limits are spelled out here but tested in read_index through LOWEST_INDEX and HIGHEST_INDEX,
// so a change of those constants has to be repeated in this text.
const std::string INDEX_FORM =
    "the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= MAX <= 5";
const std::string DEVIATION_FORM = "\"Mean deviation =\" and a number in 15 columns";
const std::string HEADING_FORM =
    "the table heading \"Point  X-given  Y-given  Y-calculated  Difference\" in its columns";

// The results line, which also tells how every line of the report ends. The name may hold
// anything, even line ends, but the rest of the report never holds " after ", so the name
// ends at the last one.
bool read_results_line(report_lines& p, parsed_report& report) {
    const std::string_view text = p.lines.text;
    if (text.empty()) return p.fail(1, "expected " + RESULTS_FORM + ", found an empty file");
    if (text.substr(0, RESULTS_START.size()) != RESULTS_START) {
        return p.fail(1, "expected " + RESULTS_FORM + ", found " +
                             quoted_text(text.substr(0, text.find('\n'))));
    }
    // Searching from the back keeps a name such as "x after y" whole when the text goes on with "
    // after 12 iterations". A match inside RESULTS_START is refused too, as the name's length
    // below would wrap around; a match right behind it gives an empty name.
    const std::size_t middle = text.rfind(RESULTS_MIDDLE);
    if (middle == std::string_view::npos || middle < RESULTS_START.size()) {
        return p.fail(1, "expected " + RESULTS_FORM + ", found no \" after N iterations\"");
    }
    report.data_file_name.assign(text.substr(RESULTS_START.size(), middle - RESULTS_START.size()));
    int results_line = 1;
    for (char c : report.data_file_name) results_line += c == '\n';
    // The search starts behind the name, since a LF inside the name says nothing about how the
    // report's own lines end. Without any LF here the CR LF set by parse_report stays.
    const std::size_t first_end = text.find('\n', middle);
    if (first_end != std::string_view::npos && first_end > 0 && text[first_end - 1] != '\r') {
        p.lines.line_end = "\n";
    }
    // Position and line are moved together, as the name's line ends were never taken through the
    // cursor; the next line read is then just "N iterations".
    p.lines.position = middle + RESULTS_MIDDLE.size();
    p.lines.line = results_line;
    std::string_view line;
    if (!p.next_line(line, RESULTS_FORM)) return false;
    const std::size_t count_end = line.find(' ');
    const std::string_view count = line.substr(0, count_end);
    unsigned long long iterations = 0;
    // The order of the tests matters: substr with npos would throw, so a missing blank is caught
    // before it. The digit test makes from_chars use the whole count. from_chars itself fails only
    // beyond 64 bits, so 4294967296 needs the last comparison.
    if (!is_digit_string(count) || (count.size() > 1 && count[0] == '0') ||
        count_end == std::string_view::npos || line.substr(count_end) != RESULTS_END ||
        std::from_chars(count.data(), count.data() + count.size(), iterations).ec != std::errc{} ||
        iterations > std::numeric_limits<std::uint32_t>::max()) {
        // The line was read from behind RESULTS_MIDDLE, which is put back without its leading
        // blank so that the quote shows "after ..." as in the report.
        return p.fail(results_line,
                      "expected " + RESULTS_FORM + " with N from 0 to 4294967295, found " +
                          quoted_text(std::string(RESULTS_MIDDLE.substr(1)) + std::string(line)));
    }
    report.iteration_count = static_cast<std::uint32_t>(iterations);
    return true;
}

// A power index as the writer prints a 16-bit integer: an optional minus sign and one digit
// here, within the index limits.
bool read_index(std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 2) return false;
    // from_chars stops quietly at the first character it cannot use, so the end pointer is what
    // refuses "2x". "-0" would read as 0 and is refused by its text.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc{} && result.ptr == digits.data() + digits.size() &&
           digits != "-0" && value >= LOWEST_INDEX && value <= HIGHEST_INDEX;
}

// The index line, highest power first.
bool read_index_line(report_lines& p, parsed_report& report) {
    std::string_view line;
    if (!p.next_line(line, INDEX_FORM)) return false;
    const std::size_t to = line.find(INDEX_MIDDLE);
    if (line.substr(0, INDEX_START.size()) != INDEX_START || to == std::string_view::npos) {
        return p.fail(p.last_line(), "expected " + INDEX_FORM + ", found " + quoted_text(line));
    }
    const std::string_view highest = line.substr(INDEX_START.size(), to - INDEX_START.size());
    const std::string_view lowest = line.substr(to + INDEX_MIDDLE.size());
    if (!read_index(highest, report.max_index) || !read_index(lowest, report.min_index) ||
        report.min_index > report.max_index) {
        return p.fail(p.last_line(), "expected " + INDEX_FORM + ", found " + quoted_text(line));
    }
    // With "X^2 to X^-1" this is 2 - (-1) + 1 = 4. read_coefficients loops to this count and uses
    // it as the bound of the coefficients array, so it is set only after both limits have been
    // checked.
    report.term_count = report.max_index - report.min_index + 1;
    return true;
}

// Coefficient j's line: its letter, a blank and a field.
bool read_coefficient(report_lines& p, int j, parsed_report& report) {
    // Letters follow the powers upward although the index line names the highest first: with
    // min_index -1, a belongs to X^-1 and b to X^0.
    const char letter = static_cast<char>('a' + j);
    std::string form = "coefficient ";
    form += letter;
    form += " of X^" + std::to_string(report.min_index + j) + " (\"";
    form += letter;
    form += " \" and a number in 15 columns)";
    std::string_view line;
    if (!p.next_line(line, form)) return false;
    if (line.size() < 2 || line[0] != letter || line[1] != ' ') {
        return p.fail(p.last_line(), "expected " + form + ", found " + p.found(line));
    }
    // Tested after the prefix, so size() - 2 cannot wrap and the message can count the columns
    // behind the letter and blank.
    if (line.size() != COEFFICIENT_LINE_WIDTH) {
        return p.fail(p.last_line(), "expected " + form + ", found " +
                                         std::to_string(line.size() - 2) + " columns after \"" +
                                         letter + " \"");
    }
    // Only the table rows use the exponents, to work out the rounding a Difference may show.
    int unused_exponent = 0;
    const std::string wrong =
        parse_report_field(line.substr(2), report.coefficients[j], unused_exponent);
    if (!wrong.empty()) {
        return p.fail(p.last_line(), std::string(", coefficient ") + letter + ": " + wrong);
    }
    return true;
}

// The heading, one line per power of the index range and the empty line after them.
bool read_coefficients(report_lines& p, parsed_report& report) {
    if (!p.exact_line(COEFFICIENTS_HEADING, "\"Coefficients :\"")) return false;
    for (int j = 0; j < report.term_count; ++j) {
        if (!read_coefficient(p, j, report)) return false;
    }
    // One coefficient line too many is met here, so the message says how many the index range
    // calls for.
    const std::string after_coefficients =
        "an empty line after the " + std::to_string(report.term_count) +
        (report.term_count == 1 ? " coefficient" : " coefficients") + " of X^" +
        std::to_string(report.min_index) + " to X^" + std::to_string(report.max_index);
    return p.exact_line("", after_coefficients);
}

bool read_mean_deviation(report_lines& p, parsed_report& report) {
    std::string_view line;
    if (!p.next_line(line, DEVIATION_FORM)) return false;
    // substr cuts at the end of a short line instead of throwing, so the label can be compared
    // before the width. SPACED_FIELD_WIDTH counts the blank and the field.
    if (line.substr(0, MEAN_DEVIATION.size() + 1) != std::string(MEAN_DEVIATION) + ' ' ||
        line.size() != MEAN_DEVIATION.size() + SPACED_FIELD_WIDTH) {
        return p.fail(p.last_line(), "expected " + DEVIATION_FORM + ", found " + p.found(line));
    }
    int unused_exponent = 0;
    const std::string wrong = parse_report_field(line.substr(MEAN_DEVIATION.size() + 1),
                                                 report.mean_deviation, unused_exponent);
    if (!wrong.empty()) return p.fail(p.last_line(), ", mean deviation: " + wrong);
    return true;
}

}  // namespace

// The report is reset and then filled as the lines are read, so after false it may hold the values
// that came before the bad line; use it only after true. A warning is handed over only with a
// report read to its end.
bool parse_report(std::string_view text, std::string_view report_name, parsed_report& report,
                  std::string& message, std::string* warning) {
    report = parsed_report{};
    if (warning != nullptr) warning->clear();
    report_lines p{{text, "\r\n", 0, 1}, report_name, message};
    std::string disagreement;
    if (!read_results_line(p, report) || !read_index_line(p, report) ||
        !p.exact_line("", "an empty line") || !read_coefficients(p, report) ||
        !read_mean_deviation(p, report) || !p.exact_line("", "an empty line") ||
        !p.exact_line(TABLE_HEADING, HEADING_FORM) || !read_report_rows(p, report, disagreement)) {
        return false;
    }
    if (warning != nullptr) *warning = disagreement;
    return true;
}

}  // namespace curvfit
