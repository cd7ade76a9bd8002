// SPDX-License-Identifier: MIT
// curvfit-plot's words: texts broken at spaces, the picture's one style of numbers and powers,
// what must stand out, and pictures of data that call for them, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "picture/picture_frame.h"
#include "picture/picture_wording.h"
#include "picture/report_analysis.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"
#include "plot/options.h"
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

// --size, --font-size and --compact: the size each form asks for, or the problem.
TEST(PictureText, SizeOptions) {
    const struct {
        std::vector<const char*> args;
        const char* problem;
        picture_size size;
    } cases[] = {
        {{}, "", {}},
        {{"--size", "1400x800"}, "", {1400, 800, false, 11, false}},
        {{"--size=85x60mm", "--compact"}, "", {85, 60, true, 11, true}},
        {{"--size", "320.5x200px", "--font-size", "9.5"}, "", {320.5, 200, false, 9.5, false}},
        {{"--font-size", "7pt"}, "", {1000, 600, false, 7 * (96.0 / 72), false}},
        {{"--font-size=12px"}, "", {1000, 600, false, 12, false}},
        {{"--size", "85x60cm"},
         "option --size needs WIDTHxHEIGHT in pixels from 100 to 20000 or in millimetres from 20 "
         "to 2000 (1000x600, 85x60mm), not \"85x60cm\"",
         {}},
        {{"--size", "99x600"},
         "option --size needs WIDTHxHEIGHT in pixels from 100 to 20000 or in millimetres from 20 "
         "to 2000 (1000x600, 85x60mm), not \"99x600\"",
         {}},
        {{"--size", "-85x60mm"},
         "option --size needs WIDTHxHEIGHT in pixels from 100 to 20000 or in millimetres from 20 "
         "to 2000 (1000x600, 85x60mm), not \"-85x60mm\"",
         {}},
        {{"--size", "1000"},
         "option --size needs WIDTHxHEIGHT in pixels from 100 to 20000 or in millimetres from 20 "
         "to 2000 (1000x600, 85x60mm), not \"1000\"",
         {}},
        {{"--font-size", "2pt"},
         "option --font-size needs a size in pixels from 4 to 72 or in points (7pt), not \"2pt\"",
         {}},
        {{"--font-size", "nan"},
         "option --font-size needs a size in pixels from 4 to 72 or in points (7pt), not \"nan\"",
         {}},
        {{"--size"}, "option --size needs a text", {}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"curvfit-plot", "r"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const plot_options options = read_plot_options(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(argv.size() > 2 ? argv[2] : "(none)");
        EXPECT_EQ(options.problem, c.problem);
        if (*c.problem != '\0') continue;
        EXPECT_EQ(options.size.width, c.size.width);
        EXPECT_EQ(options.size.height, c.size.height);
        EXPECT_EQ(options.size.in_millimetres, c.size.in_millimetres);
        EXPECT_EQ(options.size.font_pixels, c.size.font_pixels);
        EXPECT_EQ(options.size.compact, c.size.compact);
    }
}

// The default size is the layout's own; other sizes keep the proportions of its parts, in
// units shown never smaller than asked, and sizes too small for the parts are refused.
TEST(PictureText, FramesForEachSize) {
    const picture_frame standard = default_frame();
    EXPECT_EQ(standard.width, PICTURE_WIDTH);
    EXPECT_EQ(standard.height, PICTURE_HEIGHT);
    EXPECT_EQ(standard.shown_width, "1000");
    for (const auto& [box, expected] :
         {std::pair{standard.main, MAIN_PANEL}, std::pair{standard.residual, RESIDUAL_PANEL},
          std::pair{standard.side, SIDE_COLUMN}}) {
        EXPECT_EQ(box.left, expected.left);
        EXPECT_EQ(box.top, expected.top);
        EXPECT_EQ(box.width, expected.width);
        EXPECT_EQ(box.height, expected.height);
    }
    // The main panel is more than the 23% of the picture it once was.
    EXPECT_GT(double(standard.main.width) * standard.main.height / (PICTURE_WIDTH * PICTURE_HEIGHT),
              0.25);
    // 85 mm at 7 pt: each unit at least 7 pt / 11 units.
    picture_frame compact;
    EXPECT_EQ(frame_for({85, 60, true, 7 * (96.0 / 72), true}, compact), "");
    EXPECT_EQ(compact.shown_width, "85mm");
    EXPECT_GE(85 * PIXELS_PER_MILLIMETRE / compact.width * TICK_FONT, 7 * (96.0 / 72));
    // Both panels take about as large a share of the compact picture as of the default one,
    // a third.
    const double panels =
        double(compact.main.width) * (compact.main.height + compact.residual.height);
    EXPECT_GT(panels / (compact.width * compact.height), 0.29);
    picture_frame small;
    EXPECT_EQ(frame_for({600, 400, false, 11, false}, small), "leaves the panels too little room");
    EXPECT_EQ(frame_for({800, 500, false, 11, false}, small), "leaves the figures too little room");
    EXPECT_EQ(frame_for({800, 500, false, 11, true}, small), "");
}

// A coefficient printed as 0 hides a value only where the report's fitted values show more than
// the printed digits of the others explain.
TEST(PictureText, CoefficientsPrintedAsZero) {
    const struct {
        const char* what;
        double coefficients[2];  // of X^0 and X^1
        double fitted[2];        // at X = 1 and X = 2
        bool hidden;
    } cases[] = {
        {"no zero", {1, 2}, {3, 5}, false},
        {"a true zero", {1.234567, 0}, {1.234567, 1.234567}, false},
        {"a zero beside a rounded coefficient", {1.234567, 0}, {1.2345674, 1.2345674}, false},
        {"Y near 1e-200", {0, 0}, {1.97551e-200, 2.43203e-200}, true},
        {"a slope below 1e-20 on large X", {0, 0}, {0, 1e-15}, true},
        {"a slope beyond the printed digits", {5, 0}, {5.001, 5.002}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = std::make_unique<parsed_report>();
        report->min_index = 0;
        report->max_index = 1;
        report->term_count = 2;
        report->point_count = 2;
        for (int j = 0; j < 2; ++j) {
            report->coefficients[j] = c.coefficients[j];
            report->x[j] = j + 1;
            report->fitted[j] = c.fitted[j];
        }
        EXPECT_EQ(hides_coefficients(*report), c.hidden);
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
        // Y near 1e-200: coefficients below the report's print threshold printed as 0, found
        // again by the search on the data and drawn at full precision.
        {"printed_zero",
         "printed_zero.report",
         "printed_zero.xy",
         {},
         {STATUS + "\u26a0 a coefficient printed as 0: coefficients below<",
          "Warning: a coefficient printed as 0: coefficients below the report\u2019s print "
          "threshold are printed as 0, so the model is drawn from the search\u2019s own, found "
          "again by running it on the data."},
         {"misses the fitted values"}},
        // The same without the data: the model drawn from the printed coefficients.
        {"printed_zero_report",
         "printed_zero.report",
         nullptr,
         {},
         {STATUS + "\u26a0 a coefficient printed as 0: coefficients below<",
          "Warning: a coefficient printed as 0: coefficients below the report\u2019s print "
          "threshold are printed as 0, so the model drawn from them misses the fitted values."},
         {"found again"}},
        // Powers 0..5 on a decay: not within, R² far below 0.
        {"decay_powers",
         "decay_powers.report",
         "decay_powers.xy",
         {},
         {STATUS + "\u26a0 R\u00b2 of the search\u2019s fit is \u22123.060579: its curve"},
         {"printed as 0"}},
        // Every fitted value beyond the panel: said in the notes and to screen readers.
        {"far_fitted_data",
         "far_fitted.report",
         "far_fitted.xy",
         {},
         {STATUS + "\u26a0 the model lies wholly outside the panel:<",
          "Warning: the model lies wholly outside the panel: every fitted value is beyond its "
          "edge."},
         {}},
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
         {">Relative elongation \u0394L/L\u2080 (ppm), corrected<", ">for the holder<",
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
        // A journal's column: 85 mm wide, the smallest texts 7 pt, the panels and a legend.
        {"compact_column",
         "uncertain.report",
         nullptr,
         {"--compact", "--size", "85x60mm", "--font-size", "7pt"},
         {"width=\"85mm\" height=\"60mm\" viewBox=\"0 0 378 267\"", ">given points<"},
         {"Figures"}},
        // The same column with the data's band and error bars: the least-squares row keeps to
        // the legend's two rows in fewer words.
        {"compact_band",
         "noisy_quadratic.report",
         "noisy_quadratic.csv",
         {"--columns", "1,2,3", "--compact", "--size", "85x60mm", "--font-size", "7pt", "--band",
          "prediction"},
         {">points \u00b1 SD<", ">95% prediction band<"},
         {"Figures"}},
        // A larger compact picture: its legend in the main panel's corner that no mark is in.
        {"compact_inside",
         "noisy_quadratic.report",
         "noisy_quadratic.csv",
         {"--columns", "1,2,3", "--compact", "--size", "120x100mm", "--font-size", "7pt", "--band",
          "prediction"},
         {"fill=\"#ffffff\" stroke=\"#404040\" fill-opacity=\"0.85\"", ">95% prediction band<"},
         {"Figures"}},
        {"large",
         "decay_powers.report",
         nullptr,
         {"--size", "1400x800"},
         {"viewBox=\"0 0 1400 800\""},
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
