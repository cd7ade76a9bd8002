// SPDX-License-Identifier: MIT
// The picture's curves, sampled, broken at the pole and cut at the panel's edges.
#include "picture/curve_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "fit/exact_power.h"
#include "picture/common_log.h"

namespace curvfit {
namespace {

// Samples of a curve across the X range, and halvings towards a pole at X = 0 on each side.
constexpr int CURVE_SAMPLES = 480;
constexpr int POLE_HALVINGS = 40;
// Pixels on each side of a pole where no curve is drawn.
constexpr double POLE_GAP_PIXELS = 1.5;
// A curve is cut this many pixels beyond its panel; the clip path hides the rest of its width.
constexpr double CLIP_MARGIN = 2.0;
// Curves closer than this many pixels everywhere are one curve to the eye.
constexpr double SAME_CURVE_PIXELS = 1.0;

// The even samples from low to high, by their logarithms on a logarithmic axis, the ends
// exactly low and high.
std::vector<double> even_samples(const axis_scale& axis, double low, double high) {
    std::vector<double> samples;
    const bool logarithmic = axis.logarithmic && low > 0.0;
    const double from = logarithmic ? common_log(low) : low;
    const double to = logarithmic ? common_log(high) : high;
    for (int i = 0; i <= CURVE_SAMPLES; ++i) {
        const double t = static_cast<double>(i) / CURVE_SAMPLES;
        const double at = from * (1.0 - t) + to * t;
        const double x = i == 0 ? low : i == CURVE_SAMPLES ? high : logarithmic ? ten_to(at) : at;
        samples.push_back(std::clamp(x, low, high));
    }
    return samples;
}

// The finite data X within low..high, ascending, each once.
std::vector<double> data_samples(const double* data_x, int count, double low, double high) {
    std::vector<double> samples;
    for (int p = 0; p < count; ++p) {
        if (std::isfinite(data_x[p]) && data_x[p] >= low && data_x[p] <= high) {
            samples.push_back(data_x[p]);
        }
    }
    std::sort(samples.begin(), samples.end());
    samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
    return samples;
}

// How near a curve is drawn to the pole at X = 0: POLE_GAP_PIXELS, in X.
double pole_gap(const panel_axes& axes) {
    return (axes.x->high / 2 - axes.x->low / 2) / axes.box.width * (2 * POLE_GAP_PIXELS);
}

// The gap about the pole on each side: gap, narrowed to the data X nearest the pole, which is
// sampled like every data X.
void side_gaps(double gap, const std::vector<double>& data, double& below, double& above) {
    below = gap;
    above = gap;
    for (double x : data) {
        if (x < 0.0) below = std::fmin(below, -x);
        if (x > 0.0) above = std::fmin(above, x);
    }
}

}  // namespace

curve_samples::curve_samples(const panel_axes& axes, int min_index, int term_count, double low,
                             double high, const double* data_x, int data_count)
    : min_index_(min_index), term_count_(term_count) {
    const std::vector<double> data = data_samples(data_x, data_count, low, high);
    std::vector<double> merged = even_samples(*axes.x, low, high);
    merged.insert(merged.end(), data.begin(), data.end());
    std::sort(merged.begin(), merged.end());
    const bool pole = min_index < 0;
    const bool both_sides = pole && low < 0.0 && high > 0.0;
    double gap_below = 0.0;
    double gap_above = 0.0;
    side_gaps(pole_gap(axes), data, gap_below, gap_above);
    double last = 0.0;  // the last sample's X outside the gap, or 0 before the first one
    bool lift = false;
    bool after_pole = false;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const double x = merged[i];
        if (!x_.empty() && x == x_.back()) continue;
        if (both_sides) {
            const double gap = x < 0.0 ? gap_below : gap_above;
            const bool in_gap = std::fabs(x) < gap;
            const bool crossed = last != 0.0 && (in_gap || (x < 0.0) != (last < 0.0));
            if (crossed) {
                const double last_gap = last < 0.0 ? gap_below : gap_above;
                for (int h = 1; h <= POLE_HALVINGS; ++h) {
                    const double nearer = std::ldexp(last, -h);
                    if (std::fabs(nearer) < last_gap) break;
                    add(nearer, false);
                }
                lift = true;
                last = 0.0;
                after_pole = true;
            }
            if (in_gap) continue;
            if (after_pole) {
                for (int h = POLE_HALVINGS; h >= 1; --h) {
                    const double nearer = std::ldexp(x, -h);
                    if (std::fabs(nearer) >= gap) {
                        add(nearer, lift);
                        lift = false;
                    }
                }
                after_pole = false;
            }
            last = x;
        } else if (pole && low > 0.0 && x_.size() == 1) {
            // From low towards the first sample after it: the curve is steepest near the pole.
            for (int h = POLE_HALVINGS; h >= 1; --h) add(low + std::ldexp(x - low, -h), false);
        } else if (pole && high < 0.0 && x == high && !x_.empty()) {
            const double before = x_.back();
            for (int h = 1; h <= POLE_HALVINGS; ++h)
                add(high - std::ldexp(high - before, -h), false);
        }
        add(x, lift);
        lift = false;
    }
}

void curve_samples::add(double x, bool lifted) {
    if (!x_.empty() && (x <= x_.back())) return;  // halvings may run into a sample
    x_.push_back(x);
    lifted_.push_back(lifted);
    for (int j = 0; j < term_count_; ++j) powers_.push_back(exact_power(x, min_index_ + j));
}

double curve_samples::model_value(const double* coefficients, std::size_t i) const {
    const double* of_x = powers(i);
    double sum = 0.0;
    for (int j = term_count_ - 1; j >= 0; --j) sum += coefficients[j] * of_x[j];
    return sum;
}

clipped_path::clipped_path(const panel_axes& axes)
    : top_(axes.top() - CLIP_MARGIN), bottom_(axes.bottom() + CLIP_MARGIN) {}

void clipped_path::lift() {
    have_previous_ = false;
    pen_at_previous_ = false;
}

void clipped_path::add(svg_point next) {
    if (!std::isfinite(next.y)) {
        lift();
        return;
    }
    // A piece from beyond one edge to beyond the other is a jump the samples cannot follow (a
    // pole, or a crossing steeper than one sample): drawn, it would look like an asymptote
    // across the panel.
    if (have_previous_ &&
        ((previous_.y < top_ && next.y > bottom_) || (previous_.y > bottom_ && next.y < top_))) {
        lift();
    }
    if (have_previous_) draw_piece(next);
    have_previous_ = true;
    previous_ = next;
}

// The part of the piece from the previous point to next between the two cut lines.
void clipped_path::draw_piece(svg_point next) {
    double enter = 0.0;
    double leave = 1.0;
    if (previous_.y == next.y) {
        if (next.y < top_ || next.y > bottom_) enter = 2.0;
    } else {
        const double a = (top_ - previous_.y) / (next.y - previous_.y);
        const double b = (bottom_ - previous_.y) / (next.y - previous_.y);
        enter = std::fmax(0.0, std::fmin(a, b));
        leave = std::fmin(1.0, std::fmax(a, b));
    }
    if (!(enter <= leave)) {
        pen_at_previous_ = false;
        return;
    }
    if (enter > 0.0 || !pen_at_previous_) path.move_to(along(next, enter));
    path.line_to(along(next, leave));
    pen_at_previous_ = leave == 1.0;
}

svg_point clipped_path::along(svg_point next, double share) const {
    return {previous_.x + (next.x - previous_.x) * share,
            previous_.y + (next.y - previous_.y) * share};
}

svg_path curve_data(const panel_axes& axes, const double* coefficients,
                    const curve_samples& samples) {
    clipped_path clipped(axes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples.lifted_before(i)) clipped.lift();
        const double y = samples.model_value(coefficients, i);
        clipped.add({axes.px(samples.x(i)), std::isfinite(y) ? axes.py(y) : y});
    }
    return std::move(clipped.path);
}

bool same_curve(const panel_axes& axes, const double* a, const double* b,
                const curve_samples& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double ya = samples.model_value(a, i);
        const double yb = samples.model_value(b, i);
        if (!std::isfinite(ya) && !std::isfinite(yb)) continue;
        if (!std::isfinite(ya) || !std::isfinite(yb)) return false;
        const int side_a = axes.side(ya);
        const int side_b = axes.side(yb);
        if (side_a != 0 && side_a == side_b) continue;
        if (std::fabs(axes.py(ya) - axes.py(yb)) > SAME_CURVE_PIXELS) return false;
    }
    return true;
}

bool curve_shows(const panel_axes& axes, const double* coefficients, const curve_samples& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = samples.model_value(coefficients, i);
        if (std::isfinite(y) && axes.side(y) == 0) return true;
    }
    return false;
}

}  // namespace curvfit
