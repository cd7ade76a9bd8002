// SPDX-License-Identifier: MIT
// Fitted values and mean deviation of coefficient sets, from the table of powers.
#include "fit/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::make_workspace;

// Checks fitted values and deviations on small workspaces whose results can be worked out by hand
// and compared exactly. Most tests go through evaluate, which builds the power table from the
// workspace before handing it to evaluate_set with the coefficients; the last calls
// evaluate_vertex, which reads its coefficients from the workspace and writes its results back
// there.
struct evaluation {
    std::vector<double> fitted;
    double deviation;
};

// Coefficients run from the lowest power upwards, at most MAX_TERMS of them; the rest of the set
// stays zero.
evaluation evaluate(const fit_workspace& workspace, const std::vector<double>& coefficients) {
    power_table table;
    fill_power_table(table, workspace);
    double set[MAX_TERMS] = {};
    for (std::size_t i = 0; i < coefficients.size(); ++i) set[i] = coefficients[i];
    double fitted[PADDED_POINTS];
    const double deviation = evaluate_set(workspace, table, set, fitted);
    // The buffer holds PADDED_POINTS values, but only the first point_count belong to real points.
    return {{fitted, fitted + workspace.point_count}, deviation};
}

TEST(EvaluateSet, AddsSignedPowersOfX) {
    EXPECT_EQ(evaluate(make_workspace(-2, -2, {2.0, -2.0}, {0, 0}), {1.0}).fitted,
              (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(evaluate(make_workspace(-1, -1, {2.0, -2.0}, {0, 0}), {1.0}).fitted,
              (std::vector<double>{0.5, -0.5}));
    EXPECT_EQ(evaluate(make_workspace(0, 3, {-2.0}, {0}), {1.0, 2.0, 3.0, 4.0}).fitted,
              std::vector<double>{1.0 - 4.0 + 12.0 - 32.0});
}

TEST(EvaluateSet, AddsTheHighestPowerFirst) {
    // 1 + 1e16 + (-1e16): highest first gives (-1e16 + 1e16) + 1 = 1; lowest first would give 0.
    EXPECT_EQ(evaluate(make_workspace(0, 2, {1.0}, {0}), {1.0, 1e16, -1e16}).fitted,
              std::vector<double>{1.0});
}

TEST(EvaluateSet, GivesTheAbsoluteMeanSignedDifference) {
    // Fitted mean 1 against a Y mean of 3: the signed mean is -2, reported as 2.
    EXPECT_EQ(evaluate(make_workspace(0, 0, {1.0, 2.0, 3.0}, {1.0, 2.0, 6.0}), {1.0}).deviation,
              std::fabs(1.0 - 3.0));
    // Fitted 3 and 1 against Y 1 and 3: the differences cancel.
    EXPECT_EQ(evaluate(make_workspace(0, 1, {1.0, 2.0}, {1.0, 3.0}), {5.0, -2.0}).deviation, 0.0);
}

TEST(EvaluateSet, CoversEveryPointOfEveryBlock) {
    // 19 points: two whole blocks and a partial one, each point 1 above its Y.
    fit_workspace workspace = make_workspace(0, 0, {}, {});
    // Fitted minus Y is 1 + p, so the differences run from 1 to 19 and average 10; unequal
    // differences make a skipped block shift the mean.
    for (int p = 0; p < 19; ++p) {
        workspace.data_set.x[p] = p + 1;
        workspace.data_set.y[p] = -p;
    }
    workspace.point_count = 19;
    const evaluation result = evaluate(workspace, {1.0});
    EXPECT_EQ(result.fitted, std::vector<double>(19, 1.0));
    EXPECT_EQ(result.deviation, 1.0 + 9.0);
}

TEST(EvaluateVertex, WritesItsColumnAndDeviation) {
    fit_workspace workspace = make_workspace(0, 1, {1.0, 2.0}, {0.0, 0.0});
    power_table table;
    fill_power_table(table, workspace);
    // Vertex 2 holds 1 + x, giving 2 and 3 at X = 1 and 2; with Y zero the mean is 2.5.
    workspace.simplex[2][0] = 1.0;
    workspace.simplex[2][1] = 1.0;
    workspace.fitted_table[0][1] = 99.0;
    evaluate_vertex(workspace, table, 2);
    EXPECT_EQ(workspace.fitted_table[0][2], 2.0);
    EXPECT_EQ(workspace.fitted_table[1][2], 3.0);
    EXPECT_EQ(workspace.deviation[2], 2.5);
    EXPECT_EQ(workspace.fitted_table[0][1], 99.0);  // other columns untouched
}

}  // namespace
}  // namespace curvfit
