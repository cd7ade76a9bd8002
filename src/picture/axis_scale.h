// SPDX-License-Identifier: MIT
// Axes of the picture: limits that hug the values, ticks at round values inside them, and one
// notation for all the tick labels of an axis.
#pragma once

#include <string>

#include "picture/common_log.h"

namespace curvfit {

// Most ticks an axis is asked for.
inline constexpr int MAX_TICKS = 8;
// Share of the values' range left free beyond each end, so that no mark sits on the frame.
inline constexpr double AXIS_MARGIN = 0.03;
// The narrowest range an axis spans (narrower ones are widened around their middle): far above
// the smallest doubles, whose few digits could not place ticks.
inline constexpr double NARROWEST_RANGE = 1e-290;

// Most minor ticks of a logarithmic axis: eight within each of its decades.
inline constexpr int MAX_MINOR_TICKS = 8 * (MAX_TICKS + 1);

struct axis_tick {
    double value;
    // The label in the axis's notation: the plain decimal value ("0.25", "−1500") or, on a
    // scaled axis, the mantissa that multiplies 10^power ("2.5" for 2.5e-7 with power -7),
    // less the offset where there is one; every label of a linear axis has as many decimals
    // as its step ("5.00", "5.05", "5.10"). On a logarithmic axis a power of ten ("10⁻³").
    // Negative labels start with U+2212.
    std::string label;
};

struct axis_scale {
    double low;  // where the axis starts and ends: the values' range and a margin
    double high;
    int tick_count;  // 2 to MAX_TICKS, every tick within low..high
    axis_tick ticks[MAX_TICKS];
    // Whether the labels are mantissas of one shared power of ten, shown once at the axis:
    // chosen when some plain label would be longer than six characters besides its sign.
    bool scaled;
    int power;  // the shared decimal exponent when scaled, else 0
    // A round value the labels are told from, shown once at the axis ("+1×10⁶"): chosen
    // where the range is so small beside the values that the labels would need six
    // significant digits or more; 0 when there is none.
    double offset;
    // What the axis shows once besides its labels: the power of ten of a scaled axis, the
    // offset, both ("×10⁻³ +1×10⁶"), or "log scale"; empty when there is nothing to say.
    std::string note;
    // Whether the axis places values by their common logarithm (make_log_axis): then
    // log_low and log_high are the logarithms of its ends, and the minor ticks mark the
    // values between its labelled ones.
    bool logarithmic;
    double log_low;
    double log_high;
    int minor_count;
    double minor[MAX_MINOR_TICKS];
};

// An axis covering low..high (finite, low <= high) and AXIS_MARGIN of their range beyond each
// end, with ticks at the multiples of the smallest step of 1, 2 or 5 times a power of ten that
// gives at most most_ticks (2 to MAX_TICKS) of them inside. A range too narrow for a report's
// 7 digits to tell apart is first widened around its middle. Built from decimal digits and
// correctly rounded conversions only, so the same on every platform, and no step overflows
// for any finite ends.
axis_scale make_axis(double low, double high, int most_ticks);

// An axis covering low..high (both finite and above 0, low <= high) on a logarithmic scale,
// AXIS_MARGIN of its decades beyond each end, with ticks at powers of ten every 1, 2 or 5
// (times a power of ten) decades, at most most_ticks (2 to MAX_TICKS) of them, and minor ticks
// at 2 to 9 times each power of ten when every decade is labelled, else at the decades left
// unlabelled when the step is at most 5 decades. When fewer than two powers of ten lie inside,
// the ticks and labels are a linear axis's (make_axis) over the range, or, for a range too
// narrow for those, every digit times a power of ten; only among the few smallest subnormals,
// where no two such values stand apart, may that leave fewer than two. A single value (or a
// range narrower than a millionth of a decade) is widened a tenth of a decade each side. The
// same on every platform.
axis_scale make_log_axis(double low, double high, int most_ticks);

// Where value lies along the axis: 0 at low, 1 at high; computed so that no step overflows.
// On a logarithmic axis a value of 0 or below lies at minus infinity.
double axis_fraction(const axis_scale& axis, double value);

}  // namespace curvfit
