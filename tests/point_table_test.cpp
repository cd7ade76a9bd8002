// SPDX-License-Identifier: MIT
// The point table the companions read a data file into: the pair reader's points, left-out
// pairs, outcome and warning, bit for bit, and every point beyond the search's hundred.
#include "data/point_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace curvfit {
namespace {

// Feeds text through string streams to read_point_table and checks the table, the left-out count,
// the warning and the outcome that come back. Texts of up to a hundred points also go through
// read_data_file, whose workspace is the reference, and the table is then copied into a second
// workspace by fill_workspace and compared again. Longer texts are held against written-out
// results. The text builder uses the running number as X, so pairs(1, 3) gives "1 1\n2 1\n3 1\n"
// and the last X of such a text is also its point count.
std::string pairs(int first, int last, const char* y = " 1\n") {
    std::string text;
    for (int p = first; p <= last; ++p) text += std::to_string(p) + y;
    return text;
}

// Compares the stored bytes, since == would take -0.0 for 0.0 and would never find a NaN equal to
// itself.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct table_case {
    const char* name;
    std::string text;
};

// No expected results stand here: whatever read_data_file makes of a text is what the table must
// match, so a new case needs only a name and a text of at most a hundred points.
const table_case AGREEING[] = {
    {"pairs", "1 2\n3 4\n"},
    {"zero X left out", "0 5\n1e-151 5\n1e-150 5\n-1e-149 5\n"},
    {"words and signs", "x y\n2 abc\n3x -0\n- 4\n"},
    {"lone X", "1 2\n3"},
    {"lone zero X", "1 2\n0"},
    {"empty", ""},
    {"only zero X", "0 1\n0 2\n"},
    {"CR joins digits, Ctrl-Z ends", "1\r2 3\r\n4 5\x1a 6 7\n"},
    {"byte order mark", "\xEF\xBB\xBF 1 2\n"},
    {"commas", "1,5 2\n3 4\n"},
    {"odd line", "1 2 3\n4 5 6\n"},
    {"a hundred points", pairs(1, 100)},
    {"a hundred points and zero X", pairs(1, 100) + "0 5 0 6"},
};

// Up to the search's hundred points the table holds what the workspace holds.
TEST(PointTable, AgreesWithThePairReader) {
    for (const table_case& c : AGREEING) {
        SCOPED_TRACE(c.name);
        std::istringstream table_stream(c.text);
        point_table table;
        // Starts at -1, which no count can be, so a count set by only one of the two readers shows
        // as a difference.
        std::int64_t table_left_out = -1;
        data_warning table_warning{};
        const read_outcome table_read =
            read_point_table(table_stream, table, table_left_out, table_warning);

        std::istringstream stream(c.text);
        const auto workspace = std::make_unique<fit_workspace>();
        std::int64_t left_out = -1;
        data_warning warning{};
        EXPECT_EQ(table_read, read_data_file(stream, *workspace, left_out, warning));
        EXPECT_EQ(table_left_out, left_out);
        EXPECT_EQ(data_warning_message(table_warning, "d"), data_warning_message(warning, "d"));
        // For the other outcomes only the outcome, the left-out count and the warning have to
        // agree; the points are not compared.
        if (table_read != read_outcome::complete) continue;
        // Must stop the test on a mismatch: the loops below index the table by the workspace's
        // count and could run past its end.
        ASSERT_EQ(point_count_of(table), workspace->point_count);
        EXPECT_TRUE(table.sigma.empty());
        for (int p = 0; p < workspace->point_count; ++p) {
            EXPECT_TRUE(same_bits(table.x[static_cast<std::size_t>(p)], workspace->data_set.x[p]));
            EXPECT_TRUE(same_bits(table.y[static_cast<std::size_t>(p)], workspace->data_set.y[p]));
        }
        // make_unique zeroes this workspace, so the points found in it below come from
        // fill_workspace alone.
        const auto filled = std::make_unique<fit_workspace>();
        fill_workspace(table, *filled);
        ASSERT_EQ(filled->point_count, workspace->point_count);
        for (int p = 0; p < workspace->point_count; ++p) {
            EXPECT_TRUE(same_bits(filled->data_set.x[p], workspace->data_set.x[p]));
            EXPECT_TRUE(same_bits(filled->data_set.y[p], workspace->data_set.y[p]));
        }
    }
}

struct beyond_case {
    const char* name;
    std::string text;
    read_outcome outcome;
    std::int64_t points;
    std::int64_t left_out;
};

// Beyond the hundredth point the table reads on, where the workspace stops.
TEST(PointTable, ReadsEveryPointBeyondTheHundredth) {
    const beyond_case cases[] = {
        {"a hundred and one", pairs(1, 101), read_outcome::complete, 101, 0},
        {"5000 points", pairs(1, 5000, " 2.5\r\n"), read_outcome::complete, 5000, 0},
        {"zero X after the hundredth", pairs(1, 150) + "0 1\n0 2\n" + pairs(151, 160),
         read_outcome::complete, 160, 2},
        {"lone X after the hundredth", pairs(1, 150) + "7", read_outcome::lone_x_value, 150, 0},
        {"Ctrl-Z after the hundredth", pairs(1, 120) + "\x1a" + pairs(121, 130),
         read_outcome::complete, 120, 0},
    };
    for (const beyond_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(c.text);
        point_table table;
        std::int64_t left_out = -1;
        data_warning warning{};
        EXPECT_EQ(read_point_table(stream, table, left_out, warning), c.outcome);
        EXPECT_EQ(point_count_of(table), c.points);
        // A lone X must not leave x longer than y: 150 pairs and then "7" give 150 of each.
        EXPECT_EQ(table.y.size(), table.x.size());
        EXPECT_EQ(left_out, c.left_out);
        if (c.outcome == read_outcome::complete) {
            EXPECT_EQ(warning.kind, data_warning_kind::none);
        }
        EXPECT_FALSE(fits_workspace(table));
        // Holds because X counts up from 1 over the kept points: with two zero X pairs between 150
        // and 151, the last X is 160 and so is the count. A lone 7 kept by mistake would show
        // here.
        EXPECT_EQ(table.x.back(), static_cast<double>(c.points));
    }
}

// The search takes from one point to MAX_POINTS.
TEST(PointTable, FitsTheWorkspaceFromOneToAHundredPoints) {
    // Both edges from each side: 0 and 1, MAX_POINTS and one more.
    const struct {
        int points;
        bool fits;
    } cases[] = {{0, false}, {1, true}, {MAX_POINTS, true}, {MAX_POINTS + 1, false}};
    for (const auto& c : cases) {
        point_table table;
        table.x.assign(static_cast<std::size_t>(c.points), 1.0);
        table.y.assign(static_cast<std::size_t>(c.points), 2.0);
        EXPECT_EQ(fits_workspace(table), c.fits) << c.points;
    }
}

// A table read again starts empty: nothing of an earlier read is kept.
TEST(PointTable, ReadReplacesTheTable) {
    point_table table;
    // Values the text does not hold, in all three columns, so any left behind would show:
    // appending would give {9, 1} for x.
    table.x = {9.0};
    table.y = {9.0};
    table.sigma = {9.0};
    std::istringstream stream("1 2\n");
    std::int64_t left_out = -1;
    data_warning warning{};
    ASSERT_EQ(read_point_table(stream, table, left_out, warning), read_outcome::complete);
    EXPECT_EQ(table.x, std::vector<double>{1.0});
    EXPECT_EQ(table.y, std::vector<double>{2.0});
    EXPECT_TRUE(table.sigma.empty());
}

}  // namespace
}  // namespace curvfit
