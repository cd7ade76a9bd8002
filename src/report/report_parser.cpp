// SPDX-License-Identifier: MIT
// The report parser: reads back, strictly, the report curvfit writes, section by section.
#include "report/report_parser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "report/number_format.h"
#include "report/report_layout.h"
#include "report/report_lines.h"
#include "report/report_number.h"
#include "text/plain_numbers.h"
#include "text/quoting.h"

namespace curvfit {
namespace {

constexpr const char* COLUMN_NAMES[ROW_FIELDS] = {"X-given", "Y-given", "Y-calculated",
                                                  "Difference"};
// The row's columns by their place in it (X-given is 0).
constexpr int Y_GIVEN = 1;
constexpr int Y_CALCULATED = 2;
constexpr int DIFFERENCE = 3;
// A Difference agrees with its row when it lies within the rounding of the three printed
// fields, stretched by a millionth: the half units are the doubles nearest decimals, and the
// difference of two printed values is rounded again, so a Difference exactly at the edge may
// come out a few units in a double's last place beyond it. A Difference one printed digit
// further off lies far beyond that millionth.
constexpr double ROUNDING_MARGIN = 1.000001;

const std::string RESULTS_FORM =
    "the results line \"Results of analysis of data file : NAME after N iterations\"";
const std::string INDEX_FORM =
    "the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= MAX <= 5";
const std::string DEVIATION_FORM = "\"Mean deviation =\" and a number in 15 columns";
const std::string HEADING_FORM =
    "the table heading \"Point  X-given  Y-given  Y-calculated  Difference\" in its columns";

// The first column of row field c's number, after its blank.
constexpr std::size_t field_start(int c) {
    return POINT_NUMBER_WIDTH + static_cast<std::size_t>(c) * SPACED_FIELD_WIDTH + 1;
}

// A field of FIELD_WIDTH columns: spaces, then a number in the report's format. Returns an
// empty string when it is one, else what is wrong with it. Sets exponent to the number's
// printed_exponent when it is finite and not zero.
std::string parse_field(std::string_view field, double& value, int& exponent) {
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos) return "the column is empty";
    const std::string_view number = field.substr(start);
    if (start == 0 || !is_report_number(number)) {
        std::string shown = quoted_text(number);
        return shown.substr(1, shown.size() - 2) + " is not in the report's " +
               std::to_string(FIELD_DIGITS) + "-significant-digit form";
    }
    if (number == "inf" || number == "-inf") {
        value = number[0] == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
        return {};
    }
    if (number == "nan" || number == "-nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        if (number[0] == '-') value = -value;
        return {};
    }
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits beyond the doubles' range are no value the writer printed.
    if (result.ptr != number.data() + number.size() ||
        result.ec == std::errc::result_out_of_range) {
        return quoted_text(number) + " lies beyond the range of the report's numbers";
    }
    if (value != 0.0) exponent = printed_exponent(number);
    return {};
}

// Whether a row's Difference is |Y-given - Y-calculated| as the writer printed it: the
// difference of the printed values lies within the rounding of the three printed fields.
// The exponents are those parse_field gave the row's fields, X first.
bool difference_agrees(double y, double fitted, double difference,
                       const int (&exponents)[ROW_FIELDS]) {
    if (!std::isfinite(y) || !std::isfinite(fitted) || !std::isfinite(difference)) return true;
    const double computed = std::fabs(y - fitted);
    if (!std::isfinite(computed)) return true;
    const double allowed =
        (half_unit(y, exponents[Y_GIVEN]) + half_unit(fitted, exponents[Y_CALCULATED]) +
         half_unit(difference, exponents[DIFFERENCE])) *
        ROUNDING_MARGIN;
    return std::fabs(computed - difference) <= allowed;
}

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
    const std::size_t middle = text.rfind(RESULTS_MIDDLE);
    if (middle == std::string_view::npos || middle < RESULTS_START.size()) {
        return p.fail(1, "expected " + RESULTS_FORM + ", found no \" after N iterations\"");
    }
    report.data_file_name.assign(text.substr(RESULTS_START.size(), middle - RESULTS_START.size()));
    int results_line = 1;
    for (char c : report.data_file_name) results_line += c == '\n';
    const std::size_t first_end = text.find('\n', middle);
    if (first_end != std::string_view::npos && first_end > 0 && text[first_end - 1] != '\r') {
        p.lines.line_end = "\n";
    }
    p.lines.position = middle + RESULTS_MIDDLE.size();
    p.lines.line = results_line;
    std::string_view line;
    if (!p.next_line(line, RESULTS_FORM)) return false;
    const std::size_t count_end = line.find(' ');
    const std::string_view count = line.substr(0, count_end);
    unsigned long long iterations = 0;
    if (!is_digit_string(count) || (count.size() > 1 && count[0] == '0') ||
        count_end == std::string_view::npos || line.substr(count_end) != RESULTS_END ||
        std::from_chars(count.data(), count.data() + count.size(), iterations).ec != std::errc{} ||
        iterations > std::numeric_limits<std::uint32_t>::max()) {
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
    report.term_count = report.max_index - report.min_index + 1;
    return true;
}

// Coefficient j's line: its letter, a blank and a field.
bool read_coefficient(report_lines& p, int j, parsed_report& report) {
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
    if (line.size() != COEFFICIENT_LINE_WIDTH) {
        return p.fail(p.last_line(), "expected " + form + ", found " +
                                         std::to_string(line.size() - 2) + " columns after \"" +
                                         letter + " \"");
    }
    int unused_exponent = 0;
    const std::string wrong = parse_field(line.substr(2), report.coefficients[j], unused_exponent);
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
    const std::string after_coefficients =
        "an empty line after the " + std::to_string(report.term_count) +
        (report.term_count == 1 ? " coefficient" : " coefficients") + " of X^" +
        std::to_string(report.min_index) + " to X^" + std::to_string(report.max_index);
    return p.exact_line("", after_coefficients);
}

bool read_mean_deviation(report_lines& p, parsed_report& report) {
    std::string_view line;
    if (!p.next_line(line, DEVIATION_FORM)) return false;
    if (line.substr(0, MEAN_DEVIATION.size() + 1) != std::string(MEAN_DEVIATION) + ' ' ||
        line.size() != MEAN_DEVIATION.size() + SPACED_FIELD_WIDTH) {
        return p.fail(p.last_line(), "expected " + DEVIATION_FORM + ", found " + p.found(line));
    }
    int unused_exponent = 0;
    const std::string wrong =
        parse_field(line.substr(MEAN_DEVIATION.size() + 1), report.mean_deviation, unused_exponent);
    if (!wrong.empty()) return p.fail(p.last_line(), ", mean deviation: " + wrong);
    return true;
}

// The rows whose Difference disagrees with their Y columns, and the first of them.
struct disagreements {
    int count;
    int first_line;
    std::string first;  // "SHOWN is not |Y-given - Y-calculated| = COMPUTED"
};

// Notes a row (on the given line) whose Difference disagrees.
void note_disagreement(const parsed_report& report, int index, std::string_view line,
                       int line_number, disagreements& found) {
    if (found.count++ > 0) return;
    found.first_line = line_number;
    std::string computed = format_field(std::fabs(report.y[index] - report.fitted[index]));
    computed.erase(0, computed.find_first_not_of(' '));
    const std::string shown(line.substr(field_start(DIFFERENCE), FIELD_WIDTH));
    found.first = shown.substr(shown.find_first_not_of(' ')) +
                  " is not |Y-given - Y-calculated| = " + computed;
}

std::string row_form(int row) {
    return "row " + std::to_string(row) +
           " (the point number in 5 columns and 4 numbers in 15 columns, " +
           std::to_string(ROW_WIDTH) + " in all)";
}

// Row number row (from 1), which exists; ended says whether a line end follows it.
bool read_row(report_lines& p, int row, parsed_report& report, disagreements& found, bool& ended) {
    const std::string_view line = p.lines.take(ended);
    const int number = p.last_line();
    if (p.other_line_end(line)) {
        return p.fail(number, "expected " + row_form(row) + ", found " + p.found(line));
    }
    if (line.empty() && row > 1) {
        return p.fail(number, "expected row " + std::to_string(row) +
                                  " or the end of the report, found an empty line");
    }
    std::string point;  // the row's number as the writer prints it
    append_decimal(point, row, POINT_NUMBER_WIDTH);
    const std::string_view given_point = line.substr(0, POINT_NUMBER_WIDTH);
    if (given_point != point) {
        return p.fail(number, ", column Point: expected " + std::to_string(row) + ", found " +
                                  quoted_text(given_point));
    }
    if (line.size() != ROW_WIDTH) {
        return p.fail(number, "expected " + row_form(row) + ", found " +
                                  std::to_string(line.size()) + " characters");
    }
    const int index = row - 1;
    double* columns[] = {&report.x[index], &report.y[index], &report.fitted[index],
                         &report.difference[index]};
    int exponents[ROW_FIELDS] = {};
    for (int c = 0; c < ROW_FIELDS; ++c) {
        const std::size_t start = field_start(c);
        const std::string wrong =
            line[start - 1] != ' '
                ? std::string("no blank before the column")
                : parse_field(line.substr(start, FIELD_WIDTH), *columns[c], exponents[c]);
        if (!wrong.empty()) {
            return p.fail(number, std::string(", column ") + COLUMN_NAMES[c] + ": " + wrong);
        }
    }
    if (!difference_agrees(report.y[index], report.fitted[index], report.difference[index],
                           exponents)) {
        note_disagreement(report, index, line, number, found);
    }
    report.point_count = row;
    return true;
}

// The rows: 1 to MAX_POINTS of them; every one but the last ends in a line end, and the last
// may have one too.
bool read_rows(report_lines& p, parsed_report& report, disagreements& found) {
    for (int row = 1;; ++row) {
        if (p.lines.at_end()) {
            if (row == 1) return p.fail(p.lines.line, "expected row 1, found the end of the file");
            return true;
        }
        if (row > MAX_POINTS) {
            return p.fail(p.lines.line, "expected the end of the report after " +
                                            std::to_string(MAX_POINTS) + " rows, found " +
                                            quoted_text(p.lines.text.substr(p.lines.position,
                                                                            LONGEST_QUOTE + 1)));
        }
        bool ended = false;
        if (!read_row(p, row, report, found, ended)) return false;
        if (!ended) return true;
    }
}

// The warning of rows whose Difference disagrees: the first of them and how many more.
std::string disagreement_warning(std::string_view report_name, const disagreements& found) {
    std::string warning = std::string(report_name) + ": line " + std::to_string(found.first_line) +
                          ", column Difference: " + found.first + " at " +
                          std::to_string(FIELD_DIGITS) + " digits";
    if (found.count > 1) {
        warning += " (and in " + std::to_string(found.count - 1) +
                   (found.count == 2 ? " more row)" : " more rows)");
    }
    return warning + "; the picture is drawn from the Y columns";
}

}  // namespace

bool parse_report(std::string_view text, std::string_view report_name, parsed_report& report,
                  std::string& message, std::string* warning) {
    report = parsed_report{};
    if (warning != nullptr) warning->clear();
    report_lines p{{text, "\r\n", 0, 1}, report_name, message};
    disagreements found{};
    if (!read_results_line(p, report) || !read_index_line(p, report) ||
        !p.exact_line("", "an empty line") || !read_coefficients(p, report) ||
        !read_mean_deviation(p, report) || !p.exact_line("", "an empty line") ||
        !p.exact_line(TABLE_HEADING, HEADING_FORM) || !read_rows(p, report, found)) {
        return false;
    }
    if (found.count > 0 && warning != nullptr) {
        *warning = disagreement_warning(report_name, found);
    }
    return true;
}

}  // namespace curvfit
