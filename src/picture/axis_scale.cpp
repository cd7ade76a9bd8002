// SPDX-License-Identifier: MIT
// Axes of the picture: a value range widened to round tick values, and the tick labels.
#include "picture/axis_scale.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace curvfit {
namespace {

// Ranges narrower than this share of their magnitude, or than NARROWEST_RANGE, are widened:
// a report's 7 digits never tell values closer apart than that.
constexpr double NARROWEST_SHARE = 1e-9;
constexpr double NARROWEST_RANGE = 1e-290;

constexpr double LARGEST = std::numeric_limits<double>::max();
// 1e308 is the largest power of ten a double holds: no step is larger.
constexpr int LARGEST_EXPONENT = 308;

// Reads text as a double, correctly rounded; false when it lies beyond the largest double.
bool finite_decimal(const std::string& text, double& value) {
    value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec != std::errc::result_out_of_range;
}

double decimal_value(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return text[0] == '-' ? -std::numeric_limits<double>::max()
                              : std::numeric_limits<double>::max();
    }
    return value;
}

// "1e" + exponent as a double, correctly rounded.
double power_of_ten(int exponent) {
    return decimal_value("1e" + std::to_string(exponent));
}

// The decimal text of multiple * 10^exponent: fixed for decimal exponents -4 to 6, otherwise
// d.ddde+X / d.ddde-X.
std::string decimal_label(std::int64_t multiple, int exponent) {
    if (multiple == 0) return "0";
    std::string text = multiple < 0 ? "-" : "";
    std::uint64_t magnitude = multiple < 0 ? 0 - static_cast<std::uint64_t>(multiple)
                                           : static_cast<std::uint64_t>(multiple);
    while (magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    const std::string digits = std::to_string(magnitude);
    const int length = static_cast<int>(digits.size());
    const int leading = length - 1 + exponent;  // decimal exponent of the first digit
    if (leading < -4 || leading > 6) {
        text += digits[0];
        if (length > 1) text += '.' + digits.substr(1);
        text += 'e';
        text += std::to_string(leading);
        return text;
    }
    if (exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(exponent), '0');
    const int point = length + exponent;  // digits before the point
    if (point > 0) {
        return text + digits.substr(0, static_cast<std::size_t>(point)) + '.' +
               digits.substr(static_cast<std::size_t>(point));
    }
    return text + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
}

}  // namespace

axis_scale make_axis(double low, double high, int intervals) {
    assert(intervals >= 1 && intervals <= MOST_INTERVALS);
    // Ends that are not finite numbers: a NaN end takes the other end, infinities are held at
    // the largest doubles, and ends given the wrong way round are swapped.
    if (std::isnan(low)) low = high;
    if (std::isnan(high)) high = low;
    if (std::isnan(low)) {
        low = 0.0;
        high = 1.0;
    }
    low = std::fmin(std::fmax(low, -LARGEST), LARGEST);
    high = std::fmin(std::fmax(high, -LARGEST), LARGEST);
    if (low > high) std::swap(low, high);

    const double magnitude = std::fmax(std::fabs(low), std::fabs(high));
    double half_range = high / 2 - low / 2;
    const double narrowest = std::fmax(magnitude * NARROWEST_SHARE, NARROWEST_RANGE);
    if (half_range * 2 < narrowest) {
        const double middle = low / 2 + high / 2;
        const double spread = std::fmax(std::fabs(middle) * 0.1, 1.0);
        const double widened_low = middle - spread;
        const double widened_high = middle + spread;
        low = std::fmax(-LARGEST, widened_low);
        high = std::fmin(LARGEST, widened_high);
        half_range = low == widened_low && high == widened_high ? spread : high / 2 - low / 2;
    }

    const double wanted = std::fmin(LARGEST, half_range / intervals * 2);
    int binary_exponent = 0;
    std::frexp(wanted, &binary_exponent);
    int exponent = static_cast<int>(std::floor(binary_exponent * 0.30103)) - 1;
    while (exponent < LARGEST_EXPONENT && power_of_ten(exponent + 1) <= wanted) ++exponent;
    while (power_of_ten(exponent) > wanted) --exponent;
    static constexpr int FACTORS[] = {1, 2, 5, 10};
    int factor = 10;
    for (int f : FACTORS) {
        if (exponent == LARGEST_EXPONENT && f > 1) break;  // 2e308 is beyond every double
        if (decimal_value(std::to_string(f) + "e" + std::to_string(exponent)) >= wanted) {
            factor = f;
            break;
        }
    }
    if (factor == 10) {
        factor = 1;
        if (exponent < LARGEST_EXPONENT) ++exponent;
    }

    // The ends rounded outwards to multiples of the step; a multiple beyond the largest double
    // is no tick, and the axis then ends at the largest double. Where that leaves fewer than
    // two ticks, the next smaller step is taken.
    for (;;) {
        const double step = decimal_value(std::to_string(factor) + "e" + std::to_string(exponent));
        auto first = static_cast<std::int64_t>(std::floor(low / step));
        auto last = static_cast<std::int64_t>(std::ceil(high / step));
        // A quotient that underflows to zero still leaves its end on the far side of 0.
        if (low < 0 && first >= 0) first = -1;
        if (high > 0 && last <= 0) last = 1;
        axis_scale axis{};
        axis.low = -LARGEST;
        axis.high = LARGEST;
        bool beyond_low = false;
        bool beyond_high = false;
        for (std::int64_t n = first; n <= last && axis.tick_count < MAX_TICKS; ++n) {
            axis_tick tick{};
            tick.label = decimal_label(n * factor, exponent);
            if (!finite_decimal(tick.label, tick.value)) {
                (n < 0 ? beyond_low : beyond_high) = true;
                continue;
            }
            axis.ticks[axis.tick_count++] = tick;
        }
        if (axis.tick_count >= 2) {
            if (!beyond_low) axis.low = axis.ticks[0].value;
            if (!beyond_high) axis.high = axis.ticks[axis.tick_count - 1].value;
            return axis;
        }
        if (factor == 1) {
            factor = 5;
            --exponent;
        } else {
            factor = factor == 5 ? 2 : 1;
        }
    }
}

double axis_fraction(const axis_scale& axis, double value) {
    return (value / 2 - axis.low / 2) / (axis.high / 2 - axis.low / 2);
}

}  // namespace curvfit
