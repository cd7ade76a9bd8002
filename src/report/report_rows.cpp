// SPDX-License-Identifier: MIT
// The report's table read back, row by row, with the rows whose Difference disagrees.
#include "report/report_rows.h"

#include <cmath>

#include "report/number_format.h"
#include "report/report_layout.h"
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

// The first column of row field c's number, after its blank.
constexpr std::size_t field_start(int c) {
    return POINT_NUMBER_WIDTH + static_cast<std::size_t>(c) * SPACED_FIELD_WIDTH + 1;
}

// Whether a row's Difference is |Y-given - Y-calculated| as the writer printed it: the
// difference of the printed values lies within the rounding of the three printed fields.
// The exponents are those parse_report_field gave the row's fields, X first.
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
                : parse_report_field(line.substr(start, FIELD_WIDTH), *columns[c], exponents[c]);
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

bool read_report_rows(report_lines& lines, parsed_report& report, std::string& warning) {
    warning.clear();
    disagreements found{};
    if (!read_rows(lines, report, found)) return false;
    if (found.count > 0) warning = disagreement_warning(lines.report_name, found);
    return true;
}

}  // namespace curvfit
