// SPDX-License-Identifier: MIT
// The range scan in the process: the ranking rule, the best range of exact power laws, the
// least-squares column on an exact polynomial, the CSV figures at full precision, and results that
// do not depend on the threads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "ranges/best_range.h"
#include "ranges/range_scan.h"
#include "ranges/scan_csv.h"
#include "ranges/scan_json.h"
#include "ranges/scan_ranking.h"
#include "ranges/scan_table.h"
#include "ranges/task_threads.h"
#include "reference/least_squares_warnings.h"
#include "report/report_writer.h"
#include "scan/options.h"
#include "test_support.h"

namespace curvfit {
namespace {

// Opens in binary mode so that line ends reach the reader unchanged on every platform. The checks
// are EXPECT rather than ASSERT because a fatal assertion returns from its function without a
// value, which is allowed in void functions alone. After a failure the caller therefore still gets
// a workspace.
fit_workspace read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    fit_workspace workspace{};
    EXPECT_TRUE(file.is_open()) << path;
    EXPECT_EQ(read_data_file(file, workspace), read_outcome::complete) << path;
    return workspace;
}

// Points on y = 3 - 2x + 0.5x^2 (powers 0 to 2), every value exact in doubles.
fit_workspace exact_quadratic() {
    fit_workspace workspace{};
    int p = 0;
    // The step of 0.5 is exact in binary, so the loop meets 0 and 6 exactly: 21 values, of which
    // 20 are kept.
    for (double x = -4.0; x <= 6.0; x += 0.5) {
        // X = 0 would make the negative powers infinite. The comparison with 0.0 is reliable
        // because the steps are exact.
        if (x == 0.0) continue;
        workspace.data_set.x[p] = x;
        workspace.data_set.y[p] = 3.0 - 2.0 * x + 0.5 * x * x;
        ++p;
    }
    workspace.point_count = static_cast<std::int16_t>(p);
    return workspace;
}

// Eight powers, -2 to 5, give 8 * 9 / 2 = 36 ranges with LO <= HI, and three powers give 6. The
// first and last entries pin the order, from -2..-2 to 5..5.
TEST(RangeScan, ListsEveryRangeWithinTheLimits) {
    const std::vector<power_range> all = ranges_within(LOWEST_INDEX, HIGHEST_INDEX);
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all.front().min_index, -2);
    EXPECT_EQ(all.front().max_index, -2);
    EXPECT_EQ(all.back().min_index, 5);
    EXPECT_EQ(all.back().max_index, 5);
    const std::vector<power_range> some = ranges_within(1, 3);
    ASSERT_EQ(some.size(), 6u);
    for (const power_range& range : some) {
        EXPECT_TRUE(1 <= range.min_index && range.min_index <= range.max_index &&
                    range.max_index <= 3);
    }
    EXPECT_EQ(ranges_within(4, 4).size(), 1u);
}

TEST(RangeScan, ExactPolynomialsLeastSquaresFitIsExactWhereItsPowersAreIn) {
    const fit_workspace data = exact_quadratic();
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(LOWEST_INDEX, HIGHEST_INDEX), 4, workspaces, results);
    // The largest |Y| sets the scale of both limits. Here it is 19, at X = -4, so the RMS must be
    // at most 1.9e-11 where the powers are present and above 0.019 where they are not.
    double y_scale = 0.0;
    for (int p = 0; p < data.point_count; ++p) {
        y_scale = std::fmax(y_scale, std::fabs(data.data_set.y[p]));
    }
    for (const range_result& result : results) {
        SCOPED_TRACE(std::to_string(result.range.min_index) + ".." +
                     std::to_string(result.range.max_index));
        // A refused range has no search figures to compare, so the test stops instead of checking
        // empty ones.
        ASSERT_NE(result.verdict, range_verdict::refused);
        // The range must hold all of 0, 1 and 2. So -1..4 qualifies and its extra coefficients
        // come out near 0, while 1..5 lacks the constant.
        if (result.range.min_index <= 0 && result.range.max_index >= 2) {
            // Rounding noise of a well-conditioned solve, nothing more.
            EXPECT_LE(result.least_squares.rms, 1e-12 * y_scale);
        } else {
            // Without one of the powers the quadratic is out of reach.
            EXPECT_GT(result.least_squares.rms, 1e-3 * y_scale);
        }
        // No search does better in RMS terms than the least-squares fit of its powers.
        EXPECT_GE(result.rms_difference, result.least_squares.rms);
    }
}

// Y = c X^k exactly at X 1 to 10: the search of every range whose lowest power is k finds c
// and zeros, an RMS difference of 0 that nothing beats, and of those ranges the one with the
// fewest terms, k..k alone, is the best.
TEST(RangeScan, NamesTheOnePowerOfAnExactPowerLawTheBest) {
    const struct {
        int power;
        double coefficient;
    } cases[] = {{-1, 4.0}, {1, 1.0}, {2, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        fit_workspace data{};
        for (int p = 0; p < 10; ++p) {
            const double x = p + 1.0;
            data.data_set.x[p] = x;
            // The reciprocal is a single division, correctly rounded, and does not depend on how
            // the library's pow rounds. The exact zero expected below leaves no room for a stray
            // last digit.
            data.data_set.y[p] = c.coefficient * (c.power == -1 ? 1.0 / x : std::pow(x, c.power));
        }
        data.point_count = 10;
        std::vector<fit_workspace> workspaces;
        std::vector<range_result> results;
        scan_ranges(data, ranges_within(LOWEST_INDEX, HIGHEST_INDEX), 4, workspaces, results);
        const std::vector<int> ranked = rank_results(results);
        // Ranking must not drop a range: the order lists as many rows as the scan returned,
        // including those that do not fit.
        ASSERT_EQ(ranked.size(), results.size());
        const range_result& best = results[static_cast<std::size_t>(ranked.front())];
        // Ranges such as 2..3 reach the same RMS of 0 for Y = 0.5 X^2, so the tie is settled by
        // the number of terms, which leaves 2..2 in front.
        EXPECT_EQ(best.range.min_index, c.power);
        EXPECT_EQ(best.range.max_index, c.power);
        // Compared with 0 without a tolerance: the search has to land on the coefficient itself,
        // not near it.
        EXPECT_EQ(best.rms_difference, 0.0);
        const std::string line =
            best_range_line(results, rank_scan(results, rank_criterion::search));
        const std::string power = std::to_string(c.power);
        // Only the start of the line is compared, up to the count of ranges that fit, which this
        // test does not pin. For the power -1 the name reads -1..-1.
        EXPECT_EQ(line.rfind("Best: powers " + power + ".." + power +
                                 ", the smallest RMS difference of the ",
                             0),
                  0u)
            << line;
    }
}

// Builds a row with what the ranking rule needs and leaves the scores and the least-squares fit
// zeroed.
range_result made_result(int min_index, int max_index, range_verdict verdict, double rms) {
    range_result result{};
    result.range = {min_index, max_index};
    result.term_count = max_index - min_index + 1;
    // With 20 points these short ranges have far fewer terms than points, so the case of a curve
    // through every point stays out of this test.
    result.point_count = 20;
    result.verdict = verdict;
    // The search outcome is derived from the verdict so that a row does not contradict itself.
    // Both came_back and iteration_cap end as not_converged.
    result.search = verdict == range_verdict::refused ? search_outcome::values_too_large
                    : verdict == range_verdict::fits  ? search_outcome::converged
                                                      : search_outcome::not_converged;
    result.rms_difference = rms;
    return result;
}

TEST(RankResults, FitsFirstThenRmsThenFewerTermsThenLowerMin) {
    const double nan = std::nan("");
    // Given in an order that is wrong in every respect; expected: the row numbers ranked.
    const std::vector<range_result> results = {
        made_result(5, 5, range_verdict::refused, nan),        // 0
        made_result(0, 1, range_verdict::came_back, 0.5),      // 1
        made_result(0, 3, range_verdict::fits, 2.0),           // 2
        made_result(1, 2, range_verdict::fits, 1.0),           // 3: ties 4 in RMS and terms
        made_result(0, 1, range_verdict::fits, 1.0),           // 4
        made_result(-2, 0, range_verdict::fits, 1.0),          // 5: more terms than 4 and 3
        made_result(2, 2, range_verdict::iteration_cap, 0.1),  // 6
        made_result(3, 3, range_verdict::came_back, nan),      // 7: NaN after every number
        made_result(4, 5, range_verdict::refused, nan),        // 8
        made_result(1, 1, range_verdict::came_back, 0.1),      // 9: ties 6 in RMS and terms
    };
    // The fits come first: rows 4, 3 and 5 share an RMS of 1.0, where two terms beat three and
    // 0..1 beats 1..2, and then row 2 with 2.0. Of the rest, 9 and 6 tie at 0.1 with one term
    // each, so 1..1 precedes 2..2; then 1 with 0.5 and 7 with NaN. The refused rows 0 and 8 close
    // the list, fewer terms first.
    const std::vector<int> expected = {4, 3, 5, 2, 9, 6, 1, 7, 0, 8};
    EXPECT_EQ(rank_results(results), expected);
}

TEST(ScanTable, NamesTheBestAndWritesEveryFigureAtFullPrecisionInCsv) {
    const fit_workspace data = read_file(CURVFIT_EXAMPLES "/line.xy");
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    // Four powers, -1 to 2, make 4 * 5 / 2 = 10 ranges, the count that the heading of the table
    // must give.
    scan_ranges(data, ranges_within(-1, 2), 3, workspaces, results);
    const scan_ranking ranking = rank_scan(results, rank_criterion::search);
    // The CSV lists its rows in this order rather than that of the scan, so the loop below walks
    // it to know which result a row belongs to.
    const std::vector<int>& ranked = ranking.order;

    const std::string text = table_text("line.xy", data.point_count, results, ranking);
    EXPECT_EQ(text.rfind("Scan of data file line.xy: 10 points, 10 power ranges\n", 0), 0u);
    EXPECT_NE(text.find("\n\nBest: powers 0..1, the only range that fits within 1% of the Y "
                        "range\n"),
              std::string::npos)
        << text;

    std::istringstream csv(table_csv(results, ranking));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line,
              "min_index,max_index,terms,outcome,iterations,deviation_share,rms_difference,"
              "largest_difference,least_squares_rms,least_squares_x-2,least_squares_x-1,"
              "least_squares_x0,least_squares_x1,least_squares_x2,least_squares_x3,"
              "least_squares_x4,least_squares_x5,least_squares_aicc,least_squares_bic,"
              "least_squares_adjusted_r_squared,least_squares_loo_rms,least_squares_se_x-2,"
              "least_squares_se_x-1,least_squares_se_x0,least_squares_se_x1,"
              "least_squares_se_x2,least_squares_se_x3,least_squares_se_x4,least_squares_se_x5");
    for (const int i : ranked) {
        const range_result& result = results[static_cast<std::size_t>(i)];
        ASSERT_TRUE(std::getline(csv, line));
        // Starts with one empty field and adds another at each comma, so empty fields are kept,
        // also at the end of a row. There is no handling of quotes, so the split relies on fields
        // without commas of their own.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        // Nine leading columns, 8 coefficients, 4 scores and 8 standard errors make 29. A wrong
        // count stops the test before the fixed positions below are read.
        ASSERT_EQ(fields.size(), 29u) << line;
        EXPECT_EQ(fields[0], std::to_string(result.range.min_index));
        EXPECT_EQ(fields[1], std::to_string(result.range.max_index));
        EXPECT_EQ(fields[3], outcome_text(result));
        EXPECT_EQ(fields[4], std::to_string(result.iteration_count));
        // In the order of columns 5 to 8, so that f serves as the index on both sides.
        const double figures[] = {result.deviation_share, result.rms_difference,
                                  result.largest_difference, result.least_squares.rms};
        for (int f = 0; f < 4; ++f) {
            const std::string& field = fields[static_cast<std::size_t>(5 + f)];
            double value = 0.0;
            // from_chars ignores the locale and stops at the first character that is not part of
            // the number. Asking for the end of the field as well rules out trailing text.
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            ASSERT_TRUE(error == std::errc{} && end == field.data() + field.size()) << field;
            // Comparing the bits proves that the digits written are enough to get the same double
            // back. A tolerance would hide a lost last digit.
            EXPECT_EQ(testing::bits(value), testing::bits(figures[f])) << field;
        }
        // A column per power: the least-squares coefficient, empty where the range lacks it.
        const least_squares_result& fit = result.least_squares;
        for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
            // Columns are fixed per power, whatever the range: X^-2 is field 9, X^0 is field 11
            // and X^5 is field 16.
            const std::string& field = fields[static_cast<std::size_t>(9 + k - LOWEST_INDEX)];
            if (k < fit.min_index || k > fit.max_index) {
                EXPECT_EQ(field, "") << k;
                continue;
            }
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            ASSERT_TRUE(error == std::errc{} && end == field.data() + field.size()) << field;
            // The fit stores its coefficients from its own lowest power, the CSV from
            // LOWEST_INDEX. For the range -1..1 the power 0 is therefore coefficient 1 but field
            // 11.
            EXPECT_EQ(testing::bits(value), testing::bits(fit.coefficients[k - fit.min_index]));
        }
        // After them the scores and then a standard error per power.
        const double scores[] = {result.scores.aicc, result.scores.bic,
                                 result.scores.adjusted_r_squared, result.scores.loo_rms};
        for (int f = 0; f < 4; ++f) {
            // The scores follow the last coefficient, in fields 17 to 20.
            const std::string& field = fields[static_cast<std::size_t>(17 + f)];
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            ASSERT_TRUE(error == std::errc{} && end == field.data() + field.size()) << field;
            EXPECT_EQ(testing::bits(value), testing::bits(scores[f])) << field;
        }
        for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
            // The standard errors repeat the layout of the coefficients from field 21, so X^5
            // lands in field 28, the last one.
            const std::string& field = fields[static_cast<std::size_t>(21 + k - LOWEST_INDEX)];
            if (k < fit.min_index || k > fit.max_index) {
                EXPECT_EQ(field, "") << k;
                continue;
            }
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            ASSERT_TRUE(error == std::errc{} && end == field.data() + field.size()) << field;
            EXPECT_EQ(testing::bits(value), testing::bits(fit.standard_errors[k - fit.min_index]));
        }
    }
    // After the ranked rows the CSV must end: no further row and no closing line.
    EXPECT_FALSE(std::getline(csv, line));
}

TEST(ScanTable, RefusedRangesHaveNoFigures) {
    const fit_workspace data = read_file(CURVFIT_TEST_DATA "/wide_x.xy");
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(3, 5), 2, workspaces, results);
    const scan_ranking ranking = rank_scan(results, DEFAULT_CRITERION);
    const std::string csv = table_csv(results, ranking);
    // The leading and closing line breaks make this a match of the whole row. The row keeps its 29
    // columns, with the fields after the outcome empty, so a reader of the CSV finds no zeros or
    // NaN in place of figures. The printed table shows a dash instead.
    EXPECT_NE(csv.find("\n5,5,1,refused: values too large to fit,,,,,,,,,,,,,,,,,,,,,,,,,\n"),
              std::string::npos)
        << csv;
    const std::string text = table_text("wide_x.xy", data.point_count, results, ranking);
    // In both parts of the table.
    EXPECT_NE(text.find("\n5..5        1              -             -             -             "
                        "-             -  -\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n5..5        1           -             -             -             -"
                        "  refused: values too large to fit\n"),
              std::string::npos)
        << text;
}

TEST(ScanTable, CountsLeftOutPairsBeyondAnInt) {
    // 2^31 + 3 pairs left out: more than an int holds, said whole in the JSON and the note.
    constexpr std::int64_t LEFT_OUT = (std::int64_t{1} << 31) + 3;
    // The count of left-out pairs is handed to the writers separately from the points, so a small
    // data set is enough to test a count no test file could reasonably hold.
    const fit_workspace data = exact_quadratic();
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(0, 1), 1, workspaces, results);
    const std::string json = table_json("q.xy", data.point_count, LEFT_OUT, results,
                                        rank_scan(results, DEFAULT_CRITERION));
    // 2^31 + 3 = 2147483651. Passing through a 32-bit int on the way would turn it into a negative
    // number.
    EXPECT_NE(json.find("\"points_left_out\": 2147483651,"), std::string::npos) << json;
    EXPECT_EQ(left_out_text(LEFT_OUT),
              "2147483651 points with X = 0 left out, as curvfit leaves them out");
}

// Writes the report under a fixed name, so two reports can differ through their workspaces alone.
std::string report_of(const fit_workspace& workspace) {
    std::ostringstream report;
    write_report(report, "data", workspace);
    return report.str();
}

// Everything a row says and the report of its range, bit for bit.
void expect_same_scan(const std::vector<range_result>& a, const std::vector<fit_workspace>& wa,
                      const std::vector<range_result>& b, const std::vector<fit_workspace>& wb) {
    // The loop indexes both lists with one counter, so unequal lengths must stop it first. A fatal
    // assertion returns from this helper only; the calling test goes on with its next thread
    // count.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].range.min_index, b[i].range.min_index);
        EXPECT_EQ(a[i].range.max_index, b[i].range.max_index);
        EXPECT_EQ(a[i].search, b[i].search);
        EXPECT_EQ(a[i].verdict, b[i].verdict);
        EXPECT_EQ(a[i].iteration_count, b[i].iteration_count);
        // Bits are compared because NaN is unequal to itself: two scans that both lack a figure
        // should agree. It also tells 0 from -0, which == does not.
        EXPECT_EQ(testing::bits(a[i].deviation_share), testing::bits(b[i].deviation_share));
        EXPECT_EQ(testing::bits(a[i].rms_difference), testing::bits(b[i].rms_difference));
        EXPECT_EQ(testing::bits(a[i].largest_difference), testing::bits(b[i].largest_difference));
        EXPECT_EQ(testing::bits(a[i].least_squares.rms), testing::bits(b[i].least_squares.rms));
        // A refused range has no fit to report, so its row is compared and its report is not.
        if (a[i].verdict != range_verdict::refused) {
            EXPECT_EQ(report_of(wa[i]), report_of(wb[i]));
        }
    }
}

TEST(RangeScan, TheSameResultsWithOneThreadAndWithMany) {
    const char* const files[] = {CURVFIT_EXAMPLES "/decay.xy", CURVFIT_EXAMPLES "/quadratic.xy",
                                 CURVFIT_TEST_DATA "/hundred.xy", CURVFIT_TEST_DATA "/wide_x.xy",
                                 CURVFIT_TEST_DATA "/iteration_cap.xy"};
    const std::vector<power_range> ranges = ranges_within(LOWEST_INDEX, HIGHEST_INDEX);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const fit_workspace data = read_file(file);
        std::vector<fit_workspace> alone;
        std::vector<range_result> alone_results;
        // The scan on one thread is the reference, as nothing in it can depend on how threads
        // interleave.
        scan_ranges(data, ranges, 1, alone, alone_results);
        // Few threads that must share the 36 ranges, exactly one per range, and more threads than
        // there are ranges.
        for (const int threads : {2, 5, 36, 100}) {
            SCOPED_TRACE(threads);
            std::vector<fit_workspace> together;
            std::vector<range_result> together_results;
            scan_ranges(data, ranges, threads, together, together_results);
            expect_same_scan(alone_results, alone, together_results, together);
        }
    }
}

// A count asked for is run as asked (up to one thread per range); one per processor is cut to
// what the work is worth, so that a small scan starts no thread it would wait for.
TEST(RangeScan, RunsTheThreadsAskedForOrThoseTheWorkIsWorth) {
    // Upper and lower limits are kept apart because the count chosen for a middling amount of work
    // is not pinned, while in the other cases the two are equal.
    struct thread_case {
        long long requested;
        int ranges;
        std::int64_t points;
        int most;   // the count is at most this
        int least;  // and at least this
    };
    const int processors = usable_processor_count();
    // The bound for the automatic count: at least 1, also when the processor count comes back
    // below 1, and at most MAX_RANGES.
    const int all = processors < 1 ? 1 : (processors < MAX_RANGES ? processors : MAX_RANGES);
    // With one thread per processor the work is ranges times points. 36 * 10 = 360 is too little
    // to share, and 36 * 100000 must use 6 threads, or as many as there are processors if fewer:
    // on 4 processors both limits are 4. For 36 * 100 anything from 1 to that limit will do.
    const thread_case cases[] = {
        {1, 36, 100, 1, 1},
        {7, 36, 5, 7, 7},
        {100, 36, 100, MAX_RANGES, MAX_RANGES},
        {ONE_THREAD_PER_PROCESSOR, 36, 10, 1, 1},     // 360 point-ranges: one thread
        {ONE_THREAD_PER_PROCESSOR, 1, 100000, 1, 1},  // one range: one thread
        {ONE_THREAD_PER_PROCESSOR, 36, 100, 6 < all ? 6 : all, 1},
        {ONE_THREAD_PER_PROCESSOR, 36, 100000, 6 < all ? 6 : all, 6 < all ? 6 : all},
    };
    for (const thread_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.requested << " " << c.ranges << " " << c.points);
        const int threads = search_thread_count(c.requested, c.ranges, c.points);
        EXPECT_LE(threads, c.most);
        EXPECT_GE(threads, c.least);
        // Only the automatic count is held to the processors. An explicit 7 stays 7 on a machine
        // with two, and an explicit 100 is cut to MAX_RANGES.
        EXPECT_LE(threads, c.requested == ONE_THREAD_PER_PROCESSOR ? all : MAX_RANGES);
    }
}

// The command line alone, no file touched: what each form asks for, or the problem a usage
// error names.
TEST(ScanOptions, ReadsEachFormOrNamesTheProblem) {
    // The rows cover both spellings of an option's value, --name value and --name=value, and the
    // -- that lets a file name start with a dash. In the row with --version the unknown option
    // after it is not reported, so the order of the arguments matters.
    const struct {
        std::vector<const char*> args;
        options_outcome outcome;
        // Compared for every outcome, so it also has to be empty when nothing is wrong.
        const char* problem;  // usage_error only
        int lowest;           // run only
        int highest;
        // Without --threads the options hold ONE_THREAD_PER_PROCESSOR, which the scan turns into a
        // number later. A count too large for an int, such as 99999999999, is a usage error and is
        // not cut down.
        int threads;
    } cases[] = {
        {{"d.xy"}, options_outcome::run, "", -2, 5, ONE_THREAD_PER_PROCESSOR},
        {{"--powers=0..3", "--threads", "4", "d.xy"}, options_outcome::run, "", 0, 3, 4},
        {{"--", "-d.xy"}, options_outcome::run, "", -2, 5, ONE_THREAD_PER_PROCESSOR},
        {{"d.xy", "--version", "--nonsense"}, options_outcome::version, "", 0, 0, 0},
        {{"--help"}, options_outcome::help, "", 0, 0, 0},
        {{}, options_outcome::usage_error, "no data file given", 0, 0, 0},
        {{"a", "b"}, options_outcome::usage_error, "more than one data file: b", 0, 0, 0},
        {{"--csv", "--json", "d"},
         options_outcome::usage_error,
         "--csv and --json cannot be combined",
         0,
         0,
         0},
        {{"--powers", "3..1", "d"},
         options_outcome::usage_error,
         "--powers needs LO..HI with -2 <= LO <= HI <= 5, not 3..1",
         0,
         0,
         0},
        {{"--threads=0", "d"},
         options_outcome::usage_error,
         "--threads needs a whole number of at least 1, not 0",
         0,
         0,
         0},
        {{"--threads=99999999999", "d"},
         options_outcome::usage_error,
         "--threads needs a whole number of at least 1, not 99999999999",
         0,
         0,
         0},
        {{"d", "--report"}, options_outcome::usage_error, "option --report needs a value", 0, 0, 0},
        {{"--reports=x", "d"}, options_outcome::usage_error, "unknown option --reports=x", 0, 0, 0},
        {{"--columns", "time,signal", "d.csv"},
         options_outcome::run,
         "",
         -2,
         5,
         ONE_THREAD_PER_PROCESSOR},
        {{"--columns=2,1", "d.csv"}, options_outcome::run, "", -2, 5, ONE_THREAD_PER_PROCESSOR},
        {{"d", "--columns"},
         options_outcome::usage_error,
         "option --columns needs a value",
         0,
         0,
         0},
        {{"--columns=1,", "d"},
         options_outcome::usage_error,
         "columns \"1,\": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name",
         0,
         0,
         0},
        {{"--rank", "fast", "d"},
         options_outcome::usage_error,
         "--rank needs aicc, bic, loo or search, not fast",
         0,
         0,
         0},
        {{"--columns", "1,2,3", "d"}, options_outcome::run, "", -2, 5, ONE_THREAD_PER_PROCESSOR},
        {{"--absolute-sigma", "--columns=t,s,e", "d"},
         options_outcome::run,
         "",
         -2,
         5,
         ONE_THREAD_PER_PROCESSOR},
        {{"--absolute-sigma", "--columns=1,2", "d"},
         options_outcome::usage_error,
         "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA",
         0,
         0,
         0},
        {{"d", "--absolute-sigma"},
         options_outcome::usage_error,
         "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA",
         0,
         0,
         0},
        {{"--absolute-sigma=1", "d"},
         options_outcome::usage_error,
         "unknown option --absolute-sigma=1",
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        // The program's name takes the place of argv[0] as in main, so the arguments of a case
        // start at 1.
        std::vector<const char*> argv{"curvfit-scan"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const scan_options options = read_scan_options(static_cast<int>(argv.size()), argv.data());
        // The case without arguments has no argv[1] to show, hence the check of the size.
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        EXPECT_EQ(options.outcome, c.outcome);
        EXPECT_EQ(options.problem, c.problem);
        // The powers and threads matter when there is a scan to run. For help, version and errors
        // the zeros in the table are not compared.
        if (c.outcome != options_outcome::run) continue;
        EXPECT_EQ(options.lowest, c.lowest);
        EXPECT_EQ(options.highest, c.highest);
        EXPECT_EQ(options.thread_count, c.threads);
        // No row that gets this far gives --rank, so the default criterion must be in place.
        EXPECT_EQ(options.criterion, DEFAULT_CRITERION);
    }
    // Each criterion by its word, the last one given counting.
    const struct {
        std::vector<const char*> args;
        rank_criterion criterion;
    } rankings[] = {
        {{"--rank", "aicc", "d"}, rank_criterion::aicc},
        {{"--rank=bic", "d"}, rank_criterion::bic},
        {{"d", "--rank", "loo"}, rank_criterion::loo},
        {{"--rank", "loo", "--rank=search", "d"}, rank_criterion::search},
    };
    for (const auto& c : rankings) {
        std::vector<const char*> argv{"curvfit-scan"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const scan_options options = read_scan_options(static_cast<int>(argv.size()), argv.data());
        // The outcome is checked as well and the problem printed, so a refused word shows up as
        // such and not merely as a wrong criterion.
        EXPECT_EQ(options.outcome, options_outcome::run) << options.problem;
        EXPECT_EQ(options.criterion, c.criterion) << argv[1];
    }
}

}  // namespace
}  // namespace curvfit
