// SPDX-License-Identifier: MIT
// The picture of a report as an SVG image.
#include "picture/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fit/exact_power.h"
#include "picture/axis_scale.h"
#include "picture/figure_text.h"
#include "picture/number_text.h"
#include "picture/picture_layout.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"
#include "reference/least_squares_warnings.h"
#include "reference/power_model.h"
#include "report/number_format.h"

namespace curvfit {
namespace {

// Samples of a curve across the X range, and halvings towards a pole at X = 0 on each side.
constexpr int CURVE_SAMPLES = 480;
constexpr int POLE_HALVINGS = 40;
// Pixels on each side of a pole where no curve is drawn.
constexpr double POLE_GAP_PIXELS = 1.5;
// A curve is cut this many pixels beyond its panel; the clip path hides the rest of its width.
constexpr double CLIP_MARGIN = 2.0;
// Fractions of an axis beyond which a value is held, so that pixel values stay small.
constexpr double FARTHEST_FRACTION = 1e4;
// Ticks asked of each axis: the residual panel is low, and fewer ticks keep its labels apart.
constexpr int X_TICKS = 8;
constexpr int Y_TICKS = 7;
constexpr int RESIDUAL_TICKS = 5;
// Fitted values farther than this many Y ranges beyond the given Y are left to edge markers.
constexpr double FITTED_REACH = 1.0;
// The residual scale leaves out the largest differences when they stand more than this many
// times beyond the next one, and at most a tenth of them (at least two: a point's difference
// from the fit and from least squares).
constexpr double OUTLIER_FACTOR = 3.0;
// Curves closer than this many pixels everywhere are one curve to the eye.
constexpr double SAME_CURVE_PIXELS = 1.0;
// Significant digits of the figures, as the report prints its values.
constexpr int FIGURE_DIGITS = FIELD_DIGITS;
// The least-squares column's room, from the fit's column to the box's right edge.
constexpr double REFERENCE_COLUMN_WIDTH = 110 - TEXT_GAP;
constexpr double LARGEST = std::numeric_limits<double>::max();

std::string power_name(int k) {
    std::string text = "X";
    return text += superscript(k);
}

std::string escaped(std::string_view shown) {
    return xml_text(shown);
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
    // -1 below the panel, 1 above it, 0 within.
    int side(double value) const {
        const double fraction = axis_fraction(*y, value);
        if (fraction > 1.0) return 1;
        if (fraction < 0.0) return -1;
        return 0;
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
        const double top = axes.top() - CLIP_MARGIN;
        const double bottom = axes.bottom() + CLIP_MARGIN;
        // A piece from beyond one edge to beyond the other is a jump the samples cannot
        // follow (a pole, or a crossing steeper than one sample): drawn, it would look like an
        // asymptote across the panel.
        if (have_previous &&
            ((previous_y < top && y > bottom) || (previous_y > bottom && y < top))) {
            lift();
        }
        if (!have_previous) {
            have_previous = true;
            previous_x = x;
            previous_y = y;
            pen_at_previous = false;
            return;
        }
        // The part of the piece between the two cut lines.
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

// Calls sample(x) for every X at which a curve over low..high is sampled, and lift() where
// the pen must be lifted. With a negative power the curve runs towards the pole at X = 0 on
// each side by halvings of the last sample's X, but no nearer than gap: within a pixel or two
// of the pole the curve is steeper than the pixels can show, and drawn there the two sides
// would join into one line that looks like an asymptote. The pen is lifted across the gap.
template <typename sample_function, typename lift_function>
void for_each_sample(bool pole, double gap, double low, double high, sample_function sample,
                     lift_function lift) {
    double last = 0.0;  // last sample's X outside the gap, or 0 before the first one
    bool after_pole = false;
    for (int i = 0; i <= CURVE_SAMPLES; ++i) {
        const double t = static_cast<double>(i) / CURVE_SAMPLES;
        const double x = i == CURVE_SAMPLES ? high : low * (1.0 - t) + high * t;
        if (pole) {
            const bool in_gap = std::fabs(x) < gap;
            const bool crossed = last != 0.0 && (in_gap || (x < 0.0) != (last < 0.0));
            if (crossed) {
                for (int h = 1; h <= POLE_HALVINGS; ++h) {
                    const double nearer = std::ldexp(last, -h);
                    if (std::fabs(nearer) < gap) break;
                    sample(nearer);
                }
                lift();
                last = 0.0;
                after_pole = true;
            }
            if (in_gap) {
                after_pole = true;
                continue;
            }
            if (after_pole) {
                for (int h = POLE_HALVINGS; h >= 1; --h) {
                    const double nearer = std::ldexp(x, -h);
                    if (std::fabs(nearer) >= gap) sample(nearer);
                }
                after_pole = false;
            }
            last = x;
        }
        sample(x);
    }
}

// How near a curve is drawn to the pole at X = 0: POLE_GAP_PIXELS, in X.
double pole_gap(const panel_axes& axes) {
    return (axes.x->high / 2 - axes.x->low / 2) / axes.box.width * (2 * POLE_GAP_PIXELS);
}

// The powers of X at the samples of a panel's curves, each worked out once: every curve of
// the panel samples the same X in the same order. A sample that is not the one met at its
// place before has its powers worked out anew, so the values never depend on that order.
struct sampled_powers {
    int min_index;
    int term_count;
    std::vector<double> x;       // the samples, in the order met
    std::vector<double> powers;  // term_count powers of each sample, lowest first
    std::size_t next = 0;        // the place of the next sample of the curve being drawn

    // Starts a curve.
    void rewind() {
        next = 0;
    }
    // The powers of the curve's next sample x.
    const double* at(double value) {
        const auto count = static_cast<std::size_t>(term_count);
        if (next == x.size()) {
            x.push_back(value);
            powers.resize(powers.size() + count);
        } else if (std::memcmp(&x[next], &value, sizeof value) == 0) {
            return &powers[next++ * count];
        } else {
            x[next] = value;
        }
        double* own = &powers[next++ * count];
        for (int j = 0; j < term_count; ++j) own[j] = exact_power(value, min_index + j);
        return own;
    }
    // model_value at the sample whose powers these are: the same sum in the same order.
    double model_value(const double* coefficients, const double* of_x) const {
        double sum = 0.0;
        for (int j = term_count - 1; j >= 0; --j) sum += coefficients[j] * of_x[j];
        return sum;
    }
};

// The model curve of the coefficients over low..high, as SVG path data.
std::string curve_data(const panel_axes& axes, const double* coefficients, sampled_powers& powers,
                       double low, double high) {
    curve_path path{axes, {}};
    powers.rewind();
    for_each_sample(
        powers.min_index < 0, pole_gap(axes), low, high,
        [&](double x) {
            const double y = powers.model_value(coefficients, powers.at(x));
            if (!std::isfinite(y)) {
                path.lift();
                return;
            }
            path.add(axes.px(x), axes.py(y));
        },
        [&] { path.lift(); });
    return path.d;
}

// Whether the two curves are drawn within SAME_CURVE_PIXELS of each other wherever either
// shows in the panel.
bool same_curve(const panel_axes& axes, const double* a, const double* b, sampled_powers& powers,
                double low, double high) {
    bool same = true;
    powers.rewind();
    for_each_sample(
        powers.min_index < 0, pole_gap(axes), low, high,
        [&](double x) {
            const double* of_x = powers.at(x);
            const double ya = powers.model_value(a, of_x);
            const double yb = powers.model_value(b, of_x);
            if (!std::isfinite(ya) && !std::isfinite(yb)) return;
            if (!std::isfinite(ya) || !std::isfinite(yb)) {
                same = false;
                return;
            }
            const int side_a = axes.side(ya);
            const int side_b = axes.side(yb);
            if (side_a != 0 && side_a == side_b) return;
            if (std::fabs(axes.py(ya) - axes.py(yb)) > SAME_CURVE_PIXELS) same = false;
        },
        [] {});
    return same;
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

// One line of text; anchor "start", "middle" or "end"; shown is UTF-8 not yet escaped.
void write_text(svg_writer& svg, double x, double y, double size, std::string_view anchor,
                std::string_view shown, std::string_view extra = "") {
    svg << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << '"';
    if (anchor != "start") svg << " text-anchor=\"" << anchor << '"';
    svg << extra << '>' << escaped(shown) << "</text>\n";
}

// An axis of X that fits its labels: as many ticks as leave TEXT_GAP between neighbours.
axis_scale x_axis_for(double low, double high, double width) {
    axis_scale axis{};
    for (int ticks = X_TICKS; ticks >= 2; --ticks) {
        axis = make_axis(low, high, ticks);
        bool apart = true;
        for (int i = 0; i + 1 < axis.tick_count; ++i) {
            const double distance = (axis_fraction(axis, axis.ticks[i + 1].value) -
                                     axis_fraction(axis, axis.ticks[i].value)) *
                                    width;
            const double needed = text_width(axis.ticks[i].label, TICK_FONT) / 2 +
                                  text_width(axis.ticks[i + 1].label, TICK_FONT) / 2 + TEXT_GAP;
            if (distance < needed) apart = false;
        }
        if (apart) break;
    }
    return axis;
}

// Grid lines at the ticks of both axes, the Y tick labels left of the panel, and the X tick
// labels below it when asked.
void write_grid(svg_writer& svg, const panel_axes& axes, bool x_labels) {
    svg << "<g stroke=\"#e4e4e4\">\n";
    for (int i = 0; i < axes.x->tick_count; ++i) {
        const double x = axes.px(axes.x->ticks[i].value);
        svg << "<line x1=\"" << x << "\" y1=\"" << axes.top() << "\" x2=\"" << x << "\" y2=\""
            << axes.bottom() << "\"/>\n";
    }
    for (int i = 0; i < axes.y->tick_count; ++i) {
        const double y = axes.py(axes.y->ticks[i].value);
        svg << "<line x1=\"" << axes.left() << "\" y1=\"" << y << "\" x2=\"" << axes.right()
            << "\" y2=\"" << y << "\"/>\n";
    }
    svg << "</g>\n<g font-size=\"" << TICK_FONT << "\" fill=\"#202020\" text-anchor=\"end\">\n";
    for (int i = 0; i < axes.y->tick_count; ++i) {
        const double y = axes.py(axes.y->ticks[i].value);
        svg << "<text x=\"" << axes.left() - 6 << "\" y=\"" << y + 4 << "\">"
            << escaped(axes.y->ticks[i].label) << "</text>\n";
    }
    svg << "</g>\n";
    if (!x_labels) return;
    svg << "<g font-size=\"" << TICK_FONT << "\" fill=\"#202020\" text-anchor=\"middle\">\n";
    for (int i = 0; i < axes.x->tick_count; ++i) {
        svg << "<text x=\"" << axes.px(axes.x->ticks[i].value) << "\" y=\"" << axes.bottom() + 16
            << "\">" << escaped(axes.x->ticks[i].label) << "</text>\n";
    }
    svg << "</g>\n";
}

// A marker at the panel's edge pointing outwards, for a value above (side 1) or below (-1).
void write_edge_marker(svg_writer& svg, const panel_axes& axes, double x, int side) {
    const double edge = side > 0 ? axes.top() : axes.bottom();
    const double base = edge + side * 7.0;
    svg << "<path d=\"M" << x << ' ' << edge << "L" << x - 4 << ' ' << base << "L" << x + 4 << ' '
        << base << "Z\"/>\n";
}

// Draws each value as a circle inside the panel, or as an edge marker outside it; counts the
// markers above and below.
void write_values(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                  int count, double radius, int& above, int& below) {
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) continue;
        const int side = axes.side(y[p]);
        if (side != 0) {
            (side > 0 ? above : below) += 1;
            write_edge_marker(svg, axes, axes.px(x[p]), side);
            continue;
        }
        svg << "<circle cx=\"" << axes.px(x[p]) << "\" cy=\"" << axes.py(y[p]) << "\" r=\""
            << radius << "\"/>\n";
    }
}

// Limits of the main panel's values: the given Y, widened to the fitted values that lie within
// FITTED_REACH Y ranges beyond them.
void main_range(const parsed_report& report, const report_analysis& analysis, double& low,
                double& high) {
    low = analysis.y_low;
    high = analysis.y_high;
    if (!(low <= high)) {
        low = 0.0;
        high = 1.0;
    }
    const double span = high / 2 - low / 2;
    const double lowest = std::fmax(-LARGEST, low - 2 * FITTED_REACH * span);
    const double highest = std::fmin(LARGEST, high + 2 * FITTED_REACH * span);
    for (int p = 0; p < report.point_count; ++p) {
        const double value = report.fitted[p];
        if (value >= lowest && value <= highest) {
            low = std::fmin(low, value);
            high = std::fmax(high, value);
        }
    }
}

// Half the height of the residual panel's scale: the largest difference, unless at most a
// tenth of them stand more than OUTLIER_FACTOR times beyond the rest; those are left out.
double residual_limit(const double* fit, const double* reference, int count, bool with_reference) {
    double sizes[2 * MAX_POINTS];
    int n = 0;
    for (int p = 0; p < count; ++p) {
        if (std::isfinite(fit[p])) sizes[n++] = std::fabs(fit[p]);
        if (with_reference && std::isfinite(reference[p])) sizes[n++] = std::fabs(reference[p]);
    }
    if (n == 0) return 0.0;
    std::sort(sizes, sizes + n, [](double a, double b) { return a > b; });
    const int most_left_out = std::max(2, n / 10);
    for (int k = 0; k < most_left_out && k + 1 < n; ++k) {
        if (sizes[k + 1] > 0.0 && sizes[k] > OUTLIER_FACTOR * sizes[k + 1]) return sizes[k + 1];
    }
    return sizes[0];
}

// "3 fitted values above, 1 below": what the edge markers of one kind stand for.
std::string marker_count(int above, int below, std::string_view one, std::string_view many) {
    std::string text;
    const auto part = [&](int count, std::string_view where, bool named) {
        if (count == 0) return;
        if (!text.empty()) text += ", ";
        text += std::to_string(count);
        if (named) {
            text += ' ';
            text += count == 1 ? one : many;
        }
        text += ' ';
        text += where;
    };
    part(above, "above", true);
    part(below, "below", above == 0);
    return text;
}

// The notes above a panel: the axis's power of ten at the left, the counts of the edge
// markers at the right.
void write_panel_notes(svg_writer& svg, const panel_axes& axes, const std::string& counts) {
    const double baseline = axes.top() - 7;
    double used = axes.left();
    if (axes.y->scaled) {
        const std::string power = power_of_ten_text(axes.y->power);
        write_text(svg, axes.left(), baseline, NOTE_FONT, "start", power);
        used += text_width(power, NOTE_FONT) + TEXT_GAP;
    }
    if (!counts.empty()) {
        write_text(svg, axes.right(), baseline, NOTE_FONT, "end",
                   shortened_to_width(counts, axes.right() - used, NOTE_FONT));
    }
}

// A text rotated to run upwards, centred on the panel's height, left of the tick labels.
void write_vertical_title(svg_writer& svg, const picture_box& box, std::string_view shown) {
    svg << "<text transform=\"translate(" << 16 << ' ' << box.top + box.height / 2
        << ") rotate(-90)\" font-size=\"" << AXIS_TITLE_FONT
        << "\" text-anchor=\"middle\" fill=\"#202020\">"
        << escaped(shortened_to_width(shown, box.height, AXIS_TITLE_FONT)) << "</text>\n";
}

void write_legend(svg_writer& svg, bool curves_coincide, bool markers) {
    const picture_box& box = LEGEND_BOX;
    write_frame(svg, box);
    const double mark = box.left + 18;
    const double text = box.left + 40;
    constexpr double STEP = 17;
    double row = box.top + 16;
    svg << "<g font-size=\"" << LEGEND_FONT << "\" fill=\"#202020\">\n";
    const char* const LABELS[] = {
        "given points (X-given, Y-given)",
        "fitted values (Y-calculated)",
        "model from the report\u2019s coefficients",
        curves_coincide ? "least squares, same powers: on the model" : "least squares, same powers",
        "difference Y-given \u2212 Y-calculated",
        "difference from least squares",
        "beyond the panel\u2019s edge (counted above it)"};
    for (const char* label : LABELS) {
        if (!markers && label == LABELS[6]) break;
        svg << "<text x=\"" << text << "\" y=\"" << row + 4 << "\">" << escaped(label)
            << "</text>\n";
        row += STEP;
    }
    svg << "</g>\n";
    row = box.top + 16;
    svg << "<circle cx=\"" << mark << "\" cy=\"" << row << "\" r=\"3.5\" fill=\"" << POINT_COLOUR
        << "\"/>\n";
    row += STEP;
    svg << "<rect x=\"" << mark - 3 << "\" y=\"" << row - 3
        << "\" width=\"6\" height=\"6\" fill=\"none\" stroke=\"" << FITTED_COLOUR
        << "\" stroke-width=\"1.5\"/>\n";
    row += STEP;
    svg << "<line x1=\"" << mark - 12 << "\" y1=\"" << row << "\" x2=\"" << mark + 12 << "\" y2=\""
        << row << "\" stroke=\"" << CURVE_COLOUR << "\" stroke-width=\"2\"/>\n";
    row += STEP;
    svg << "<line x1=\"" << mark - 12 << "\" y1=\"" << row << "\" x2=\"" << mark + 12 << "\" y2=\""
        << row << "\" stroke=\"" << REFERENCE_COLOUR
        << "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n";
    row += STEP;
    svg << "<line x1=\"" << mark << "\" y1=\"" << row + 6 << "\" x2=\"" << mark << "\" y2=\""
        << row - 4 << "\" stroke=\"" << POINT_COLOUR << "\"/><circle cx=\"" << mark << "\" cy=\""
        << row - 4 << "\" r=\"2.5\" fill=\"" << POINT_COLOUR << "\"/>\n";
    row += STEP;
    svg << "<circle cx=\"" << mark << "\" cy=\"" << row << "\" r=\"2.5\" fill=\"none\" stroke=\""
        << REFERENCE_COLOUR << "\"/>\n";
    if (markers) {
        row += STEP;
        svg << "<path d=\"M" << mark - 6 << ' ' << row - 4 << "l-4 7h8z\" fill=\"" << FITTED_COLOUR
            << "\"/><path d=\"M" << mark + 6 << ' ' << row + 4 << "l-4 -7h8z\" fill=\""
            << POINT_COLOUR << "\"/>\n";
    }
}

// The lines below the figures: which values the reference was fitted to, the points the
// reader left out, and the least-squares warnings in a few words, as many as the space holds.
void write_reference_notes(svg_writer& svg, const report_analysis& analysis) {
    std::vector<std::string> notes;
    notes.push_back(analysis.full_precision
                        ? "Least squares fitted to the data file's values"
                        : "Least squares fitted to the report's 7-digit values");
    if (analysis.left_out > 0) notes.push_back(left_out_text(analysis.left_out));
    for (std::string& warning : least_squares_short_warnings(analysis.reference)) {
        notes.push_back("\u26a0 " + warning);
    }
    const picture_box& box = NOTES_BOX;
    constexpr double STEP = 13;
    const int room = static_cast<int>(box.height / STEP);
    svg << "<g font-size=\"" << NOTE_FONT << "\" fill=\"#202020\">\n";
    double row = box.top + 11;
    for (std::size_t i = 0; i < notes.size() && static_cast<int>(i) < room; ++i) {
        std::string text = notes[i];
        if (static_cast<int>(i) == room - 1 && notes.size() > i + 1) {
            text = "\u2026 and " + std::to_string(notes.size() - i) + " more notes";
        }
        svg << "<text x=\"" << box.left + 10 << "\" y=\"" << row << "\">" << escaped(text)
            << "</text>\n";
        row += STEP;
    }
    svg << "</g>\n";
}

void write_figures_box(svg_writer& svg, const parsed_report& report,
                       const report_analysis& analysis) {
    const picture_box& box = FIGURES_BOX;
    write_frame(svg, box);
    const double label = box.left + 10;
    const double reference_column = box.left + box.width - 10;
    const double fit_column = reference_column - 110;
    const bool ok = analysis.reference.ok;
    const fit_figures& a = analysis.fit;
    const fit_figures& b = analysis.reference_figures;

    const auto other = [&](double value) {
        return ok ? figure_text(value) : std::string("\u2014");
    };

    double row = box.top + 18;
    constexpr double STEP = 15;
    svg << "<g font-size=\"" << FIGURES_FONT << "\" fill=\"#202020\">\n";
    const auto line = [&](const std::string& name, const std::string& fit,
                          const std::string& reference, bool bold = false) {
        const std::string_view weight = bold ? " font-weight=\"bold\"" : "";
        svg << "<text x=\"" << label << "\" y=\"" << row << '"' << weight << '>' << escaped(name)
            << "</text>";
        if (!fit.empty()) {
            svg << "<text x=\"" << fit_column << "\" y=\"" << row << "\" text-anchor=\"end\""
                << weight << '>' << escaped(fit) << "</text>";
        }
        if (!reference.empty()) {
            svg << "<text x=\"" << reference_column << "\" y=\"" << row << "\" text-anchor=\"end\""
                << weight << '>' << escaped(reference) << "</text>";
        }
        svg << '\n';
        row += STEP;
    };
    line("Figures", "this fit", "least squares", true);
    line("mean deviation", figure_text(a.mean_deviation), other(b.mean_deviation));
    line("rms difference", figure_text(a.rms_difference), other(b.rms_difference));
    line("largest difference", figure_text(a.largest_difference), other(b.largest_difference));
    line("\u2003at point", std::to_string(a.largest_point + 1),
         ok ? std::to_string(b.largest_point + 1) : std::string("\u2014"));
    line("\u2003with X", figure_text(a.largest_x), other(b.largest_x));
    line("R\u00b2", figure_text(a.r_squared), other(b.r_squared));
    row += 6;
    line("Coefficients", "", "", true);
    for (int j = 0; j < report.term_count; ++j) {
        std::string name(1, static_cast<char>('a' + j));
        name += " (" + power_name(report.min_index + j) + ")";
        line(name, figure_text(report.coefficients[j]),
             ok ? coefficient_with_error_text(analysis.reference.coefficients[j],
                                              analysis.reference.standard_errors[j],
                                              REFERENCE_COLUMN_WIDTH)
                : std::string("\u2014"));
    }
    if (ok && analysis.reference.rank < report.term_count) {
        line("rank of the powers", "", std::to_string(analysis.reference.rank));
    }
    svg << "</g>\n";
}

std::string powers_text(const parsed_report& report, bool superscripts) {
    const auto name = [&](int k) {
        return superscripts ? power_name(k) : "X^" + std::to_string(k);
    };
    if (report.min_index == report.max_index) return "power " + name(report.min_index) + " only";
    return "powers " + name(report.min_index) + " to " + name(report.max_index);
}

// The value rounded to digits significant digits, as a double.
double rounded(double value, int digits) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    double result = value;
    std::from_chars(buffer, end, result);
    return result;
}

// 1% of the Y range in as few digits (2 at least) as make it compare with the mean deviation
// as shown the way the exact values compare.
std::string threshold_text(double mean_deviation, double threshold, bool within) {
    const double shown_deviation = rounded(mean_deviation, FIGURE_DIGITS);
    for (int digits = 2; digits < FIGURE_DIGITS; ++digits) {
        if ((shown_deviation < rounded(threshold, digits)) == within) {
            return number_text(threshold, digits);
        }
    }
    return number_text(threshold, FIGURE_DIGITS);
}

// "mean deviation 0.0090729; 1% of the Y range is 0.0018: not within"
std::string verdict_text(const parsed_report& report, const report_analysis& analysis) {
    const double threshold = (analysis.y_high - analysis.y_low) / 100;
    std::string text = "mean deviation " + number_text(report.mean_deviation, FIGURE_DIGITS);
    if (std::isfinite(threshold)) {
        text += "; 1% of the Y range is " +
                threshold_text(report.mean_deviation, threshold, analysis.within_one_percent);
    }
    text += analysis.within_one_percent ? ": within" : ": not within";
    return text;
}

std::string description(std::string_view name, const parsed_report& report,
                        const report_analysis& analysis) {
    std::string text = "Picture of a curvfit report for the data file ";
    text += name;
    text += ": " + std::to_string(report.point_count) +
            (report.point_count == 1 ? " point" : " points");
    const auto shown = [](double value) { return number_text(value, FIGURE_DIGITS); };
    text += ", " + powers_text(report, false) + ", " + std::to_string(report.iteration_count) +
            " iterations, " + verdict_text(report, analysis) +
            ". This fit: root-mean-square difference " + shown(analysis.fit.rms_difference) +
            ", largest difference " + shown(analysis.fit.largest_difference) + " at point " +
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
    text += analysis.full_precision ? " Least squares fitted to the data file's values."
                                    : " Least squares fitted to the report's 7-digit values.";
    if (analysis.left_out > 0) text += " " + left_out_text(analysis.left_out) + ".";
    for (const std::string& warning : least_squares_warnings(analysis.reference)) {
        text += " Warning: " + warning + ".";
    }
    return text;
}

}  // namespace

void write_picture(std::ostream& stream, const parsed_report& report,
                   const report_analysis& analysis, const picture_texts& texts) {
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
    const axis_scale x_axis = x_axis_for(x_low, x_high, MAIN_PANEL.width);
    double y_low = 0.0;
    double y_high = 0.0;
    main_range(report, analysis, y_low, y_high);
    const axis_scale y_axis = make_axis(y_low, y_high, Y_TICKS);

    double fit_difference[MAX_POINTS];
    double reference_difference[MAX_POINTS];
    for (int p = 0; p < report.point_count; ++p) {
        fit_difference[p] = report.y[p] - report.fitted[p];
        reference_difference[p] = report.y[p] - analysis.reference_fitted[p];
    }
    double limit = residual_limit(fit_difference, reference_difference, report.point_count,
                                  analysis.reference.ok);
    if (!(limit > 0.0)) limit = std::fmax((y_high / 2 - y_low / 2) / 50, 1e-290);
    limit = std::fmin(limit, LARGEST / 2);
    const axis_scale residual_axis = make_axis(-limit, limit, RESIDUAL_TICKS);
    const panel_axes main{MAIN_PANEL, &x_axis, &y_axis};
    const panel_axes residual{RESIDUAL_PANEL, &x_axis, &residual_axis};

    const std::string name = shown_text(report.data_file_name);
    svg_writer svg;
    svg.out.reserve(1 << 16);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << PICTURE_WIDTH << "\" height=\""
        << PICTURE_HEIGHT << "\" viewBox=\"0 0 " << PICTURE_WIDTH << ' ' << PICTURE_HEIGHT
        << "\" role=\"img\" aria-labelledby=\"title desc\" "
           "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
    const std::string own_title = shown_text(texts.title);
    svg << "<title id=\"title\">"
        << escaped(own_title.empty() ? "curvfit fit of " + name : own_title + " (" + name + ")")
        << "</title>\n";
    svg << "<desc id=\"desc\">" << escaped(description(name, report, analysis)) << "</desc>\n";
    svg << "<defs>\n";
    write_clip(svg, "main-panel", MAIN_PANEL);
    write_clip(svg, "residual-panel", RESIDUAL_PANEL);
    svg << "</defs>\n";
    svg << "<rect width=\"" << PICTURE_WIDTH << "\" height=\"" << PICTURE_HEIGHT
        << "\" fill=\"#ffffff\"/>\n";

    // Title and verdict, each on one line that ends inside the picture.
    const double text_left = MAIN_PANEL.left;
    const double text_room = LEGEND_BOX.left + LEGEND_BOX.width - text_left;
    std::string subtitle = powers_text(report, true) + " \u00b7 " +
                           std::to_string(report.iteration_count) + " iterations \u00b7 " +
                           verdict_text(report, analysis);
    if (own_title.empty()) {
        const std::string start = "curvfit fit of ";
        svg << "<text x=\"" << text_left << "\" y=\"" << TITLE_BASELINE << "\" font-size=\""
            << TITLE_FONT << "\" font-weight=\"bold\" fill=\"#202020\">" << escaped(start)
            << escaped(fitted_file_name(name, text_room - text_width(start, TITLE_FONT, true),
                                        TITLE_FONT, true))
            << "</text>\n";
    } else {
        svg << "<text x=\"" << text_left << "\" y=\"" << TITLE_BASELINE << "\" font-size=\""
            << TITLE_FONT << "\" font-weight=\"bold\" fill=\"#202020\">"
            << escaped(shortened_to_width(own_title, text_room, TITLE_FONT, true)) << "</text>\n";
        const std::string rest = " \u00b7 " + subtitle;
        subtitle =
            fitted_file_name(name, text_room - text_width(rest, SUBTITLE_FONT), SUBTITLE_FONT) +
            rest;
    }
    write_text(svg, text_left, SUBTITLE_BASELINE, SUBTITLE_FONT, "start",
               shortened_to_width(subtitle, text_room, SUBTITLE_FONT), " fill=\"#202020\"");

    // The main panel.
    write_grid(svg, main, false);
    sampled_powers powers{report.min_index, report.term_count, {}, {}};
    const bool coincide =
        analysis.reference.ok && same_curve(main, report.coefficients,
                                            analysis.reference.coefficients, powers, x_low, x_high);
    // The model curve and the fitted values, the given points over them, and the dashed
    // least-squares curve over the points, which it often follows closely.
    svg << "<g clip-path=\"url(#main-panel)\" fill=\"none\">\n";
    svg << "<path stroke=\"" << CURVE_COLOUR << "\" stroke-width=\"2\" d=\""
        << curve_data(main, report.coefficients, powers, x_low, x_high) << "\"/>\n";
    int fitted_above = 0;
    int fitted_below = 0;
    svg << "<g stroke=\"" << FITTED_COLOUR << "\" stroke-width=\"1.5\">\n";
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        if (main.side(report.fitted[p]) != 0) continue;
        svg << "<rect x=\"" << main.px(report.x[p]) - 3 << "\" y=\""
            << main.py(report.fitted[p]) - 3 << "\" width=\"6\" height=\"6\"/>\n";
    }
    svg << "</g>\n<g fill=\"" << POINT_COLOUR << "\" stroke=\"none\">\n";
    int ignored = 0;
    write_values(svg, main, report.x, report.y, report.point_count, 3.5, ignored, ignored);
    svg << "</g>\n";
    if (analysis.reference.ok) {
        svg << "<path stroke=\"" << REFERENCE_COLOUR
            << "\" stroke-width=\"2\" stroke-dasharray=\"6 4\" d=\""
            << curve_data(main, analysis.reference.coefficients, powers, x_low, x_high) << "\"/>\n";
    }
    svg << "</g>\n";
    svg << "<g fill=\"" << FITTED_COLOUR << "\">\n";
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        const int side = main.side(report.fitted[p]);
        if (side == 0) continue;
        (side > 0 ? fitted_above : fitted_below) += 1;
        write_edge_marker(svg, main, main.px(report.x[p]), side);
    }
    svg << "</g>\n";
    write_frame(svg, MAIN_PANEL);
    write_panel_notes(svg, main,
                      marker_count(fitted_above, fitted_below, "fitted value", "fitted values"));
    write_vertical_title(svg, MAIN_PANEL,
                         texts.y_label.empty() ? std::string("Y") : shown_text(texts.y_label));

    // The residual panel: a stem from 0 to each difference within the panel.
    write_grid(svg, residual, true);
    svg << "<g clip-path=\"url(#residual-panel)\">\n";
    const double zero = residual.py(0.0);
    svg << "<line x1=\"" << residual.left() << "\" y1=\"" << zero << "\" x2=\"" << residual.right()
        << "\" y2=\"" << zero << "\" stroke=\"#808080\"/>\n";
    svg << "<g stroke=\"" << POINT_COLOUR << "\">\n";
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(fit_difference[p])) continue;
        const double x = residual.px(report.x[p]);
        const int side = residual.side(fit_difference[p]);
        const double end = side > 0   ? residual.top() + 7
                           : side < 0 ? residual.bottom() - 7
                                      : residual.py(fit_difference[p]);
        svg << "<line x1=\"" << x << "\" y1=\"" << zero << "\" x2=\"" << x << "\" y2=\"" << end
            << "\"/>\n";
    }
    svg << "</g>\n</g>\n";
    int fit_above = 0;
    int fit_below = 0;
    int reference_above = 0;
    int reference_below = 0;
    svg << "<g fill=\"" << POINT_COLOUR << "\">\n";
    write_values(svg, residual, report.x, fit_difference, report.point_count, 2.5, fit_above,
                 fit_below);
    svg << "</g>\n";
    if (analysis.reference.ok) {
        svg << "<g fill=\"none\" stroke=\"" << REFERENCE_COLOUR << "\">\n";
        write_values(svg, residual, report.x, reference_difference, report.point_count, 2.5,
                     reference_above, reference_below);
        svg << "</g>\n";
    }
    write_frame(svg, RESIDUAL_PANEL);
    std::string residual_counts = marker_count(fit_above, fit_below, "difference", "differences");
    const std::string reference_counts = marker_count(
        reference_above, reference_below, "least-squares difference", "least-squares differences");
    if (!reference_counts.empty()) {
        if (!residual_counts.empty()) residual_counts += "; ";
        residual_counts += reference_counts;
    }
    write_panel_notes(svg, residual, residual_counts);
    write_vertical_title(svg, RESIDUAL_PANEL, "difference");

    // The X axis's title below the tick labels, and its power of ten at its right end.
    const double x_title_baseline = RESIDUAL_PANEL.top + RESIDUAL_PANEL.height + 38;
    const double middle = MAIN_PANEL.left + MAIN_PANEL.width / 2.0;
    double x_title_room = MAIN_PANEL.width;
    if (x_axis.scaled) {
        const std::string power = power_of_ten_text(x_axis.power);
        write_text(svg, residual.right(), x_title_baseline, NOTE_FONT, "end", power);
        x_title_room = 2 * (residual.right() - text_width(power, NOTE_FONT) - TEXT_GAP - middle);
    }
    write_text(
        svg, middle, x_title_baseline, AXIS_TITLE_FONT, "middle",
        shortened_to_width(texts.x_label.empty() ? std::string("X") : shown_text(texts.x_label),
                           x_title_room, AXIS_TITLE_FONT),
        " fill=\"#202020\"");

    write_legend(
        svg, coincide,
        fitted_above + fitted_below + fit_above + fit_below + reference_above + reference_below >
            0);
    write_figures_box(svg, report, analysis);
    write_reference_notes(svg, analysis);
    svg << "</svg>\n";
    stream << svg.out;
}

}  // namespace curvfit
