// SPDX-License-Identifier: MIT
// The real companions on delimited lab files read with --columns: the same console output,
// status and picture as for the same points in a file of X Y pairs, and the refusals of a file
// that does not hold the columns chosen.
#include <gtest/gtest.h>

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

// The binary's path comes in as UTF-8 text and is converted first. The tests pass bare file names
// in args, so folder has to be the one where they wrote their files.
run_result run(const char* binary, const std::vector<std::string>& args, const fs::path& folder,
               const fs::path& scratch) {
    return testing::run_captured(testing::utf8_path(binary), args, folder, scratch);
}

// Every occurrence of from in text replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that itself contains from is
    // not matched again. With "a" replaced by "aa" in "ba", the match at 1 gives "baa" and the
    // search resumes at 3, the end; resuming at 1 would never finish. from must not be empty, as
    // an empty string is found at every position.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The points of every case, one with an X of zero that is left out.
const char* const PLAIN_POINTS = "1 2.53\n2 4.38\n3 5.22\n0 9\n4 7.30\n5 8.42\n";
// The expected output is made by swapping this name for the lab file's wherever it occurs, so it
// must not be part of any other text the programs print. "points.report" does not contain it.
const char* const PLAIN_NAME = "points.xy";

// One lab file: text is written to file, and columns is the value handed to --columns. The name
// only labels a failure.
struct lab_case {
    const char* name;
    const char* file;
    const char* text;
    const char* columns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// lab_case. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const lab_case& c, std::ostream* stream) {
    *stream << c.name;
}

// Every text holds the six points of PLAIN_POINTS in the same order, and a new case must too,
// since the outputs are compared exactly. What varies is the separator, header, quoting, line
// ends, extra columns and comments. In tabs_columns_reversed the signal stands first, so choosing
// "time,signal" takes X from the second column and Y from the first.
const lab_case LAB_FILES[] = {
    {"csv_header_by_number", "points.csv",
     "time,signal\n1,2.53\n2,4.38\n3,5.22\n0,9\n4,7.30\n5,8.42\n", "1,2"},
    {"csv_header_by_name", "points.csv",
     "time,drift,signal\r\n1,0.1,2.53\r\n2,0.1,4.38\r\n3,0.2,5.22\r\n0,0.2,9\r\n4,0.3,7.30\r\n"
     "5,0.3,8.42\r\n",
     "time,signal"},
    {"csv_without_header", "points.csv", "1,2.53\n2,4.38\n3,5.22\n0,9\n4,7.30\n5,8.42\n", "1,2"},
    {"csv_quoted_header", "points.csv",
     "\"time\",\"signal\"\n\"1\",\"2.53\"\n2,4.38\n3,5.22\n0,9\n4,7.30\n5,8.42\n", "time,signal"},
    {"semicolons", "points.txt", "t;u;v\n1;x;2.53\n2;x;4.38\n3;x;5.22\n0;x;9\n4;x;7.30\n5;x;8.42\n",
     "1,3"},
    {"tabs_columns_reversed", "points.tsv",
     "signal\ttime\n2.53\t1\n4.38\t2\n5.22\t3\n9\t0\n7.30\t4\n8.42\t5\n", "time,signal"},
    {"blanks_and_comments", "points.dat",
     "# run 4\n1 2.53 7\n2  4.38 7\n\n3 5.22 7 # repeated\n0 9 7\n4 7.30 7\n5 8.42 7\n", "1,2"},
};

class LabColumns : public ::testing::TestWithParam<lab_case> {};

// The scan's table and curvfit-plot's figures and picture of a lab file's columns are those of
// the same points as pairs, but for the data file's name.
TEST_P(LabColumns, GiveWhatTheSamePointsAsPairsGive) {
    const lab_case& c = GetParam();
    testing::temporary_folder scratch;
    const fs::path folder = scratch.path() / "work";
    fs::create_directory(folder);
    write_bytes(folder / PLAIN_NAME, PLAIN_POINTS);
    write_bytes(folder / c.file, c.text);
    // The one fit is made from the pairs and both plots draw its report, so a difference between
    // the plots can only come from how the data file was read. The test stops here if the fit
    // prints anything, because the plots need that report.
    const run_result fitted =
        run(CURVFIT_BINARY, {"0", "1", PLAIN_NAME, "points.report"}, folder, scratch.path());
    ASSERT_EQ(fitted.out, "");

    const run_result scan_plain =
        run(CURVFIT_SCAN_BINARY, {"--powers", "0..2", PLAIN_NAME}, folder, scratch.path());
    const run_result scan_lab =
        run(CURVFIT_SCAN_BINARY, {"--powers", "0..2", "--columns", c.columns, c.file}, folder,
            scratch.path());
    // The scan of the pairs sets the expected status, output and messages, so the two runs have to
    // agree whatever that status is.
    EXPECT_EQ(scan_lab.status, scan_plain.status);
    EXPECT_EQ(scan_lab.out, replaced(scan_plain.out, PLAIN_NAME, c.file));
    EXPECT_EQ(scan_lab.err, replaced(scan_plain.err, PLAIN_NAME, c.file));

    const run_result plot_plain =
        run(CURVFIT_PLOT_BINARY, {"--data", PLAIN_NAME, "points.report", "plain.svg"}, folder,
            scratch.path());
    // The option is joined to its value with "=" here and given as a separate argument to the
    // scan, so both spellings are exercised.
    const run_result plot_lab =
        run(CURVFIT_PLOT_BINARY,
            {"--data", c.file, "--columns=" + std::string(c.columns), "points.report", "lab.svg"},
            folder, scratch.path());
    // Success is required of the plain plot itself; otherwise two runs failing alike would pass
    // the comparisons below.
    EXPECT_EQ(plot_plain.status, 0) << plot_plain.err;
    EXPECT_EQ(plot_lab.status, 0);
    EXPECT_EQ(plot_lab.out, replaced(plot_plain.out, PLAIN_NAME, c.file));
    EXPECT_EQ(plot_lab.err, replaced(plot_plain.err, PLAIN_NAME, c.file));
    // No name is replaced here: the pictures must match byte for byte, so a picture that mentioned
    // its data file would fail.
    EXPECT_EQ(read_bytes(folder / "lab.svg"), read_bytes(folder / "plain.svg"));
}

INSTANTIATE_TEST_SUITE_P(Files, LabColumns, ::testing::ValuesIn(LAB_FILES));

struct refusal_case {
    const char* name;
    std::string text;  // of lab.csv
    const char* columns;
    const char* message;  // after the program's name, without its line end
    bool usage = false;   // a usage error: the usage lines follow the message
};

void PrintTo(const refusal_case& c, std::ostream* stream) {
    *stream << c.name;
}

const refusal_case REFUSALS[] = {
    {"missing_column", "a,b\n1,2\n2,3\n", "1,3",
     "lab.csv, line 2 holds 2 columns: there is no column 3"},
    {"bad_field", "1,2\n2,1.2.3\n3,4\n", "1,2",
     "lab.csv, line 2, column 2: \"1.2.3\" is not a number"},
    {"empty_field", "1;2\n2;\n3;4\n", "1,2", "lab.csv, line 2, column 2 is empty"},
    {"name_not_found", "time,signal\n1,2\n2,3\n", "time,volts",
     "lab.csv, line 1: the header names no column \"volts\""},
    {"only_zero_x", "x\ty\n0\t1\n0\t2\n", "x,y", "no data points in data file lab.csv"},
    {"sigma_zero", "x,y,s\n1,2,0.1\n2,3,0\n", "x,y,s",
     "lab.csv, line 3, column 3: \"0\" is no SIGMA: a standard deviation is positive"},
    {"sigma_negative", "1;2;-0.5\n", "1,2,3",
     "lab.csv, line 1, column 3: \"-0.5\" is no SIGMA: a standard deviation is positive"},
    {"sigma_below_the_smallest_double", "1,2,1e-400\n", "1,2,3",
     "lab.csv, line 1, column 3: \"1e-400\" is no SIGMA: a standard deviation is positive"},
    {"sigma_minus_zero", "1,2,0.1\n2,3,-0\n", "1,2,3",
     "lab.csv, line 2, column 3: \"-0\" is no SIGMA: a standard deviation is positive"},
    {"sigma_not_a_number", "x,y,s\n1,2,n/a\n", "1,2,3",
     "lab.csv, line 2, column 3: \"n/a\" is not a number"},
    {"sigma_empty", "1,2,\n", "1,2,3", "lab.csv, line 1, column 3 is empty"},
    {"sigma_missing", "1,2,0.1\n2,3\n", "1,2,3",
     "lab.csv, line 2 holds 2 columns: there is no column 3"},
    {"bad_columns", "1,2\n", "1,0",
     "columns \"1,0\": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name", true},
};

class LabColumnsRefusal : public ::testing::TestWithParam<refusal_case> {};

TEST_P(LabColumnsRefusal, IsSaidByBothCompanionsWithStatus1) {
    const refusal_case& c = GetParam();
    testing::temporary_folder scratch;
    const fs::path folder = scratch.path() / "work";
    fs::create_directory(folder);
    write_bytes(folder / PLAIN_NAME, PLAIN_POINTS);
    write_bytes(folder / "lab.csv", c.text);
    // This fit provides a report for curvfit-plot, so that the refusal checked below is about
    // lab.csv and not about a missing report.
    run(CURVFIT_BINARY, {"0", "1", PLAIN_NAME, "points.report"}, folder, scratch.path());
    // A usage error ends with the usage lines, the same as for any other usage error.
    const run_result scan_usage = run(CURVFIT_SCAN_BINARY, {"--bad"}, folder, scratch.path());
    const run_result plot_usage =
        run(CURVFIT_PLOT_BINARY, {"--bad", "points.report"}, folder, scratch.path());
    // Dropping everything up to the first line end removes the message about --bad and leaves the
    // usage lines.
    const std::string scan_usage_lines = scan_usage.err.substr(scan_usage.err.find('\n') + 1);
    const std::string plot_usage_lines = plot_usage.err.substr(plot_usage.err.find('\n') + 1);

    const run_result scan =
        run(CURVFIT_SCAN_BINARY, {"--columns", c.columns, "lab.csv"}, folder, scratch.path());
    EXPECT_EQ(scan.status, 1);
    EXPECT_EQ(scan.out, "");
    EXPECT_EQ(scan.err,
              std::string("curvfit-scan: ") + c.message + "\n" + (c.usage ? scan_usage_lines : ""));

    const run_result plot =
        run(CURVFIT_PLOT_BINARY,
            {"--columns", c.columns, "--data", "lab.csv", "points.report", "out.svg"}, folder,
            scratch.path());
    EXPECT_EQ(plot.status, 1);
    EXPECT_EQ(plot.out, "");
    EXPECT_EQ(plot.err,
              std::string("curvfit-plot: ") + c.message + "\n" + (c.usage ? plot_usage_lines : ""));
    // A refused data file must leave no picture behind, not even an empty one.
    EXPECT_FALSE(fs::exists(folder / "out.svg"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LabColumnsRefusal, ::testing::ValuesIn(REFUSALS));

// curvfit-plot reads columns only from the data file of --data.
TEST(LabColumnsCommand, PlotNeedsTheDataFile) {
    // No report is written here, so the expected message also shows that the options are checked
    // before the report is opened.
    testing::temporary_folder scratch;
    const run_result plot = run(CURVFIT_PLOT_BINARY, {"--columns", "1,2", "points.report"},
                                scratch.path(), scratch.path());
    EXPECT_EQ(plot.status, 1);
    EXPECT_EQ(plot.out, "");
    // The usage text is spelled out in full only here; the refusal cases take it from a run of the
    // program. A change to curvfit-plot's options has to be repeated in this string.
    EXPECT_EQ(plot.err,
              "curvfit-plot: option --columns needs --data DATA\n"
              "Usage: curvfit-plot [--data DATA] [--json] [--title TEXT] [--xlabel TEXT] "
              "[--ylabel TEXT]\n                    [--columns X,Y[,SIGMA] [--absolute-sigma]] "
              "[--log-x] [--log-y]\n                    [--linear] [--band KIND] [--level P] "
              "[--view VIEW]\n                    [--size WxH[mm]] [--font-size PX] [--compact] "
              "REPORT [SVG]\n");
}

}  // namespace
}  // namespace curvfit

#endif
