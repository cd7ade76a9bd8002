// SPDX-License-Identifier: MIT
// Axes of the picture: limits that hug the values, round ticks and one notation per axis.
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
// Longest plain label, besides its sign: longer ones make the axis scaled.
constexpr std::size_t LONGEST_PLAIN_LABEL = 6;
constexpr double LARGEST = std::numeric_limits<double>::max();
constexpr std::string_view MINUS = "\u2212";

// 1e308 is the largest power of ten a double holds: no step is larger.
constexpr int LARGEST_EXPONENT = std::numeric_limits<double>::max_exponent10;
// Decimal digits per binary digit, log10(2): a binary exponent e puts a value's decimal
// exponent at floor(e log10(2)) or one below it.
constexpr double DECIMAL_DIGITS_PER_BIT = 0.30102999566398119521;
// The search for a step starts this many decades below that estimate, below any step that can
// do: the estimate may stand a decade above the value, and the step a little below it.
constexpr int DECADES_BELOW_ESTIMATE = 2;
// The steps are 1, 2 or 5 times a power of ten.
constexpr int STEP_FACTORS[] = {1, 2, 5};
// A range too narrow to tell apart is widened to this share of its middle each side, and at
// least to WIDENED_LEAST each side.
constexpr double WIDENED_SHARE = 0.1;
constexpr double WIDENED_LEAST = 1.0;
// Labels with a digit below 10^-6 or above 10^6 are never plain, whatever their length: the
// axis is scaled at once.
constexpr int PLAIN_EXPONENT_REACH = 6;

// Reads text as a double, correctly rounded; false when it lies beyond the largest double.
bool finite_decimal(const std::string& text, double& value) {
    value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec != std::errc::result_out_of_range;
}

std::string scientific(std::int64_t multiple, int exponent) {
    return std::to_string(multiple) + "e" + std::to_string(exponent);
}

// The plain decimal text of multiple * 10^exponent, in fixed style, with U+2212 for a minus.
std::string fixed_text(std::int64_t multiple, int exponent) {
    if (multiple == 0) return "0";
    std::string text = multiple < 0 ? std::string(MINUS) : std::string();
    std::uint64_t magnitude = multiple < 0 ? 0 - static_cast<std::uint64_t>(multiple)
                                           : static_cast<std::uint64_t>(multiple);
    while (magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    const std::string digits = std::to_string(magnitude);
    const int length = static_cast<int>(digits.size());
    if (exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(exponent), '0');
    const int point = length + exponent;  // digits before the point
    if (point > 0) {
        return text + digits.substr(0, static_cast<std::size_t>(point)) + '.' +
               digits.substr(static_cast<std::size_t>(point));
    }
    return text + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
}

std::size_t length_without_sign(const std::string& label) {
    return label.compare(0, MINUS.size(), MINUS) == 0 ? label.size() - MINUS.size() : label.size();
}

// The decimal exponent of the first digit of multiple * 10^exponent (multiple not 0).
int leading_exponent(std::int64_t multiple, int exponent) {
    std::uint64_t magnitude = multiple < 0 ? 0 - static_cast<std::uint64_t>(multiple)
                                           : static_cast<std::uint64_t>(multiple);
    return static_cast<int>(std::to_string(magnitude).size()) - 1 + exponent;
}

}  // namespace

axis_scale make_axis(double low, double high, int most_ticks) {
    assert(most_ticks >= 2 && most_ticks <= MAX_TICKS);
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
        const double spread = std::fmax(std::fabs(middle) * WIDENED_SHARE, WIDENED_LEAST);
        low = std::fmax(-LARGEST, middle - spread);
        high = std::fmin(LARGEST, middle + spread);
        half_range = high / 2 - low / 2;
    }
    const double pad = half_range * (2 * AXIS_MARGIN);
    axis_scale axis{};
    axis.low = std::fmax(-LARGEST, low - pad);
    axis.high = std::fmin(LARGEST, high + pad);

    // The smallest step of 1, 2 or 5 times a power of ten with at most most_ticks multiples
    // inside the limits, starting below the smallest that can do; should that leave fewer
    // than two, the step before it (with more than most_ticks, up to MAX_TICKS of them).
    const double wanted = (axis.high / 2 - axis.low / 2) / most_ticks * 2;
    int binary_exponent = 0;
    std::frexp(wanted, &binary_exponent);
    int exponent = static_cast<int>(std::floor(binary_exponent * DECIMAL_DIGITS_PER_BIT)) -
                   DECADES_BELOW_ESTIMATE;
    int factor = 1;
    std::int64_t first = 0;
    std::int64_t last = 0;
    int previous_factor = 0;
    int previous_exponent = 0;
    bool found = false;
    for (; !found && exponent <= LARGEST_EXPONENT; ++exponent) {
        for (int f : STEP_FACTORS) {
            double step = 0.0;
            if (!finite_decimal(scientific(f, exponent), step) || !(step > 0.0)) continue;
            const double from = std::ceil(axis.low / step);
            const double to = std::floor(axis.high / step);
            if (to - from + 1 > most_ticks) {
                previous_factor = f;
                previous_exponent = exponent;
                continue;
            }
            if (to - from + 1 >= 2 || previous_factor == 0) {
                factor = f;
                first = static_cast<std::int64_t>(from);
                last = static_cast<std::int64_t>(to);
                found = true;
            }
            break;
        }
        if (found) break;
    }
    if (!found) {
        factor = previous_factor;
        exponent = previous_exponent;
        double step = 0.0;
        finite_decimal(scientific(factor, exponent), step);
        first = static_cast<std::int64_t>(std::ceil(axis.low / step));
        last = static_cast<std::int64_t>(std::floor(axis.high / step));
    }
    std::int64_t multiples[MAX_TICKS];
    std::int64_t largest = 0;  // the multiple of the largest magnitude
    for (std::int64_t n = first; n <= last && axis.tick_count < MAX_TICKS; ++n) {
        axis_tick tick{};
        // A multiple beyond the largest double is no tick.
        if (!finite_decimal(scientific(n * factor, exponent), tick.value)) continue;
        tick.label = fixed_text(n * factor, exponent);
        multiples[axis.tick_count] = n * factor;
        if (std::llabs(n) > std::llabs(largest / factor)) largest = n * factor;
        axis.ticks[axis.tick_count++] = tick;
    }
    assert(axis.tick_count >= 1);

    // One notation for the axis: plain when every label is short, else mantissas of the
    // power of ten of the largest tick.
    bool plain = largest == 0 || (exponent >= -PLAIN_EXPONENT_REACH &&
                                  leading_exponent(largest, exponent) <= PLAIN_EXPONENT_REACH);
    for (int i = 0; plain && i < axis.tick_count; ++i) {
        plain = length_without_sign(axis.ticks[i].label) <= LONGEST_PLAIN_LABEL;
    }
    if (!plain) {
        axis.scaled = true;
        axis.power = leading_exponent(largest, exponent);
        for (int i = 0; i < axis.tick_count; ++i) {
            axis.ticks[i].label = fixed_text(multiples[i], exponent - axis.power);
        }
    }
    return axis;
}

double axis_fraction(const axis_scale& axis, double value) {
    return (value / 2 - axis.low / 2) / (axis.high / 2 - axis.low / 2);
}

}  // namespace curvfit
