// SPDX-License-Identifier: MIT
// The report layout, byte for byte.
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::make_workspace;

// Compares the text that write_report produces, whole or in part, with literal strings. Each test
// fills a workspace from make_workspace by hand and gets its text through report_of, or through a
// stream of its own where the locale matters. The coefficients printed come from the simplex row
// that vertex_order[0] names, so the tests set both together.
std::string report_of(const fit_workspace& workspace, const char* name) {
    std::ostringstream stream;
    write_report(stream, name, workspace);
    return stream.str();
}

fit_workspace three_terms_two_points() {
    fit_workspace workspace = make_workspace(0, 2, {1.0, -2.0}, {3.5, -0.0});
    workspace.iteration_count = 70000;
    // Makes row 2 the reported vertex, so the coefficients and the deviation below go in at index
    // 2.
    workspace.vertex_order[0] = 2;
    workspace.simplex[2][0] = 1.5;
    workspace.simplex[2][1] = -0.25;
    workspace.simplex[2][2] = 12345678.0;
    workspace.deviation[2] = 0.001;
    workspace.fitted_table[0][2] = 3.0;
    // Y-given is -0 here, so the expected difference of 1e-005 is a magnitude, without the sign of
    // given minus calculated.
    workspace.fitted_table[1][2] = 1e-5;
    return workspace;
}

TEST(WriteReport, LaysOutThreeTermsAndTwoPoints) {
    // Numbers keep seven significant digits and a three-digit exponent, so 12345678 becomes
    // 1.234568e+007. The last row ends without a line break.
    EXPECT_EQ(report_of(three_terms_two_points(), "dir/data.txt"),
              "Results of analysis of data file : dir/data.txt after 70000 iterations\r\n"
              "Index range = X^2 to X^0\r\n"
              "\r\n"
              "Coefficients :\r\n"
              "a             1.5\r\n"
              "b           -0.25\r\n"
              "c   1.234568e+007\r\n"
              "\r\n"
              "Mean deviation =           0.001\r\n"
              "\r\n"
              "Point         X-given         Y-given    Y-calculated      Difference\r\n"
              "    1               1             3.5               3             0.5\r\n"
              "    2              -2              -0          1e-005          1e-005");
}

// Digit grouping by thousands with a comma, and a comma for the decimal point.
struct grouping_punctuation : std::numpunct<char> {
    char do_decimal_point() const override {
        return ',';
    }
    char do_thousands_sep() const override {
        return ',';
    }
    std::string do_grouping() const override {
        // An octal escape, the character of value 3 and not the digit '3': grouping sizes are read
        // as character values.
        return "\3";
    }
};

TEST(WriteReport, IgnoresTheLocale) {
    const std::string plain = report_of(three_terms_two_points(), "data.txt");
    // The locale takes ownership of the facet and deletes it with its last reference, so nothing
    // here frees it.
    const std::locale grouping(std::locale::classic(), new grouping_punctuation);
    const std::locale previous = std::locale::global(grouping);
    std::ostringstream stream;
    stream.imbue(grouping);
    write_report(stream, "data.txt", three_terms_two_points());
    // Restored before the checks, so that later tests run under the locale they expect.
    std::locale::global(previous);
    EXPECT_EQ(stream.str(), plain);
    EXPECT_NE(plain.find("after 70000 iterations"), std::string::npos);
}

TEST(WriteReport, WritesALineFeedInTheNameAsCrLf) {
    // Only the line feed gains a carriage return; the lone \r passes through unchanged.
    const std::string report = report_of(three_terms_two_points(), "a\nb\rc");
    EXPECT_EQ(report.substr(0, report.find(" after")),
              "Results of analysis of data file : a\r\nb\rc");
}

TEST(WriteReport, PrintsTinyCoefficientsAsZero) {
    fit_workspace workspace = make_workspace(-2, 5, {1.0}, {1.0});
    workspace.vertex_order[0] = 0;
    // The cut includes 1e-20 itself, which prints as 0, while 2e-20 prints in full. The final -0.0
    // loses its sign, unlike a -0 in the table of points.
    const double coefficients[MAX_TERMS] = {3e-21, -5e-21, 1e-20, 2e-20, -2e-20, 1.0, 0.0, -0.0};
    std::copy(std::begin(coefficients), std::end(coefficients), workspace.simplex[0]);
    const std::string report = report_of(workspace, "d");
    EXPECT_NE(report.find("Index range = X^5 to X^-2\r\n"), std::string::npos);
    EXPECT_NE(report.find("Coefficients :\r\n"
                          "a               0\r\n"
                          "b               0\r\n"
                          "c               0\r\n"
                          "d          2e-020\r\n"
                          "e         -2e-020\r\n"
                          "f               1\r\n"
                          "g               0\r\n"
                          "h               0\r\n"),
              std::string::npos)
        << report;

    // The smallest magnitude printed: the double just above 1e-20.
    workspace = make_workspace(0, 1, {1.0}, {1.0});
    // The assignment above replaced the whole workspace, so the reported vertex must be chosen
    // again.
    workspace.vertex_order[0] = 0;
    workspace.simplex[0][0] = 1.0000000000000001e-20;
    workspace.simplex[0][1] = -1.0000000000000001e-20;
    EXPECT_NE(report_of(workspace, "d")
                  .find("Coefficients :\r\n"
                        "a          1e-020\r\n"
                        "b         -1e-020\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace curvfit
