// SPDX-License-Identifier: MIT
// The real curvfit-scan binary's whole output on small files against the files it wrote when
// they were last looked at: the table, the CSV and the JSON by each ranking, the Best line's
// cases, the exit status, and the best range's report against curvfit's own.
// CURVFIT_REGENERATE=1 rewrites the expected files from what the binary writes today.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process_runner.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::temporary_folder;

struct golden_case {
    const char* name;  // the expected files are NAME.stdout and NAME.stderr
    const char* data;  // under the examples, or tests/data/scan when it starts with scan/
    std::vector<std::string> options;
    int status;
    // The range whose report --report writes, as curvfit writes it; none when empty.
    std::vector<std::string> best_powers;
};

void PrintTo(const golden_case& c, std::ostream* stream) {
    *stream << c.name;
}

const golden_case GOLDEN_CASES[] = {
    // Ranked by AICc, the default: the search fits other ranges, not the best one.
    {"decay", "decay.xy", {}, 0, {"-2", "2"}},
    {"decay_search", "decay.xy", {"--rank", "search"}, 0, {"-2", "-1"}},
    {"decay_csv", "decay.xy", {"--csv"}, 0, {}},
    {"decay_json", "decay.xy", {"--json"}, 0, {}},
    {"line_bic", "line.xy", {"--rank", "bic", "--powers", "-1..2"}, 0, {"0", "1"}},
    {"line_loo_csv", "line.xy", {"--rank=loo", "--csv", "--powers", "0..2"}, 0, {}},
    // Only curves through both points fit: status 2, and the Best line says so.
    {"two_points", "scan/two_points.xy", {}, 2, {"1", "1"}},
    {"two_points_search", "scan/two_points.xy", {"--rank", "search"}, 2, {}},
    {"two_points_json", "scan/two_points.xy", {"--json"}, 2, {}},
    // A straight line through a curve: its residuals change sign too seldom.
    {"missed_trend", "quadratic.xy", {"--powers", "0..1"}, 2, {"0", "1"}},
};

class ScanGolden : public ::testing::TestWithParam<golden_case> {};

TEST_P(ScanGolden, WritesWhatWasLookedAt) {
    const golden_case& c = GetParam();
    temporary_folder scratch;
    const std::string data_name = fs::path(c.data).filename().string();
    const fs::path source = std::string(c.data).starts_with("scan/")
                                ? fs::path(CURVFIT_TEST_DATA) / c.data
                                : fs::path(CURVFIT_EXAMPLES) / c.data;
    fs::copy_file(source, scratch.path() / data_name);
    std::vector<std::string> args = c.options;
    if (!c.best_powers.empty()) {
        args.push_back("--report");
        args.push_back("best.report");
    }
    args.push_back(data_name);
    const int status =
        testing::run_process(testing::utf8_path(CURVFIT_SCAN_BINARY), args, scratch.path(),
                             scratch.path() / "stdout", scratch.path() / "stderr");
    const std::string out = read_bytes(scratch.path() / "stdout");
    const std::string err = read_bytes(scratch.path() / "stderr");
    EXPECT_EQ(status, c.status) << err;
    if (!c.best_powers.empty()) {
        // The report of the range the Best line names, byte for byte curvfit's.
        const int alone =
            testing::run_process(testing::utf8_path(CURVFIT_BINARY),
                                 {c.best_powers[0], c.best_powers[1], data_name, "alone.report"},
                                 scratch.path(), scratch.path() / "curvfit.stdout");
        EXPECT_NE(alone, 1);
        EXPECT_EQ(read_bytes(scratch.path() / "best.report"),
                  read_bytes(scratch.path() / "alone.report"));
        const std::string named =
            "Best: powers " + c.best_powers[0] + ".." + c.best_powers[1] + ",";
        EXPECT_NE(out.find(named), std::string::npos) << out;
    }
    const fs::path expected = fs::path(CURVFIT_TEST_DATA) / "expected" / "scan";
    if (testing::regenerating()) {
        testing::write_bytes(expected / (std::string(c.name) + ".stdout"), out);
        testing::write_bytes(expected / (std::string(c.name) + ".stderr"), err);
        GTEST_SKIP() << "rewrote the expected files of " << c.name;
    }
    EXPECT_EQ(out, read_bytes(expected / (std::string(c.name) + ".stdout")));
    EXPECT_EQ(err, read_bytes(expected / (std::string(c.name) + ".stderr")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanGolden, ::testing::ValuesIn(GOLDEN_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace curvfit
