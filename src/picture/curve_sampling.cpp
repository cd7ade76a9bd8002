// SPDX-License-Identifier: MIT
// The picture's curves, sampled, broken at the pole and cut at the panel's edges.
#include "picture/curve_sampling.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "fit/exact_power.h"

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

// A path of straight pieces, lifted wherever the curve leaves the panel or is broken.
class clipped_path {
  public:
    explicit clipped_path(const panel_axes& axes)
        : top_(axes.top() - CLIP_MARGIN), bottom_(axes.bottom() + CLIP_MARGIN) {}

    void lift() {
        have_previous_ = false;
        pen_at_previous_ = false;
    }

    void add(svg_point next) {
        // A piece from beyond one edge to beyond the other is a jump the samples cannot
        // follow (a pole, or a crossing steeper than one sample): drawn, it would look like an
        // asymptote across the panel.
        if (have_previous_ && ((previous_.y < top_ && next.y > bottom_) ||
                               (previous_.y > bottom_ && next.y < top_))) {
            lift();
        }
        if (have_previous_) draw_piece(next);
        have_previous_ = true;
        previous_ = next;
    }

    svg_path path;

  private:
    // The part of the piece from the previous point to next between the two cut lines.
    void draw_piece(svg_point next) {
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

    svg_point along(svg_point next, double share) const {
        return {previous_.x + (next.x - previous_.x) * share,
                previous_.y + (next.y - previous_.y) * share};
    }

    double top_;
    double bottom_;
    bool have_previous_ = false;
    svg_point previous_{0.0, 0.0};
    bool pen_at_previous_ = false;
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

}  // namespace

sampled_powers::sampled_powers(int min_index, int term_count)
    : min_index_(min_index), term_count_(term_count) {}

void sampled_powers::rewind() {
    next_ = 0;
}

const double* sampled_powers::at(double x) {
    const auto count = static_cast<std::size_t>(term_count_);
    if (next_ == x_.size()) {
        x_.push_back(x);
        powers_.resize(powers_.size() + count);
    } else if (std::memcmp(&x_[next_], &x, sizeof x) == 0) {
        return &powers_[next_++ * count];
    } else {
        x_[next_] = x;
    }
    double* own = &powers_[next_++ * count];
    for (int j = 0; j < term_count_; ++j) own[j] = exact_power(x, min_index_ + j);
    return own;
}

double sampled_powers::model_value(const double* coefficients, const double* of_x) const {
    double sum = 0.0;
    for (int j = term_count_ - 1; j >= 0; --j) sum += coefficients[j] * of_x[j];
    return sum;
}

svg_path curve_data(const panel_axes& axes, const double* coefficients, sampled_powers& powers,
                    double low, double high) {
    clipped_path clipped(axes);
    powers.rewind();
    for_each_sample(
        powers.with_pole(), pole_gap(axes), low, high,
        [&](double x) {
            const double y = powers.model_value(coefficients, powers.at(x));
            if (!std::isfinite(y)) {
                clipped.lift();
                return;
            }
            clipped.add({axes.px(x), axes.py(y)});
        },
        [&] { clipped.lift(); });
    return std::move(clipped.path);
}

bool same_curve(const panel_axes& axes, const double* a, const double* b, sampled_powers& powers,
                double low, double high) {
    bool same = true;
    powers.rewind();
    for_each_sample(
        powers.with_pole(), pole_gap(axes), low, high,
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

}  // namespace curvfit
