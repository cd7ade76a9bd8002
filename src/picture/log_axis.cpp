// SPDX-License-Identifier: MIT
// Logarithmic axes of the picture: decades at round steps, minor ticks between them.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string>

#include "picture/axis_scale.h"
#include "picture/number_text.h"

namespace curvfit {
namespace {

// What a logarithmic axis says of itself, where a linear one shows its power of ten.
constexpr std::string_view LOG_SCALE_NOTE = "log scale";
// The steps between labelled decades: 1, 2 or 5 times a power of ten decades.
constexpr int DECADE_FACTORS[] = {1, 2, 5};
// The smallest and largest decades a double holds, subnormals included.
constexpr int LOWEST_DECADE = -324;
constexpr int HIGHEST_DECADE = 308;
// Minor ticks stand at 2 to 9 times each power of ten when every decade is labelled, and at
// the decades left unlabelled when at most this many decades lie between labels.
constexpr int EVERY_DIGIT = 9;
constexpr int MINOR_DECADE_STEP = 5;
// A range narrower than NARROWEST_DECADES (values closer than a report's 7 digits tell
// apart) is taken as a single value, widened SINGLE_VALUE_DECADES each side.
constexpr double NARROWEST_DECADES = 1e-6;
constexpr double SINGLE_VALUE_DECADES = 0.1;

// digit * 10^decade, correctly rounded, or 0 when it is no finite double above 0.
double decimal_value(int digit, int decade) {
    const std::string text = std::to_string(digit) + "e" + std::to_string(decade);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

bool inside(const axis_scale& axis, double value) {
    const double at = common_log(value);
    return value > 0.0 && at >= axis.log_low && at <= axis.log_high;
}

void add_minor(axis_scale& axis, double value) {
    if (axis.minor_count < MAX_MINOR_TICKS && inside(axis, value)) {
        axis.minor[axis.minor_count++] = value;
    }
}

// Ticks at every step-th decade within the axis, labelled as powers of ten, and minor ticks
// between them; false (and no ticks) when fewer than two or more than most_ticks fit.
bool place_decades(axis_scale& axis, int step, int most_ticks) {
    const int first = static_cast<int>(std::ceil(axis.log_low / step)) * step;
    int count = 0;
    for (int decade = first; decade <= HIGHEST_DECADE; decade += step) {
        const double value = decimal_value(1, decade);
        if (value == 0.0 || !inside(axis, value)) {
            if (common_log(value) > axis.log_high) break;
            continue;
        }
        if (count == most_ticks) return false;
        axis.ticks[count++] = {value, "10" + superscript(decade)};
    }
    if (count < 2) return false;
    axis.tick_count = count;
    const int lowest = std::max(LOWEST_DECADE, static_cast<int>(std::floor(axis.log_low)));
    for (int decade = lowest; decade <= HIGHEST_DECADE && decade <= axis.log_high; ++decade) {
        if (step == 1) {
            for (int digit = 2; digit <= EVERY_DIGIT; ++digit) {
                add_minor(axis, decimal_value(digit, decade));
            }
        } else if (step <= MINOR_DECADE_STEP && decade % step != 0) {
            add_minor(axis, decimal_value(1, decade));
        }
    }
    return true;
}

// Ticks for a range too narrow for two labelled decades: those of a linear axis over it (see
// make_axis) that lie within the logarithmic one, with their labels and note.
void place_linear_ticks(axis_scale& axis, double low, double high, int most_ticks) {
    const axis_scale linear = make_axis(low, high, most_ticks);
    axis.tick_count = 0;
    for (int i = 0; i < linear.tick_count; ++i) {
        if (inside(axis, linear.ticks[i].value)) axis.ticks[axis.tick_count++] = linear.ticks[i];
    }
    axis.scaled = linear.scaled;
    axis.power = linear.power;
    axis.offset = linear.offset;
    if (!linear.note.empty()) axis.note = linear.note + " " + axis.note;
}

// Ticks at every digit times each power of ten within the axis, labelled in one significant
// digit: for ranges too narrow for a linear axis's ticks (make_axis widens ranges narrower
// than NARROWEST_RANGE).
void place_digits(axis_scale& axis) {
    axis.tick_count = 0;
    const int lowest = std::max(LOWEST_DECADE, static_cast<int>(std::floor(axis.log_low)));
    for (int decade = lowest; decade <= HIGHEST_DECADE && decade <= axis.log_high; ++decade) {
        for (int digit = 1; digit <= EVERY_DIGIT && axis.tick_count < MAX_TICKS; ++digit) {
            const double value = decimal_value(digit, decade);
            if (value == 0.0 || !inside(axis, value)) continue;
            if (axis.tick_count > 0 && value <= axis.ticks[axis.tick_count - 1].value) continue;
            axis.ticks[axis.tick_count++] = {value, number_text(value, 1)};
        }
    }
}

}  // namespace

axis_scale make_log_axis(double low, double high, int most_ticks) {
    assert(low > 0.0 && low <= high && std::isfinite(high));
    assert(most_ticks >= 2 && most_ticks <= MAX_TICKS);
    axis_scale axis{};
    axis.logarithmic = true;
    axis.note = LOG_SCALE_NOTE;
    double from = common_log(low);
    double to = common_log(high);
    if (!(to - from > NARROWEST_DECADES)) {
        from -= SINGLE_VALUE_DECADES;
        to += SINGLE_VALUE_DECADES;
    }
    const double pad = (to - from) * AXIS_MARGIN;
    axis.log_low = from - pad;
    axis.log_high = to + pad;
    axis.low = ten_to(axis.log_low);
    axis.high = ten_to(axis.log_high);
    for (int power = 1; power <= HIGHEST_DECADE - LOWEST_DECADE; power *= 10) {
        for (int factor : DECADE_FACTORS) {
            axis.minor_count = 0;
            if (place_decades(axis, factor * power, most_ticks)) return axis;
        }
    }
    axis.minor_count = 0;
    place_linear_ticks(axis, ten_to(from), ten_to(to), most_ticks);
    if (axis.tick_count < 2) place_digits(axis);
    return axis;
}

}  // namespace curvfit
