// SPDX-License-Identifier: MIT
// curvfit-plot's words: texts broken at spaces, the picture's one style of numbers and powers,
// what must stand out, and pictures of data that call for them, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"
#include "process_runner.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;

// Lines break at spaces and between CJK characters only; every line fits; nothing is lost but
// what the ellipsis stands for.
TEST(PictureText, LinesBreakBetweenWords) {
    const struct {
        std::string text;
        double width;
        std::size_t lines;
        std::vector<std::string> expected;
    } cases[] = {
        {"Relative elongation", 1000, 2, {"Relative elongation"}},
        {"Relative elongation \u0394L/L\u2080 (ppm), corrected",
         text_width("Relative elongation \u0394L/L\u2080", 13),
         2,
         {"Relative elongation \u0394L/L\u2080", "(ppm), corrected"}},
        // Two lines are too few: the words that fit, then an ellipsis.
        {"one two three four five six seven",
         text_width("one two three", 13),
         2,
         {"one two three", "four five \u2026"}},
        {"one two three four five six seven",
         text_width("one two three", 13),
         1,
         {"one two \u2026"}},
        // No space in CJK: a break between any two characters.
        {"\u6837\u54c1\u7684\u8870\u53d8\u66f2\u7ebf",
         text_width("\u6837\u54c1\u7684\u8870", 13),
         3,
         {"\u6837\u54c1\u7684\u8870", "\u53d8\u66f2\u7ebf"}},
        // A word wider than a line stands alone, shortened from its middle.
        {"a Donaudampfschifffahrtsgesellschaft b",
         text_width("Donaudampf", 13),
         3,
         {"a",
          shortened_to_width("Donaudampfschifffahrtsgesellschaft", text_width("Donaudampf", 13),
                             13),
          "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines =
            wrapped_to_width(c.text, c.width, 13, false, c.lines);
        EXPECT_EQ(lines, c.expected);
        for (const std::string& line : lines) EXPECT_LE(text_width(line, 13), c.width);
    }
}

// The plain-text warnings in the picture's style: superscript powers and powers of ten.
TEST(PictureText, WarningsInThePicturesStyle) {
    const struct {
        const char* words;
        const char* shown;
    } cases[] = {
        {"X^1 left out: dependent on the other powers",
         "X\u00b9 left out: dependent on the other powers"},
        {"X^-2, X^5 left out", "X\u207b\u00b2, X\u2075 left out"},
        {"nearly dependent powers (condition 1.5e+11): about 4 digits",
         "nearly dependent powers (condition 1.5\u00d710\u00b9\u00b9): about 4 digits"},
        {"condition 4e-07, 19, 2.5", "condition 4\u00d710\u207b\u2077, 19, 2.5"},
        {"X^ alone, X^a, 3e, e+5", "X^ alone, X^a, 3e, e+5"},
    };
    for (const auto& c : cases) EXPECT_EQ(in_picture_style(c.words), c.shown) << c.words;
}

// Pictures of data files that call for the picture's warnings, and of long and CJK texts, with
// the console output of the run: made by the real program in a folder of their own, from
// names relative to it, compared byte for byte. CURVFIT_REGENERATE=1 rewrites them.
TEST(PictureText, PicturesOfWarningsMatchTheGoldenFiles) {
    // A status note's start: bold, in the status colour.
    const std::string STATUS = "font-weight=\"bold\" fill=\"#9a0000\">";
    const fs::path data = fs::path(CURVFIT_TEST_DATA) / "plot";
    const fs::path expected = fs::path(CURVFIT_TEST_DATA) / "expected" / "plot";
    const struct {
        const char* name;
        const char* report;
        const char* data;  // copied beside the report and given with --data, or nullptr
        std::vector<std::string> options;
        std::vector<std::string> shown;      // in the picture
        std::vector<std::string> not_shown;  // nowhere in it
    } cases[] = {
        // "time" in a header line read as a number, the points with X = 0 left out.
        {"header_word",
         "header_word.report",
         "header_word.xy",
         {},
         {STATUS + "\u26a0 header_word.xy, line 1: &quot;time&quot; is not a",
          ">2 points with X = 0 left out", ">not within</tspan>"},
         {}},
        // Y near 1e-200: coefficients below the report's print threshold printed as 0.
        {"printed_zero",
         "printed_zero.report",
         "printed_zero.xy",
         {},
         {STATUS + "\u26a0 a coefficient printed as 0: coefficients below<"},
         {}},
        // Powers 0..5 on a decay: not within, R² far below 0.
        {"decay_powers",
         "decay_powers.report",
         "decay_powers.xy",
         {},
         {STATUS + "\u26a0 R\u00b2 of the search\u2019s fit is \u22123.060579: its curve"},
         {"printed as 0"}},
        // Powers -2..5 on 12 noisy points: errors larger than the coefficients; the search's
        // coefficients left at 0 are 0, as its fitted values show.
        {"uncertain",
         "uncertain.report",
         "uncertain.xy",
         {},
         {">\u22120.18(46)<", ">0.7(12)\u00d710\u00b2<"},
         {"printed as 0"}},
        {"long_texts",
         "decay_powers.report",
         nullptr,
         {"--title",
          "Thermal expansion of the fused-silica reference rod between 20 and 80 \u00b0C, run 7, "
          "corrected for the holder and for the drift of the interferometer's laser",
          "--xlabel",
          "Temperature of the rod at its midpoint, by the platinum resistance thermometer T "
          "(\u00b0C)",
          "--ylabel", "Relative elongation \u0394L/L\u2080 (ppm), corrected for the holder"},
         {">Relative elongation \u0394L/L\u2080 (ppm),<", ">corrected for the holder<",
          ">the holder and for the drift of the interferometer&apos;s laser<",
          ">thermometer T (\u00b0C)<"},
         {}},
        {"cjk_texts",
         "decay_powers.report",
         nullptr,
         {"--title",
          "\u6837\u54c1B-"
          "17\u7684\u8870\u53d8\u66f2\u7ebf\uff08\u6e29\u5ea6\u6821\u6b63\u540e\uff09",
          "--xlabel", "\u65f6\u95f4 / \u79d2", "--ylabel",
          "\u8ba1\u6570\u7387\uff08\u6bcf\u79d2\u4e8b\u4ef6\u6570\uff09"},
         {"Noto Sans CJK SC"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::temporary_folder scratch;
        const fs::path& folder = scratch.path();
        fs::copy_file(data / c.report, folder / c.report);
        std::vector<std::string> args;
        if (c.data != nullptr) {
            fs::copy_file(data / c.data, folder / c.data);
            args = {"--data", c.data};
        }
        args.insert(args.end(), c.options.begin(), c.options.end());
        const std::string picture = std::string(c.name) + ".svg";
        args.push_back(c.report);
        args.push_back(picture);
        const int status = testing::run_process(testing::utf8_path(CURVFIT_PLOT_BINARY), args,
                                                folder, folder / "out.txt", folder / "err.txt");
        EXPECT_EQ(status, 0);
        const std::string console = read_bytes(folder / "out.txt") + "--- standard error\n" +
                                    read_bytes(folder / "err.txt");
        const fs::path golden_picture = expected / picture;
        const fs::path golden_console = expected / (std::string(c.name) + ".console");
        if (testing::regenerating()) {
            testing::write_bytes(golden_picture, read_bytes(folder / picture));
            testing::write_bytes(golden_console, console);
            continue;
        }
        const std::string svg = read_bytes(folder / picture);
        EXPECT_EQ(svg, read_bytes(golden_picture));
        EXPECT_EQ(console, read_bytes(golden_console));
        for (const std::string& text : c.shown)
            EXPECT_NE(svg.find(text), std::string::npos) << text;
        for (const std::string& text : c.not_shown) {
            EXPECT_EQ(svg.find(text), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace curvfit
