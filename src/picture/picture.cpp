// SPDX-License-Identifier: MIT
// The picture of a report as an SVG image.
#include "picture/picture.h"

#include <cmath>
#include <limits>
#include <string>

#include "picture/axis_scale.h"
#include "picture/picture_layout.h"
#include "picture/svg_text.h"
#include "reference/power_model.h"
#include "report/number_format.h"

namespace curvfit {
namespace {

// Samples of a curve across the X range, and halvings towards a pole at X = 0 on each side.
constexpr int CURVE_SAMPLES = 480;
constexpr int POLE_HALVINGS = 40;
// A curve is cut this many pixels beyond its panel; the clip path hides the rest of its width.
constexpr double CLIP_MARGIN = 2.0;
// Fractions of an axis beyond which a value is held, so that pixel values stay small.
constexpr double FARTHEST_FRACTION = 1e4;
// Longest data file name shown in the title, in characters; <title> and <desc> hold it all.
constexpr int LONGEST_TITLE_NAME = 81;
// The residual panel is low: fewer ticks keep their labels apart.
constexpr int RESIDUAL_INTERVALS = 4;
constexpr double LARGEST = std::numeric_limits<double>::max();

// A value in the report's number format, without its padding.
std::string shown(double value) {
    const std::string field = format_field(value);
    return field.substr(field.find_first_not_of(' '));
}

const char* const SUPERSCRIPT_DIGITS[] = {"\u2070", "\u00b9", "\u00b2",
                                          "\u00b3", "\u2074", "\u2075"};

std::string power_name(int k) {
    std::string text = "X";
    if (k < 0) text += "\u207b";
    text += SUPERSCRIPT_DIGITS[k < 0 ? -k : k];
    return text;
}

struct panel_axes {
    picture_box box;
    const axis_scale* x;
    const axis_scale* y;

    double left() const {
        return box.left;
    }
    double right() const {
        return box.left + box.width;
    }
    double top() const {
        return box.top;
    }
    double bottom() const {
        return box.top + box.height;
    }
    static double held(double fraction) {
        return std::fmax(-FARTHEST_FRACTION, std::fmin(FARTHEST_FRACTION, fraction));
    }
    double px(double value) const {
        return left() + held(axis_fraction(*x, value)) * box.width;
    }
    double py(double value) const {
        return bottom() - held(axis_fraction(*y, value)) * box.height;
    }
};

// A path of straight pieces, lifted wherever the curve leaves the panel or is broken.
struct curve_path {
    const panel_axes& axes;
    std::string d;
    bool have_previous = false;
    double previous_x = 0.0;
    double previous_y = 0.0;
    bool pen_at_previous = false;

    void lift() {
        have_previous = false;
        pen_at_previous = false;
    }
    void add(double x, double y) {
        if (!have_previous) {
            have_previous = true;
            previous_x = x;
            previous_y = y;
            pen_at_previous = false;
            return;
        }
        // The part of the piece between the two cut lines.
        const double top = axes.top() - CLIP_MARGIN;
        const double bottom = axes.bottom() + CLIP_MARGIN;
        double enter = 0.0;
        double leave = 1.0;
        if (previous_y == y) {
            if (y < top || y > bottom) enter = 2.0;
        } else {
            const double a = (top - previous_y) / (y - previous_y);
            const double b = (bottom - previous_y) / (y - previous_y);
            enter = std::fmax(0.0, std::fmin(a, b));
            leave = std::fmin(1.0, std::fmax(a, b));
        }
        if (enter <= leave) {
            if (enter > 0.0 || !pen_at_previous) {
                point('M', previous_x + (x - previous_x) * enter,
                      previous_y + (y - previous_y) * enter);
            }
            point('L', previous_x + (x - previous_x) * leave,
                  previous_y + (y - previous_y) * leave);
            pen_at_previous = leave == 1.0;
        } else {
            pen_at_previous = false;
        }
        previous_x = x;
        previous_y = y;
    }
    void point(char command, double x, double y) {
        d += command;
        append_coordinate(d, x);
        d += ' ';
        append_coordinate(d, y);
    }
};

// The model curve of the coefficients over low..high, as SVG path data.
std::string curve_data(const panel_axes& axes, const double* coefficients, int min_index,
                       int term_count, double low, double high) {
    curve_path path{axes, {}};
    const bool pole = min_index < 0;
    const auto sample = [&](double x) {
        const double y = model_value(coefficients, min_index, term_count, x);
        if (!std::isfinite(y)) {
            path.lift();
            return;
        }
        path.add(axes.px(x), axes.py(y));
    };
    // With a negative power the curve runs towards X = 0 on each side by halvings of the last
    // sample's X, and the pen is lifted between the sides.
    double last = 0.0;  // last sample's X that is not 0, or 0 before the first one
    bool after_zero = false;
    for (int i = 0; i <= CURVE_SAMPLES; ++i) {
        const double t = static_cast<double>(i) / CURVE_SAMPLES;
        const double x = i == CURVE_SAMPLES ? high : low * (1.0 - t) + high * t;
        if (pole) {
            const bool crossed = last != 0.0 && (x == 0.0 || (x < 0.0) != (last < 0.0));
            if (crossed) {
                for (int h = 1; h <= POLE_HALVINGS; ++h) sample(std::ldexp(last, -h));
                path.lift();
                last = 0.0;
                after_zero = true;
            }
            if (x == 0.0) {
                after_zero = true;
                continue;
            }
            if (after_zero) {
                for (int h = POLE_HALVINGS; h >= 1; --h) sample(std::ldexp(x, -h));
                after_zero = false;
            }
            last = x;
        }
        sample(x);
    }
    return path.d;
}

struct svg_writer {
    std::string out;

    svg_writer& operator<<(std::string_view text) {
        out += text;
        return *this;
    }
    svg_writer& operator<<(double value) {
        append_coordinate(out, value);
        return *this;
    }
    svg_writer& operator<<(char c) {
        out += c;
        return *this;
    }
    svg_writer& operator<<(int value) {
        out += std::to_string(value);
        return *this;
    }
};

void write_frame(svg_writer& svg, const picture_box& box) {
    svg << "<rect x=\"" << box.left << "\" y=\"" << box.top << "\" width=\"" << box.width
        << "\" height=\"" << box.height << "\" fill=\"none\" stroke=\"#404040\"/>\n";
}

void write_clip(svg_writer& svg, std::string_view id, const picture_box& box) {
    svg << "<clipPath id=\"" << id << "\"><rect x=\"" << box.left << "\" y=\"" << box.top
        << "\" width=\"" << box.width << "\" height=\"" << box.height << "\"/></clipPath>\n";
}

// Grid lines at the ticks of both axes, and the Y tick labels left of the panel.
void write_grid(svg_writer& svg, const panel_axes& axes, bool x_labels) {
    svg << "<g stroke=\"#e4e4e4\">\n";
    for (int i = 1; i + 1 < axes.x->tick_count; ++i) {
        const double x = axes.px(axes.x->ticks[i].value);
        svg << "<line x1=\"" << x << "\" y1=\"" << axes.top() << "\" x2=\"" << x << "\" y2=\""
            << axes.bottom() << "\"/>\n";
    }
    for (int i = 1; i + 1 < axes.y->tick_count; ++i) {
        const double y = axes.py(axes.y->ticks[i].value);
        svg << "<line x1=\"" << axes.left() << "\" y1=\"" << y << "\" x2=\"" << axes.right()
            << "\" y2=\"" << y << "\"/>\n";
    }
    svg << "</g>\n<g font-size=\"11\" fill=\"#202020\" text-anchor=\"end\">\n";
    for (int i = 0; i < axes.y->tick_count; ++i) {
        const double y = axes.py(axes.y->ticks[i].value);
        svg << "<text x=\"" << axes.left() - 6 << "\" y=\"" << y + 4 << "\">"
            << axes.y->ticks[i].label << "</text>\n";
    }
    svg << "</g>\n";
    if (!x_labels) return;
    svg << "<g font-size=\"11\" fill=\"#202020\" text-anchor=\"middle\">\n";
    for (int i = 0; i < axes.x->tick_count; ++i) {
        svg << "<text x=\"" << axes.px(axes.x->ticks[i].value) << "\" y=\"" << axes.bottom() + 16
            << "\">" << axes.x->ticks[i].label << "</text>\n";
    }
    svg << "</g>\n";
}

void write_points(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                  int count, double radius) {
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) continue;
        svg << "<circle cx=\"" << axes.px(x[p]) << "\" cy=\"" << axes.py(y[p]) << "\" r=\""
            << radius << "\"/>\n";
    }
}

// Limits of the main panel's values: the given Y, widened to fitted values that lie within
// one Y range beyond them, and a twentieth of the range on each side.
void main_range(const parsed_report& report, const report_analysis& analysis, double& low,
                double& high) {
    low = analysis.y_low;
    high = analysis.y_high;
    if (!(low <= high)) {
        low = 0.0;
        high = 1.0;
    }
    const double span = high / 2 - low / 2;
    const double lowest = std::fmax(-LARGEST, low - 2 * span);
    const double highest = std::fmin(LARGEST, high + 2 * span);
    for (int p = 0; p < report.point_count; ++p) {
        const double value = report.fitted[p];
        if (value >= lowest && value <= highest) {
            low = std::fmin(low, value);
            high = std::fmax(high, value);
        }
    }
    const double pad = (high / 2 - low / 2) / 10;
    low = std::fmax(-LARGEST, low - pad);
    high = std::fmin(LARGEST, high + pad);
}

double residual_limit(const parsed_report& report, const report_analysis& analysis) {
    double largest = 0.0;
    for (int p = 0; p < report.point_count; ++p) {
        const double fit = report.y[p] - report.fitted[p];
        if (std::isfinite(fit)) largest = std::fmax(largest, std::fabs(fit));
        if (analysis.reference.ok) {
            const double reference = report.y[p] - analysis.reference_fitted[p];
            if (std::isfinite(reference)) largest = std::fmax(largest, std::fabs(reference));
        }
    }
    return std::fmin(LARGEST, largest * 1.05);
}

void write_legend(svg_writer& svg) {
    const picture_box& box = LEGEND_BOX;
    write_frame(svg, box);
    const double mark = box.left + 18;
    const double text = box.left + 40;
    double row = box.top + 20;
    svg << "<g font-size=\"12\" fill=\"#202020\">\n";
    const char* const LABELS[] = {
        "given points (X-given, Y-given)",           "fitted values (Y-calculated)",
        "model from the report\u2019s coefficients", "least squares, same powers",
        "difference Y-given \u2212 Y-calculated",    "difference from least squares"};
    for (const char* label : LABELS) {
        svg << "<text x=\"" << text << "\" y=\"" << row + 4 << "\">" << label << "</text>\n";
        row += 20;
    }
    svg << "</g>\n";
    row = box.top + 20;
    svg << "<circle cx=\"" << mark << "\" cy=\"" << row << "\" r=\"3.5\" fill=\"" << POINT_COLOUR
        << "\"/>\n";
    row += 20;
    svg << "<rect x=\"" << mark - 3 << "\" y=\"" << row - 3
        << "\" width=\"6\" height=\"6\" fill=\"none\" stroke=\"" << FITTED_COLOUR
        << "\" stroke-width=\"1.5\"/>\n";
    row += 20;
    svg << "<line x1=\"" << mark - 12 << "\" y1=\"" << row << "\" x2=\"" << mark + 12 << "\" y2=\""
        << row << "\" stroke=\"" << CURVE_COLOUR << "\" stroke-width=\"2\"/>\n";
    row += 20;
    svg << "<line x1=\"" << mark - 12 << "\" y1=\"" << row << "\" x2=\"" << mark + 12 << "\" y2=\""
        << row << "\" stroke=\"" << REFERENCE_COLOUR
        << "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n";
    row += 20;
    svg << "<line x1=\"" << mark << "\" y1=\"" << row + 6 << "\" x2=\"" << mark << "\" y2=\""
        << row - 4 << "\" stroke=\"" << POINT_COLOUR << "\"/><circle cx=\"" << mark << "\" cy=\""
        << row - 4 << "\" r=\"2.5\" fill=\"" << POINT_COLOUR << "\"/>\n";
    row += 20;
    svg << "<circle cx=\"" << mark << "\" cy=\"" << row << "\" r=\"2.5\" fill=\"none\" stroke=\""
        << REFERENCE_COLOUR << "\"/>\n";
}

void write_figures_box(svg_writer& svg, const parsed_report& report,
                       const report_analysis& analysis) {
    const picture_box& box = FIGURES_BOX;
    write_frame(svg, box);
    const double label = box.left + 10;
    const double fit_column = box.left + 206;
    const double reference_column = box.left + 300;
    const bool ok = analysis.reference.ok;
    double row = box.top + 20;
    svg << "<g font-size=\"11\" fill=\"#202020\">\n";
    const auto line = [&](const std::string& name, const std::string& fit,
                          const std::string& reference) {
        svg << "<text x=\"" << label << "\" y=\"" << row << "\">" << name << "</text>"
            << "<text x=\"" << fit_column << "\" y=\"" << row << "\" text-anchor=\"end\">" << fit
            << "</text><text x=\"" << reference_column << "\" y=\"" << row
            << "\" text-anchor=\"end\">" << reference << "</text>\n";
        row += 18;
    };
    const auto other = [ok](double value) { return ok ? shown(value) : std::string("\u2014"); };
    line("<tspan font-weight=\"bold\">Figures</tspan>",
         "<tspan font-weight=\"bold\">this fit</tspan>",
         "<tspan font-weight=\"bold\">least squares</tspan>");
    const fit_figures& a = analysis.fit;
    const fit_figures& b = analysis.reference_figures;
    line("mean deviation", shown(a.mean_deviation), other(b.mean_deviation));
    line("rms difference", shown(a.rms_difference), other(b.rms_difference));
    line("largest difference", shown(a.largest_difference), other(b.largest_difference));
    line("\u2003at point", std::to_string(a.largest_point + 1),
         ok ? std::to_string(b.largest_point + 1) : std::string("\u2014"));
    line("\u2003with X", shown(a.largest_x), other(b.largest_x));
    line("R\u00b2", shown(a.r_squared), other(b.r_squared));
    row += 8;
    line("<tspan font-weight=\"bold\">Coefficients</tspan>", "", "");
    for (int j = 0; j < report.term_count; ++j) {
        std::string name(1, static_cast<char>('a' + j));
        name += " (" + power_name(report.min_index + j) + ")";
        line(name, shown(report.coefficients[j]), other(analysis.reference.coefficients[j]));
    }
    if (ok && analysis.reference.rank < report.term_count) {
        line("rank of the powers", "", std::to_string(analysis.reference.rank));
    }
    svg << "</g>\n";
}

std::string description(std::string_view name, const parsed_report& report,
                        const report_analysis& analysis) {
    std::string text = "Picture of a curvfit report for the data file ";
    text += name;
    text += ": " + std::to_string(report.point_count) +
            (report.point_count == 1 ? " point" : " points");
    text += ", powers X^" + std::to_string(report.min_index) + " to X^" +
            std::to_string(report.max_index) + ", " + std::to_string(report.iteration_count) +
            " iterations, mean deviation " + shown(report.mean_deviation) + ", " +
            (analysis.within_one_percent ? "within" : "not within") +
            " 1% of the Y range. This fit: root-mean-square difference " +
            shown(analysis.fit.rms_difference) + ", largest difference " +
            shown(analysis.fit.largest_difference) + " at point " +
            std::to_string(analysis.fit.largest_point + 1) + ", R squared " +
            shown(analysis.fit.r_squared) + ". ";
    if (analysis.reference.ok) {
        text += "Least squares for the same powers: root-mean-square difference " +
                shown(analysis.reference_figures.rms_difference) + ", largest difference " +
                shown(analysis.reference_figures.largest_difference) + " at point " +
                std::to_string(analysis.reference_figures.largest_point + 1) + ", R squared " +
                shown(analysis.reference_figures.r_squared) + ".";
    } else {
        text += "No least-squares fit for these points and powers.";
    }
    return text;
}

}  // namespace

void write_picture(std::ostream& stream, const parsed_report& report,
                   const report_analysis& analysis) {
    // The X axis: the range of the finite X values.
    double x_low = std::numeric_limits<double>::infinity();
    double x_high = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p])) continue;
        x_low = std::fmin(x_low, report.x[p]);
        x_high = std::fmax(x_high, report.x[p]);
    }
    if (!(x_low <= x_high)) {
        x_low = 0.0;
        x_high = 1.0;
    }
    // A twentieth of the range beyond the outer points, so that none sits on the frame.
    const double x_pad = (x_high / 2 - x_low / 2) / 10;
    const axis_scale x_axis =
        make_axis(std::fmax(-LARGEST, x_low - x_pad), std::fmin(LARGEST, x_high + x_pad));
    double y_low = 0.0;
    double y_high = 0.0;
    main_range(report, analysis, y_low, y_high);
    const axis_scale y_axis = make_axis(y_low, y_high);
    double limit = residual_limit(report, analysis);
    if (limit == 0.0) limit = std::fmax((y_high / 2 - y_low / 2) / 50, 1e-290);
    const axis_scale residual_axis = make_axis(-limit, limit, RESIDUAL_INTERVALS);
    const panel_axes main{MAIN_PANEL, &x_axis, &y_axis};
    const panel_axes residual{RESIDUAL_PANEL, &x_axis, &residual_axis};

    const std::string full_name = xml_text(report.data_file_name);
    svg_writer svg;
    svg.out.reserve(1 << 16);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << PICTURE_WIDTH << "\" height=\""
        << PICTURE_HEIGHT << "\" viewBox=\"0 0 " << PICTURE_WIDTH << ' ' << PICTURE_HEIGHT
        << "\" role=\"img\" aria-labelledby=\"title desc\" "
           "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
    svg << "<title id=\"title\">curvfit fit of " << full_name << "</title>\n";
    svg << "<desc id=\"desc\">" << xml_text(description(report.data_file_name, report, analysis))
        << "</desc>\n";
    svg << "<defs>\n";
    write_clip(svg, "main-panel", MAIN_PANEL);
    write_clip(svg, "residual-panel", RESIDUAL_PANEL);
    svg << "</defs>\n";
    svg << "<rect width=\"" << PICTURE_WIDTH << "\" height=\"" << PICTURE_HEIGHT
        << "\" fill=\"#ffffff\"/>\n";

    // Title and verdict.
    svg << "<text x=\"" << MAIN_PANEL.left
        << "\" y=\"30\" font-size=\"16\" font-weight=\"bold\" "
           "fill=\"#202020\">curvfit fit of "
        << xml_text(report.data_file_name, LONGEST_TITLE_NAME) << "</text>\n";
    svg << "<text x=\"" << MAIN_PANEL.left << "\" y=\"54\" font-size=\"13\" fill=\"#202020\">"
        << "powers " << power_name(report.min_index) << " to " << power_name(report.max_index)
        << " \u00b7 " << std::to_string(report.iteration_count)
        << " iterations \u00b7 mean deviation " << shown(report.mean_deviation) << ": "
        << (analysis.within_one_percent ? "within"
                                        : "<tspan font-weight=\"bold\">not within</tspan>")
        << " 1% of the Y range</text>\n";

    // The main panel.
    write_grid(svg, main, false);
    svg << "<g clip-path=\"url(#main-panel)\" fill=\"none\">\n";
    if (analysis.reference.ok) {
        svg << "<path stroke=\"" << REFERENCE_COLOUR
            << "\" stroke-width=\"2\" stroke-dasharray=\"6 4\" d=\""
            << curve_data(main, analysis.reference.coefficients, report.min_index,
                          report.term_count, x_low, x_high)
            << "\"/>\n";
    }
    svg << "<path stroke=\"" << CURVE_COLOUR << "\" stroke-width=\"2\" d=\""
        << curve_data(main, report.coefficients, report.min_index, report.term_count, x_low, x_high)
        << "\"/>\n";
    svg << "<g stroke=\"" << FITTED_COLOUR << "\" stroke-width=\"1.5\">\n";
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        svg << "<rect x=\"" << main.px(report.x[p]) - 3 << "\" y=\""
            << main.py(report.fitted[p]) - 3 << "\" width=\"6\" height=\"6\"/>\n";
    }
    svg << "</g>\n<g fill=\"" << POINT_COLOUR << "\" stroke=\"none\">\n";
    write_points(svg, main, report.x, report.y, report.point_count, 3.5);
    svg << "</g>\n</g>\n";
    write_frame(svg, MAIN_PANEL);
    svg << "<text transform=\"translate(" << MAIN_PANEL.left - 58 << ' '
        << MAIN_PANEL.top + MAIN_PANEL.height / 2
        << ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#202020\">Y</text>\n";

    // The residual panel: a stem from 0 to each difference.
    write_grid(svg, residual, true);
    svg << "<g clip-path=\"url(#residual-panel)\">\n";
    const double zero = residual.py(0.0);
    svg << "<line x1=\"" << residual.left() << "\" y1=\"" << zero << "\" x2=\"" << residual.right()
        << "\" y2=\"" << zero << "\" stroke=\"#808080\"/>\n";
    double fit_difference[MAX_POINTS];
    double reference_difference[MAX_POINTS];
    for (int p = 0; p < report.point_count; ++p) {
        fit_difference[p] = report.y[p] - report.fitted[p];
        reference_difference[p] = report.y[p] - analysis.reference_fitted[p];
    }
    svg << "<g stroke=\"" << POINT_COLOUR << "\">\n";
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(fit_difference[p])) continue;
        const double x = residual.px(report.x[p]);
        svg << "<line x1=\"" << x << "\" y1=\"" << zero << "\" x2=\"" << x << "\" y2=\""
            << residual.py(fit_difference[p]) << "\"/>\n";
    }
    svg << "</g>\n<g fill=\"" << POINT_COLOUR << "\">\n";
    write_points(svg, residual, report.x, fit_difference, report.point_count, 2.5);
    svg << "</g>\n";
    if (analysis.reference.ok) {
        svg << "<g fill=\"none\" stroke=\"" << REFERENCE_COLOUR << "\">\n";
        write_points(svg, residual, report.x, reference_difference, report.point_count, 2.5);
        svg << "</g>\n";
    }
    svg << "</g>\n";
    write_frame(svg, RESIDUAL_PANEL);
    svg << "<text transform=\"translate(" << RESIDUAL_PANEL.left - 58 << ' '
        << RESIDUAL_PANEL.top + RESIDUAL_PANEL.height / 2
        << ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" "
           "fill=\"#202020\">difference</text>\n";
    svg << "<text x=\"" << MAIN_PANEL.left + MAIN_PANEL.width / 2 << "\" y=\""
        << RESIDUAL_PANEL.top + RESIDUAL_PANEL.height + 38
        << "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#202020\">X</text>\n";

    write_legend(svg);
    write_figures_box(svg, report, analysis);
    svg << "</svg>\n";
    stream << svg.out;
}

}  // namespace curvfit
