// SPDX-License-Identifier: MIT
// Axes of the picture: limits that hug the values, ticks at round values inside them, and one
// notation for all the tick labels of an axis.
#pragma once

#include <string>

namespace curvfit {

// Most ticks an axis is asked for.
inline constexpr int MAX_TICKS = 8;
// Share of the values' range left free beyond each end, so that no mark sits on the frame.
inline constexpr double AXIS_MARGIN = 0.03;
// The narrowest range an axis spans (narrower ones are widened around their middle): far above
// the smallest doubles, whose few digits could not place ticks.
inline constexpr double NARROWEST_RANGE = 1e-290;

struct axis_tick {
    double value;
    // The label in the axis's notation: the plain decimal value ("0.25", "−1500") or, on a
    // scaled axis, the mantissa that multiplies 10^power ("2.5" for 2.5e-7 with power -7).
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
};

// An axis covering low..high (finite, low <= high) and AXIS_MARGIN of their range beyond each
// end, with ticks at the multiples of the smallest step of 1, 2 or 5 times a power of ten that
// gives at most most_ticks (2 to MAX_TICKS) of them inside. A range too narrow for a report's
// 7 digits to tell apart is first widened around its middle. Built from decimal digits and
// correctly rounded conversions only, so the same on every platform, and no step overflows
// for any finite ends.
axis_scale make_axis(double low, double high, int most_ticks);

// Where value lies along the axis: 0 at low, 1 at high; computed so that no step overflows.
double axis_fraction(const axis_scale& axis, double value);

}  // namespace curvfit
