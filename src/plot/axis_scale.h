// Axes of the picture: a value range widened to round tick values, and the tick labels.
#pragma once

#include <string>

namespace curvfit {

// Room for the ticks of an axis: a step of at least a seventh of the range gives at most 9,
// the two ends included.
inline constexpr int MAX_TICKS = 10;

struct axis_tick {
    double value;
    std::string label;  // the exact decimal value, e.g. 0.25, -1500, 2e-07 -> 2e-7
};

struct axis_scale {
    double low;   // the first tick's value: the axis starts here
    double high;  // the last tick's value
    int tick_count;
    axis_tick ticks[MAX_TICKS];
};

// An axis covering low..high (finite, low <= high) whose ends are ticks, the step 1, 2 or 5
// times a power of ten; a range too narrow to divide is first widened around its middle. Built
// from decimal digits and correctly rounded conversions only, so the same on every platform.
axis_scale make_axis(double low, double high);

// Where value lies along the axis: 0 at low, 1 at high; computed so that no step overflows.
double axis_fraction(const axis_scale& axis, double value);

}  // namespace curvfit
