// SPDX-License-Identifier: MIT
// The companions' least-squares output: curvfit-plot's --json against its text, --data against
// curvfit-scan --json bit for bit, data that do not match the report refused, and the notes on
// standard error for points left out and for warnings.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "curvfit/run.h"
#include "plot/run.h"
#include "scan/run.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using testing_files = testing::temporary_folder;

// Runs curvfit, curvfit-plot and curvfit-scan inside the test process and compares what they
// print. The fixture writes a data file and has curvfit make a report from it; the tests then pass
// those paths to the companions through run, which gathers status, standard output and standard
// error. Figures from text, JSON and CSV are turned back into doubles and mostly compared by bit
// pattern, so a digit lost in any of the formats is a failure.
struct run_result {
    int status;
    std::string out;
    std::string err;
};

// The first argument stands in for the program's name, so the real ones start at argv[1]. The
// pointers borrow from the caller's strings, which outlive the call.
run_result run(int (*program)(int, const char* const*, std::string&, std::string&),
               const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"program"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    run_result result{};
    result.status = program(static_cast<int>(argv.size()), argv.data(), result.out, result.err);
    return result;
}

// Comparing patterns lets a NaN match the same NaN, which == never does, and tells 0.0 from -0.0.
std::uint64_t bits(double value) {
    std::uint64_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// The double a JSON number or null stands for (null: NaN).
double number(const json& value) {
    // Uses the same std::nan("") as text_value does for "undefined", so a figure missing from both
    // outputs compares equal by bits.
    return value.is_null() ? std::nan("") : value.get<double>();
}

// A JSON parser that refuses NaN and Infinity words, duplicate-free objects assumed.
json parse_strict(const std::string& text) {
    // Malformed output throws, and GoogleTest reports the exception as a failure of the running
    // test.
    return json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
}

// The value after "label" on the text line that starts with it, read as a double.
double text_value(const std::string& text, const std::string& label) {
    // The newline and two blanks tie the label to the start of an indented line, so the same words
    // further along a line do not match.
    const std::size_t at = text.find("\n  " + label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos) return 0.0;
    // The 3 skips the newline and two blanks that were put before the label; the padding after the
    // label is then passed over up to the value.
    std::size_t start = text.find_first_not_of(' ', at + 3 + label.size());
    const std::size_t end = text.find_first_of(" \n", start);
    const std::string field = text.substr(start, end - start);
    if (field == "undefined") return std::nan("");
    double value = 0.0;
    // from_chars ignores the locale and rounds to the nearest double, so a value printed with
    // enough digits returns with its bits intact.
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// Runs curvfit MIN MAX DATA REPORT; returns its status.
int curvfit_report(int lo, int hi, const fs::path& data, const fs::path& report) {
    // These strings own the characters that argv points at, so they must live until run_curvfit
    // returns.
    const std::string words[] = {"curvfit", std::to_string(lo), std::to_string(hi), data.string(),
                                 report.string()};
    const char* argv[] = {words[0].c_str(), words[1].c_str(), words[2].c_str(), words[3].c_str(),
                          words[4].c_str()};
    std::string console;
    return run_curvfit(5, argv, console);
}

// SetUp runs before each test, so each one starts from newly written data and a new report. The
// picture is only a path here: no file is there until curvfit-plot writes one, which the refusal
// test relies on.
class CompanionOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        data = folder.path() / "wide.xy";
        // X over six decades, one X = 0 that the reader leaves out, Y with 17 digits.
        std::ostringstream text;
        // Seventeen significant digits are enough for any double to be read back to the same bits.
        text.precision(17);
        text << "0 5\n";
        for (int i = 0; i < 30; ++i) {
            // Runs from 10^-3 at i = 0 to 10^3 at i = 29, evenly spaced in the logarithm.
            const double x = std::pow(10.0, -3.0 + 6.0 * i / 29.0);
            // The curve itself lies within powers -2 to 2; the i % 3 term adds 0, 0.01 or 0.02, so
            // that the fit leaves residuals to report.
            text << x << ' ' << 1.0 + 0.5 / (x * x) - 0.25 / x + 0.001 * x * x + 0.01 * (i % 3)
                 << '\n';
        }
        testing::write_bytes(data, text.str());
        report = folder.path() / "wide.report";
        picture = folder.path() / "wide.svg";
        // curvfit's report of powers -2..2.
        ASSERT_NE(curvfit_report(-2, 2, data, report), 1);
    }
    testing_files folder;
    fs::path data;
    fs::path report;
    fs::path picture;
};

// Runs curvfit-plot twice with the same arguments, once for text and once for JSON, and checks
// each figure of one against the other, first with the report's values and then with the data
// file's.
TEST_F(CompanionOutput, PlotJsonHoldsTheNumbersOfTheText) {
    for (const bool with_data : {false, true}) {
        SCOPED_TRACE(with_data);
        std::vector<std::string> arguments;
        if (with_data) arguments = {"--data", data.string()};
        arguments.push_back(report.string());
        arguments.push_back(picture.string());
        const run_result text = run(run_plot, arguments);
        ASSERT_EQ(text.status, 0) << text.err;
        arguments.insert(arguments.begin(), "--json");
        const run_result document = run(run_plot, arguments);
        ASSERT_EQ(document.status, 0) << document.err;
        // Notes go to standard error in both forms, so --json must not change them.
        EXPECT_EQ(document.err, text.err);
        const json j = parse_strict(document.out);
        EXPECT_EQ(j["values"], with_data ? "data file" : "report");
        // The file has 31 lines; the one with X = 0 is not counted.
        EXPECT_EQ(j["points"], 30);
        if (with_data) {
            EXPECT_EQ(j["points_left_out"], 1);
            EXPECT_NE(text.err.find("curvfit-plot: 1 point with X = 0 left out, as curvfit "
                                    "leaves it out\n"),
                      std::string::npos)
                << text.err;
        } else {
            // Null rather than 0: without the data file there is no count of left-out points to
            // give.
            EXPECT_TRUE(j["points_left_out"].is_null());
        }
        EXPECT_EQ(j["min_index"], -2);
        EXPECT_EQ(j["max_index"], 2);
        const json& ls = j["least_squares"];
        std::vector<std::string> keys;
        for (const auto& item : ls.items()) keys.push_back(item.key());
        // The ordered JSON type keeps the keys as written, so this fixes their order as well as
        // their names.
        EXPECT_EQ(keys, (std::vector<std::string>{"coefficients", "standard_errors", "residual_sd",
                                                  "rms", "r_squared", "r_squared_kind", "rank",
                                                  "condition", "warnings", "covariance"}));
        // The covariance: a row per power, symmetric, its diagonal the squared standard errors.
        ASSERT_EQ(ls["covariance"].size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            ASSERT_EQ(ls["covariance"][i].size(), 5u);
            const double error = number(ls["standard_errors"][i]);
            // The tolerance scales with the squared error, because squaring the printed standard
            // error rounds again.
            EXPECT_NEAR(number(ls["covariance"][i][i]), error * error, 1e-12 * error * error);
            for (std::size_t other = 0; other < 5; ++other) {
                // Symmetry must be exact: both halves have to hold the same bits, not merely close
                // values.
                EXPECT_EQ(bits(number(ls["covariance"][i][other])),
                          bits(number(ls["covariance"][other][i])));
            }
        }
        const char* const names[] = {"a (X^-2)", "b (X^-1)", "c (X^0)", "d (X^1)", "e (X^2)"};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(bits(number(ls["coefficients"][static_cast<std::size_t>(k)])),
                      bits(text_value(text.out, names[k])))
                << names[k];
        }
        // The first match belongs to the first coefficient, the one of X^-2; 15 is the length of
        // the searched words with their trailing blank.
        const std::size_t error_at = text.out.find("standard error ");
        ASSERT_NE(error_at, std::string::npos);
        EXPECT_EQ(bits(number(ls["standard_errors"][0])),
                  bits(std::stod(text.out.substr(error_at + 15))));
        EXPECT_EQ(bits(number(ls["residual_sd"])),
                  bits(text_value(text.out, "residual standard deviation")));
        EXPECT_EQ(bits(number(ls["rms"])), bits(text_value(text.out, "rms difference")));
        EXPECT_EQ(bits(number(ls["r_squared"])), bits(text_value(text.out, "R^2 (centred)")));
        EXPECT_EQ(ls["r_squared_kind"], "centred");
        EXPECT_EQ(bits(number(ls["condition"])), bits(text_value(text.out, "condition number")));
        EXPECT_NE(text.out.find(with_data ? "least squares, powers X^-2 to X^2, fitted to the "
                                            "data file's values:\n"
                                          : "least squares, powers X^-2 to X^2, fitted to the "
                                            "report's 7-digit X and Y values:\n"),
                  std::string::npos);
    }
}

// With --data the plot fits the full doubles and not the report's 7-digit values, so its fit must
// equal the scan's for the same powers.
TEST_F(CompanionOutput, PlotWithDataGivesTheScansBits) {
    const run_result plot =
        run(run_plot, {"--json", "--data", data.string(), report.string(), picture.string()});
    ASSERT_EQ(plot.status, 0) << plot.err;
    const run_result scan = run(run_scan, {"--json", data.string()});
    // Only status 1 is taken as a failure; after any other status the output is still expected to
    // be a complete document.
    ASSERT_NE(scan.status, 1) << scan.err;
    const json p = parse_strict(plot.out);
    const json s = parse_strict(scan.out);
    EXPECT_EQ(s["points_left_out"], 1);
    // Eight powers, -2 to 5, give 8 * 9 / 2 = 36 ranges whose lowest power does not exceed the
    // highest.
    EXPECT_EQ(s["ranges"].size(), 36u);
    bool found = false;
    for (const json& range : s["ranges"]) {
        if (range["min_index"] != -2 || range["max_index"] != 2) continue;
        found = true;
        // The same object, number for number, so the same bits; the scan adds the scores it
        // ranks by.
        json scanned = range["least_squares"];
        for (const char* score : {"aicc", "bic", "adjusted_r_squared", "loo_rms"}) {
            EXPECT_TRUE(scanned.contains(score)) << score;
            scanned.erase(score);
        }
        // Comparing the dumped text covers key order, nulls and numbers at once; the library
        // prints a double with enough digits to restore it.
        EXPECT_EQ(scanned.dump(), p["least_squares"].dump());
    }
    // Without this, a scan that lacked the range would pass with nothing compared.
    EXPECT_TRUE(found);
    // The CSV's figures are the JSON's.
    const run_result csv = run(run_scan, {"--csv", data.string()});
    std::istringstream lines(csv.out);
    std::string line;
    // Drops the header line, so that row 0 is the first range.
    std::getline(lines, line);
    std::size_t row = 0;
    while (std::getline(lines, line)) {
        // Pairs CSV rows with JSON ranges by position, so both outputs must list the ranges in the
        // same order.
        const json& range = s["ranges"][row++];
        // Starting with one empty field and adding another at each comma keeps empty fields, so
        // the columns after them hold their places.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        ASSERT_EQ(fields.size(), 29u);
        EXPECT_EQ(fields[0], std::to_string(range["min_index"].get<int>()));
        const json& ls = range["least_squares"];
        const std::string rms = ls.is_null() || ls["rms"].is_null() ? "" : fields[8];
        if (!ls.is_null()) {
            EXPECT_EQ(bits(std::stod(rms)), bits(number(ls["rms"])));
            const int lo = range["min_index"];
            for (int k = lo; k <= range["max_index"].get<int>(); ++k) {
                // Each power has a fixed column: -2 is field 9 and 5 is field 16. The JSON array
                // starts at the range's own lowest power instead, so in the range 0 to 2 the power
                // 1 is field 12 but coefficient 1.
                const std::string& field = fields[static_cast<std::size_t>(9 + k + 2)];
                EXPECT_EQ(bits(std::stod(field)),
                          bits(number(ls["coefficients"][static_cast<std::size_t>(k - lo)])));
            }
            // The scores, which JSON gives as null where they are infinite.
            const char* scores[] = {"aicc", "bic", "adjusted_r_squared", "loo_rms"};
            for (std::size_t f = 0; f < 4; ++f) {
                // The scores follow the eight coefficient columns, in fields 17 to 20.
                const std::string& field = fields[17 + f];
                if (ls[scores[f]].is_null()) {
                    EXPECT_TRUE(field.empty() || field == "inf" || field == "-inf") << field;
                } else {
                    EXPECT_EQ(bits(std::stod(field)), bits(number(ls[scores[f]]))) << scores[f];
                }
            }
        }
    }
    EXPECT_EQ(row, 36u);
}

// Tries two mismatches, a different number of points and then a changed X in a file of the right
// length; each must end with status 1 and leave no picture behind.
TEST_F(CompanionOutput, PlotRefusesDataThatDoNotMatchTheReport) {
    const fs::path other = folder.path() / "other.xy";
    testing::write_bytes(other, "1 2\n3 4\n");
    const run_result fewer =
        run(run_plot, {"--data", other.string(), report.string(), picture.string()});
    EXPECT_EQ(fewer.status, 1);
    EXPECT_EQ(fewer.out, "");
    EXPECT_EQ(fewer.err, "curvfit-plot: data file " + other.string() + " does not match report " +
                             report.string() + ": it has 2 points, the report 30\n");
    EXPECT_FALSE(fs::exists(picture));

    // One X changed beyond the report's 7 digits.
    std::string text = testing::read_bytes(data);
    // Finds the start of the third line. The first line, with X = 0, is left out, so this is point
    // 2; putting "2" in front turns its X of about 0.0016 into about 20.0016.
    const std::size_t second_line = text.find('\n', text.find('\n') + 1) + 1;
    text = text.substr(0, second_line) + "2" + text.substr(second_line);
    testing::write_bytes(other, text);
    const run_result changed =
        run(run_plot, {"--data", other.string(), report.string(), picture.string()});
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find("does not match report " + report.string() + ": point 2 has X "),
              std::string::npos)
        << changed.err;
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(CompanionOutput, WarningsGoToStandardErrorInBothCompanions) {
    // X = 1000 to 1019 with powers 0..5: nearly dependent, condition above 1e10.
    const fs::path far = folder.path() / "far.xy";
    std::string text;
    for (int i = 0; i < 20; ++i) {
        const double x = 1000.0 + i;
        text += std::to_string(1000 + i) + ' ' + std::to_string(x * x * 1e-6 + (i % 2)) + '\n';
    }
    testing::write_bytes(far, text);
    const run_result scan = run(run_scan, {"--powers=-2..5", "--json", far.string()});
    ASSERT_NE(scan.status, 1) << scan.err;
    const json s = parse_strict(scan.out);
    int warned = 0;
    // Each comparison adds 0 or 1, so this counts the ranges that carry at least one warning.
    for (const json& range : s["ranges"]) warned += !range["least_squares"]["warnings"].empty();
    EXPECT_GT(warned, 0);
    const json& best = s["best"];
    for (const json& range : s["ranges"]) {
        // Only the best range's warnings must appear word for word on standard error; the rest are
        // looked for below through the words "other range".
        if (range["min_index"] != best["min_index"] || range["max_index"] != best["max_index"]) {
            continue;
        }
        for (const json& warning : range["least_squares"]["warnings"]) {
            EXPECT_NE(scan.err.find(": warning: " + warning.get<std::string>() + "\n"),
                      std::string::npos)
                << scan.err;
        }
    }
    EXPECT_NE(scan.err.find("other range"), std::string::npos) << scan.err;

    const fs::path far_report = folder.path() / "far.report";
    ASSERT_NE(curvfit_report(0, 5, far, far_report), 1);
    const run_result plot =
        run(run_plot, {"--data", far.string(), far_report.string(), picture.string()});
    // A warning is not a failure: the status stays 0 and the picture is still written.
    ASSERT_EQ(plot.status, 0) << plot.err;
    EXPECT_NE(plot.err.find("curvfit-plot: warning: the powers X^0..X^5 are nearly dependent on "
                            "these X values (condition number "),
              std::string::npos)
        << plot.err;
    // The picture carries the warning too, so it stays with the plot when standard error is gone.
    EXPECT_NE(testing::read_bytes(picture).find("nearly dependent powers"), std::string::npos);
}

}  // namespace
}  // namespace curvfit
