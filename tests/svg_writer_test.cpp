// SPDX-License-Identifier: MIT
// The picture's SVG elements, byte for byte, and its curves' samples, whatever was drawn before.
#include "picture/svg_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picture/axis_scale.h"
#include "picture/curve_sampling.h"
#include "picture/panel_axes.h"

namespace curvfit {
namespace {

struct element_case {
    const char* what;
    std::function<void(svg_writer&)> write;
    const char* expected;
};

// Each element with what it may leave out: a paint or font member left empty is not written
// (the group's holds), numbers are rounded to hundredths without a trailing zero or a minus
// on zero, and shown text is escaped.
TEST(SvgWriter, ElementsWriteTheirValues) {
    const element_case cases[] = {
        {"line, group's paint",
         [](svg_writer& svg) {
             svg.line({1, 2}, {3.125, -0.001});
         },
         "<line x1=\"1\" y1=\"2\" x2=\"3.12\" y2=\"0\"/>\n"},
        {"line, own paint",
         [](svg_writer& svg) {
             svg.line({0, 0.5}, {10, 0.5},
                      {.stroke = "#123456", .stroke_width = 1.5, .dashes = "6 4"});
         },
         "<line x1=\"0\" y1=\"0.5\" x2=\"10\" y2=\"0.5\" stroke=\"#123456\" stroke-width=\"1.5\" "
         "stroke-dasharray=\"6 4\"/>\n"},
        {"rect",
         [](svg_writer& svg) {
             svg.rect({-3.5, 4}, 6, 6, {.fill = "none"});
         },
         "<rect x=\"-3.5\" y=\"4\" width=\"6\" height=\"6\" fill=\"none\"/>\n"},
        {"frame",
         [](svg_writer& svg) {
             svg.frame({10, 20, 30, 40}, "#404040");
         },
         "<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" fill=\"none\" stroke=\"#404040\"/>\n"},
        {"circle",
         [](svg_writer& svg) {
             svg.circle({1.005, 2}, 2.5);
         },
         "<circle cx=\"1\" cy=\"2\" r=\"2.5\"/>\n"},
        {"curve: paint before its path",
         [](svg_writer& svg) {
             svg_path path;
             path.move_to({1, 2});
             path.line_to({3, 4});
             svg.curve({.stroke = "red", .stroke_width = 2}, path);
         },
         "<path stroke=\"red\" stroke-width=\"2\" d=\"M1 2L3 4\"/>\n"},
        {"shape: path before its paint, closed in the case of its last step",
         [](svg_writer& svg) {
             svg_path absolute;
             absolute.move_to({5, 6});
             absolute.line_to({1, 13});
             absolute.close();
             svg_path relative;
             relative.move_to({5, 6});
             relative.line_by(-4, 7);
             relative.across_by(8);
             relative.close();
             svg.start_line();
             svg.shape(absolute);
             svg.shape(relative, {.fill = "blue"});
             svg.end_line();
         },
         "<path d=\"M5 6L1 13Z\"/><path d=\"M5 6l-4 7h8z\" fill=\"blue\"/>\n"},
        {"text, every attribute",
         [](svg_writer& svg) {
             svg.text({1, 2}, {.size = 11, .anchor = "end", .bold = true, .fill = "#202020"},
                      "a<b & 'c'");
         },
         "<text x=\"1\" y=\"2\" font-size=\"11\" text-anchor=\"end\" font-weight=\"bold\" "
         "fill=\"#202020\">a&lt;b &amp; &apos;c&apos;</text>\n"},
        {"text, the group's font",
         [](svg_writer& svg) {
             svg.text({1, 2}, {},
                      "\u2212"
                      "1");
         },
         "<text x=\"1\" y=\"2\">\u2212"
         "1</text>\n"},
        {"upward text",
         [](svg_writer& svg) {
             svg.upward_text({16, 222}, {.size = 13, .anchor = "middle"}, "Y");
         },
         "<text transform=\"translate(16 222) rotate(-90)\" font-size=\"13\" "
         "text-anchor=\"middle\">Y</text>\n"},
        {"groups",
         [](svg_writer& svg) {
             svg.group({.fill = "none", .stroke = "green"});
             svg.clipped_group("panel", {.fill = "none"});
             svg.text_group({.size = 12, .anchor = "end", .fill = "#202020"});
             svg.end_group();
         },
         "<g fill=\"none\" stroke=\"green\">\n<g clip-path=\"url(#panel)\" fill=\"none\">\n"
         "<g font-size=\"12\" fill=\"#202020\" text-anchor=\"end\">\n</g>\n"},
        {"definitions",
         [](svg_writer& svg) {
             svg.start_definitions();
             svg.clip_path("panel", {1, 2, 3, 4});
             svg.end_definitions();
         },
         "<defs>\n<clipPath id=\"panel\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
         "</clipPath>\n</defs>\n"},
    };
    for (const element_case& c : cases) {
        SCOPED_TRACE(c.what);
        svg_writer svg;
        c.write(svg);
        EXPECT_EQ(svg.document(), c.expected);
    }
}

TEST(SvgWriter, DocumentStartsWithItsSizeAndNames) {
    svg_writer svg;
    svg.start(300, 200, "fit of <a>", "points & powers");
    svg.background("#ffffff");
    svg.end();
    EXPECT_EQ(svg.document(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" "
              "viewBox=\"0 0 300 200\" role=\"img\" aria-labelledby=\"title desc\" "
              "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n"
              "<title id=\"title\">fit of &lt;a&gt;</title>\n"
              "<desc id=\"desc\">points &amp; powers</desc>\n"
              "<rect width=\"300\" height=\"200\" fill=\"#ffffff\"/>\n</svg>\n");
}

// A panel's samples serve every curve of it: a curve is drawn the same each time, with and
// without a pole at X = 0, and two curves are one only where they are drawn alike. Every data
// X within the range is a sample, so a fitted value lies on the path, also within a pixel or
// two of a pole.
TEST(CurveSampling, ACurveIsTheSameAndPassesEveryDataX) {
    struct sampling_case {
        int min_index;
        double low;
        double high;
        std::vector<double> data_x;
    };
    const sampling_case cases[] = {
        {0, -2.0, 3.0, {-2.0, -0.123456789, 1.0 / 3.0, 3.0}},
        {-2, -2.0, 3.0, {-2.0, -0.5, 0.4, 3.0}},
        {-1, 0.25, 4.0, {0.25, 0.2500001, 1.7, 4.0}},
        {-1, 0.001, 1000.0, {0.001, 0.002, 0.5, 1000.0}},
    };
    const double coefficients[] = {0.5, -1.25, 0.75, 0.125};
    const double others[] = {2.0, 1.0, -0.5, 0.25};
    for (const sampling_case& c : cases) {
        SCOPED_TRACE(c.min_index);
        const axis_scale x = make_axis(c.low, c.high, 8);
        const axis_scale y = make_axis(-10.0, 10.0, 7);
        const panel_axes axes{{96, 84, 512, 272}, &x, &y};
        const curve_samples samples(axes, c.min_index, 4, c.low, c.high, c.data_x.data(),
                                    static_cast<int>(c.data_x.size()));
        const std::string first = curve_data(axes, coefficients, samples).data();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(curve_data(axes, coefficients, samples).data(), first);
        EXPECT_FALSE(same_curve(axes, coefficients, others, samples));
        EXPECT_TRUE(same_curve(axes, coefficients, coefficients, samples));
        for (double at : c.data_x) {
            bool sampled = false;
            for (std::size_t i = 0; i < samples.size(); ++i)
                sampled = sampled || samples.x(i) == at;
            EXPECT_TRUE(sampled) << at;
        }
    }
}

// Two curves that part only near the end of the range nearest a pole are not one: 2/X + 3
// and 3.0002 agree within a pixel from X = 6 on, but at the data X = 0.001 they stand 2000
// apart, and a picture whose panel holds Y up to 2000 shows it.
TEST(CurveSampling, CurvesPartingNearThePoleAreNotOne) {
    const axis_scale x = make_axis(0.001, 1000.0, 8);
    const axis_scale y = make_axis(0.0, 2003.0, 7);
    const panel_axes axes{{96, 84, 512, 272}, &x, &y};
    const double data_x[] = {0.001, 0.01, 1.0, 10.0, 100.0, 1000.0};
    const curve_samples samples(axes, -1, 2, 0.001, 1000.0, data_x, 6);
    const double parting[] = {2.0, 3.0};
    const double flat[] = {0.0, 3.0002};
    EXPECT_FALSE(same_curve(axes, parting, flat, samples));
    EXPECT_EQ(samples.x(0), 0.001);
    // Both show in the panel; a curve far above it does not.
    EXPECT_TRUE(curve_shows(axes, parting, samples));
    EXPECT_TRUE(curve_shows(axes, flat, samples));
    const double far_above[] = {0.0, 1e6};
    EXPECT_FALSE(curve_shows(axes, far_above, samples));
}

}  // namespace
}  // namespace curvfit
