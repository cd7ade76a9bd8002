// SPDX-License-Identifier: MIT
// The report parser: every report the writer produces reads back as written, and anything else
// is refused with its file, line and what was expected.
#include "report/report_parser.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "report/number_format.h"
#include "report/report_writer.h"
#include "test_files.h"
#include "test_support.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;

// The value a printed field stands for.
double printed(double value) {
    // Formats the value as the writer's fields are formatted, drops the leading blanks and reads
    // the text back, so an expected value carries the same rounding to 7 digits as the report.
    // 1234567.5, for example, becomes 1234568.
    const std::string field = format_field(value);
    const std::string text = field.substr(field.find_first_not_of(' '));
    // Both spellings give the same NaN, because expect_same looks only at whether a value is NaN
    // and not at its sign.
    if (text == "nan" || text == "-nan") return std::nan("");
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// Same bits, or both NaN.
void expect_same(double actual, double expected, const char* what, int index) {
    // NaN needs its own branch because its bits may differ between two NaNs. Every other value is
    // compared by bits, so that -0 read back as 0 fails, which == would let through.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ' ' << index;
    } else {
        EXPECT_EQ(testing::bits(actual), testing::bits(expected))
            << what << ' ' << index << ": " << actual << " vs " << expected;
    }
}

// Writes a report of the workspace's best vertex and reads it back.
void expect_round_trip(const fit_workspace& workspace, std::string_view name) {
    // The expected values are built from the workspace through printed and never from the report
    // text, so a mistake in the writer shows up here as well as one in the parser. The ASSERT on
    // each count comes before the loop that uses it as its bound.
    std::ostringstream stream;
    write_report(stream, name, workspace);
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    ASSERT_TRUE(parse_report(stream.str(), "r", *report, message)) << message;
    // The report describes one vertex, so the coefficients come from this row of simplex and the
    // fitted values from this column of fitted_table.
    const int best = workspace.vertex_order[0];
    // The writer ends every line of the report in CR LF, the lines of the name too.
    std::string written;
    // Only LF is expanded, and a CR already in front of it stays: a name holding CR LF is expected
    // back as CR CR LF.
    for (char c : name) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(report->data_file_name, written);
    EXPECT_EQ(report->iteration_count, workspace.iteration_count);
    EXPECT_EQ(report->min_index, workspace.min_index);
    EXPECT_EQ(report->max_index, workspace.max_index);
    ASSERT_EQ(report->term_count, workspace.term_count);
    for (int j = 0; j < workspace.term_count; ++j) {
        const double c = workspace.simplex[best][j];
        // A coefficient below the limit is expected as plain 0.0, which also takes the sign from
        // -0.0. The other fields have no such limit and keep a printed -0.
        expect_same(report->coefficients[j],
                    std::fabs(c) < SMALLEST_PRINTED_COEFFICIENT ? 0.0 : printed(c), "coefficient",
                    j);
    }
    expect_same(report->mean_deviation, printed(workspace.deviation[best]), "deviation", 0);
    ASSERT_EQ(report->point_count, workspace.point_count);
    for (int p = 0; p < workspace.point_count; ++p) {
        const double fitted = workspace.fitted_table[p][best];
        expect_same(report->x[p], printed(workspace.data_set.x[p]), "x", p);
        expect_same(report->y[p], printed(workspace.data_set.y[p]), "y", p);
        expect_same(report->fitted[p], printed(fitted), "fitted", p);
        // The difference is taken from the unrounded values and then rounded once. Subtracting the
        // two printed columns could give another 7th digit.
        expect_same(report->difference[p], printed(std::fabs(workspace.data_set.y[p] - fitted)),
                    "difference", p);
    }
}

// Reads each report in the examples directory, then checks one of them value by value. The general
// loop shows only that the files parse and name their data file; the second part shows that
// numbers land in the right members.
TEST(ReportParser, ReadsEveryShippedReport) {
    const fs::path examples = CURVFIT_EXAMPLES;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        // The directory holds the data files as well, so anything without the .report extension is
        // passed over.
        if (entry.path().extension() != ".report") continue;
        ++count;
        SCOPED_TRACE(entry.path().string());
        const auto report = std::make_unique<parsed_report>();
        std::string message;
        EXPECT_TRUE(parse_report(read_bytes(entry.path()), "r", *report, message)) << message;
        EXPECT_EQ(report->data_file_name, entry.path().stem().string() + ".xy");
    }
    // Without this count the test would pass on an empty directory, as the loop would check
    // nothing. It has to change when an example report is added or removed.
    EXPECT_EQ(count, 4);

    // The numbers agree with each other: at x = 10 the line gives 1.875 + 1.359375 * 10 =
    // 15.46875, and 16.22 - 15.46875 is the difference 0.75125. Exact equality holds because
    // parsing a printed decimal gives the same double as the literal here.
    const auto line = std::make_unique<parsed_report>();
    std::string message;
    ASSERT_TRUE(parse_report(read_bytes(examples / "line.report"), "r", *line, message));
    EXPECT_EQ(line->iteration_count, 5u);
    EXPECT_EQ(line->min_index, 0);
    EXPECT_EQ(line->max_index, 1);
    EXPECT_EQ(line->coefficients[0], 1.875);
    EXPECT_EQ(line->coefficients[1], 1.359375);
    EXPECT_EQ(line->mean_deviation, 0.0084375);
    ASSERT_EQ(line->point_count, 10);
    EXPECT_EQ(line->x[9], 10.0);
    EXPECT_EQ(line->y[9], 16.22);
    EXPECT_EQ(line->fitted[9], 15.46875);
    EXPECT_EQ(line->difference[9], 0.75125);
}

TEST(ReportParser, ReadsTheFullRangeAndHundredPointReports) {
    // Both reports use the widest index range, X^-2 to X^5, which makes 5 - (-2) + 1 = 8 terms.
    // They differ in the number of rows.
    const fs::path expected = fs::path(CURVFIT_TEST_DATA) / "expected";
    struct {
        const char* file;
        int points;
    } const cases[] = {{"full_range.report", 10}, {"hundred_points.report", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto report = std::make_unique<parsed_report>();
        std::string message;
        ASSERT_TRUE(parse_report(read_bytes(expected / c.file), "r", *report, message)) << message;
        EXPECT_EQ(report->min_index, -2);
        EXPECT_EQ(report->max_index, 5);
        EXPECT_EQ(report->term_count, 8);
        EXPECT_EQ(report->point_count, c.points);
    }
}

TEST(ReportParser, WhatTheWriterWritesReadsBackAsPrinted) {
    // Exponent style at both ends of the range, -0, subnormal and rounding-edge values.
    auto workspace = std::make_unique<fit_workspace>(testing::make_workspace(
        -2, 5, {1e70, -2.5e-150, 1234567.5, 9999999.5, -0.0001234567, 0.00009999995},
        {-0.0, 1.7976931348623157e308, -1e-306, 4.9406564584124654e-324, 1e7, 123.4565}));
    // The best vertex is put at 2 and all values go into row 2 of simplex and column 2 of
    // fitted_table. A writer that took vertex 0 instead of the first in vertex_order would print
    // other numbers and fail.
    workspace->vertex_order[0] = 2;
    // One value for each of the 8 terms. They mix a negative zero, tiny values on the way to
    // SMALLEST_PRINTED_COEFFICIENT, the smallest normal and subnormal doubles and a huge negative
    // one.
    const double coefficients[] = {-0.0, 1e-21,  -1e-20, 2.2250738585072014e-308,
                                   3.0,  -1e300, 5e-324, 0.1};
    for (int j = 0; j < MAX_TERMS; ++j) workspace->simplex[2][j] = coefficients[j];
    workspace->deviation[2] = 6.02214076e23;
    const double fitted[] = {-0.0, 1e308, -1e-310, 1.0, 99999.995, -3.0};
    for (int p = 0; p < workspace->point_count; ++p) workspace->fitted_table[p][2] = fitted[p];
    // The largest iteration count that fits in 32 bits; a parser reading it into a signed int
    // would fail.
    workspace->iteration_count = 4294967295u;
    expect_round_trip(*workspace, "data.xy");

    // A hundred points, and names holding what the rest of the report holds.
    auto hundred = std::make_unique<fit_workspace>(testing::make_workspace(3, 3, {}, {}));
    // make_workspace was given no points, so the count is set by hand and the loop below fills
    // every slot up to it.
    hundred->point_count = MAX_POINTS;
    for (int p = 0; p < MAX_POINTS; ++p) {
        hundred->data_set.x[p] = (p - 50) * 0.37 + 0.01;
        // At p = 0 the product is -0.0, so the first row also tests a negative zero in the Y
        // column.
        hundred->data_set.y[p] = p * p * -1.5e-9;
        hundred->fitted_table[p][0] = p * 1e5;
    }
    // The name contains an " after 3 iterations" and an index line of its own. The parser must
    // find the real end of the name, not the first text that looks like it, or it would return a
    // short name and a count of 3.
    expect_round_trip(*hundred, "a after 3 iterations\r\nIndex range = X^5 to X^-2\r\n");
    expect_round_trip(*hundred, "");
    // Leading and trailing blanks, a bare LF followed by CR, markup characters and a byte that is
    // not valid UTF-8 must all survive. The word after appears here without a count.
    expect_round_trip(*hundred, "  after  \n\r <&>\xff");
}

TEST(ReportParser, NumberFormatTable) {
    // These have the form the writer prints: at most 7 significant digits, no trailing zeros after
    // the point, and an exponent of at least three digits. Only the form is checked: 9.999999e-324
    // is accepted although no double prints that way, as the subnormals near it are 4.940656e-324
    // and 9.881313e-324.
    const char* const accepted[] = {"0",
                                    "-0",
                                    "1",
                                    "-1",
                                    "1234567",
                                    "0.5",
                                    "0.0001",
                                    "-0.0001234567",
                                    "123456.7",
                                    "1.5",
                                    "1e+007",
                                    "-1.234568e+007",
                                    "1e-005",
                                    "9.999999e-324",
                                    "1.797693e+308",
                                    "inf",
                                    "-inf",
                                    "nan",
                                    "-nan"};
    // Each entry breaks the form in one way or another. Some are valid numbers in the wrong style:
    // 1e+006 must be written 1000000 and 1e-004 must be 0.0001, while 0.00001 must be 1e-005.
    // 12345678 and 1234567.5 have 8 digits, and 1e+07 has too short an exponent.
    const char* const refused[] = {"",
                                   "-",
                                   "+1",
                                   ".5",
                                   "00",
                                   "01",
                                   "0.50",
                                   "1.",
                                   "1.0",
                                   "12345678",
                                   "1234567.5",
                                   "0.00001",
                                   "0.00012345678",
                                   "1e7",
                                   "1e+07",
                                   "1e+006",
                                   "1e-004",
                                   "1.0e+007",
                                   "1.2345678e+007",
                                   "1E+007",
                                   "1e+0007",
                                   "12e+007",
                                   "nan(1)",
                                   "infinity",
                                   "1,5",
                                   " 1",
                                   "1 ",
                                   "--1",
                                   "0x1"};
    for (const char* text : accepted) EXPECT_TRUE(is_report_number(text)) << text;
    for (const char* text : refused) EXPECT_FALSE(is_report_number(text)) << text;
}

// A good report with one change, and the message it gets.
struct malformed_case {
    // Shown through SCOPED_TRACE when the case fails; the parser never sees it.
    const char* name;
    std::string text;
    // Compared whole, so any change to the wording of the parser's messages has to be made here
    // too.
    std::string message;
};

// Changes only the first occurrence, so a pattern must be long enough to hit the intended place;
// many carry their blanks for that reason. A pattern that is not found is reported by the EXPECT,
// and then replace throws on npos, so a stale pattern cannot pass as an unchanged report.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ReportParser, RefusesMalformedReports) {
    const std::string good = read_bytes(fs::path(CURVFIT_EXAMPLES) / "quadratic.report");
    const std::string results_line =
        "r: line 1: expected the results line \"Results of analysis of data file : NAME after N "
        "iterations\"";
    const std::string index_line =
        "r: line 2: expected the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= "
        "MAX <= 5, found ";
    // The width is 5 for the point number and 4 * (1 + 15) for the numbers, each with a blank
    // before it: 69. Cutting 3 characters off the last row therefore gives 66, and one byte added
    // gives 70.
    const std::string row_form =
        " (the point number in 5 columns and 4 numbers in 15 columns, 69 in all), found ";
    const malformed_case cases[] = {
        {"empty file", "", results_line + ", found an empty file"},
        {"not a report", "1 2\r\n3 4\r\n", results_line + ", found \"1 2?\""},
        {"cut in the results line", good.substr(0, 50),
         results_line + ", found no \" after N iterations\""},
        {"iterations not a number", replaced(good, "after 7 iter", "after 7x iter"),
         results_line + " with N from 0 to 4294967295, found \"after 7x iterations\""},
        {"iterations beyond 32 bits", replaced(good, "after 7 iter", "after 4294967296 iter"),
         results_line + " with N from 0 to 4294967295, found \"after 4294967296 iterations\""},
        {"one line end of another kind", replaced(good, "X^0\r\n", "X^0\n"),
         index_line + "a line that ends in LF where the report's lines end in CR LF"},
        {"index out of range", replaced(good, "X^2 to X^0", "X^6 to X^0"),
         index_line + "\"Index range = X^6 to X^0\""},
        {"indices the wrong way round", replaced(good, "X^2 to X^0", "X^0 to X^2"),
         index_line + "\"Index range = X^0 to X^2\""},
        {"fewer coefficients than the range", replaced(good, "X^2 to X^0", "X^3 to X^0"),
         "r: line 8: expected coefficient d of X^3 (\"d \" and a number in 15 columns), found "
         "\"\""},
        {"more coefficients than the range", replaced(good, "X^2 to X^0", "X^1 to X^0"),
         "r: line 7: expected an empty line after the 2 coefficients of X^0 to X^1, found "
         "\"c         1.03125\""},
        {"missing heading of coefficients", replaced(good, "Coefficients :", "Coefficients:"),
         "r: line 4: expected \"Coefficients :\", found \"Coefficients:\""},
        {"coefficient in 14 columns", replaced(good, "a         2.21875", "a        2.21875"),
         "r: line 5: expected coefficient a of X^0 (\"a \" and a number in 15 columns), found 14 "
         "columns after \"a \""},
        {"coefficient not in the number format",
         replaced(good, "a         2.21875", "a        +2.21875"),
         "r: line 5, coefficient a: +2.21875 is not in the report's 7-significant-digit form"},
        {"mean deviation missing", replaced(good, "Mean deviation =", "Mean deviation:"),
         "r: line 9: expected \"Mean deviation =\" and a number in 15 columns, found \"Mean "
         "deviation:      0.08361458\""},
        {"mean deviation of 8 digits", replaced(good, "     0.08361458", "    0.083614583"),
         "r: line 9, mean deviation: 0.083614583 is not in the report's 7-significant-digit "
         "form"},
        {"heading changed", replaced(good, "Y-calculated", "Y-fitted    "),
         "r: line 11: expected the table heading \"Point  X-given  Y-given  Y-calculated  "
         "Difference\" in its columns, found \"Point         X-given         Y-given   "
         "...\""},
        {"no rows", good.substr(0, good.find("\r\n    1")),
         "r: line 11: expected the table heading \"Point  X-given  Y-given  Y-calculated  "
         "Difference\" in its columns, found \"Point         X-given         Y-given   "
         "...\" and the end of the file"},
        {"heading and nothing after it", good.substr(0, good.find("\r\n    1") + 2),
         "r: line 12: expected row 1, found the end of the file"},
        {"row of another width", replaced(good, "\r\n    3 ", "\r\n    3  "),
         "r: line 14: expected row 3" + row_form + "70 characters"},
        {"row numbered wrongly", replaced(good, "\r\n    3 ", "\r\n    4 "),
         "r: line 14, column Point: expected 3, found \"    4\""},
        {"number in the wrong style in a row", replaced(good, "           5.08", "         5.0800"),
         "r: line 14, column Y-given: 5.0800 is not in the report's 7-significant-digit form"},
        {"a Y-calculated of 8 digits", replaced(good, "        7.632812", "       7.6328125"),
         "r: line 14, column Y-calculated: 7.6328125 is not in the report's 7-significant-digit "
         "form"},
        {"a column left empty", replaced(good, "        7.632812", "                "),
         "r: line 14, column Y-calculated: the column is empty"},
        {"no blank between columns", replaced(good, "     7.632812   ", "     7.6328122.5"),
         "r: line 14, column Difference: no blank before the column"},
        {"an empty line after the rows", good + "\r\n\r\n",
         "r: line 24: expected row 13 or the end of the report, found an empty line"},
        {"truncated row", good.substr(0, good.size() - 3),
         "r: line 23: expected row 12" + row_form + "66 characters"},
        {"Ctrl-Z at the end", good + "\x1a",
         "r: line 23: expected row 12" + row_form + "70 characters"},
    };
    for (const malformed_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = std::make_unique<parsed_report>();
        // A fresh message for each case, so text left by the case before cannot satisfy the
        // comparison.
        std::string message;
        EXPECT_FALSE(parse_report(c.text, "r", *report, message));
        EXPECT_EQ(message, c.message);
    }
}

// What an editor does to a report on saving it unchanged: line ends of LF, a final line end.
TEST(ReportParser, ReadsAReportAnEditorSaved) {
    const std::string good = read_bytes(fs::path(CURVFIT_EXAMPLES) / "quadratic.report");
    // Dropping each CR turns every CR LF into LF, so the copy has one kind of line end throughout.
    std::string lf;
    for (char c : good) {
        if (c != '\r') lf += c;
    }
    const auto expected = std::make_unique<parsed_report>();
    std::string message;
    ASSERT_TRUE(parse_report(good, "r", *expected, message));
    // One final line end of the report's own kind is accepted, and so is LF throughout, with or
    // without it. The values are compared with those of the unchanged report, which shows that no
    // CR or LF ended up in a field.
    for (const std::string& text : {good + "\r\n", lf, lf + "\n"}) {
        const auto report = std::make_unique<parsed_report>();
        ASSERT_TRUE(parse_report(text, "r", *report, message)) << message;
        EXPECT_EQ(report->data_file_name, "quadratic.xy");
        EXPECT_EQ(report->point_count, 12);
        EXPECT_EQ(report->term_count, 3);
        for (int p = 0; p < 12; ++p) {
            EXPECT_EQ(report->x[p], expected->x[p]);
            EXPECT_EQ(report->difference[p], expected->difference[p]);
        }
        EXPECT_EQ(report->mean_deviation, expected->mean_deviation);
    }
    // A final line end of the other kind, or two of them, is no report.
    for (const std::string& text : {lf + "\r\n", good + "\n", lf + "\n\n"}) {
        const auto report = std::make_unique<parsed_report>();
        EXPECT_FALSE(parse_report(text, "r", *report, message));
    }
}

// Columns that disagree with each other: the report is read, with one warning.
TEST(ReportParser, WarnsWhenTheDifferenceDisagrees) {
    // The parse succeeds in all of these cases; the disagreement reaches the caller only through
    // the optional last argument of parse_report.
    const std::string good = read_bytes(fs::path(CURVFIT_EXAMPLES) / "quadratic.report");
    // The edit to row 3 moves |5.08 - 7.632812| = 2.552812 to |5.09 - 7.632812| = 2.542812 while
    // the printed Difference stays. With a second row changed there is still one warning: it
    // describes the first such row and counts the rest.
    const struct {
        const char* name;
        std::string text;
        const char* warning;
    } cases[] = {
        {"as written", good, ""},
        // Row 7: |21.347 - 22.07031| is 0.72331, within the rounding of 0.7233125.
        {"a Y-given edited", replaced(good, "           5.08", "           5.09"),
         "r: line 14, column Difference: 2.552812 is not |Y-given - Y-calculated| = 2.542812 at 7 "
         "digits; the picture is drawn from the Y columns"},
        {"two rows edited",
         replaced(replaced(good, "           5.08", "           5.09"), "         0.11625",
                  "          0.1163"),
         "r: line 14, column Difference: 2.552812 is not |Y-given - Y-calculated| = 2.542812 at 7 "
         "digits (and in 1 more row); the picture is drawn from the Y columns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = std::make_unique<parsed_report>();
        std::string message;
        // The text set beforehand shows that the parser clears the warning when there is nothing
        // to say; an empty string here would hide a parser that leaves it alone.
        std::string warning = "left over";
        EXPECT_TRUE(parse_report(c.text, "r", *report, message, &warning)) << message;
        EXPECT_EQ(warning, c.warning);
    }
}

// A Difference agrees with its row within the rounding of the three printed fields (half a
// unit in each one's 7th digit), and one printed digit beyond that it does not: alike for
// plain and exponent forms, across 9999999 and 1e+07, for subnormals and for the largest
// doubles. A row whose |Y-given - Y-calculated| is beyond the doubles is not judged.
TEST(ReportParser, WarnsOfADifferenceJustBeyondTheRoundingOfItsRow) {
    const std::string line_report = read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.report");
    // Everything up to the first row, with the line end after the heading. Adding one row to it
    // makes a complete report of a single point.
    const std::string head = line_report.substr(0, line_report.find("    1  "));
    // The allowance is the sum of the half units of the three fields. For 1e+007 and 1 the
    // difference is 9999999: 9999994 is off by 5, within 5 + 0.5, and 9999993 is off by 6, which
    // warns. For 1.797693e+308 and 1.797692e+308 it is 1e+302, and the two Y fields allow another
    // 1e+302 between them, so 2e+302 passes and 2.00001e+302 does not.
    const struct {
        const char* y;
        const char* fitted;
        const char* difference;
        bool warns;
    } cases[] = {
        // Three half units of 5e-7 allow 1.5e-6.
        {"1", "2", "1", false},
        {"1", "2", "1.000001", false},
        {"1", "2", "1.000002", true},
        {"1", "2", "0.999999", false},  // half a unit of 0.999999 is 5e-8: 1.05e-6 allowed
        {"1", "2", "0.999998", true},
        // Exactly at the edge: two half units of 5e-7 and a Y-calculated of 0.
        {"1.000001", "0", "1.000002", false},
        {"1.000001", "0", "1.000003", true},
        // Across the change of form at 1e+007, where half a unit grows from 0.5 to 5.
        {"1e+007", "1", "9999999", false},
        {"1e+007", "1", "1e+007", false},
        {"1e+007", "1", "9999994", false},
        {"1e+007", "1", "9999993", true},
        {"1e+007", "1", "1.000001e+007", true},
        // The smallest plain values and the largest exponent form below them.
        {"0.0001", "0", "0.0001000001", false},
        {"0.0001", "0", "0.0001000002", true},
        {"1e-005", "0", "1.000001e-005", false},
        {"1e-005", "0", "1.000002e-005", true},
        // Subnormals: their own digits set the rounding; at the very bottom there is none.
        {"1e-310", "0", "1.000001e-310", false},
        {"1e-310", "0", "1.000002e-310", true},
        {"4.940656e-324", "0", "4.940656e-324", false},
        {"4.940656e-324", "0", "9.881313e-324", true},
        // The largest doubles.
        {"1.797693e+308", "1.797692e+308", "1e+302", false},
        {"1.797693e+308", "1.797692e+308", "2e+302", false},
        {"1.797693e+308", "1.797692e+308", "2.00001e+302", true},
        // No verdict where the difference or a field is not finite.
        {"1.797693e+308", "-1.797693e+308", "1", false},
        {"inf", "1", "1", false},
        {"1", "nan", "5", false},
    };
    for (const auto& c : cases) {
        std::string row;
        append_decimal(row, 1, 5);
        // Builds the 69 columns of a row: the point number in 5, then for each field a blank and
        // the text set to the right in FIELD_WIDTH columns. X is 1 throughout because it plays no
        // part in the difference. A field longer than FIELD_WIDTH would make the unsigned
        // subtraction wrap round.
        for (const char* field : {"1", c.y, c.fitted, c.difference}) {
            row += ' ' + std::string(FIELD_WIDTH - std::string_view(field).size(), ' ') + field;
        }
        SCOPED_TRACE(row);
        const auto report = std::make_unique<parsed_report>();
        std::string message;
        std::string warning;
        ASSERT_TRUE(parse_report(head + row, "r", *report, message, &warning)) << message;
        // Only the presence of a warning is checked here; its wording is tested in
        // WarnsWhenTheDifferenceDisagrees.
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
    }
}

TEST(ReportParser, CountsLinesOfANameWithLineEnds) {
    std::string text = read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.report");
    text = replaced(text, "line.xy", "two\r\nlines\nof name");
    // The fault comes after the name, so the line number in its message shows how the name's lines
    // were counted.
    text = replaced(text, "Coefficients :", "Coefficients");
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    EXPECT_FALSE(parse_report(text, "dir/r.report", *report, message));
    EXPECT_EQ(message, "dir/r.report: line 6: expected \"Coefficients :\", found \"Coefficients\"");
}

TEST(ReportParser, RefusesMoreThanAHundredRows) {
    std::string text =
        read_bytes(fs::path(CURVFIT_TEST_DATA) / "expected" / "hundred_points.report");
    // The file ends without a line end, so the text after the last CR LF is row 100 itself.
    const std::string last = text.substr(text.rfind("\r\n") + 2);
    text += "\r\n  101" + last.substr(5);
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    EXPECT_FALSE(parse_report(text, "r", *report, message));
    EXPECT_EQ(message,
              "r: line 117: expected the end of the report after 100 rows, found \"  101     "
              "      12.15        38.36204   ...\"");
}

}  // namespace
}  // namespace curvfit
