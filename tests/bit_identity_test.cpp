// SPDX-License-Identifier: MIT
// The program's evaluation and search against the step-by-step reference: the same bits for
// every evaluation and every whole search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "fit/evaluation.h"
#include "fit/power_range.h"
#include "fit/simplex_search.h"
#include "reference/reference_fit.h"
#include "test_support.h"

namespace curvfit {
namespace {

using testing::bits;

// A data set of 1 to 100 points with X and Y over many magnitudes and both signs, and a
// term range drawn from all 36.
fit_workspace random_workspace(std::mt19937_64& random) {
    std::uniform_int_distribution<int> count(1, MAX_POINTS);
    std::uniform_int_distribution<int> index(LOWEST_INDEX, HIGHEST_INDEX);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> magnitude(-6, 6);
    auto number = [&] {
        const double value = (0.5 + unit(random)) * std::pow(10.0, magnitude(random));
        return unit(random) < 0.3 ? -value : value;
    };
    fit_workspace workspace{};
    const int first = index(random);
    const int second = index(random);
    set_power_range(workspace, first, second);
    workspace.point_count = static_cast<std::int16_t>(count(random));
    // Some data sets keep X near 1 and Y near a curve, as measured data do; some are wild; and
    // some have X so large that high powers take deviations past 1e300 and on to infinity and
    // NaN during the search, where the ordering has its fallback.
    const double kind = unit(random);
    for (int p = 0; p < workspace.point_count; ++p) {
        double x = number();
        double y = number();
        if (kind < 0.4) {
            x = 0.5 + 3.0 * unit(random);
            y = 1.0 + x * x + 0.1 * unit(random);
        } else if (kind < 0.7) {
            x *= 1e58;
        }
        workspace.data_set.x[p] = x;
        workspace.data_set.y[p] = y;
    }
    return workspace;
}

TEST(BitIdentity, EvaluatesEveryCoefficientSetToTheSameBits) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> coefficient(-3.0, 3.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    power_table table;
    for (int trial = 0; trial < 2000; ++trial) {
        fit_workspace workspace = random_workspace(random);
        fill_power_table(table, workspace);
        double coefficients[MAX_TERMS];
        for (double& c : coefficients) c = coefficient(random) * std::pow(10.0, scale(random));
        double fitted[PADDED_POINTS];
        const double deviation = evaluate_set(workspace, table, coefficients, fitted);
        ASSERT_EQ(bits(deviation), bits(reference::mean_deviation(workspace, coefficients)))
            << "trial " << trial;
        for (int p = 0; p < workspace.point_count; ++p) {
            ASSERT_EQ(bits(fitted[p]),
                      bits(reference::term_sum(workspace, coefficients, workspace.data_set.x[p])))
                << "trial " << trial << " point " << p;
        }
    }
}

void expect_same_state(const fit_workspace& a, const fit_workspace& b, int trial) {
    EXPECT_EQ(std::memcmp(a.simplex, b.simplex, sizeof a.simplex), 0) << trial;
    EXPECT_EQ(std::memcmp(a.deviation, b.deviation, sizeof a.deviation), 0) << trial;
    EXPECT_EQ(std::memcmp(a.fitted_table, b.fitted_table, sizeof a.fitted_table), 0) << trial;
    EXPECT_EQ(std::memcmp(a.vertex_order, b.vertex_order, sizeof a.vertex_order), 0) << trial;
    EXPECT_EQ(bits(a.y_range), bits(b.y_range)) << trial;
    EXPECT_EQ(a.iteration_count, b.iteration_count) << trial;
}

TEST(BitIdentity, EndsEverySearchInTheSameWorkspace) {
    std::mt19937_64 random(7);
    int converged = 0;
    int not_converged = 0;
    int unorderable = 0;  // searches that ended with a deviation the ordering cannot rank
    for (int trial = 0; trial < 300; ++trial) {
        const fit_workspace start = random_workspace(random);
        fit_workspace program = start;
        fit_workspace literal = start;
        const search_outcome outcome = simplex_search(program);
        EXPECT_EQ(reference::simplex_search(literal), outcome) << trial;
        expect_same_state(program, literal, trial);
        converged += outcome == search_outcome::converged;
        not_converged += outcome == search_outcome::not_converged;
        for (int v = 0; v < program.vertex_count; ++v) {
            if (!(program.deviation[v] < 1.0000000000000006e300)) {
                ++unorderable;
                break;
            }
        }
    }
    // The data sets reach both ends of a search, not only the refusals.
    EXPECT_GT(converged, 50);
    EXPECT_GT(not_converged, 50);
    EXPECT_GT(unorderable, 10);
}

}  // namespace
}  // namespace curvfit
