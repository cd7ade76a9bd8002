// Fitted values and mean deviation, by the power function and by the power table.
#include "fit/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::make_workspace;

TEST(TermSum, AddsSignedPowersOfX) {
    fit_workspace workspace = make_workspace(-2, -2, {}, {});
    const double one[MAX_TERMS] = {1.0};
    EXPECT_EQ(term_sum(workspace, one, 2.0), 0.25);
    EXPECT_EQ(term_sum(workspace, one, -2.0), 0.25);
    workspace = make_workspace(-1, -1, {}, {});
    EXPECT_EQ(term_sum(workspace, one, 2.0), 0.5);
    EXPECT_EQ(term_sum(workspace, one, -2.0), -0.5);
    workspace = make_workspace(0, 3, {}, {});
    const double cubic[MAX_TERMS] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(term_sum(workspace, cubic, -2.0), 1.0 - 4.0 + 12.0 - 32.0);
}

TEST(TermSum, AddsTheHighestPowerFirst) {
    // 1 + 1e16 + (-1e16): highest first gives (-1e16 + 1e16) + 1 = 1; lowest first would give 0.
    fit_workspace workspace = make_workspace(0, 2, {}, {});
    const double coefficients[MAX_TERMS] = {1.0, 1e16, -1e16};
    EXPECT_EQ(term_sum(workspace, coefficients, 1.0), 1.0);
}

TEST(MeanDeviation, IsTheAbsoluteMeanSignedDifference) {
    fit_workspace workspace = make_workspace(0, 0, {1.0, 2.0, 3.0}, {1.0, 2.0, 6.0});
    const double one[MAX_TERMS] = {1.0};
    EXPECT_EQ(mean_deviation(workspace, one), std::fabs(1.0 - 3.0));

    // Fitted 3 and 1 against Y 1 and 3: the differences cancel.
    workspace = make_workspace(0, 1, {1.0, 2.0}, {1.0, 3.0});
    const double line[MAX_TERMS] = {5.0, -2.0};
    EXPECT_EQ(mean_deviation(workspace, line), 0.0);
}

TEST(EvaluateVertex, WritesItsColumnAndDeviation) {
    fit_workspace workspace = make_workspace(0, 1, {1.0, 2.0}, {0.0, 0.0});
    workspace.simplex[2][0] = 1.0;
    workspace.simplex[2][1] = 1.0;
    workspace.fitted_table[0][1] = 99.0;
    evaluate_vertex(workspace, 2);
    EXPECT_EQ(workspace.fitted_table[0][2], 2.0);
    EXPECT_EQ(workspace.fitted_table[1][2], 3.0);
    EXPECT_EQ(workspace.deviation[2], 2.5);
    EXPECT_EQ(workspace.fitted_table[0][1], 99.0);  // other columns untouched
}

}  // namespace
}  // namespace curvfit
