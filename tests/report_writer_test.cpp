// The report layout, byte for byte.
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::make_workspace;

std::string report_of(const fit_workspace& workspace, const char* name) {
    std::ostringstream stream;
    write_report(stream, name, workspace);
    return stream.str();
}

TEST(WriteReport, LaysOutThreeTermsAndTwoPoints) {
    fit_workspace workspace = make_workspace(0, 2, {1.0, -2.0}, {3.5, -0.0});
    workspace.iteration_count = 70000;
    workspace.vertex_order[0] = 2;
    workspace.simplex[2][0] = 1.5;
    workspace.simplex[2][1] = -0.25;
    workspace.simplex[2][2] = 12345678.0;
    workspace.deviation[2] = 0.001;
    workspace.fitted_table[0][2] = 3.0;
    workspace.fitted_table[1][2] = 1e-5;
    EXPECT_EQ(report_of(workspace, "dir/data.txt"),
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

TEST(WriteReport, PrintsTinyCoefficientsAsZero) {
    fit_workspace workspace = make_workspace(-2, 5, {1.0}, {1.0});
    workspace.vertex_order[0] = 0;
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
}

}  // namespace
}  // namespace curvfit
