// SPDX-License-Identifier: MIT
// A range's search run again, alone, on a workspace that held another: the same bits as the
// scan's own search of that range, so the report of the best range can be written from it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "ranges/range_scan.h"
#include "report/report_writer.h"
#include "test_support.h"

namespace curvfit {
namespace {

const char* const DATA_FILES[] = {CURVFIT_EXAMPLES "/decay.xy", CURVFIT_EXAMPLES "/quadratic.xy",
                                  CURVFIT_TEST_DATA "/hundred.xy", CURVFIT_TEST_DATA "/wide_x.xy",
                                  CURVFIT_TEST_DATA "/iteration_cap.xy"};

std::unique_ptr<fit_workspace> read_file(const char* path) {
    auto workspace = std::make_unique<fit_workspace>();
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(read_data_file(file, *workspace), read_outcome::complete) << path;
    return workspace;
}

std::string report_of(const fit_workspace& workspace) {
    std::ostringstream report;
    write_report(report, "data", workspace);
    return report.str();
}

// Everything a search leaves in the workspace, bit for bit.
void expect_same_search(const fit_workspace& a, const fit_workspace& b) {
    EXPECT_EQ(a.min_index, b.min_index);
    EXPECT_EQ(a.max_index, b.max_index);
    EXPECT_EQ(a.term_count, b.term_count);
    EXPECT_EQ(a.vertex_count, b.vertex_count);
    EXPECT_EQ(a.iteration_count, b.iteration_count);
    EXPECT_EQ(testing::bits(a.y_range), testing::bits(b.y_range));
    EXPECT_EQ(std::memcmp(a.simplex, b.simplex, sizeof a.simplex), 0);
    EXPECT_EQ(std::memcmp(a.deviation, b.deviation, sizeof a.deviation), 0);
    EXPECT_EQ(std::memcmp(a.fitted_table, b.fitted_table, sizeof a.fitted_table), 0);
    EXPECT_EQ(std::memcmp(a.vertex_order, b.vertex_order, sizeof a.vertex_order), 0);
    EXPECT_EQ(report_of(a), report_of(b));
}

// The scan that keeps no workspace finds what the one that keeps them all finds, and each range
// searched again, last range first on one workspace, leaves what the scan's search left.
TEST(RangeSearchAgain, GivesTheScansOwnSearchOfEveryRange) {
    const std::vector<power_range> ranges = ranges_within(LOWEST_INDEX, HIGHEST_INDEX);
    for (const char* file : DATA_FILES) {
        SCOPED_TRACE(file);
        const std::unique_ptr<fit_workspace> data = read_file(file);
        std::vector<fit_workspace> kept;
        std::vector<range_result> kept_results;
        scan_ranges(*data, ranges, 1, kept, kept_results);
        std::vector<range_result> results;
        scan_ranges(*data, ranges, 5, results);
        ASSERT_EQ(results.size(), ranges.size());
        const auto again = std::make_unique<fit_workspace>();
        for (std::size_t i = ranges.size(); i-- > 0;) {
            SCOPED_TRACE(i);
            const range_result& a = kept_results[i];
            const range_result& b = results[i];
            EXPECT_EQ(a.range.min_index, b.range.min_index);
            EXPECT_EQ(a.range.max_index, b.range.max_index);
            EXPECT_EQ(a.verdict, b.verdict);
            EXPECT_EQ(a.iteration_count, b.iteration_count);
            EXPECT_EQ(testing::bits(a.deviation_share), testing::bits(b.deviation_share));
            EXPECT_EQ(testing::bits(a.rms_difference), testing::bits(b.rms_difference));
            EXPECT_EQ(testing::bits(a.least_squares.rms), testing::bits(b.least_squares.rms));
            EXPECT_EQ(testing::bits(a.scores.aicc), testing::bits(b.scores.aicc));
            EXPECT_EQ(search_one_range(*data, ranges[i], *again), b.search);
            if (b.verdict != range_verdict::refused) expect_same_search(*again, kept[i]);
        }
    }
}

}  // namespace
}  // namespace curvfit
