// SPDX-License-Identifier: MIT
// The simplex search: ordering, replacement steps, stop test, refusals and its end.
#include "fit/simplex_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "fit/search_steps.h"
#include "test_support.h"

namespace curvfit {
namespace {

using testing::make_workspace;

std::vector<int> ranked(const fit_workspace& workspace) {
    return {workspace.vertex_order, workspace.vertex_order + workspace.vertex_count};
}

TEST(OrderVertices, SortsAscendingAndKeepsTiesInVertexOrder) {
    fit_workspace workspace = make_workspace(-2, 5, {}, {});
    const double deviations[] = {3.0, 1.0, 2.0, 1.0, 0.5, 2.0, 3.0, 0.0, 1.0};
    std::copy(std::begin(deviations), std::end(deviations), workspace.deviation);
    order_vertices(workspace);
    EXPECT_EQ(ranked(workspace), (std::vector<int>{7, 4, 1, 3, 8, 2, 5, 0, 6}));
}

TEST(OrderVertices, RanksUnorderableDeviationsLastInVertexOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    fit_workspace workspace = make_workspace(0, 5, {}, {});
    // 1e300 is below the bound 1.0000000000000006e300; the bound itself is not.
    const double deviations[] = {nan, 3.0, inf, 1.0, 2e300, 1.0000000000000006e300, 1e300};
    std::copy(std::begin(deviations), std::end(deviations), workspace.deviation);
    order_vertices(workspace);
    EXPECT_EQ(ranked(workspace), (std::vector<int>{3, 1, 6, 0, 2, 4, 5}));

    for (double& d : workspace.deviation) d = nan;
    order_vertices(workspace);
    EXPECT_EQ(ranked(workspace), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(ReorderReplacedVertex, GivesTheFullOrdering) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Few values, so that ties and unorderable deviations meet often.
    const double values[] = {0.0, -0.0, 1.0, 1.0, 2.0, 1e300, 1.0000000000000006e300, inf, nan};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, std::size(values) - 1);
    for (int terms = 1; terms <= MAX_TERMS; ++terms) {
        fit_workspace workspace = make_workspace(0, terms - 1, {}, {});
        for (int trial = 0; trial < 2000; ++trial) {
            for (int v = 0; v < workspace.vertex_count; ++v)
                workspace.deviation[v] = values[pick(random)];
            order_vertices(workspace);
            workspace.deviation[workspace.vertex_order[terms]] = values[pick(random)];
            fit_workspace full = workspace;
            order_vertices(full);
            reorder_replaced_vertex(workspace);
            ASSERT_EQ(ranked(workspace), ranked(full)) << terms << " terms, trial " << trial;
        }
    }
}

// One iteration from the initial simplex at X 1 and 2: the worst vertex (0 unless said) is
// replaced by the trial, its growth, its contraction to three quarters or its shrinking to a
// quarter, as the trial's deviation compares with the best, middle and worst ones. A trial
// deviation equal to one of those is no better and no worse than it, so on every tie the
// trial replaces that vertex as it is.
TEST(SearchIteration, ReplacesTheWorstVertexAsTheTrialRanks) {
    const struct {
        const char* name;
        int max_index;
        double y[2];
        int worst;
        std::vector<double> replaced;
        std::optional<double> deviation;  // the replaced vertex's new deviation, where checked
        bool stops = false;               // whether the stop test holds after the iteration
    } cases[] = {
        // Y mean 3: vertex (1) is best with 2, the trial (2) has 1, so (0) becomes 4*1 - 2*0.
        {"grows when the trial beats the best", 0, {2.0, 4.0}, 0, {4.0}, 1.0},
        // Y mean 0.4: (0) is best, the trial (-1) is worse than (1), which becomes 0/2 - 1/4.
        {"shrinks to a quarter when the trial is worst of all", 0, {0.3, 0.5}, 1, {-0.25}, {}},
        // Powers 0..1, Y mean 2.4: deviations (0,0) 2.4, (1,0) 1.4, (1,1) 0.1. The centroid of
        // the best two is (1, 0.5); the trial (2, 1) has 1.1, between best and middle.
        {"shrinks to three quarters when the trial lies below the middle",
         1,
         {2.0, 2.8},
         0,
         {1.5, 0.75},
         {}},
        // As above with Y mean 2: the trial (2, 1) has 1.5, between the middle 1 and the worst 2.
        {"takes the trial between middle and worst", 1, {1.5, 2.5}, 0, {2.0, 1.0}, {}},
        // X^0, Y mean 1.5: the best (1) and the trial (2) both have 0.5; growth would give 4.
        {"takes the trial that ties the best", 0, {1.0, 2.0}, 0, {2.0}, {}},
        // X^0, Y mean 1: the worst (0) and the trial (2) both have 1; a quarter would be 0.5.
        // The best (1) has deviation 0, so the stop test holds.
        {"takes the trial that ties the worst", 0, {0.5, 1.5}, 0, {2.0}, {}, true},
        // X^0..1, Y mean 3: (1, 1) has 0.5 like the trial (2, 1), below the middle (1, 0) at 2.
        {"takes the trial that ties the best of two powers", 1, {2.5, 3.5}, 0, {2.0, 1.0}, {}},
        // X^0..1, Y mean 2.25: the middle (1, 0) has 1.25 like the trial (2, 1).
        {"takes the trial that ties the middle", 1, {2.0, 2.5}, 0, {2.0, 1.0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fit_workspace workspace = make_workspace(0, c.max_index, {1.0, 2.0}, {c.y[0], c.y[1]});
        power_table table;
        ASSERT_EQ(start_search(workspace, table), std::nullopt);
        EXPECT_EQ(search_iteration(workspace, table), c.stops);
        ASSERT_EQ(workspace.vertex_order[workspace.term_count], c.worst);
        const double* row = workspace.simplex[c.worst];
        EXPECT_EQ(std::vector<double>(row, row + workspace.term_count), c.replaced);
        if (c.deviation) {
            EXPECT_EQ(workspace.deviation[c.worst], *c.deviation);
        }
    }
}

struct search_result {
    search_outcome outcome;
    std::uint32_t iterations;
    std::vector<double> best;
    double deviation;
};

search_result search(fit_workspace workspace) {
    search_result result{simplex_search(workspace), workspace.iteration_count, {}, 0.0};
    const int best = workspace.vertex_order[0];
    result.best.assign(workspace.simplex[best], workspace.simplex[best] + workspace.term_count);
    result.deviation = workspace.deviation[best];
    return result;
}

TEST(SimplexSearch, StopsOnTheBestVertexBeforeItsReplacement) {
    // (1) fits exactly, since the mean Y is 1; the trial (2), with deviation 1, replaces (0).
    const search_result result = search(make_workspace(0, 0, {1.0, 2.0}, {0.5, 1.5}));
    EXPECT_EQ(result.outcome, search_outcome::converged);
    EXPECT_EQ(result.iterations, 1u);
    EXPECT_EQ(result.best, std::vector<double>{1.0});
    EXPECT_EQ(result.deviation, 0.0);
}

TEST(SimplexSearch, EndsACycleThatNeverMeetsTheStopTest) {
    // The best vertex stays (4) with deviation 1 while the other closes in on 0 and 8 for ever.
    const search_result result = search(make_workspace(0, 0, {1.0, 2.0}, {0.0, 10.0}));
    EXPECT_EQ(result.outcome, search_outcome::not_converged);
    EXPECT_EQ(result.iterations, 66u);
    EXPECT_EQ(result.best, std::vector<double>{4.0});
    EXPECT_EQ(result.deviation, 1.0);
}

TEST(SimplexSearch, FitsAQuadraticOnlyWithTheFullRange) {
    fit_workspace workspace = make_workspace(0, 2, {}, {});
    for (int p = 0; p < 10; ++p) {
        const double x = p + 1;
        workspace.data_set.x[p] = x;
        workspace.data_set.y[p] = 1 + 2 * x + 3 * x * x;
    }
    workspace.point_count = 10;
    search_result result = search(workspace);
    EXPECT_EQ(result.outcome, search_outcome::not_converged);
    EXPECT_EQ(result.iterations, 66u);

    set_power_range(workspace, -2, 5);
    result = search(workspace);
    EXPECT_EQ(result.outcome, search_outcome::converged);
    EXPECT_EQ(result.iterations, 17u);
}

TEST(SimplexSearch, RefusesDataWithoutAFiniteRelativeDeviation) {
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(search(make_workspace(0, 1, {3.0}, {7.0})).outcome, search_outcome::all_y_equal);
    EXPECT_EQ(search(make_workspace(0, 1, {1.0, 2.0}, {-0.0, 0.0})).outcome,
              search_outcome::all_y_equal);
    EXPECT_EQ(search(make_workspace(0, 1, {1.0, 2.0}, {-largest, largest})).outcome,
              search_outcome::values_too_large);
    // X^5 of 1e70 leaves the double range in the all-ones vertex.
    EXPECT_EQ(search(make_workspace(-2, 5, {1e70, 2.0}, {1.0, 2.0})).outcome,
              search_outcome::values_too_large);
    // The same data with powers up to X^0 stay in range.
    EXPECT_NE(search(make_workspace(-2, 0, {1e70, 2.0}, {1.0, 2.0})).outcome,
              search_outcome::values_too_large);
}

}  // namespace
}  // namespace curvfit
