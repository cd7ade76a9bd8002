// SPDX-License-Identifier: MIT
// The real curvfit-scan binary against separate runs of the real curvfit binary: every range's
// outcome, iteration count and report bytes, the best range's report, and the bad-input
// messages.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "curvfit_version.h"
#include "data/data_reader.h"
#include "fit/simplex_search.h"
#include "process_runner.h"
#include "ranges/range_scan.h"
#include "ranges/scan_ranking.h"
#include "ranges/scan_table.h"
#include "report/report_writer.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

struct program_run {
    int status;
    std::string out;
    std::string err;
};

using testing::read_bytes;
using testing::temporary_folder;

// Runs a program with the arguments in the folder given, its standard output and error into
// files in scratch.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const fs::path& folder, const fs::path& scratch) {
    const fs::path out_file = scratch / "stdout";
    const fs::path err_file = scratch / "stderr";
    const int status =
        testing::run_process(testing::utf8_path(program), args, folder, out_file, err_file);
    return {status, read_bytes(out_file), read_bytes(err_file)};
}

std::string without_carriage_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// One row of the scan's CSV: the range, the outcome and the iterations.
struct csv_row {
    std::string outcome;
    std::string iterations;
};

std::map<std::pair<int, int>, csv_row> read_csv(const std::string& csv) {
    std::map<std::pair<int, int>, csv_row> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        if (fields.size() < 5) continue;
        rows[{std::stoi(fields[0]), std::stoi(fields[1])}] = {fields[3], fields[4]};
    }
    return rows;
}

struct data_set_case {
    const char* folder;
    const char* file;
};

void PrintTo(const data_set_case& c, std::ostream* stream) {
    *stream << c.file;
}

class ScanAgainstCurvfit : public ::testing::TestWithParam<data_set_case> {};

// Every range of the data set, the scan against a curvfit run of that range: the binary's CSV
// for the outcome and the iterations, the scan's workspace for the report bytes, and the
// binary's --report and --plot for the best range against that curvfit report and
// curvfit-plot's picture of it.
TEST_P(ScanAgainstCurvfit, EveryRangeAsCurvfitRunsIt) {
    const data_set_case& c = GetParam();
    temporary_folder scratch;
    const fs::path folder = c.folder;
    const fs::path best_report = scratch.path() / "best.report";
    const fs::path best_picture = scratch.path() / "best.svg";

    const program_run scan =
        run_program(CURVFIT_SCAN_BINARY,
                    {"--csv", "--threads", "7", "--report", best_report.string(), "--plot",
                     best_picture.string(), c.file},
                    folder, scratch.path());
    ASSERT_TRUE(scan.status == 0 || scan.status == 2) << scan.err;
    // Standard error holds only the least-squares warnings.
    std::istringstream notes(scan.err);
    for (std::string line; std::getline(notes, line);) {
        EXPECT_EQ(line.rfind("curvfit-scan: ", 0), 0u) << line;
        EXPECT_TRUE(line.find("warning: ") != std::string::npos ||
                    line.find("least-squares warnings; --json lists them") != std::string::npos)
            << line;
    }
    const std::map<std::pair<int, int>, csv_row> rows = read_csv(scan.out);
    ASSERT_EQ(rows.size(), 36u) << scan.out;

    fit_workspace data{};
    {
        std::ifstream file(folder / c.file, std::ios::binary);
        ASSERT_EQ(read_data_file(file, data), read_outcome::complete);
    }
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(LOWEST_INDEX, HIGHEST_INDEX), 7, workspaces, results);
    const scan_ranking ranking = rank_scan(results, DEFAULT_CRITERION);
    ASSERT_GE(ranking.best, 0);

    bool any_fit = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const range_result& result = results[i];
        const int lo = result.range.min_index;
        const int hi = result.range.max_index;
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const fs::path report = scratch.path() / "range.report";
        fs::remove(report);
        const program_run alone = run_program(
            CURVFIT_BINARY, {std::to_string(lo), std::to_string(hi), c.file, report.string()},
            folder, scratch.path());
        const csv_row& row = rows.at({lo, hi});
        EXPECT_EQ(row.outcome, outcome_text(result));
        switch (alone.status) {
            case 0:
                EXPECT_EQ(result.verdict, range_verdict::fits);
                EXPECT_EQ(alone.out, "");
                // A curve through every point fits by itself: no reason for status 0.
                any_fit = any_fit || !result.interpolates;
                break;
            case 2:
                EXPECT_EQ(alone.out, "No fit within 1% of the Y range after " +
                                         std::to_string(result.iteration_count) +
                                         " iterations\r\n");
                EXPECT_EQ(result.verdict, result.iteration_count == MAX_ITERATIONS
                                              ? range_verdict::iteration_cap
                                              : range_verdict::came_back);
                break;
            default:
                EXPECT_EQ(alone.status, 1);
                EXPECT_EQ(result.verdict, range_verdict::refused);
                EXPECT_EQ(alone.out, "Values in data file " + std::string(c.file) +
                                         " are too large to fit\r\n");
                EXPECT_FALSE(fs::exists(report));
                EXPECT_EQ(row.iterations, "");
                continue;
        }
        EXPECT_EQ(row.iterations, std::to_string(result.iteration_count));
        std::ostringstream scanned;
        write_report(scanned, c.file, workspaces[i]);
        const std::string curvfit_report = read_bytes(report);
        // The report's first line holds the iteration count curvfit ran.
        EXPECT_NE(curvfit_report.find(" after " + std::to_string(result.iteration_count) +
                                      " iterations\r\n"),
                  std::string::npos);
        EXPECT_EQ(scanned.str(), curvfit_report);
        if (static_cast<int>(i) == ranking.best) {
            EXPECT_EQ(read_bytes(best_report), curvfit_report);
            const fs::path picture = scratch.path() / "range.svg";
            const program_run plot = run_program(
                CURVFIT_PLOT_BINARY,
                {"--data", (folder / c.file).string(), report.string(), picture.string()}, folder,
                scratch.path());
            EXPECT_EQ(plot.status, 0) << plot.err;
            // Compared whole, but not printed whole: a picture is some 20 kB.
            EXPECT_TRUE(read_bytes(best_picture) == read_bytes(picture))
                << "the scan's picture differs from curvfit-plot --data's";
        }
    }
    EXPECT_EQ(scan.status, any_fit ? 0 : 2);
}

const data_set_case DATA_SETS[] = {
    {CURVFIT_EXAMPLES, "line.xy"},
    {CURVFIT_EXAMPLES, "quadratic.xy"},
    {CURVFIT_EXAMPLES, "inverse.xy"},
    {CURVFIT_EXAMPLES, "decay.xy"},
    {CURVFIT_TEST_DATA, "hundred.xy"},
    // X near 1e70: X^5 leaves the double range, so every range up to X^5 is refused.
    {CURVFIT_TEST_DATA, "wide_x.xy"},
    // Powers 4 and 5 run all 1,000,000 iterations.
    {CURVFIT_TEST_DATA, "iteration_cap.xy"},
};

INSTANTIATE_TEST_SUITE_P(DataSets, ScanAgainstCurvfit, ::testing::ValuesIn(DATA_SETS));

// The data reader's warning stands among the picture's status notes, as in curvfit-plot's
// picture of the same report and data.
TEST(ScanAgainstCurvfit, ThePictureTellsTheReadersWarning) {
    temporary_folder scratch;
    const std::string folder = std::string(CURVFIT_TEST_DATA) + "/plot";
    const fs::path report = scratch.path() / "best.report";
    const fs::path picture = scratch.path() / "best.svg";
    const program_run scan = run_program(CURVFIT_SCAN_BINARY,
                                         {"--powers", "0..1", "--report", report.string(), "--plot",
                                          picture.string(), "header_word.xy"},
                                         folder, scratch.path());
    ASSERT_TRUE(scan.status == 0 || scan.status == 2) << scan.err;
    EXPECT_NE(scan.err.find("curvfit-scan: warning: header_word.xy, line 1: \"time\" is not a "
                            "number"),
              std::string::npos)
        << scan.err;
    const std::string drawn = read_bytes(picture);
    EXPECT_NE(drawn.find("fill=\"#9a0000\">\u26a0 header_word.xy, line 1: &quot;time&quot; is "
                         "not a"),
              std::string::npos);
    const fs::path plotted = scratch.path() / "plotted.svg";
    const program_run plot = run_program(
        CURVFIT_PLOT_BINARY, {"--data", "header_word.xy", report.string(), plotted.string()},
        folder, scratch.path());
    EXPECT_EQ(plot.status, 0) << plot.err;
    EXPECT_TRUE(drawn == read_bytes(plotted)) << "the scan's picture differs from curvfit-plot's";
}

TEST(ScanAgainstCurvfit, TheTableDoesNotDependOnTheThreadCount) {
    temporary_folder scratch;
    const program_run one = run_program(CURVFIT_SCAN_BINARY, {"--threads", "1", "decay.xy"},
                                        CURVFIT_EXAMPLES, scratch.path());
    const program_run many = run_program(CURVFIT_SCAN_BINARY, {"--threads", "36", "decay.xy"},
                                         CURVFIT_EXAMPLES, scratch.path());
    const program_run standard =
        run_program(CURVFIT_SCAN_BINARY, {"decay.xy"}, CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.out, standard.out);
}

TEST(ScanAgainstCurvfit, PowersLimitTheRanges) {
    temporary_folder scratch;
    const program_run run =
        run_program(CURVFIT_SCAN_BINARY, {"--csv", "--powers", "1..2", "line.xy"}, CURVFIT_EXAMPLES,
                    scratch.path());
    EXPECT_EQ(run.status, 2);
    const std::map<std::pair<int, int>, csv_row> rows = read_csv(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_TRUE(rows.count({1, 1}) && rows.count({1, 2}) && rows.count({2, 2}));
    const program_run one = run_program(CURVFIT_SCAN_BINARY, {"--powers=0..1", "line.xy"},
                                        CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("10 points, 3 power ranges\n"), std::string::npos) << one.out;
}

// Bad input and usage: the whole message on standard error, nothing on standard output.
struct refusal_case {
    const char* name;
    std::vector<std::string> args;
    // The message after "curvfit-scan: ", without its line end. {} stands for curvfit's
    // console message on the same data file, with a small first letter, and {}: REASON for
    // that message followed by the reason.
    const char* message;
    bool usage = false;  // the usage lines follow the message
};

const char* const USAGE_LINES =
    "Usage: curvfit-scan [--csv | --json] [--powers LO..HI] [--rank HOW] [--report FILE]\n"
    "                    [--plot FILE] [--threads N] [--title TEXT] [--xlabel TEXT]\n"
    "                    [--ylabel TEXT] [--columns X,Y[,SIGMA] [--absolute-sigma]] DATA\n"
    "Try 'curvfit-scan --help' for more information.\n";

const refusal_case REFUSALS[] = {
    {"no_arguments", {}, "no data file given", true},
    {"two_data_files", {"line.xy", "half.xy"}, "more than one data file: half.xy", true},
    {"unknown_option", {"--fast", "line.xy"}, "unknown option --fast", true},
    {"option_without_value", {"line.xy", "--report"}, "option --report needs a value", true},
    {"powers_without_dots",
     {"--powers", "2", "line.xy"},
     "--powers needs LO..HI with -2 <= LO <= HI <= 5, not 2",
     true},
    {"powers_reversed",
     {"--powers", "3..1", "line.xy"},
     "--powers needs LO..HI with -2 <= LO <= HI <= 5, not 3..1",
     true},
    {"powers_outside",
     {"--powers=-3..1", "line.xy"},
     "--powers needs LO..HI with -2 <= LO <= HI <= 5, not -3..1",
     true},
    {"powers_not_whole",
     {"--powers", "0..1.5", "line.xy"},
     "--powers needs LO..HI with -2 <= LO <= HI <= 5, not 0..1.5",
     true},
    {"rank_unknown",
     {"--rank", "aic", "line.xy"},
     "--rank needs aicc, bic, loo or search, not aic",
     true},
    {"rank_in_capitals",
     {"--rank=AICc", "line.xy"},
     "--rank needs aicc, bic, loo or search, not AICc",
     true},
    {"rank_empty", {"--rank=", "line.xy"}, "--rank needs aicc, bic, loo or search, not ", true},
    {"rank_without_value", {"line.xy", "--rank"}, "option --rank needs a value", true},
    {"threads_zero",
     {"--threads", "0", "line.xy"},
     "--threads needs a whole number of at least 1, not 0",
     true},
    // Two outputs naming one file, however spelled, whether it exists or not.
    {"report_and_plot_one_file",
     {"--report", "x.out", "--plot", "x.out", "line.xy"},
     "--report and --plot name the same file",
     true},
    {"report_and_plot_one_new_file_spelled_twice",
     {"--report", "x.out", "--plot", "./x.out", "line.xy"},
     "--report and --plot name the same file",
     true},
    {"report_and_plot_one_new_file_through_a_folder",
     {"--report", "plot/../x.out", "--plot", "x.out", "line.xy"},
     "--report and --plot name the same file",
     true},
    {"report_is_the_data",
     {"--report", "./line.xy", "line.xy"},
     "cannot write report ./line.xy: it is the data file"},
    {"plot_is_the_data",
     {"--plot", "line.xy", "line.xy"},
     "cannot write picture line.xy: it is the data file"},
    {"plot_over_a_file_that_is_no_picture",
     {"--plot", "half.xy", "line.xy"},
     "cannot write picture half.xy: the file exists and is not an SVG picture"},
    // After --, every argument is a data file's name, one that starts with - too.
    {"option_name_after_double_dash",
     {"--", "--csv"},
     "cannot open data file --csv: No such file or directory"},
    {"option_after_double_dash_and_the_data_file",
     {"--", "line.xy", "--csv"},
     "more than one data file: --csv",
     true},
    {"name_like_an_option_without_double_dash", {"-line.xy"}, "unknown option -line.xy", true},
    {"missing_data_file", {"no_such_file.xy"}, "{}: No such file or directory"},
    // curvfit says it cannot read a folder; the scan does not open one.
    {"data_file_is_a_folder", {"expected"}, "cannot open data file expected: Is a directory"},
    {"empty_data_file", {"empty.xy"}, "{}"},
    {"only_zero_x", {"zero_x.xy"}, "{}"},
    {"lone_x_value", {"lone_x.xy"}, "{}"},
    {"all_y_equal", {"all_equal.xy"}, "{}"},
    {"y_too_large", {"huge_y.xy"}, "{}"},
};

void PrintTo(const refusal_case& c, std::ostream* stream) {
    *stream << c.name;
}

class ScanRefusal : public ::testing::TestWithParam<refusal_case> {};

TEST_P(ScanRefusal, SaysWhyOnStandardErrorWithStatus1) {
    const refusal_case& c = GetParam();
    temporary_folder scratch;
    // Copies of the data files, so that no case can harm the originals.
    const fs::path folder = scratch.path() / "data";
    fs::copy(CURVFIT_TEST_DATA, folder, fs::copy_options::recursive);
    const std::string line_before = read_bytes(folder / "line.xy");
    const std::string half_before = read_bytes(folder / "half.xy");

    const program_run run = run_program(CURVFIT_SCAN_BINARY, c.args, folder, scratch.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string message = c.message;
    if (message.starts_with("{}")) {
        // The same data file refused by curvfit itself: the same words.
        const program_run alone =
            run_program(CURVFIT_BINARY, {"0", "1", c.args.back(), "r.out"}, folder, scratch.path());
        EXPECT_EQ(alone.status, 1);
        std::string words = without_carriage_returns(alone.out);
        ASSERT_TRUE(words.ends_with("\n")) << words;
        words.pop_back();
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
        message.replace(0, 2, words);
    }
    std::string expected = "curvfit-scan: " + message + "\n";
    if (c.usage) expected += USAGE_LINES;
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(read_bytes(folder / "line.xy"), line_before);
    EXPECT_EQ(read_bytes(folder / "half.xy"), half_before);
    EXPECT_FALSE(fs::exists(folder / "x.out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanRefusal, ::testing::ValuesIn(REFUSALS));

// -- ends the options: a data file whose name starts with - is scanned as any other, and
// options before -- still count.
TEST(ScanCommand, DoubleDashEndsTheOptions) {
    temporary_folder scratch;
    const fs::path folder = scratch.path() / "data";
    fs::create_directory(folder);
    fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.xy", folder / "line.xy");
    fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.xy", folder / "-line.xy");

    const program_run plain = run_program(CURVFIT_SCAN_BINARY, {"line.xy"}, folder, scratch.path());
    const program_run dashed =
        run_program(CURVFIT_SCAN_BINARY, {"--", "-line.xy"}, folder, scratch.path());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(dashed.status, 0);
    EXPECT_EQ(dashed.err, "");
    std::string expected = plain.out;
    const std::string named = "Scan of data file line.xy:";
    ASSERT_EQ(expected.rfind(named, 0), 0u) << expected;
    expected.replace(0, named.size(), "Scan of data file -line.xy:");
    EXPECT_EQ(dashed.out, expected);

    const program_run csv =
        run_program(CURVFIT_SCAN_BINARY, {"--csv", "line.xy"}, folder, scratch.path());
    const program_run csv_dashed =
        run_program(CURVFIT_SCAN_BINARY, {"--csv", "--", "-line.xy"}, folder, scratch.path());
    EXPECT_EQ(csv_dashed.status, 0);
    EXPECT_EQ(csv_dashed.out, csv.out);
}

// A FIFO needs the test to feed it while the scan runs: not under WebAssembly, whose child
// runs to its end before the test goes on.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Runs the scan on data it reads from a FIFO named data_name in a folder of its own, which
// the test fills once the scan has opened it: data that can be read only once.
program_run run_scan_on_fifo(const std::vector<std::string>& options, const std::string& data_name,
                             const std::string& data, const fs::path& scratch) {
    const fs::path folder = scratch / "fifo";
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path fifo = folder / data_name;
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> args = options;
    args.push_back(data_name);
    const int process = testing::start_process(testing::utf8_path(CURVFIT_SCAN_BINARY), args,
                                               folder, scratch / "stdout", scratch / "stderr", {});
    // The open waits for the scan to open the FIFO for reading.
    const int feed = open(fifo.c_str(), O_WRONLY);
    EXPECT_GE(feed, 0);
    EXPECT_EQ(write(feed, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(feed);
    const int status = testing::wait_process(process);
    return {status, read_bytes(scratch / "stdout"), read_bytes(scratch / "stderr")};
}
#endif

// Data curvfit reads without a word: the scan warns on standard error with the first line
// where it happens, and goes on as curvfit would; the same from a FIFO, which is read once.
TEST(ScanCommand, WarnsOfWhatCurvfitReadsWithoutAWord) {
    temporary_folder scratch;
    const struct {
        const char* file;
        std::string text;
        const char* warning;  // after "curvfit-scan: warning: "; "" for none
    } cases[] = {
        {"plain.xy", "1 2\n2 3.9\n3 6.2\n4 8.1\n", ""},
        {"header.xy", "X Y\n1 2\n2 3.9\n3 6.2\n4 8.1\n",
         "header.xy, line 1: \"X\" is not a number (curvfit reads it as 0)"},
        {"data.csv", "1,2\n2,3.9\n3,6.2\n4,8.1\n",
         "data.csv, line 1: \"1,2\" holds a comma, which ends a number for curvfit (it reads it "
         "as 1): read comma-separated columns with --columns 1,2"},
        {"three.xy", "1 2 0.1\n2 3.9 0.1\n3 6.2 0.1\n4 8.1 0.1\n",
         "three.xy, line 1 holds 3 numbers: an odd count, so X and Y pair across the lines after "
         "it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        {
            std::ofstream file(scratch.path() / c.file, std::ios::binary);
            file << c.text;
        }
        const program_run run = run_program(CURVFIT_SCAN_BINARY, {"--powers", "0..1", c.file},
                                            scratch.path(), scratch.path());
        // Other notes of the scan may follow; the warning comes first, or none at all.
        const std::string warning = "curvfit-scan: warning: ";
        if (*c.warning == '\0') {
            EXPECT_EQ(run.err.find(warning), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), warning + c.warning + "\n");
        }
        EXPECT_NE(run.out.find("\nBest: "), std::string::npos) << run.out;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
        const program_run piped =
            run_scan_on_fifo({"--powers", "0..1"}, c.file, c.text, scratch.path());
        EXPECT_EQ(piped.status, run.status);
        EXPECT_EQ(piped.out, run.out);
        EXPECT_EQ(piped.err, run.err);
#endif
    }
    // A report is no data file: its words are no numbers.
    const program_run report = run_program(CURVFIT_SCAN_BINARY, {"--powers", "0..0", "line.report"},
                                           CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(report.err.substr(0, report.err.find('\n') + 1),
              "curvfit-scan: warning: line.report, line 1: \"Results\" is not a number (curvfit "
              "reads it as 0)\n");
}

// The picture's texts reach the best range's picture as curvfit-plot puts them there.
TEST(ScanCommand, PassesThePicturesTextsToThePlot) {
    temporary_folder scratch;
    const fs::path picture = scratch.path() / "best.svg";
    const program_run run =
        run_program(CURVFIT_SCAN_BINARY,
                    {"--powers", "0..1", "--plot", picture.string(), "--title", "Eichgerade <A>",
                     "--xlabel=Spannung / V", "--ylabel", "Strom / mA", "line.xy"},
                    CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string svg = read_bytes(picture);
    EXPECT_NE(svg.find(">Eichgerade &lt;A&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Spannung / V</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Strom / mA</text>"), std::string::npos);
}

// As many terms as points: marked, ranked after the others, never the best.
TEST(ScanCommand, RangesThatInterpolateAreNeverTheBest) {
    temporary_folder scratch;
    {
        std::ofstream file(scratch.path() / "three.xy", std::ios::binary);
        file << "1 1\n2 4.2\n3 8.8\n";
    }
    const program_run run = run_program(CURVFIT_SCAN_BINARY, {"--powers", "0..4", "three.xy"},
                                        scratch.path(), scratch.path());
    const std::size_t best = run.out.find("\nBest: powers ");
    ASSERT_NE(best, std::string::npos) << run.out;
    const std::string best_line = run.out.substr(best + 1, run.out.find('\n', best + 1) - best - 1);
    // The best range has fewer terms than points, although 2..4 fits as well.
    const std::string powers = best_line.substr(13, best_line.find_first_of(",:") - 13);
    const int low = std::stoi(powers.substr(0, powers.find("..")));
    const int high = std::stoi(powers.substr(powers.find("..") + 2));
    EXPECT_LT(high - low + 1, 3) << best_line;
    EXPECT_NE(run.out.find("\n0..4        5*        130 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n* as many terms as points or more"), std::string::npos);
    // In each part, every marked row comes after every unmarked one.
    std::istringstream lines(run.out);
    std::string line;
    bool marked_seen = false;
    int marked = 0;
    while (std::getline(lines, line)) {
        // Each part of the table ranks the ranges anew.
        if (line.starts_with("Search (specified method)")) marked_seen = false;
        if (line.size() < 14 || line.find("..") > 2) continue;
        const bool is_marked = line[13] == '*';
        EXPECT_FALSE(marked_seen && !is_marked) << line;
        marked_seen = marked_seen || is_marked;
        marked += is_marked;
    }
    // In the least-squares part and in the search's.
    EXPECT_EQ(marked, 12);

    EXPECT_NE(run.out.find("\nBest: powers 2..2, the smallest least-squares RMS of the 5 ranges "
                           "of 1 term: 3 points are too few for AICc; the search fits it within "
                           "1% of the Y range\n"),
              std::string::npos)
        << run.out;
    const program_run by_search =
        run_program(CURVFIT_SCAN_BINARY, {"--rank", "search", "--powers", "0..4", "three.xy"},
                    scratch.path(), scratch.path());
    EXPECT_NE(by_search.out.find("\nBest: powers 2..2, the smallest RMS difference of the 3 "
                                 "ranges that fit within 1% of the Y range\n"),
              std::string::npos)
        << by_search.out;
}

TEST(ScanCommand, HelpAndVersionGoToStandardOutput) {
    temporary_folder scratch;
    const program_run help =
        run_program(CURVFIT_SCAN_BINARY, {"--help"}, scratch.path(), scratch.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: curvfit-scan ", 0), 0u) << help.out;
    const program_run version =
        run_program(CURVFIT_SCAN_BINARY, {"--version"}, scratch.path(), scratch.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "curvfit-scan " CURVFIT_VERSION "\n");
}

// "-" as the report's or the picture's name: the file's bytes on standard output, the table
// on standard error, each exactly as a run that names a file writes them; both "-" is one file.
TEST(ScanCommand, AFileNamedDashGoesToStandardOutput) {
    for (const char* option : {"--report", "--plot"}) {
        temporary_folder scratch;
        const fs::path file = scratch.path() / "best.out";
        const program_run to_file =
            run_program(CURVFIT_SCAN_BINARY, {"--powers", "0..1", option, file.string(), "line.xy"},
                        CURVFIT_EXAMPLES, scratch.path());
        const program_run to_dash =
            run_program(CURVFIT_SCAN_BINARY, {"--powers", "0..1", option, "-", "line.xy"},
                        CURVFIT_EXAMPLES, scratch.path());
        EXPECT_EQ(to_dash.status, to_file.status) << option;
        EXPECT_EQ(to_dash.out, read_bytes(file)) << option;
        EXPECT_EQ(to_dash.err, to_file.out + to_file.err) << option;
        EXPECT_FALSE(fs::exists(fs::path(CURVFIT_EXAMPLES) / "-")) << option;
    }
    temporary_folder scratch;
    const program_run both =
        run_program(CURVFIT_SCAN_BINARY, {"--report", "-", "--plot", "-", "line.xy"},
                    CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, "");
    EXPECT_EQ(both.err.rfind("curvfit-scan: --report and --plot name the same file\n", 0), 0u)
        << both.err;
}

TEST(ScanCommand, AReportThatCannotBeWrittenIsRefusedAfterTheTable) {
    temporary_folder scratch;
    const program_run run =
        run_program(CURVFIT_SCAN_BINARY, {"--report", "no_such_folder/r.out", "line.xy"},
                    CURVFIT_EXAMPLES, scratch.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Best: powers 0..1"), std::string::npos);
    EXPECT_EQ(run.err,
              "curvfit-scan: cannot write report no_such_folder/r.out: No such file or "
              "directory\n");
}

}  // namespace
}  // namespace curvfit
