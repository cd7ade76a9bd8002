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

constexpr const char* COLUMN_NAMES[ROW_FIELDS] = {"X-given", "Y-given", "Y-calculated",
                                                  "Difference"};
// Characters of a found line quoted in a message: enough to recognise it.
constexpr std::size_t LONGEST_QUOTE = 40;

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Text found in the report, quoted for a message of one line: control bytes as '?', cut
// after LONGEST_QUOTE characters.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < LONGEST_QUOTE; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (text.size() > LONGEST_QUOTE) out += "...";
    return out + '"';
}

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
    // The next line and whether a line end of the report's kind ended it.
    std::string_view take(bool& ended) {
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
};

struct parser {
    line_reader lines;
    std::string_view report_name;
    std::string& message;

    bool fail(int line, std::string_view what) {
        message.assign(report_name);
        message += ": line ";
        message += std::to_string(line);
        message += what.substr(0, 1) == "," ? "" : ": ";
        message += what;
        return false;
    }

    // What a line holds when it is not what it should be: a line end of the other kind, or
    // the text itself.
    std::string found(std::string_view line) const {
        if (lines.line_end == "\r\n" && line.find('\n') != std::string_view::npos) {
            return "a line that ends in LF where the report's lines end in CR LF";
        }
        if (lines.line_end == "\n" && !line.empty() && line.back() == '\r') {
            return "a line that ends in CR LF where the report's lines end in LF";
        }
        return quoted(line);
    }

    // The next line, which must exist and end in the report's line end.
    bool next_line(std::string_view& line, std::string_view what) {
        if (lines.at_end()) {
            return fail(lines.line,
                        "expected " + std::string(what) + ", found the end of the file");
        }
        bool ended = false;
        line = lines.take(ended);
        if (!ended) {
            return fail(lines.line - 1, "expected " + std::string(what) + ", found " +
                                            quoted(line) + " and the end of the file");
        }
        if (line.find('\n') != std::string_view::npos ||
            (lines.line_end == "\n" && !line.empty() && line.back() == '\r')) {
            return fail(lines.line - 1, "expected " + std::string(what) + ", found " + found(line));
        }
        return true;
    }

    bool exact_line(std::string_view expected, std::string_view what) {
        std::string_view line;
        if (!next_line(line, what)) return false;
        if (line != expected) {
            return fail(lines.line - 1, "expected " + std::string(what) + ", found " + found(line));
        }
        return true;
    }
};

// The decimal exponent of a number in the report's format that is finite and not zero: the
// exponent its scientific form shows.
int printed_exponent(std::string_view number) {
    if (number[0] == '-') number.remove_prefix(1);
    const std::size_t e = number.find('e');
    if (e != std::string_view::npos) {
        int value = 0;
        std::from_chars(number.data() + e + 2, number.data() + number.size(), value);
        return number[e + 1] == '-' ? -value : value;
    }
    if (number.substr(0, 2) == "0.") {
        return -static_cast<int>(number.find_first_not_of('0', 2)) + 1;
    }
    return static_cast<int>(number.substr(0, number.find('.')).size()) - 1;
}

// A field of FIELD_WIDTH columns: spaces, then a number in the report's format. Returns an
// empty string when it is one, else what is wrong with it. Sets exponent to the number's
// printed_exponent when it is finite and not zero.
std::string parse_field(std::string_view field, double& value, int& exponent) {
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos) return "the column is empty";
    const std::string_view number = field.substr(start);
    if (start == 0 || !is_report_number(number)) {
        std::string shown = quoted(number);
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
        return quoted(number) + " lies beyond the range of the report's numbers";
    }
    if (value != 0.0) exponent = printed_exponent(number);
    return {};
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

// Half a unit in the last of FIELD_DIGITS significant digits of a value whose scientific form
// has the given exponent: the double nearest 5e(exponent - FIELD_DIGITS), or 0 where that
// lies below the doubles' range.
double half_unit_at(int exponent) {
    const auto read = [](int power) {
        const std::string unit = "5e" + std::to_string(power);
        double half = 0.0;
        std::from_chars(unit.data(), unit.data() + unit.size(), half);
        return half;
    };
    // The exponents of the finite doubles' scientific forms, read once.
    constexpr int LOWEST_EXPONENT = -324;
    constexpr int HIGHEST_EXPONENT = 308;
    struct table {
        double half[HIGHEST_EXPONENT - LOWEST_EXPONENT + 1];
    };
    static const table halves = [&read] {
        table t{};
        for (int e = LOWEST_EXPONENT; e <= HIGHEST_EXPONENT; ++e) {
            t.half[e - LOWEST_EXPONENT] = read(e - FIELD_DIGITS);
        }
        return t;
    }();
    if (exponent < LOWEST_EXPONENT || exponent > HIGHEST_EXPONENT) {
        return read(exponent - FIELD_DIGITS);
    }
    return halves.half[exponent - LOWEST_EXPONENT];
}

// Half a unit in the last of the FIELD_DIGITS significant digits of a finite value as the
// report prints it: how far the printed value may lie from the one it stands for. A normal
// double read from the report's text prints back as the same digits, so the exponent of the
// text is that of the value; a subnormal one may not, and has its exponent from its own digits.
double half_unit(double value, int exponent) {
    if (value == 0.0 || !std::isfinite(value)) return 0.0;
    if (std::fabs(value) < std::numeric_limits<double>::min()) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, FIELD_DIGITS - 1)
                             .ptr;
        const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
        exponent = 0;
        const std::size_t e = text.find('e');
        std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
        if (text[e + 1] == '-') exponent = -exponent;
    }
    return half_unit_at(exponent);
}

// Whether a row's Difference is |Y-given - Y-calculated| as the writer printed it: the
// difference of the printed values lies within the rounding of the three printed fields.
// The exponents are those parse_field gave the row's fields, X first.
bool difference_agrees(double y, double fitted, double difference,
                       const int (&exponents)[ROW_FIELDS]) {
    if (!std::isfinite(y) || !std::isfinite(fitted) || !std::isfinite(difference)) return true;
    const double computed = std::fabs(y - fitted);
    if (!std::isfinite(computed)) return true;
    const double allowed = (half_unit(y, exponents[1]) + half_unit(fitted, exponents[2]) +
                            half_unit(difference, exponents[3])) *
                           1.000001;
    return std::fabs(computed - difference) <= allowed;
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
                  std::string& message, std::string* warning) {
    report = parsed_report{};
    if (warning != nullptr) warning->clear();
    const std::string results_form =
        "the results line \"Results of analysis of data file : NAME after N iterations\"";
    parser p{{text, "\r\n", 0, 1}, report_name, message};

    // The results line. The name may hold anything, even line ends, but the rest of the
    // report never holds " after ", so the name ends at the last one.
    if (text.empty()) return p.fail(1, "expected " + results_form + ", found an empty file");
    if (text.substr(0, RESULTS_START.size()) != RESULTS_START) {
        return p.fail(
            1, "expected " + results_form + ", found " + quoted(text.substr(0, text.find('\n'))));
    }
    const std::size_t middle = text.rfind(RESULTS_MIDDLE);
    if (middle == std::string_view::npos || middle < RESULTS_START.size()) {
        return p.fail(1, "expected " + results_form + ", found no \" after N iterations\"");
    }
    report.data_file_name.assign(text.substr(RESULTS_START.size(), middle - RESULTS_START.size()));
    int results_line = 1;
    for (char c : report.data_file_name) results_line += c == '\n';
    // The results line's own end tells how every line of the report ends.
    const std::size_t first_end = text.find('\n', middle);
    if (first_end != std::string_view::npos && first_end > 0 && text[first_end - 1] != '\r') {
        p.lines.line_end = "\n";
    }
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
        return p.fail(results_line,
                      "expected " + results_form + " with N from 0 to 4294967295, found " +
                          quoted(std::string(RESULTS_MIDDLE.substr(1)) + std::string(line)));
    }
    report.iteration_count = static_cast<std::uint32_t>(iterations);

    // The index line, highest power first.
    const std::string index_form =
        "the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= MAX <= 5";
    if (!p.next_line(line, index_form)) return false;
    const int index_line = p.lines.line - 1;
    const std::size_t to = line.find(INDEX_MIDDLE);
    if (line.substr(0, INDEX_START.size()) != INDEX_START || to == std::string_view::npos) {
        return p.fail(index_line, "expected " + index_form + ", found " + quoted(line));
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
        return p.fail(index_line, "expected " + index_form + ", found " + quoted(line));
    }
    report.term_count = report.max_index - report.min_index + 1;
    int unused_exponent = 0;

    if (!p.exact_line("", "an empty line")) return false;
    if (!p.exact_line(COEFFICIENTS_HEADING, "\"Coefficients :\"")) return false;
    for (int j = 0; j < report.term_count; ++j) {
        const char letter = static_cast<char>('a' + j);
        std::string form = "coefficient ";
        form += letter;
        form += " of X^" + std::to_string(report.min_index + j) + " (\"";
        form += letter;
        form += " \" and a number in 15 columns)";
        if (!p.next_line(line, form)) return false;
        const int number = p.lines.line - 1;
        if (line.size() < 2 || line[0] != letter || line[1] != ' ') {
            return p.fail(number, "expected " + form + ", found " + p.found(line));
        }
        if (line.size() != COEFFICIENT_LINE_WIDTH) {
            return p.fail(number, "expected " + form + ", found " +
                                      std::to_string(line.size() - 2) + " columns after \"" +
                                      letter + " \"");
        }
        const std::string wrong =
            parse_field(line.substr(2), report.coefficients[j], unused_exponent);
        if (!wrong.empty()) {
            return p.fail(number, std::string(", coefficient ") + letter + ": " + wrong);
        }
    }
    const std::string after_coefficients =
        "an empty line after the " + std::to_string(report.term_count) +
        (report.term_count == 1 ? " coefficient" : " coefficients") + " of X^" +
        std::to_string(report.min_index) + " to X^" + std::to_string(report.max_index);
    if (!p.exact_line("", after_coefficients)) return false;

    const std::string deviation_form = "\"Mean deviation =\" and a number in 15 columns";
    if (!p.next_line(line, deviation_form)) return false;
    if (line.substr(0, MEAN_DEVIATION.size() + 1) != std::string(MEAN_DEVIATION) + ' ' ||
        line.size() != MEAN_DEVIATION.size() + SPACED_FIELD_WIDTH) {
        return p.fail(p.lines.line - 1, "expected " + deviation_form + ", found " + p.found(line));
    }
    const std::string wrong_deviation =
        parse_field(line.substr(MEAN_DEVIATION.size() + 1), report.mean_deviation, unused_exponent);
    if (!wrong_deviation.empty()) {
        return p.fail(p.lines.line - 1, ", mean deviation: " + wrong_deviation);
    }
    if (!p.exact_line("", "an empty line")) return false;
    if (!p.exact_line(TABLE_HEADING,
                      "the table heading \"Point  X-given  Y-given  "
                      "Y-calculated  Difference\" in its columns")) {
        return false;
    }

    // The rows: every one but the last ends in a line end; the last may have one too.
    int disagreeing = 0;
    int first_disagreeing_line = 0;
    std::string first_disagreement;
    std::string point;  // the row's number as the writer prints it
    for (int row = 1;; ++row) {
        if (p.lines.at_end()) {
            if (row == 1) {
                return p.fail(p.lines.line, "expected row 1, found the end of the file");
            }
            break;
        }
        if (row > MAX_POINTS) {
            return p.fail(p.lines.line,
                          "expected the end of the report after " + std::to_string(MAX_POINTS) +
                              " rows, found " +
                              quoted(p.lines.text.substr(p.lines.position, LONGEST_QUOTE + 1)));
        }
        bool ended = false;
        line = p.lines.take(ended);
        const int number = p.lines.line - 1;
        // Spelled out only for a refusal: most rows need no words.
        const auto form = [row] {
            return "row " + std::to_string(row) +
                   " (the point number in 5 columns and 4 numbers in 15 columns, " +
                   std::to_string(ROW_WIDTH) + " in all)";
        };
        if (line.find('\n') != std::string_view::npos ||
            (p.lines.line_end == "\n" && !line.empty() && line.back() == '\r')) {
            return p.fail(number, "expected " + form() + ", found " + p.found(line));
        }
        if (line.empty() && row > 1) {
            return p.fail(number, "expected row " + std::to_string(row) +
                                      " or the end of the report, found an empty line");
        }
        point.clear();
        append_decimal(point, row, POINT_NUMBER_WIDTH);
        const std::string_view given_point = line.substr(0, POINT_NUMBER_WIDTH);
        if (given_point != point) {
            return p.fail(number, ", column Point: expected " + std::to_string(row) + ", found " +
                                      quoted(given_point));
        }
        if (line.size() != ROW_WIDTH) {
            return p.fail(number, "expected " + form() + ", found " + std::to_string(line.size()) +
                                      " characters");
        }
        const int index = row - 1;
        double* columns[] = {&report.x[index], &report.y[index], &report.fitted[index],
                             &report.difference[index]};
        int exponents[ROW_FIELDS] = {};
        for (int c = 0; c < ROW_FIELDS; ++c) {
            const std::size_t start =
                POINT_NUMBER_WIDTH + static_cast<std::size_t>(c) * SPACED_FIELD_WIDTH;
            const std::string wrong =
                line[start] != ' '
                    ? std::string("no blank before the column")
                    : parse_field(line.substr(start + 1, FIELD_WIDTH), *columns[c], exponents[c]);
            if (!wrong.empty()) {
                return p.fail(number, std::string(", column ") + COLUMN_NAMES[c] + ": " + wrong);
            }
        }
        if (!difference_agrees(report.y[index], report.fitted[index], report.difference[index],
                               exponents)) {
            if (disagreeing++ == 0) {
                first_disagreeing_line = number;
                first_disagreement =
                    format_field(std::fabs(report.y[index] - report.fitted[index]));
                first_disagreement.erase(0, first_disagreement.find_first_not_of(' '));
                const std::string shown(
                    line.substr(POINT_NUMBER_WIDTH + 3 * SPACED_FIELD_WIDTH + 1, FIELD_WIDTH));
                first_disagreement = shown.substr(shown.find_first_not_of(' ')) +
                                     " is not |Y-given - Y-calculated| = " + first_disagreement;
            }
        }
        report.point_count = row;
        if (!ended) break;
    }
    if (disagreeing > 0 && warning != nullptr) {
        *warning = std::string(report_name) + ": line " + std::to_string(first_disagreeing_line) +
                   ", column Difference: " + first_disagreement + " at " +
                   std::to_string(FIELD_DIGITS) + " digits";
        if (disagreeing > 1) {
            *warning += " (and in " + std::to_string(disagreeing - 1) +
                        (disagreeing == 2 ? " more row)" : " more rows)");
        }
        *warning += "; the picture is drawn from the Y columns";
    }
    return true;
}

}  // namespace curvfit
