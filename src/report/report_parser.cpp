// SPDX-License-Identifier: MIT
// The report parser: reads back, strictly, the report curvfit writes.
#include "report/report_parser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "report/number_format.h"
#include "report/plain_text.h"
#include "report/report_layout.h"

namespace curvfit {
namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The lines of the report after its results line, one at a time, each without its CR LF.
struct line_reader {
    std::string_view text;
    std::size_t position;
    int line;  // number of the line take() returns next

    bool at_end() const {
        return position >= text.size();
    }
    // The next line and whether a CR LF ended it; a LF without CR before it is part of the
    // line, so that such a line matches nothing the report holds.
    std::string_view take(bool& ended) {
        const std::size_t end = text.find("\r\n", position);
        std::string_view result;
        if (end == std::string_view::npos) {
            result = text.substr(position);
            position = text.size();
            ended = false;
        } else {
            result = text.substr(position, end - position);
            position = end + 2;
            ended = true;
        }
        ++line;
        return result;
    }
};

struct parser {
    line_reader lines;
    std::string_view report_name;
    std::string& message;

    bool fail(int line, std::string_view expected) {
        message.assign(report_name);
        message += ':';
        message += std::to_string(line);
        message += ": expected ";
        message += expected;
        return false;
    }

    // The next line, which must exist and end in CR LF.
    bool next_line(std::string_view& line, std::string_view what) {
        if (lines.at_end())
            return fail(lines.line, std::string(what) + ", found the end of the file");
        bool ended = false;
        line = lines.take(ended);
        // A LF alone ends a line too, but not as curvfit writes it.
        if (!ended || line.find('\n') != std::string_view::npos) {
            return fail(lines.line - 1, std::string(what) + " ending in CR LF");
        }
        return true;
    }

    bool exact_line(std::string_view expected, std::string_view what) {
        std::string_view line;
        if (!next_line(line, what)) return false;
        if (line != expected) return fail(lines.line - 1, what);
        return true;
    }
};

// A field of FIELD_WIDTH columns: spaces, then a number in the report's format.
bool parse_field(std::string_view field, double& value) {
    if (field.size() != FIELD_WIDTH) return false;
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos || start == 0) return false;
    const std::string_view number = field.substr(start);
    if (!is_report_number(number)) return false;
    if (number == "inf" || number == "-inf") {
        value = number[0] == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
        return true;
    }
    if (number == "nan" || number == "-nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        if (number[0] == '-') value = -value;
        return true;
    }
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits beyond the doubles' range are no value the writer printed.
    if (result.ptr != number.data() + number.size()) return false;
    if (result.ec == std::errc::result_out_of_range) return false;
    return true;
}

// The fixed-style digits after "0." of a value below 1: up to 3 zeros, then 1 to 7 digits,
// the first and the last not zero.
bool small_fraction(std::string_view digits) {
    const std::size_t zeros = digits.find_first_not_of('0');
    if (zeros == std::string_view::npos || zeros > 3) return false;
    const std::string_view significant = digits.substr(zeros);
    return all_digits(significant) && significant.size() <= FIELD_DIGITS &&
           significant.back() != '0';
}

}  // namespace

bool is_report_number(std::string_view text) {
    if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") return true;
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    if (text == "0") return true;
    if (text.empty() || text[0] < '1' || text[0] > '9') {
        return text.size() > 2 && text.substr(0, 2) == "0." && small_fraction(text.substr(2));
    }
    const std::size_t e = text.find('e');
    if (e != std::string_view::npos) {
        // d.dddddde+XXX with the exponent outside the fixed range.
        const std::string_view mantissa = text.substr(0, e);
        const std::string_view exponent = text.substr(e + 1);
        if (exponent.size() != 4 || (exponent[0] != '+' && exponent[0] != '-') ||
            !all_digits(exponent.substr(1))) {
            return false;
        }
        int value = (exponent[1] - '0') * 100 + (exponent[2] - '0') * 10 + (exponent[3] - '0');
        if (exponent[0] == '-') value = -value;
        if (value >= -4 && value <= FIELD_DIGITS - 1) return false;
        if (mantissa.size() == 1) return true;
        const std::string_view fraction = mantissa.substr(1);
        return fraction[0] == '.' && fraction.size() >= 2 && fraction.size() <= FIELD_DIGITS &&
               all_digits(fraction.substr(1)) && fraction.back() != '0';
    }
    // Fixed style at or above 1: at most 7 digits before the point, 7 in all.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!all_digits(whole) || whole.size() > FIELD_DIGITS) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(point + 1);
    return all_digits(fraction) && whole.size() + fraction.size() <= FIELD_DIGITS &&
           fraction.back() != '0';
}

bool parse_report(std::string_view text, std::string_view report_name, parsed_report& report,
                  std::string& message) {
    report = parsed_report{};
    const std::string results_form =
        "the results line \"Results of analysis of data file : NAME after N iterations\"";
    parser p{{text, 0, 1}, report_name, message};

    // The results line. The name may hold anything, even line ends, but the rest of the
    // report never holds " after ", so the name ends at the last one.
    if (text.empty()) return p.fail(1, results_form + ", found an empty file");
    if (text.substr(0, RESULTS_START.size()) != RESULTS_START) return p.fail(1, results_form);
    const std::size_t middle = text.rfind(RESULTS_MIDDLE);
    if (middle == std::string_view::npos || middle < RESULTS_START.size()) {
        return p.fail(1, results_form);
    }
    report.data_file_name.assign(text.substr(RESULTS_START.size(), middle - RESULTS_START.size()));
    int results_line = 1;
    for (char c : report.data_file_name) results_line += c == '\n';
    p.lines.position = middle + RESULTS_MIDDLE.size();
    p.lines.line = results_line;
    std::string_view line;
    if (!p.next_line(line, results_form)) return false;
    const std::size_t count_end = line.find(' ');
    const std::string_view count = line.substr(0, count_end);
    unsigned long long iterations = 0;
    if (!all_digits(count) || (count.size() > 1 && count[0] == '0') ||
        count_end == std::string_view::npos || line.substr(count_end) != RESULTS_END ||
        std::from_chars(count.data(), count.data() + count.size(), iterations).ec != std::errc{} ||
        iterations > std::numeric_limits<std::uint32_t>::max()) {
        return p.fail(results_line, results_form);
    }
    report.iteration_count = static_cast<std::uint32_t>(iterations);

    // The index line, highest power first.
    const std::string index_form =
        "the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= MAX <= 5";
    if (!p.next_line(line, index_form)) return false;
    const int index_line = p.lines.line - 1;
    const std::size_t to = line.find(INDEX_MIDDLE);
    if (line.substr(0, INDEX_START.size()) != INDEX_START || to == std::string_view::npos) {
        return p.fail(index_line, index_form);
    }
    const std::string_view highest = line.substr(INDEX_START.size(), to - INDEX_START.size());
    const std::string_view lowest = line.substr(to + INDEX_MIDDLE.size());
    const auto read_index = [](std::string_view digits, int& value) {
        // As the writer prints a 16-bit integer: an optional minus sign and one digit here.
        if (digits.empty() || digits.size() > 2) return false;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return result.ec == std::errc{} && result.ptr == digits.data() + digits.size() &&
               digits != "-0" && value >= LOWEST_INDEX && value <= HIGHEST_INDEX;
    };
    if (!read_index(highest, report.max_index) || !read_index(lowest, report.min_index) ||
        report.min_index > report.max_index) {
        return p.fail(index_line, index_form);
    }
    report.term_count = report.max_index - report.min_index + 1;

    if (!p.exact_line("", "an empty line")) return false;
    if (!p.exact_line(COEFFICIENTS_HEADING, "\"Coefficients :\"")) return false;
    for (int j = 0; j < report.term_count; ++j) {
        const char letter = static_cast<char>('a' + j);
        std::string form = "coefficient ";
        form += letter;
        form += " of X^" + std::to_string(report.min_index + j) + " (\"";
        form += letter;
        form += "\" and a number of 15 columns in the report's format)";
        if (!p.next_line(line, form)) return false;
        if (line.size() != COEFFICIENT_LINE_WIDTH || line[0] != letter || line[1] != ' ' ||
            !parse_field(line.substr(2), report.coefficients[j])) {
            return p.fail(p.lines.line - 1, form);
        }
    }
    const std::string after_coefficients =
        "an empty line after the " + std::to_string(report.term_count) +
        (report.term_count == 1 ? " coefficient" : " coefficients") + " of X^" +
        std::to_string(report.min_index) + " to X^" + std::to_string(report.max_index);
    if (!p.exact_line("", after_coefficients)) return false;

    const std::string deviation_form =
        "\"Mean deviation =\" and a number of 15 columns in the report's format";
    if (!p.next_line(line, deviation_form)) return false;
    if (line.size() != MEAN_DEVIATION.size() + SPACED_FIELD_WIDTH ||
        line.substr(0, MEAN_DEVIATION.size() + 1) != std::string(MEAN_DEVIATION) + ' ' ||
        !parse_field(line.substr(MEAN_DEVIATION.size() + 1), report.mean_deviation)) {
        return p.fail(p.lines.line - 1, deviation_form);
    }
    if (!p.exact_line("", "an empty line")) return false;
    if (!p.exact_line(TABLE_HEADING,
                      "the table heading \"Point  X-given  Y-given  "
                      "Y-calculated  Difference\" in its columns")) {
        return false;
    }

    // The rows: the last one has no line end, every other one a CR LF.
    for (int row = 1;; ++row) {
        const std::string form = "row " + std::to_string(row) +
                                 ": the point number in 5 columns and 4 numbers of 15 columns "
                                 "in the report's format";
        if (p.lines.at_end()) {
            if (row == 1) return p.fail(p.lines.line, form + ", found the end of the file");
            return p.fail(p.lines.line, "row " + std::to_string(row) +
                                            ", or the end of the report without a line end "
                                            "after row " +
                                            std::to_string(row - 1));
        }
        if (row > MAX_POINTS) {
            return p.fail(p.lines.line,
                          "the end of the report after " + std::to_string(MAX_POINTS) + " rows");
        }
        bool ended = false;
        line = p.lines.take(ended);
        const int number = p.lines.line - 1;
        if (line.find('\n') != std::string_view::npos)
            return p.fail(number, form + " ending in CR LF");
        std::string point;
        append_decimal(point, row, POINT_NUMBER_WIDTH);
        const int index = row - 1;
        if (line.size() != ROW_WIDTH || line.substr(0, POINT_NUMBER_WIDTH) != point) {
            return p.fail(number, form);
        }
        double* columns[] = {&report.x[index], &report.y[index], &report.fitted[index],
                             &report.difference[index]};
        for (int c = 0; c < ROW_FIELDS; ++c) {
            const std::size_t start =
                POINT_NUMBER_WIDTH + static_cast<std::size_t>(c) * SPACED_FIELD_WIDTH;
            if (line[start] != ' ' ||
                !parse_field(line.substr(start + 1, FIELD_WIDTH), *columns[c])) {
                return p.fail(number, form);
            }
        }
        report.point_count = row;
        if (!ended) return true;
    }
}

}  // namespace curvfit
