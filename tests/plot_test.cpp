// SPDX-License-Identifier: MIT
// curvfit-plot: golden pictures, what the SVG may hold, and the command line.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "curvfit_version.h"
#include "fit/simplex_search.h"
#include "picture/axis_scale.h"
#include "picture/common_log.h"
#include "picture/figure_text.h"
#include "picture/number_text.h"
#include "picture/picture_layout.h"
#include "picture/report_analysis.h"
#include "picture/report_picture.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"
#include "plot/options.h"
#include "plot/run.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct plotted {
    std::string svg;
    std::string figures;
};

plotted plot(const fs::path& report) {
    std::ostringstream svg;
    std::ostringstream figures;
    std::string message;
    EXPECT_TRUE(plot_report(read_bytes(report), report.string(), svg, figures, message)) << message;
    return {svg.str(), figures.str()};
}

// Each golden picture's report and the picture itself.
std::vector<std::pair<fs::path, fs::path>> golden_pictures() {
    const fs::path data = fs::path(CURVFIT_TEST_DATA);
    std::vector<std::pair<fs::path, fs::path>> cases;
    for (const char* name : {"line", "quadratic", "inverse", "decay"}) {
        const fs::path examples = CURVFIT_EXAMPLES;
        cases.emplace_back(examples / (std::string(name) + ".report"),
                           examples / (std::string(name) + ".svg"));
    }
    for (const char* name : {"hostile_name", "pole", "huge", "tiny", "edge_markers", "far_fitted",
                             "negative", "two_points", "long_name", "coincide", "pole_approach"}) {
        cases.emplace_back(data / "plot" / (std::string(name) + ".report"),
                           data / "expected" / "plot" / (std::string(name) + ".svg"));
    }
    for (const char* name : {"full_range", "hundred_points"}) {
        cases.emplace_back(data / "expected" / (std::string(name) + ".report"),
                           data / "expected" / "plot" / (std::string(name) + ".svg"));
    }
    return cases;
}

// The golden pictures of curvfit-plot's options: the arguments before REPORT, the report in
// tests/data/plot, and the golden's name. The data files named stand in tests/data.
struct option_picture {
    std::vector<std::string> options;
    std::string report;
    std::string golden;
};

std::vector<option_picture> option_pictures() {
    const std::string data = (fs::path(CURVFIT_TEST_DATA) / "plot").string() + "/";
    const std::string noisy = (fs::path(CURVFIT_TEST_DATA) / "noisy_quadratic.xy").string();
    return {
        // X over six decades: logarithmic by itself; the fit's differences dwarf least
        // squares', which get a panel of their own.
        {{"--data", data + "decades.xy"}, "decades.report", "log_x.svg"},
        {{"--data", data + "decades.xy", "--linear"}, "decades.report", "linear.svg"},
        // Y over four decades: logarithmic by itself; the least-squares line falls below 0.
        {{}, "decay_decades.report", "log_y.svg"},
        {{"--log-x", "--log-y"}, "decay_decades.report", "log_both.svg"},
        // 1e6 and a little: ticks told from an offset.
        {{"--data", data + "offset.xy"}, "offset.report", "offset.svg"},
        // Coefficients printed as 0, found again by the search.
        {{"--data", data + "tiny_y.xy"}, "tiny_y.report", "search_coefficients.svg"},
        {{"--data", noisy, "--band", "confidence"}, "noisy_quadratic.report", "band.svg"},
        {{"--data", noisy, "--view", "least-squares", "--band", "prediction", "--level", "99",
          "--ylabel", "Signal (mV)"},
         "noisy_quadratic.report",
         "least_squares_view.svg"},
    };
}

// Each picture beside its report; CURVFIT_REGENERATE=1 rewrites them from the current code.
TEST(Plot, PicturesMatchTheGoldenFiles) {
    const auto cases = golden_pictures();
    if (testing::regenerating()) {
        for (const auto& [report, golden] : cases) write_file(golden, plot(report).svg);
        GTEST_SKIP() << "regenerated the " << cases.size() << " pictures";
    }
    for (const auto& [report, golden] : cases) {
        SCOPED_TRACE(report.string());
        const plotted first = plot(report);
        EXPECT_EQ(first.svg, read_bytes(golden));
        EXPECT_EQ(plot(report).svg, first.svg);  // the same bytes every time
    }
}

std::vector<std::pair<double, double>> path_points(const std::string& svg, std::string_view colour);

// Every fitted value drawn lies on the model's curve, within half a pixel, in every golden
// picture: the curve is sampled at every data X.
TEST(Plot, FittedValuesLieOnTheirCurve) {
    int checked = 0;  // far_fitted has none within its panel
    std::vector<fs::path> goldens;
    for (const auto& [report, golden] : golden_pictures()) goldens.push_back(golden);
    for (const option_picture& c : option_pictures()) {
        goldens.push_back(fs::path(CURVFIT_TEST_DATA) / "expected" / "plot" / c.golden);
    }
    for (const fs::path& golden : goldens) {
        SCOPED_TRACE(golden.string());
        const std::string svg = read_bytes(golden);
        const auto curve = path_points(svg, CURVE_COLOUR);
        const std::size_t group = svg.find("<g stroke=\"" + std::string(FITTED_COLOUR));
        if (group == std::string::npos) continue;  // the least-squares view draws none
        const std::string squares = svg.substr(group, svg.find("</g>", group) - group);
        for (std::size_t at = squares.find("<rect x=\""); at != std::string::npos;
             at = squares.find("<rect x=\"", at + 1)) {
            const double x = std::stod(squares.substr(at + 9)) + FITTED_HALF_SIDE;
            const std::size_t y_at = squares.find("y=\"", at) + 3;
            const double y = std::stod(squares.substr(y_at)) + FITTED_HALF_SIDE;
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& [cx, cy] : curve) {
                if (std::fabs(cx - x) < 0.006) nearest = std::fmin(nearest, std::fabs(cy - y));
            }
            EXPECT_LE(nearest, 0.5) << "fitted value at " << x << " " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// Where the legend says the least-squares curve lies on the model's, the two are drawn within
// a pixel of each other at every sample both show, in every golden picture; the coincide
// golden says so.
TEST(Plot, CurvesSaidToCoincideDo) {
    int coinciding = 0;
    for (const auto& [report, golden] : golden_pictures()) {
        SCOPED_TRACE(report.string());
        const std::string svg = read_bytes(golden);
        if (svg.find("same powers: on the model") == std::string::npos) continue;
        ++coinciding;
        const auto model = path_points(svg, CURVE_COLOUR);
        const auto reference = path_points(svg, REFERENCE_COLOUR);
        std::size_t r = 0;
        for (const auto& [x, y] : model) {
            while (r < reference.size() && reference[r].first < x - 0.006) ++r;
            if (r == reference.size() || std::fabs(reference[r].first - x) >= 0.006) continue;
            if (y < MAIN_PANEL.top || y > MAIN_PANEL.top + MAIN_PANEL.height) continue;
            EXPECT_LE(std::fabs(reference[r].second - y), 1.01) << x;
        }
    }
    EXPECT_GE(coinciding, 1);
}

// Points that carry their standard deviations get error bars: one for each, centred on its
// point, as long as twice its sigma (here with the prediction band, in a golden picture).
TEST(Plot, ErrorBarsWhereTheDataCarrySigmas) {
    const fs::path data = fs::path(CURVFIT_TEST_DATA) / "noisy_quadratic.xy";
    std::istringstream pairs(read_bytes(data));
    std::vector<double> x;
    std::vector<double> y;
    for (double a = 0.0, b = 0.0; pairs >> a >> b;) {
        x.push_back(a);
        y.push_back(b);
    }
    const std::vector<double> sigma(x.size(), 1.5);
    const std::string name = data.string();
    const plot_data values{x.data(), y.data(), static_cast<int>(x.size()), 0, name, {sigma.data()}};
    std::ostringstream svg;
    std::ostringstream figures;
    std::vector<std::string> notes;
    std::string message;
    ASSERT_TRUE(
        plot_report(read_bytes(fs::path(CURVFIT_TEST_DATA) / "plot" / "noisy_quadratic.report"),
                    "noisy_quadratic.report", &values, figures_form::text, {}, svg, figures, notes,
                    message, picture_view{.band = band_choice::prediction}))
        << message;
    const std::string picture = svg.str();
    const fs::path golden = fs::path(CURVFIT_TEST_DATA) / "expected" / "plot" / "error_bars.svg";
    if (testing::regenerating()) {
        write_file(golden, picture);
    } else {
        EXPECT_EQ(picture, read_bytes(golden));
    }
    const std::size_t group = picture.find("<g stroke=\"" + std::string(POINT_COLOUR) + "\">");
    ASSERT_NE(group, std::string::npos);
    const std::string bars = picture.substr(group, picture.find("</g>", group) - group);
    std::vector<double> lengths;
    for (std::size_t at = bars.find(" d=\"M"); at != std::string::npos;
         at = bars.find(" d=\"M", at + 1)) {
        // "M{x} {top}L{x} {bottom}..." and the point's circle at the same x.
        const std::string x_text = bars.substr(at + 5, bars.find(' ', at + 5) - (at + 5));
        std::istringstream d(bars.substr(at + 5 + x_text.size()));
        double top = 0.0;
        double bottom = 0.0;
        double same_x = 0.0;
        char line = 0;
        d >> top >> line >> same_x >> bottom;
        lengths.push_back(bottom - top);
        const std::size_t circle = picture.find("<circle cx=\"" + x_text + "\" cy=\"");
        ASSERT_NE(circle, std::string::npos) << x_text;
        EXPECT_NEAR(std::stod(picture.substr(circle + 18 + x_text.size())), (top + bottom) / 2,
                    0.011);
    }
    ASSERT_EQ(lengths.size(), x.size());
    for (double length : lengths) EXPECT_NEAR(length, lengths[0], 0.02);
    EXPECT_GT(lengths[0], 1.0);
    // Without sigmas, none.
    const plot_data plain{x.data(), y.data(), static_cast<int>(x.size()), 0, name};
    std::ostringstream unbarred;
    ASSERT_TRUE(
        plot_report(read_bytes(fs::path(CURVFIT_TEST_DATA) / "plot" / "noisy_quadratic.report"),
                    "noisy_quadratic.report", &plain, figures_form::text, {}, unbarred, figures,
                    notes, message));
    EXPECT_EQ(unbarred.str().find("<g stroke=\"" + std::string(POINT_COLOUR) + "\">\n<path"),
              std::string::npos);
}

// Values beyond a panel are edge markers, and the panel says how many.
TEST(Plot, ValuesOutsideThePanelsAreCounted) {
    const fs::path folder = fs::path(CURVFIT_TEST_DATA) / "plot";
    const struct {
        const char* report;
        std::vector<std::string> notes;
        int markers;  // edge markers in both panels
    } cases[] = {
        // One fitted value near the pole far above the given Y; its difference far below.
        {"edge_markers", {">1 fitted value above<", ">1 difference below<"}, 2},
        // Every fitted value far outside the given Y: none is drawn inside the panel.
        {"far_fitted", {">34 fitted values above, 6 below<"}, 40},
        {"pole", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const plotted picture = plot(folder / (std::string(c.report) + ".report"));
        for (const std::string& note : c.notes) {
            EXPECT_NE(picture.svg.find(note), std::string::npos) << note;
        }
        int markers = 0;
        for (std::size_t at = picture.svg.find("Z\"/>"); at != std::string::npos;
             at = picture.svg.find("Z\"/>", at + 1)) {
            ++markers;
        }
        EXPECT_EQ(markers, c.markers);
        const bool legend = picture.svg.find("beyond the panel") != std::string::npos;
        EXPECT_EQ(legend, c.markers > 0);
    }
}

// A report made by hand whose coefficient is the least-squares one: the two curves are one.
TEST(Plot, TheLegendSaysWhenTheCurvesCoincide) {
    const plotted same = plot(fs::path(CURVFIT_TEST_DATA) / "plot" / "coincide.report");
    EXPECT_NE(same.svg.find(">least squares, same powers: on the model<"), std::string::npos);
    EXPECT_NE(same.svg.find(">power X\u00b9 only \u00b7 12 iterations"), std::string::npos);
    const plotted line = plot(fs::path(CURVFIT_EXAMPLES) / "line.report");
    EXPECT_NE(line.svg.find(">least squares, same powers<"), std::string::npos);
}

TEST(Plot, WordsOfTheSubtitle) {
    const fs::path folder = fs::path(CURVFIT_TEST_DATA) / "plot";
    const struct {
        fs::path report;
        const char* words;
    } cases[] = {
        {fs::path(CURVFIT_EXAMPLES) / "line.report",
         "powers X\u2070 to X\u00b9 \u00b7 5 iterations \u00b7 mean deviation 0.0084375; 1% of "
         "the Y range is 0.14: within"},
        {fs::path(CURVFIT_EXAMPLES) / "decay.report",
         "mean deviation 9.004259; 1% of the Y range is 0.71: not within"},
        {folder / "huge.report",
         "mean deviation 1\u00d710\u00b9\u2075\u00b9; 1% of the Y range is "
         "1.5\u00d710\u00b9\u2074\u2079: not within"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report.string());
        EXPECT_NE(plot(c.report).svg.find(c.words), std::string::npos);
    }
}

TEST(Plot, AxesHugTheirValuesInOneNotation) {
    const struct {
        double low, high;
        int ticks;
        double axis_low, axis_high;
        std::vector<std::string> labels;
        int power;  // 0 for plain labels
    } cases[] = {
        {0.2, 10, 8, -0.094, 10.294, {"0", "2", "4", "6", "8", "10"}, 0},
        {24, 931, 8, -3.21, 958.21, {"0", "200", "400", "600", "800"}, 0},
        {1,
         3500000,
         8,
         -104998.97,
         3604999.97,
         {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"},
         6},
        {-5000000, 0, 5, -5150000, 150000, {"\u22124", "\u22122", "0"}, 6},
        {-0.00018, 0.00018, 5, -0.0001908, 0.0001908, {"\u22120.0001", "0.0000", "0.0001"}, 0},
        {-0.000018, 0.000018, 5, -0.00001908, 0.00001908, {"\u22121", "0", "1"}, -5},
        {1e200, 7e200, 8, 8.2e199, 7.18e200, {"1", "2", "3", "4", "5", "6", "7"}, 200},
        {-1.7976931348623157e308,
         1.7976931348623157e308,
         5,
         -1.7976931348623157e308,
         1.7976931348623157e308,
         {"\u22121", "0", "1"},
         308},
        // One value: widened around it.
        {5, 5, 8, 3.94, 6.06, {"4.0", "4.5", "5.0", "5.5", "6.0"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
        const axis_scale axis = make_axis(c.low, c.high, c.ticks);
        EXPECT_NEAR(axis.low, c.axis_low, std::fabs(c.axis_low) * 1e-12 + 1e-300);
        EXPECT_NEAR(axis.high, c.axis_high, std::fabs(c.axis_high) * 1e-12 + 1e-300);
        std::vector<std::string> labels;
        for (int i = 0; i < axis.tick_count; ++i) {
            labels.push_back(axis.ticks[i].label);
            EXPECT_GE(axis.ticks[i].value, axis.low);
            EXPECT_LE(axis.ticks[i].value, axis.high);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(axis.scaled, c.power != 0);
        EXPECT_EQ(axis.power, c.power);
    }
}

double label_value(const axis_scale& axis, const std::string& label);

// Every label of an axis has its step's decimals, and values far larger than their range are
// told from an offset shown once at the axis.
TEST(Plot, AxesWithEqualDecimalsAndOffsets) {
    const struct {
        double low, high;
        int ticks;
        std::vector<std::string> labels;
        std::string note;
    } cases[] = {
        {5.0, 5.1, 3, {"5.00", "5.05", "5.10"}, ""},
        {0.2, 1.0, 5, {"0.2", "0.4", "0.6", "0.8", "1.0"}, ""},
        {1000000.2, 1000001.2, 6, {"0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}, "+1\u00d710\u2076"},
        {-1000001.2,
         -1000000.2,
         6,
         {"\u22121.2", "\u22121.0", "\u22120.8", "\u22120.6", "\u22120.4", "\u22120.2"},
         "\u22121\u00d710\u2076"},
        {1234500.01,
         1234500.05,
         5,
         {"0.01", "0.02", "0.03", "0.04", "0.05"},
         "+1.2345\u00d710\u2076"},
        {1.0 + 2e-9, 1.0 + 8e-9, 4, {"2", "4", "6", "8"}, "\u00d710\u207b\u2079 +1"},
        // Six significant digits or fewer stay plain, or scaled.
        {100000, 100500, 6, {"100000", "100100", "100200", "100300", "100400", "100500"}, ""},
        {1000000,
         1005000,
         6,
         {"1.000", "1.001", "1.002", "1.003", "1.004", "1.005"},
         "\u00d710\u2076"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << " " << c.high);
        const axis_scale axis = make_axis(c.low, c.high, c.ticks);
        std::vector<std::string> labels;
        for (int i = 0; i < axis.tick_count; ++i) {
            labels.push_back(axis.ticks[i].label);
            EXPECT_EQ(label_value(axis, axis.ticks[i].label), axis.ticks[i].value);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(axis.note, c.note);
    }
}

// A logarithmic axis: ticks at powers of ten every few decades, minor ticks between them, and
// plain round values when fewer than two decades lie inside.
TEST(Plot, LogarithmicAxisTicks) {
    const struct {
        double low, high;
        int ticks;
        std::vector<std::string> labels;
        int minor_count;
    } cases[] = {
        // Six decades, each labelled, their minor ticks reaching into the margins.
        {1e-3,
         1e3,
         8,
         {"10\u207b\u00b3", "10\u207b\u00b2", "10\u207b\u00b9", "10\u2070", "10\u00b9", "10\u00b2",
          "10\u00b3"},
         51},
        // Every second decade labelled, the others minor.
        {1e-3, 1e3, 4, {"10\u207b\u00b2", "10\u2070", "10\u00b2"}, 4},
        // Every 50 decades: too far apart for minor ticks.
        {2e-200,
         5e100,
         8,
         {"10\u207b\u00b2\u2070\u2070", "10\u207b\u00b9\u2075\u2070", "10\u207b\u00b9\u2070\u2070",
          "10\u207b\u2075\u2070", "10\u2070", "10\u2075\u2070", "10\u00b9\u2070\u2070"},
         0},
        // Fewer than two decades inside: a linear axis's ticks.
        {3, 70, 8, {"10", "20", "30", "40", "50", "60", "70"}, 0},
        {1.5, 1.9, 8, {"1.5", "1.6", "1.7", "1.8", "1.9"}, 0},
        // From the smallest subnormal to the largest double.
        {4.9e-324,
         1.7976931348623157e308,
         8,
         {"10\u207b\u00b3\u2070\u2070", "10\u207b\u00b2\u2070\u2070", "10\u207b\u00b9\u2070\u2070",
          "10\u2070", "10\u00b9\u2070\u2070", "10\u00b2\u2070\u2070", "10\u00b3\u2070\u2070"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << " " << c.high << " " << c.ticks);
        const axis_scale axis = make_log_axis(c.low, c.high, c.ticks);
        EXPECT_TRUE(axis.logarithmic);
        EXPECT_EQ(axis.note, "log scale");
        std::vector<std::string> labels;
        double previous = 0.0;
        for (int i = 0; i < axis.tick_count; ++i) {
            labels.push_back(axis.ticks[i].label);
            const double at = axis_fraction(axis, axis.ticks[i].value);
            EXPECT_GE(at, 0.0);
            EXPECT_LE(at, 1.0);
            EXPECT_GT(at, previous - (i == 0));
            previous = at;
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(axis.minor_count, c.minor_count);
        EXPECT_LT(axis_fraction(axis, c.low), 0.05);
        EXPECT_GT(axis_fraction(axis, c.high), 0.95);
        EXPECT_EQ(axis_fraction(axis, 0.0), -std::numeric_limits<double>::infinity());
    }
}

// A logarithmic axis from any ends above 0: at least two ascending ticks within it, every
// label shown, the ends within it.
TEST(Plot, LogarithmicAxesFromAnyEnds) {
    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const struct {
        double low;
        double high;
    } CASES[] = {
        {1, 1},           {5, 5},         {1e-300, 1e-300}, {largest, largest}, {smallest, largest},
        {1e-310, 1e-300}, {0.999, 1.001}, {1, 1 + 1e-12},   {7e307, largest},   {2, 3}};
    for (const auto& c : CASES) {
        for (int ticks = 2; ticks <= MAX_TICKS; ++ticks) {
            SCOPED_TRACE(::testing::Message() << c.low << " " << c.high << " " << ticks);
            const axis_scale axis = make_log_axis(c.low, c.high, ticks);
            ASSERT_GE(axis.tick_count, 2);
            ASSERT_LE(axis.tick_count, MAX_TICKS);
            double previous = -1.0;
            for (int t = 0; t < axis.tick_count; ++t) {
                const double at = axis_fraction(axis, axis.ticks[t].value);
                EXPECT_GE(at, 0.0);
                EXPECT_LE(at, 1.0);
                EXPECT_GT(at, previous);
                EXPECT_FALSE(axis.ticks[t].label.empty());
                previous = at;
            }
            EXPECT_LE(axis_fraction(axis, c.low), 0.5);
            EXPECT_GE(axis_fraction(axis, c.high), 0.5);
        }
    }
    // Among the few smallest subnormals no two round values stand apart: an axis without
    // labels, and nothing worse.
    const axis_scale tiniest = make_log_axis(smallest, smallest, MAX_TICKS);
    EXPECT_LE(tiniest.tick_count, MAX_TICKS);
    EXPECT_TRUE(std::isfinite(tiniest.log_low) && std::isfinite(tiniest.log_high));
}

// The common logarithm and powers of ten the logarithmic axes are placed by, from the four
// exactly rounded operations: within a few units in the last place of the library's.
TEST(Plot, CommonLogarithmsAndPowersOfTen) {
    for (double value : {1.0, 2.0, 10.0, 0.3, 7.5e-300, 4.9e-324, 1.7976931348623157e308,
                         123456.789, 0.70710678118654752}) {
        SCOPED_TRACE(value);
        EXPECT_NEAR(common_log(value), std::log10(value),
                    4e-16 * std::fabs(std::log10(value)) + 4e-16);
    }
    for (double exponent : {0.0, 1.0, -1.0, 0.5, 2.25, -307.5, 308.2, -320.0}) {
        SCOPED_TRACE(exponent);
        EXPECT_NEAR(ten_to(exponent), std::pow(10.0, exponent), 1e-13 * std::pow(10.0, exponent));
    }
    EXPECT_EQ(common_log(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(common_log(-1.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ten_to(-400.0), 0.0);
    EXPECT_EQ(ten_to(400.0), std::numeric_limits<double>::infinity());
}

TEST(Plot, NumbersOfThePicture) {
    const struct {
        double value;
        int digits;
        notation style;
        const char* text;
    } cases[] = {
        {0.009072901, 7, notation::natural, "0.009072901"},
        {0.0018145802, 2, notation::natural, "0.0018"},
        {1.7125e9, 7, notation::natural, "1.7125\u00d710\u2079"},
        {-2.727983e-5, 7, notation::natural, "\u22122.727983\u00d710\u207b\u2075"},
        {123456.75, 7, notation::natural, "123456.8"},
        {1234567, 7, notation::natural, "1234567"},
        {12345678, 7, notation::natural, "1.234568\u00d710\u2077"},
        {9.9999996, 7, notation::natural, "10"},
        {0.5, 7, notation::scientific, "5\u00d710\u207b\u00b9"},
        {0.0, 7, notation::scientific, "0"},
        {-0.0, 7, notation::natural, "0"},
        {1e-300, 3, notation::natural, "1\u00d710\u207b\u00b3\u2070\u2070"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number_text(c.value, c.digits, c.style), c.text) << c.value;
}

// The figures box: each figure plain where its 7-digit form is short, so that one figure of
// rounding noise leaves its neighbours plain; the power of ten only where the exponent is
// beyond -4..6 after rounding.
TEST(Plot, FiguresOfTheBoxArePlainWhereShort) {
    const struct {
        double value;
        const char* text;
    } figures[] = {
        {0.0084375, "0.0084375"},
        {0.4915368, "0.4915368"},
        {1.875, "1.875"},
        {10, "10"},
        {7, "7"},
        {1, "1"},
        {-114.4213, "\u2212114.4213"},
        {4.163336e-18, "4.163336\u00d710\u207b\u00b9\u2078"},
        {-0.0001157932, "\u22120.0001157932"},
        {0.00009999999, "9.999999\u00d710\u207b\u2075"},
        {0.000099999996, "0.0001"},
        {1234567, "1234567"},
        {9999999.6, "1\u00d710\u2077"},
        {20401960, "2.040196\u00d710\u2077"},
        {-7.656749e34, "\u22127.656749\u00d710\u00b3\u2074"},
        {0.0, "0"},
        {-0.0, "0"},
    };
    for (const auto& c : figures) EXPECT_EQ(figure_text(c.value), c.text) << c.value;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        double error;
        const char* text;
    } coefficients[] = {
        {1.0619999999999998, 0.1831623720785864, "1.06(18)"},
        {1.5087272727272727, 0.029519289113257217, "1.509(30)"},
        {1163.2, 29, "1163(29)"},
        {-0.00025001, 1.5e-7, "\u22120.00025001(15)"},
        // The error reaches beyond the units, or the coefficient is not short: a power of ten.
        {12345.6, 230, "1.235(23)\u00d710\u2074"},
        {-5042000, 42000, "\u22125.042(42)\u00d710\u2076"},
        {2.5001e-7, 1.5e-11, "2.50010(15)\u00d710\u207b\u2077"},
        {-1.6e-49, 1.2e-49, "\u22121.6(12)\u00d710\u207b\u2074\u2079"},
        // An error as large as the coefficient or larger: the coefficient rounded to the
        // error's last digit, to nothing at all where it is below it.
        {-0.08, 0.16, "\u22120.08(16)"},
        {0.2, 1.1, "0.2(11)"},
        {0.000873011, 0.00111736, "0.0009(11)"},
        {-7.691111e-6, 4.04e-5, "\u22120.8(40)\u00d710\u207b\u2075"},
        {0.02, 1.1, "0.0(11)"},
        {-0.02, 1.1, "0.0(11)"},
        {3e-10, 1.2e-9, "0.3(12)\u00d710\u207b\u2079"},
        {0, 0.5, "0.00(50)"},
        // Halfway at the error's last digit, exactly: to even; just beyond it: up.
        {0.125, 0.11, "0.12(11)"},
        {0.375, 0.11, "0.38(11)"},
        {0.12500000000000003, 0.11, "0.13(11)"},
        {2.5, 15, "2(15)"},
        {3.5, 15, "4(15)"},
        // Rounding that carries: the error's 9.96 is 10, the coefficient's 9.9996 is 10.000.
        {9.9996, 0.00996, "10.000(10)"},
        {9.9996, 0.01, "10.000(10)"},
        {1, 1e-14, "1.000000000000000(10)"},
        {-1.2345678901234567, 1.2e-14, "\u22121.234567890123457(12)"},
        // The error's digits would end below the coefficient's 16th, the last a double holds:
        // the coefficient alone.
        {1, 1e-15, "1"},
        {1, 1e-17, "1"},
        {1.2345678901234567, 9.9e-15, "1.234568"},
        {1.2345678901234567, 1e-16, "1.234568"},
        {9.0000000000000004e-201, 1.4e-216, "9\u00d710\u207b\u00b2\u2070\u00b9"},
        {-3.3333333333333338e20, 1e5, "\u22123.333333\u00d710\u00b2\u2070"},
        // The coefficient alone: no error, one not finite, a value that is not finite.
        {2, 0, "2"},
        {2, nan, "2"},
        {2, inf, "2"},
        {inf, 0.5, "\u221e"},
    };
    for (const auto& c : coefficients) {
        EXPECT_EQ(coefficient_with_error_text(c.value, c.error), c.text)
            << c.value << " " << c.error;
    }
}

TEST(Plot, LongNamesKeepTheFilesOwnName) {
    const std::string name = "Messungen/2026-12-24 Vorversuch/Reihe 17 bei 25 \u00b0C.xy";
    EXPECT_EQ(fitted_file_name(name, 1000, 16, true), name);
    const std::string shortened = fitted_file_name(name, 250, 16, true);
    const std::string own = "/Reihe 17 bei 25 \u00b0C.xy";
    EXPECT_EQ(shortened.substr(shortened.size() - own.size()), own);
    EXPECT_NE(shortened.find("\u2026"), std::string::npos);
    EXPECT_EQ(shortened.substr(0, 1), "M");
    // A file's own name too long by itself is shortened from its middle.
    const std::string alone = fitted_file_name(name, 120, 16, true);
    EXPECT_EQ(alone.substr(alone.size() - 3), ".xy");
    EXPECT_LE(text_width(alone, 16, true), 120);
    EXPECT_LE(text_width(shortened, 16, true), 250);
}

TEST(Plot, FiguresOfTheLineExample) {
    const plotted line = plot(fs::path(CURVFIT_EXAMPLES) / "line.report");
    EXPECT_EQ(line.figures,
              "least squares, powers X^0 to X^1, fitted to the report's 7-digit X and Y values:\n"
              "  a (X^0)                     1.0619999999999998        standard error "
              "0.1831623720785864\n"
              "  b (X^1)                     1.5087272727272727        standard error "
              "0.029519289113257217\n"
              "  points                      10\n"
              "  residual standard deviation 0.26812225840937837  (8 degrees of freedom)\n"
              "  rms difference              0.23981583843365387\n"
              "  R^2 (centred)               0.9969468208574546\n"
              "  rank                        2 of 2\n"
              "  condition number            4.075101114981962\n"
              "simplex search, the report's own fit: 5 iterations, within 1% of the Y range\n"
              "                       simplex search   least squares\n"
              "mean deviation              0.0084375   2.664535e-016\n"
              "rms difference              0.4915368       0.2398158\n"
              "largest difference            0.75125       0.4469091\n"
              "  at point                         10               7\n"
              "  with X                           10               7\n"
              "R^2 (centred)               0.9871735       0.9969468\n");
}

// Every number of a path's data, as (x, y) pairs.
std::vector<std::pair<double, double>> path_points(const std::string& svg,
                                                   std::string_view stroke) {
    std::vector<std::pair<double, double>> points;
    const std::string start = "<path stroke=\"" + std::string(stroke) + "\"";
    const std::size_t at = svg.find(start);
    if (at == std::string::npos) return points;
    const std::size_t d = svg.find(" d=\"", at) + 4;
    std::istringstream data(svg.substr(d, svg.find('"', d) - d));
    char command = 0;
    double x = 0.0;
    double y = 0.0;
    while (data >> command >> x >> y) points.emplace_back(x, y);
    return points;
}

TEST(Plot, CurvesStayInTheirPanelAndBreakAtThePole) {
    const plotted pole = plot(fs::path(CURVFIT_TEST_DATA) / "plot" / "pole.report");
    for (std::string_view colour : {CURVE_COLOUR, REFERENCE_COLOUR}) {
        SCOPED_TRACE(colour);
        const auto points = path_points(pole.svg, colour);
        ASSERT_GT(points.size(), 400u);
        for (const auto& [x, y] : points) {
            EXPECT_GE(x, MAIN_PANEL.left);
            EXPECT_LE(x, MAIN_PANEL.left + MAIN_PANEL.width);
            EXPECT_GE(y, MAIN_PANEL.top - 2.0);
            EXPECT_LE(y, MAIN_PANEL.top + MAIN_PANEL.height + 2.0);
        }
    }
    // X = 0 lies at the middle of the axis, which is as wide on both sides: no piece of
    // either curve crosses it.
    const double zero = MAIN_PANEL.left + MAIN_PANEL.width / 2.0;
    const std::size_t d = pole.svg.find(" d=\"", pole.svg.find(CURVE_COLOUR)) + 4;
    std::istringstream data(pole.svg.substr(d, pole.svg.find('"', d) - d));
    char command = 0;
    double x = 0.0;
    double y = 0.0;
    double previous = 0.0;
    while (data >> command >> x >> y) {
        if (command == 'L') {
            EXPECT_FALSE((previous < zero) != (x < zero)) << previous << " " << x;
        }
        previous = x;
    }
}

// The value a tick label stands for: its digits (U+2212 read as a minus) times the axis's
// power of ten.
double label_value(const axis_scale& axis, const std::string& label) {
    std::string text = label;
    if (text.rfind("\u2212", 0) == 0) text.replace(0, 3, "-");
    if (axis.scaled) {
        text += 'e';
        text += std::to_string(axis.power);
    }
    return std::strtod(text.c_str(), nullptr) + axis.offset;
}

// Every axis, from any ends, has at least two ascending ticks whose labels read back as
// their values, and covers the finite ends it was given.
TEST(Plot, AxesFromAnyEnds) {
    const double largest = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double low;
        double high;
    } CASES[] = {{0, 1},
                 {1e308, 1e308},
                 {largest, largest},
                 {-largest, -largest},
                 {-largest, largest},
                 {0, largest},
                 {1.75e308, largest},
                 {-6e-142, largest},
                 {4.9e-324, 4.9e-324},
                 {5, -5},
                 {infinity, infinity},
                 {-infinity, infinity},
                 {nan, 3},
                 {nan, nan}};
    for (const auto& c : CASES) {
        for (int ticks = 2; ticks <= MAX_TICKS; ++ticks) {
            SCOPED_TRACE(::testing::Message() << c.low << " " << c.high << " " << ticks);
            const axis_scale axis = make_axis(c.low, c.high, ticks);
            ASSERT_GE(axis.tick_count, 2);
            ASSERT_LE(axis.tick_count, MAX_TICKS);
            EXPECT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.high));
            EXPECT_LE(axis.low, axis.ticks[0].value);
            EXPECT_GE(axis.high, axis.ticks[axis.tick_count - 1].value);
            for (int t = 0; t < axis.tick_count; ++t) {
                EXPECT_EQ(label_value(axis, axis.ticks[t].label), axis.ticks[t].value)
                    << axis.ticks[t].label;
                if (t > 0) {
                    EXPECT_LT(axis.ticks[t - 1].value, axis.ticks[t].value);
                }
            }
            for (double end : {c.low, c.high}) {
                if (std::isfinite(end)) {
                    EXPECT_LE(axis.low, end);
                    EXPECT_GE(axis.high, end);
                }
            }
        }
    }
}

// X values all at the largest double, and a Y at the largest a report shows: drawn, with
// every tick label a number a double holds.
TEST(Plot, PicturesOfTheLargestValues) {
    for (const char* name : {"largest_x.report", "largest_y.report"}) {
        SCOPED_TRACE(name);
        const plotted largest = plot(fs::path(CURVFIT_TEST_DATA) / "plot" / name);
        std::size_t at = 0;
        int labels = 0;
        while ((at = largest.svg.find("<text ", at)) != std::string::npos) {
            const std::size_t start = largest.svg.find('>', at) + 1;
            const std::string label =
                largest.svg.substr(start, largest.svg.find('<', start) - start);
            char* end = nullptr;
            const double value = std::strtod(label.c_str(), &end);
            const bool numeral =
                !label.empty() &&
                (std::isdigit(static_cast<unsigned char>(label[label[0] == '-' ? 1 : 0])) != 0);
            if (numeral && *end == '\0') {
                EXPECT_TRUE(std::isfinite(value)) << label;
                ++labels;
            }
            at = start;
        }
        EXPECT_GE(labels, 4);
    }
}

// The picture's verdict is the search's own 1% test: a mean deviation of 0.5214175 on a Y
// range of 52.14175 is within (the quotient is below 0.01, though the deviation is not below
// the range divided by 100), and one digit more is not.
TEST(Plot, VerdictIsTheSearchsStopTest) {
    for (const auto& [deviation, within] : {std::pair{0.5214175, true}, {0.5214176, false}}) {
        SCOPED_TRACE(deviation);
        const auto report = std::make_unique<parsed_report>();
        report->min_index = 0;
        report->max_index = 0;
        report->term_count = 1;
        report->mean_deviation = deviation;
        report->point_count = 2;
        report->x[0] = 1;
        report->x[1] = 2;
        report->y[0] = 0;
        report->y[1] = 52.14175;
        const auto analysis = std::make_unique<report_analysis>(analyse_report(*report));
        EXPECT_EQ(analysis->within_one_percent, within);
        EXPECT_EQ(meets_stop_test(deviation, 52.14175), within);
    }
}

// Near a pole the curves stop short of it, on both sides, rather than run down its length; a
// side with a point nearer the pole runs up to that point's X, where its fitted value lies.
TEST(Plot, CurvesLeaveAGapAtThePole) {
    // pole_approach: the least-squares curve of X^-1 to X^2 falls and rises to the pole within
    // a pixel of it, and a point stands at X = 0.01, 0.92 px from it; pole: both curves leave
    // the panel long before.
    for (const char* name : {"pole_approach", "pole"}) {
        SCOPED_TRACE(name);
        const plotted picture =
            plot(fs::path(CURVFIT_TEST_DATA) / "plot" / (std::string(name) + ".report"));
        // The X tick label 0 stands at X = 0.
        const std::string zero_label =
            "\" y=\"" + std::to_string(RESIDUAL_PANEL.top + RESIDUAL_PANEL.height + 16) +
            "\">0</text>";
        const std::size_t label = picture.svg.find(zero_label);
        ASSERT_NE(label, std::string::npos);
        const std::size_t x_at = picture.svg.rfind("x=\"", label) + 3;
        const double zero = std::stod(picture.svg.substr(x_at, label - x_at));
        double nearest_point = 1.49;
        for (std::size_t at = picture.svg.find("r=\"3.5\""); at != std::string::npos;
             at = picture.svg.find("r=\"3.5\"", at + 1)) {
            const std::size_t cx = picture.svg.rfind("cx=\"", at) + 4;
            nearest_point =
                std::fmin(nearest_point, std::fabs(std::stod(picture.svg.substr(cx)) - zero));
        }
        for (std::string_view colour : {CURVE_COLOUR, REFERENCE_COLOUR}) {
            const auto points = path_points(picture.svg, colour);
            ASSERT_FALSE(points.empty());
            for (const auto& [x, y] : points) {
                EXPECT_GE(std::fabs(x - zero), nearest_point - 0.005) << colour;
            }
        }
    }
}

TEST(Plot, NamesOfAnyBytesAreEscaped) {
    const plotted hostile = plot(fs::path(CURVFIT_TEST_DATA) / "plot" / "hostile_name.report");
    EXPECT_EQ(hostile.svg.find("<script"), std::string::npos);
    EXPECT_EQ(hostile.svg.find("]]>"), std::string::npos);
    EXPECT_NE(hostile.svg.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; "
                               "&apos;q&apos; \xef\xbf\xbd\xef\xbf\xbd"),
              std::string::npos);
    for (char c : hostile.svg) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    }

    struct {
        std::string bytes;
        std::string shown;
    } const cases[] = {
        {"plain.xy", "plain.xy"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"\xf4\x90\x80\x80", std::string(4 * 3, ' ')},             // above U+10FFFF, checked below
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},                  // cut short
        {"tab\there\r\n", "tab\xef\xbf\xbdhere\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xef\xbf\xbe", "\xef\xbf\xbd"},  // U+FFFE
    };
    for (const auto& c : cases) {
        std::string expected = c.shown;
        if (c.bytes == "\xf4\x90\x80\x80") {
            expected.clear();
            for (int i = 0; i < 4; ++i) expected += "\xef\xbf\xbd";
        }
        EXPECT_EQ(xml_text(c.bytes), expected) << c.bytes;
    }
    EXPECT_EQ(xml_text("abcdefghij", 5), "ab\xe2\x80\xa6ij");
    EXPECT_EQ(xml_text("abcde", 5), "abcde");
    // Shortening counts code points, not bytes, and escapes what it keeps.
    EXPECT_EQ(xml_text("caf\xc3\xa9s", 5), "caf\xc3\xa9s");
    EXPECT_EQ(xml_text("caf\xc3\xa9s!", 5), "ca\xe2\x80\xa6s!");
    EXPECT_EQ(xml_text("<ab&cd>", 5),
              "&lt;a\xe2\x80\xa6"
              "d&gt;");
    EXPECT_EQ(xml_text("<ab&cd>", 7), "&lt;ab&amp;cd&gt;");
}

TEST(Plot, CoordinatesWithoutTheLocale) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {-0.0, "0"},
                 {-0.001, "0"},
                 {1.005, "1"},
                 {1.015, "1.01"},
                 {1.25, "1.25"},
                 {-3.5, "-3.5"},
                 {80.0, "80"},
                 {1234567.125, "1234567.12"},
                 // Exact ties go to the even hundredth; 2.675 is a little below its decimal.
                 {0.125, "0.12"},
                 {0.375, "0.38"},
                 {-0.125, "-0.12"},
                 {2.675, "2.67"},
                 {0.005, "0.01"},
                 {-0.005, "-0.01"},
                 {5e-324, "0"},
                 {-0.004999, "0"},
                 {4503599627370497.0, "4503599627370497"},
                 {9007199254740991.0, "9007199254740991"},
                 {9007199254740992.0, "9007199254740992"},
                 {1e20, "100000000000000000000"}};
    for (const auto& c : cases) {
        std::string text;
        append_coordinate(text, c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
    // Any double: the digits of to_chars's correctly rounded fixed form.
    std::uint64_t state = 99;
    for (int i = 0; i < 300000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double values[] = {
            std::ldexp(static_cast<double>(state >> 11), -static_cast<int>(state % 72)),
            static_cast<double>(static_cast<std::int64_t>(state >> 40) - (1 << 23)) / 8.0,
            std::nextafter(static_cast<double>(state >> 44) / 100.0, 0.0),
            std::nextafter(static_cast<double>(state >> 44) / 100.0, 1e9)};
        for (double value : values) {
            for (double signed_value : {value, -value}) {
                char buffer[400];
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, signed_value,
                                               std::chars_format::fixed, 2)
                                     .ptr;
                std::string expected(buffer, end);
                while (expected.back() == '0') expected.pop_back();
                if (expected.back() == '.') expected.pop_back();
                if (expected == "-0") expected = "0";
                std::string text;
                append_coordinate(text, signed_value);
                ASSERT_EQ(text, expected) << signed_value;
            }
        }
    }
}

// The command line, run in-process on files in a scratch folder.
class PlotCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.report", folder / "line.report");
    }
    int run(std::vector<std::string> args) {
        std::vector<const char*> argv{"curvfit-plot"};
        for (std::string& arg : args) {
            if (arg.rfind("@", 0) == 0) arg = (folder / arg.substr(1)).string();
            argv.push_back(arg.c_str());
        }
        out.clear();
        err.clear();
        return run_plot(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    // A new folder of this test's own, never one another run on the machine may be using.
    testing::temporary_folder scratch;
    const fs::path& folder = scratch.path();
    std::string out;
    std::string err;
};

// The pictures of the options, each written to standard output, against their goldens;
// CURVFIT_REGENERATE=1 rewrites them.
TEST_F(PlotCommand, PicturesOfTheOptionsMatchTheGoldenFiles) {
    for (const option_picture& c : option_pictures()) {
        SCOPED_TRACE(c.golden);
        std::vector<std::string> args = c.options;
        args.push_back((fs::path(CURVFIT_TEST_DATA) / "plot" / c.report).string());
        args.push_back("-");
        ASSERT_EQ(run(args), 0) << err;
        const fs::path golden = fs::path(CURVFIT_TEST_DATA) / "expected" / "plot" / c.golden;
        if (testing::regenerating()) {
            write_file(golden, out);
        } else {
            EXPECT_EQ(out, read_bytes(golden));
        }
    }
}

TEST_F(PlotCommand, WritesThePictureBesideTheReport) {
    EXPECT_EQ(run({"@line.report"}), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.substr(0, 29), "least squares, powers X^0 to ");
    EXPECT_EQ(read_bytes(folder / "line.svg"), read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.svg"));
    EXPECT_EQ(run({"@line.report", "@other.svg"}), 0);
    EXPECT_EQ(read_bytes(folder / "other.svg"), read_bytes(folder / "line.svg"));
}

// The command line alone, no file touched: what each form asks for, or the problem a usage
// error names.
// The options of the picture's view, in any order: --linear leaves an axis named by --log-x
// or --log-y logarithmic; a level is a percentage, "%" after it allowed.
TEST(PlotOptions, ReadsTheView) {
    const auto automatic = axis_choice::automatic;
    const auto linear = axis_choice::linear;
    const auto logarithmic = axis_choice::logarithmic;
    const struct {
        std::vector<const char*> args;
        axis_choice x, y;
        band_choice band;
        double level;
        bool least_squares_only;
    } cases[] = {
        {{"r"}, automatic, automatic, band_choice::none, 0.95, false},
        {{"--log-x", "r"}, logarithmic, automatic, band_choice::none, 0.95, false},
        {{"--linear", "--log-y", "r"}, linear, logarithmic, band_choice::none, 0.95, false},
        {{"--log-y", "--linear", "r"}, linear, logarithmic, band_choice::none, 0.95, false},
        {{"--band", "confidence", "r"}, automatic, automatic, band_choice::confidence, 0.95, false},
        {{"--band=prediction", "--level", "99.9", "r"},
         automatic,
         automatic,
         band_choice::prediction,
         0.999,
         false},
        {{"--level=90%", "r"}, automatic, automatic, band_choice::none, 0.9, false},
        {{"--view", "least-squares", "r"}, automatic, automatic, band_choice::none, 0.95, true},
        {{"--view=least-squares", "--view=both", "r"},
         automatic,
         automatic,
         band_choice::none,
         0.95,
         false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"curvfit-plot"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(argv[1]);
        const plot_options options = read_plot_options(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(options.outcome, options_outcome::run) << options.problem;
        EXPECT_EQ(options.view.x, c.x);
        EXPECT_EQ(options.view.y, c.y);
        EXPECT_EQ(options.view.band, c.band);
        EXPECT_DOUBLE_EQ(options.view.level, c.level);
        EXPECT_EQ(options.view.least_squares_only, c.least_squares_only);
    }
}

TEST(PlotOptions, ReadsEachFormOrNamesTheProblem) {
    const struct {
        std::vector<const char*> args;
        options_outcome outcome;
        const char* problem;  // usage_error only
        const char* picture;  // run only
        const char* data;     // run only: "" for none
    } cases[] = {
        {{"fit.report"}, options_outcome::run, "", "fit.svg", ""},
        {{"--json", "fit.report", "-"}, options_outcome::run, "", "-", ""},
        {{"--data", "d.xy", "r"}, options_outcome::run, "", "r.svg", "d.xy"},
        {{"--data=d.xy", "r", "p.svg"}, options_outcome::run, "", "p.svg", "d.xy"},
        {{"--data=", "r"}, options_outcome::run, "", "r.svg", ""},
        {{"--", "--help"}, options_outcome::run, "", "--help.svg", ""},
        {{"r", "--version", "--nonsense"}, options_outcome::version, "", "", ""},
        {{"--help", "--nonsense"}, options_outcome::help, "", "", ""},
        {{}, options_outcome::usage_error, "no report named", "", ""},
        {{"a", "b", "c"}, options_outcome::usage_error, "too many arguments", "", ""},
        {{"-x", "r"}, options_outcome::usage_error, "unknown option -x", "", ""},
        {{"r", "--title"}, options_outcome::usage_error, "option --title needs a text", "", ""},
        {{"r", "--data"}, options_outcome::usage_error, "option --data needs a data file", "", ""},
        {{"--data", "d.csv", "--columns", "1,2", "r"}, options_outcome::run, "", "r.svg", "d.csv"},
        {{"--columns=t,s", "--data=d.csv", "r"}, options_outcome::run, "", "r.svg", "d.csv"},
        {{"r", "--columns"},
         options_outcome::usage_error,
         "option --columns needs the columns X,Y",
         "",
         ""},
        {{"--columns", "1,2", "r"},
         options_outcome::usage_error,
         "option --columns needs --data DATA",
         "",
         ""},
        {{"--data", "d.csv", "--columns", "1", "r"},
         options_outcome::usage_error,
         "columns \"1\": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name",
         "",
         ""},
        {{"--data", "d.csv", "--columns", "1,2,3", "r"},
         options_outcome::run,
         "",
         "r.svg",
         "d.csv"},
        {{"--absolute-sigma", "--data", "d.csv", "--columns=t,s,e", "r"},
         options_outcome::run,
         "",
         "r.svg",
         "d.csv"},
        {{"--absolute-sigma", "--data", "d.csv", "--columns=t,s", "r"},
         options_outcome::usage_error,
         "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA",
         "",
         ""},
        {{"--absolute-sigma", "r"},
         options_outcome::usage_error,
         "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA",
         "",
         ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"curvfit-plot"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const plot_options options = read_plot_options(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        EXPECT_EQ(options.outcome, c.outcome);
        EXPECT_EQ(options.problem, c.problem);
        if (c.outcome != options_outcome::run) continue;
        EXPECT_EQ(options.picture_name, c.picture);
        EXPECT_EQ(options.data_name, c.data);
    }
}

TEST_F(PlotCommand, DefaultPictureNames) {
    EXPECT_EQ(default_picture_name("fit.report"), "fit.svg");
    EXPECT_EQ(default_picture_name("dir.v2/fit"), "dir.v2/fit.svg");
    EXPECT_EQ(default_picture_name("a.b.c"), "a.b.svg");
    EXPECT_EQ(default_picture_name("a.svg"), "a.svg.svg");
    EXPECT_EQ(default_picture_name(".hidden"), ".hidden.svg");
}

TEST_F(PlotCommand, MessagesAndStatuses) {
    write_file(folder / "empty.report", "");
    write_file(folder / "fake.report",
               "Results of analysis of data file : x after 1 iterations\r\n");
    // 16 MiB is read (and is no report); one byte more is refused unread.
    write_file(folder / "largest.report", std::string(16u << 20, 'x'));
    write_file(folder / "too_large.report", std::string((16u << 20) + 1, 'x'));
    const std::string usage =
        "Usage: curvfit-plot [--data DATA] [--json] [--title TEXT] [--xlabel TEXT] [--ylabel "
        "TEXT]\n                    [--columns X,Y[,SIGMA] [--absolute-sigma]] [--log-x] "
        "[--log-y]\n"
        "                    [--linear] [--band KIND] [--level P] [--view VIEW]\n"
        "                    [--size WxH[mm]] [--font-size PX] [--compact] REPORT [SVG]\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{}, 1, "curvfit-plot: no report named\n" + usage},
        {{"a", "b", "c"}, 1, "curvfit-plot: too many arguments\n" + usage},
        {{"-x"}, 1, "curvfit-plot: unknown option -x\n" + usage},
        {{"@line.report", "--title"}, 1, "curvfit-plot: option --title needs a text\n" + usage},
        {{"--band"}, 1, "curvfit-plot: option --band needs confidence or prediction\n" + usage},
        {{"--band=both", "@line.report"},
         1,
         "curvfit-plot: option --band needs confidence or prediction\n" + usage},
        {{"--level", "100", "@line.report"},
         1,
         "curvfit-plot: option --level needs a percentage above 0 and below 100\n" + usage},
        {{"--level=95x", "@line.report"},
         1,
         "curvfit-plot: option --level needs a percentage above 0 and below 100\n" + usage},
        {{"--view", "fit", "@line.report"},
         1,
         "curvfit-plot: option --view needs least-squares or both\n" + usage},
        // A logarithmic axis needs every value above 0.
        {{"--log-y", (fs::path(CURVFIT_TEST_DATA) / "plot" / "negative.report").string()},
         1,
         "curvfit-plot: cannot draw Y on a log scale: point 1 has Y -5191710, not above 0\n"},
        {{"@missing.report"},
         1,
         "curvfit-plot: cannot open report " + (folder / "missing.report").string() +
             ": No such file or directory\n"},
        {{"@"},
         1,
         "curvfit-plot: cannot open report " + (folder / "").string() + ": Is a directory\n"},
        {{"@empty.report"},
         1,
         "curvfit-plot: " + (folder / "empty.report").string() +
             ": line 1: expected the results line \"Results of analysis of data file : NAME after "
             "N "
             "iterations\", found an empty file\n"},
        {{"@fake.report"},
         1,
         "curvfit-plot: " + (folder / "fake.report").string() +
             ": line 2: expected the index line \"Index range = X^MAX to X^MIN\" with -2 <= MIN <= "
             "MAX "
             "<= "
             "5, found the end of the file\n"},
        {{"@largest.report"},
         1,
         "curvfit-plot: " + (folder / "largest.report").string() +
             ": line 1: expected the results line \"Results of analysis of data file : NAME after "
             "N iterations\", found \"" +
             std::string(40, 'x') + "...\"\n"},
        {{"@too_large.report"},
         1,
         "curvfit-plot: report " + (folder / "too_large.report").string() +
             " is larger than any report curvfit writes\n"},
        {{"@line.report", "@line.report"},
         1,
         "curvfit-plot: cannot write picture " + (folder / "line.report").string() +
             ": it is the report\n"},
        {{"@line.report", "@no/such/folder.svg"},
         1,
         "curvfit-plot: cannot write picture " + (folder / "no/such/folder.svg").string() +
             ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(read_bytes(folder / "line.report"),
              read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.report"));
    EXPECT_FALSE(fs::exists(folder / "empty.svg"));
    EXPECT_FALSE(fs::exists(folder / "fake.svg"));
    EXPECT_FALSE(fs::exists(folder / "largest.svg"));
    EXPECT_FALSE(fs::exists(folder / "too_large.svg"));
}

// The user's texts reach the picture escaped; "-" puts the picture on standard output and the
// figures on standard error; a report whose columns disagree is drawn with a warning.
TEST_F(PlotCommand, TextsStandardOutputAndWarnings) {
    EXPECT_EQ(run({"--title", "Zerfall <B> & \"C\"", "--xlabel=t / s", "--ylabel", "N",
                   "@line.report", "@titled.svg"}),
              0);
    EXPECT_EQ(err, "");
    const std::string titled = read_bytes(folder / "titled.svg");
    EXPECT_NE(titled.find(">Zerfall &lt;B&gt; &amp; &quot;C&quot;</text>"), std::string::npos);
    EXPECT_NE(titled.find(">line.xy \u00b7 powers X"), std::string::npos);
    EXPECT_NE(titled.find(">t / s</text>"), std::string::npos);
    EXPECT_NE(titled.find(">N</text>"), std::string::npos);
    EXPECT_EQ(titled.find(">curvfit fit of line.xy</text>"), std::string::npos);

    EXPECT_EQ(run({"@line.report", "-"}), 0);
    EXPECT_EQ(out, read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.svg"));
    EXPECT_EQ(err.substr(0, 29), "least squares, powers X^0 to ");
    EXPECT_FALSE(fs::exists(folder / "-"));

    std::string edited = read_bytes(folder / "line.report");
    edited.replace(edited.find("            4.38"), 16, "            4.48");
    write_file(folder / "edited.report", edited);
    EXPECT_EQ(run({"@edited.report"}), 0);
    EXPECT_EQ(err, "curvfit-plot: warning: " + (folder / "edited.report").string() +
                       ": line 12, column Difference: 0.21375 is not |Y-given - Y-calculated| = "
                       "0.11375 at 7 digits; the picture is drawn from the Y columns\n");
    EXPECT_TRUE(fs::exists(folder / "edited.svg"));

    // A data file with a header: curvfit drops its pair of words; the plot says so and draws.
    write_file(folder / "header.xy", "X Y\n" + read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.xy"));
    EXPECT_EQ(run({"--data", "@header.xy", "@line.report", "@header.svg"}), 0) << err;
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              "curvfit-plot: warning: " + (folder / "header.xy").string() +
                  ", line 1: \"X\" is not a number (curvfit reads it as 0)\n");
    EXPECT_TRUE(fs::exists(folder / "header.svg"));
}

TEST_F(PlotCommand, HelpAndVersion) {
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out, "curvfit-plot " CURVFIT_VERSION "\n");
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(out.rfind("Usage: curvfit-plot [--data DATA] [--json] [--title TEXT] ", 0), 0u);
    EXPECT_EQ(err, "");
    // After --, a name that starts with a dash is a report.
    fs::copy_file(folder / "line.report", folder / "-dash.report");
    EXPECT_EQ(run({"--", "@-dash.report"}), 0);
    EXPECT_TRUE(fs::exists(folder / "-dash.svg"));
}

}  // namespace
}  // namespace curvfit
