// SPDX-License-Identifier: MIT
// The power range: indices in either order, the counts they give, and indices refused.
#include "fit/power_range.h"

#include <gtest/gtest.h>

namespace curvfit {
namespace {

// Sets power ranges on fresh workspaces and checks the four fields set_power_range fills, then
// checks that a refused pair changes none of them. Both ends count, so 5 and -2 in either order
// give -2 to 5, which is 5 + 2 + 1 = 8 terms and 9 vertices.
TEST(PowerRange, EitherOrderGivesTheSameRangeAndCounts) {
    const struct {
        int first;
        int second;
        int min_index;
        int max_index;
        int term_count;
    } CASES[] = {{0, 1, 0, 1, 2},   {1, 0, 0, 1, 2}, {5, -2, -2, 5, 8},
                 {-2, 5, -2, 5, 8}, {3, 3, 3, 3, 1}, {-2, -2, -2, -2, 1}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.second);
        fit_workspace workspace{};
        ASSERT_TRUE(set_power_range(workspace, c.first, c.second));
        EXPECT_EQ(workspace.min_index, c.min_index);
        EXPECT_EQ(workspace.max_index, c.max_index);
        EXPECT_EQ(workspace.term_count, c.term_count);
        EXPECT_EQ(workspace.vertex_count, c.term_count + 1);
    }
}

TEST(PowerRange, IndicesBeyondThePowersLeaveTheWorkspaceAsItWas) {
    // Only the first element names std::pair; the list's type is deduced from it and the bare
    // braces convert to it. The bad index comes first, second or in both places.
    for (const auto& [first, second] : {std::pair{-3, 0}, {0, 6}, {6, -3}, {65534, 0}}) {
        SCOPED_TRACE(::testing::Message() << first << " " << second);
        fit_workspace workspace{};
        // A valid range goes in first, because on a zeroed workspace a refusal that cleared the
        // fields would look like one that left them alone.
        ASSERT_TRUE(set_power_range(workspace, 1, 2));
        EXPECT_FALSE(set_power_range(workspace, first, second));
        EXPECT_EQ(workspace.min_index, 1);
        EXPECT_EQ(workspace.max_index, 2);
        EXPECT_EQ(workspace.term_count, 2);
        EXPECT_EQ(workspace.vertex_count, 3);
    }
    EXPECT_TRUE(is_power_index(-2) && is_power_index(5));
    EXPECT_FALSE(is_power_index(-3) || is_power_index(6));
}

}  // namespace
}  // namespace curvfit
