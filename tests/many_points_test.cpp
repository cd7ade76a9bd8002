// SPDX-License-Identifier: MIT
// The real companions on data beyond the search's hundred points and on lab files with a SIGMA
// column: the scan's least-squares rows with the search's columns said empty, curvfit-plot's
// refusal, the weights reaching both programs' least-squares fits, and nothing written where
// nothing could be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "process_runner.h"
#include "test_files.h"

#if defined(CURVFIT_PLOT_BINARY) && defined(CURVFIT_SCAN_BINARY)

namespace curvfit {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

using run_result = testing::captured_run;

run_result run_in(const char* binary, const std::vector<std::string>& args, const fs::path& folder,
                  const fs::path& scratch) {
    return testing::run_captured(testing::utf8_path(binary), args, folder, scratch);
}

// Point i of 150 as exact decimal text: X = i/10, Y = 1 + 2X and a wiggle of a few thousandths,
// SIGMA one of 0.01, 0.02, 0.03.
std::string x_text(int i) {
    return std::to_string(i / 10) + "." + std::to_string(i % 10);
}
std::string y_text(int i) {
    const int milli = 1000 + 200 * i + (37 * i) % 11 - 5;
    std::string fraction = std::to_string(milli % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(milli / 1000) + "." + fraction;
}
std::string sigma_text(int i) {
    return "0.0" + std::to_string(1 + i % 3);
}

constexpr int MANY = 150;

// The 150 points as pairs, with a pair of X zero after the 120th, which is left out.
std::string many_pairs() {
    std::string text;
    for (int i = 1; i <= MANY; ++i) {
        text += x_text(i) + " " + y_text(i) + "\n";
        if (i == 120) text += "0 7\n";
    }
    return text;
}

// The same 150 points as a CSV with a header and a SIGMA column.
std::string many_rows() {
    std::string text = "x,y,sigma\r\n";
    for (int i = 1; i <= MANY; ++i) {
        text += x_text(i) + "," + y_text(i) + "," + sigma_text(i) + "\r\n";
    }
    return text;
}

class ManyPoints : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(folder);
        write_bytes(folder / "many.xy", many_pairs());
        write_bytes(folder / "many.csv", many_rows());
        write_bytes(folder / "four.xy", "1 3.1\n2 4.9\n3 7.2\n4 8.8\n");
        write_bytes(folder / "four.csv", "x,y,s\n1,3.1,0.1\n2,4.9,0.2\n3,7.2,0.1\n4,8.8,0.3\n");
        const run_result fitted = run(CURVFIT_BINARY, {"0", "1", "four.xy", "four.report"});
        // The search misses 1% on these four points, and says so with status 2.
        ASSERT_EQ(fitted.status, 2) << fitted.out;
        ASSERT_TRUE(fs::exists(folder / "four.report"));
    }

    run_result run(const char* binary, const std::vector<std::string>& args) {
        return run_in(binary, args, folder, scratch.path());
    }

    testing::temporary_folder scratch;
    const fs::path folder = scratch.path() / "work";
};

// Ranked by AICc, the default: the least-squares scores name the best range, which the search
// did not fit.
const char* const MANY_PAIRS_TABLE =
    "Scan of data file many.xy: 150 points, 6 power ranges\n"
    "Ranked by the AICc of each range's least-squares fit, lowest first (--rank aicc)\n"
    "\n"
    "Least squares: AICc, BIC: information criteria, lower is better; Adj R^2: adjusted "
    "R^2; RMS: of (given Y - fitted Y); LOO RMS: of each Y less its fit without that "
    "point\n"
    "Powers  Terms          AICc           BIC       Adj R^2           RMS       LOO RMS "
    " Coefficients \u00b1 standard errors, X^MIN first\n"
    "0..1        2       -1296.91      -1288.04             1    0.00314317    "
    "0.00318529  1.00004 \u00b1 0.00052, 1.99999 \u00b1 6e-05\n"
    "0..2        3        -1294.8      -1283.03             1    0.00314317    "
    "0.00320638  1.00004 \u00b1 0.00079, 1.99999 \u00b1 0.00024, 0 \u00b1 1.5e-05\n"
    "1..2        2        98.2694       107.137      0.999672      0.328926      "
    "0.330594  2.26578 \u00b1 0.012, -0.0147168 \u00b1 0.0011\n"
    "1..1        1        220.334       226.274      0.999254      0.497531      "
    "0.498895  2.09967 \u00b1 0.0047\n"
    "2..2        1        909.028       914.967      0.926463       4.94091       "
    "4.97089  0.173474 \u00b1 0.004\n"
    "0..0        1        1077.38       1083.32   1.11022e-16       8.66004       "
    "8.71816  16.1 \u00b1 0.71\n"
    "\n"
    "Search (specified method): Deviation: mean deviation / Y range; RMS, Largest: of "
    "(given Y - fitted Y)\n"
    "Powers  Terms  Iterations     Deviation           RMS       Largest  Outcome\n"
    "0..1        2           -             -             -             -  not searched: "
    "more than 100 points\n"
    "0..2        3           -             -             -             -  not searched: "
    "more than 100 points\n"
    "1..2        2           -             -             -             -  not searched: "
    "more than 100 points\n"
    "1..1        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "2..2        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "0..0        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "\n"
    "- in the search's columns: the search takes at most 100 points; least squares takes "
    "every one\n"
    "Best: powers 0..1, the lowest AICc of the 6 ranges with fewer terms than points; "
    "the search did not run: it takes at most 100 points\n";

// Ranked by the search, which ran on none of them: no range is the best.
const char* const MANY_PAIRS_BY_SEARCH =
    "Scan of data file many.xy: 150 points, 6 power ranges\n"
    "Ranked by the search (--rank search): the ranges it fits within 1% of the Y range "
    "first, then by its RMS difference\n"
    "\n"
    "Least squares: AICc, BIC: information criteria, lower is better; Adj R^2: adjusted "
    "R^2; RMS: of (given Y - fitted Y); LOO RMS: of each Y less its fit without that "
    "point\n"
    "Powers  Terms          AICc           BIC       Adj R^2           RMS       LOO RMS "
    " Coefficients \u00b1 standard errors, X^MIN first\n"
    "0..0        1        1077.38       1083.32   1.11022e-16       8.66004       "
    "8.71816  16.1 \u00b1 0.71\n"
    "1..1        1        220.334       226.274      0.999254      0.497531      "
    "0.498895  2.09967 \u00b1 0.0047\n"
    "2..2        1        909.028       914.967      0.926463       4.94091       "
    "4.97089  0.173474 \u00b1 0.004\n"
    "0..1        2       -1296.91      -1288.04             1    0.00314317    "
    "0.00318529  1.00004 \u00b1 0.00052, 1.99999 \u00b1 6e-05\n"
    "1..2        2        98.2694       107.137      0.999672      0.328926      "
    "0.330594  2.26578 \u00b1 0.012, -0.0147168 \u00b1 0.0011\n"
    "0..2        3        -1294.8      -1283.03             1    0.00314317    "
    "0.00320638  1.00004 \u00b1 0.00079, 1.99999 \u00b1 0.00024, 0 \u00b1 1.5e-05\n"
    "\n"
    "Search (specified method): Deviation: mean deviation / Y range; RMS, Largest: of "
    "(given Y - fitted Y)\n"
    "Powers  Terms  Iterations     Deviation           RMS       Largest  Outcome\n"
    "0..0        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "1..1        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "2..2        1           -             -             -             -  not searched: "
    "more than 100 points\n"
    "0..1        2           -             -             -             -  not searched: "
    "more than 100 points\n"
    "1..2        2           -             -             -             -  not searched: "
    "more than 100 points\n"
    "0..2        3           -             -             -             -  not searched: "
    "more than 100 points\n"
    "\n"
    "- in the search's columns: the search takes at most 100 points; least squares takes "
    "every one\n"
    "Best: none; the search ranks the ranges, and it takes at most 100 points\n";

const char* const LEFT_OUT_NOTE =
    "curvfit-scan: 1 point with X = 0 left out, as curvfit leaves it out\n";

// Every point goes to least squares; the search's columns say why they are empty, and the
// status says no range was found to fit.
TEST_F(ManyPoints, ScanGivesTheLeastSquaresRowsOfEveryPoint) {
    const run_result scan = run(CURVFIT_SCAN_BINARY, {"--powers", "0..2", "many.xy"});
    EXPECT_EQ(scan.status, 2);
    EXPECT_EQ(scan.out, MANY_PAIRS_TABLE);
    EXPECT_EQ(scan.err, LEFT_OUT_NOTE);

    // The same points read by columns, without their SIGMA, give the same rows.
    const run_result lab =
        run(CURVFIT_SCAN_BINARY, {"--powers=0..2", "--columns", "x,y", "many.csv"});
    EXPECT_EQ(lab.status, 2);
    std::string table = MANY_PAIRS_TABLE;
    table.replace(table.find("many.xy"), 7, "many.csv");
    EXPECT_EQ(lab.out, table);
    EXPECT_EQ(lab.err, "");

    // Ranked by the search, which takes at most 100 points, none is the best.
    const run_result by_search =
        run(CURVFIT_SCAN_BINARY, {"--powers", "0..2", "--rank", "search", "many.xy"});
    EXPECT_EQ(by_search.status, 2);
    EXPECT_EQ(by_search.out, MANY_PAIRS_BY_SEARCH);
    EXPECT_EQ(by_search.err, LEFT_OUT_NOTE);
}

// curvfit's report is of the search's fit, of at most 100 points: whether or not the scores
// name a best range, neither file is written, and the run says so.
TEST_F(ManyPoints, ScanWritesNoReportOrPicture) {
    const std::string old_picture = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    write_bytes(folder / "old.svg", old_picture);
    const struct {
        const char* rank;
        const char* table;
        const char* note;
    } cases[] = {
        {"aicc", MANY_PAIRS_TABLE,
         "curvfit-scan: the best range has no report or picture: the search takes at most 100 "
         "points\n"},
        {"search", MANY_PAIRS_BY_SEARCH,
         "curvfit-scan: no best range, so no report or picture is written: the search takes at "
         "most 100 points\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        const run_result scan =
            run(CURVFIT_SCAN_BINARY, {"--powers", "0..2", "--rank", c.rank, "--report", "r",
                                      "--plot", "old.svg", "many.xy"});
        EXPECT_EQ(scan.status, 2);
        EXPECT_EQ(scan.out, c.table);
        EXPECT_EQ(scan.err, std::string(LEFT_OUT_NOTE) + c.note);
        EXPECT_FALSE(fs::exists(folder / "r"));
        EXPECT_EQ(read_bytes(folder / "old.svg"), old_picture);
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"four.csv", "four.report", "four.xy", "many.csv",
                                                   "many.xy", "old.svg"}));
    }
}

// The CSV and the JSON mark the search's figures as missing, not as zero.
TEST_F(ManyPoints, ScanCsvAndJsonLeaveTheSearchsFiguresOut) {
    const run_result csv = run(CURVFIT_SCAN_BINARY,
                               {"--powers", "0..1", "--csv", "--columns", "x,y,sigma", "many.csv"});
    EXPECT_EQ(csv.status, 2);
    EXPECT_EQ(csv.out,
              "min_index,max_index,terms,outcome,iterations,deviation_share,rms_difference,"
              "largest_difference,least_squares_rms,least_squares_x-2,least_squares_x-1,"
              "least_squares_x0,least_squares_x1,least_squares_x2,least_squares_x3,"
              "least_squares_x4,least_squares_x5,least_squares_aicc,least_squares_bic,"
              "least_squares_adjusted_r_squared,least_squares_loo_rms,least_squares_se_x-2,"
              "least_squares_se_x-1,least_squares_se_x0,least_squares_se_x1,least_squares_se_x2,"
              "least_squares_se_x3,least_squares_se_x4,least_squares_se_x5\n"
              "0,1,2,not searched: more than 100 points,,,,,0.0031452458251413225,,,"
              "0.9998408585842177,2.000007883884002,,,,,-1241.8161044949934,-1232.9485821743485,"
              "0.9999998721786593,0.0031545849867760326,,,0.0005126436892562333,"
              "5.857877497521068e-05,,,,\n"
              "1,1,1,not searched: more than 100 points,,,,,0.4975414334790152,,,,"
              "2.099293255434384,,,,,279.2562483806921,285.19588631582343,0.9992705571804297,"
              "0.4971881063022798,,,,0.004631061040143438,,,,\n"
              "0,0,1,not searched: more than 100 points,,,,,8.660740362995607,,,"
              "16.210104897959184,,,,,,1138.0060979587124,1143.9457358938437,0,8.761983239638688,"
              ",,0.7094529063631978,,,,,\n");
    EXPECT_EQ(csv.err, "");

    const run_result json = run(CURVFIT_SCAN_BINARY, {"--powers", "0..0", "--json", "many.xy"});
    EXPECT_EQ(json.status, 2);
    EXPECT_NE(json.out.find("\"points\": 150,\n  \"points_left_out\": 1,"), std::string::npos);
    EXPECT_NE(json.out.find("\"outcome\": \"not searched: more than 100 points\", \"iterations\": "
                            "null, \"deviation_share\": null, \"rms_difference\": null, "
                            "\"largest_difference\": null, \"least_squares\": {\"coefficients\": "
                            "[16.1]"),
              std::string::npos)
        << json.out;
    // The only range is the best by its AICc; the search fits nothing.
    EXPECT_NE(json.out.find("\"best\": {\"min_index\": 0, \"max_index\": 0, \"fits\": false, "
                            "\"reason\": \"Best: powers 0..0, the only range with fewer terms than "
                            "points; the search did not run: it takes at most 100 points; "),
              std::string::npos)
        << json.out;
}

// A report is of the search's points, at most 100: a larger file cannot be its data.
TEST_F(ManyPoints, PlotRefusesThemAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--data", "many.xy", "four.report", "four.svg"},
         "curvfit-plot: data file many.xy holds more than 100 points\n"},
        {{"--data=many.csv", "--columns", "1,2,3", "four.report", "four.svg"},
         "curvfit-plot: data file many.csv holds more than 100 points\n"},
    };
    for (const auto& c : cases) {
        const run_result plot = run(CURVFIT_PLOT_BINARY, c.args);
        EXPECT_EQ(plot.status, 1);
        EXPECT_EQ(plot.out, "");
        EXPECT_EQ(plot.err, c.err);
        EXPECT_FALSE(fs::exists(folder / "four.svg"));
    }
}

// SIGMA weighs the least-squares fit: curvfit-plot and curvfit-scan find the same weighted
// coefficients; --absolute-sigma changes only the standard errors, and the search not at all.
TEST_F(ManyPoints, SigmaWeighsBothCompanionsLeastSquares) {
    const run_result relative = run(
        CURVFIT_PLOT_BINARY, {"--data", "four.csv", "--columns", "x,y,s", "four.report", "w.svg"});
    const run_result absolute = run(
        CURVFIT_PLOT_BINARY,
        {"--data", "four.csv", "--columns", "x,y,s", "--absolute-sigma", "four.report", "a.svg"});
    const run_result alike = run(
        CURVFIT_PLOT_BINARY, {"--data", "four.csv", "--columns", "x,y", "four.report", "u.svg"});
    ASSERT_EQ(relative.status, 0) << relative.err;
    ASSERT_EQ(absolute.status, 0) << absolute.err;
    ASSERT_EQ(alike.status, 0) << alike.err;
    EXPECT_NE(relative.out.find("  a (X^0)                     1.079611650485437         "
                                "standard error 0.1813806872810355\n"
                                "  b (X^1)                     2.013106796116505         "
                                "standard error 0.0779689328609126\n"),
              std::string::npos)
        << relative.out;
    EXPECT_NE(absolute.out.find("  a (X^0)                     1.079611650485437         "
                                "standard error 0.14943258375394117\n"
                                "  b (X^1)                     2.013106796116505         "
                                "standard error 0.0642356100012525\n"),
              std::string::npos)
        << absolute.out;
    EXPECT_EQ(alike.out.find("1.079611650485437"), std::string::npos) << alike.out;
    // The figures say how the points were weighed.
    EXPECT_EQ(relative.out.find("least squares, powers X^0 to X^1, weighted by 1/SIGMA^2, fitted "
                                "to the data file's values:\n"),
              0U);
    EXPECT_EQ(absolute.out.find("least squares, powers X^0 to X^1, weighted by 1/SIGMA^2 (SIGMA "
                                "absolute), fitted to the data file's values:\n"),
              0U);
    EXPECT_NE(relative.out.find("\n  rms of difference / SIGMA   "), std::string::npos);
    EXPECT_EQ(alike.out.find("least squares, powers X^0 to X^1, fitted to the data file's "
                             "values:\n"),
              0U);
    EXPECT_NE(alike.out.find("\n  rms difference              "), std::string::npos);
    // The search's own figures follow and do not change with the weights.
    const auto search_line = [](const std::string& out) {
        const std::size_t start = out.find("simplex search, the report's own fit: ");
        return start == std::string::npos ? out : out.substr(start, out.find('\n', start) - start);
    };
    EXPECT_EQ(search_line(relative.out), search_line(absolute.out));
    EXPECT_EQ(search_line(relative.out),
              "simplex search, the report's own fit: 33 iterations, not within 1% of the Y range");

    // The scan's rows carry the same coefficients and standard errors. Absolute sigmas change
    // the standard errors and the scores of the chi-square (the variance is not estimated),
    // not the coefficients, the RMS or the search.
    const run_result scan =
        run(CURVFIT_SCAN_BINARY, {"--powers", "0..1", "--csv", "--columns", "x,y,s", "four.csv"});
    const std::string relative_row =
        "0,1,2,no fit: came back to an earlier simplex,33,0.43859649122807015,2.7156951228000543,"
        "3.8000000000000007,0.1995237165122067,,,1.079611650485437,2.013106796116505,,,,,,"
        "-0.5493374118991037,0.9955132712210952,0.2578844383499053,,,0.1813806872810355,"
        "0.0779689328609126,,,,\n";
    EXPECT_NE(scan.out.find(relative_row), std::string::npos) << scan.out;
    const run_result scan_absolute =
        run(CURVFIT_SCAN_BINARY,
            {"--powers", "0..1", "--csv", "--absolute-sigma", "--columns", "x,y,s", "four.csv"});
    EXPECT_EQ(scan_absolute.status, scan.status);
    const std::string absolute_row =
        "0,1,2,no fit: came back to an earlier simplex,33,0.43859649122807015,2.7156951228000543,"
        "3.8000000000000007,0.1995237165122067,,,1.079611650485437,2.013106796116505,,,,,"
        "11.460948401888695,-1.766462875871524,0.9955132712210952,0.2578844383499053,,,"
        "0.14943258375394117,0.0642356100012525,,,,\n";
    EXPECT_NE(scan_absolute.out.find(absolute_row), std::string::npos) << scan_absolute.out;
}

// --absolute-sigma says how to read a SIGMA column: without one it is a usage error.
TEST_F(ManyPoints, AbsoluteSigmaNeedsASigmaColumn) {
    const std::string message =
        "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA\n";
    const run_result scan =
        run(CURVFIT_SCAN_BINARY, {"--absolute-sigma", "--columns", "x,y", "four.csv"});
    EXPECT_EQ(scan.status, 1);
    EXPECT_EQ(scan.out, "");
    EXPECT_EQ(scan.err.substr(0, scan.err.find('\n') + 1), "curvfit-scan: " + message);
    EXPECT_NE(scan.err.find("\nUsage: curvfit-scan "), std::string::npos);
    const run_result plot =
        run(CURVFIT_PLOT_BINARY, {"--absolute-sigma", "--data", "four.xy", "four.report", "x.svg"});
    EXPECT_EQ(plot.status, 1);
    EXPECT_EQ(plot.out, "");
    EXPECT_EQ(plot.err.substr(0, plot.err.find('\n') + 1), "curvfit-plot: " + message);
    EXPECT_NE(plot.err.find("\nUsage: curvfit-plot "), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "x.svg"));
}

}  // namespace
}  // namespace curvfit

#endif
