// SPDX-License-Identifier: MIT
// Axes of the picture: limits that hug the values, round ticks and one notation per axis.
#include "picture/axis_scale.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Ranges narrower than this share of their magnitude, or than NARROWEST_RANGE, are widened:
// a report's 7 digits never tell values closer apart than that.
constexpr double NARROWEST_SHARE = 1e-9;
// Longest plain label, besides its sign: longer ones make the axis scaled.
constexpr std::size_t LONGEST_PLAIN_LABEL = 6;
constexpr double LARGEST = std::numeric_limits<double>::max();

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
    std::string text = multiple < 0 ? std::string(MINUS_SIGN) : std::string();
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
    return label.compare(0, MINUS_SIGN.size(), MINUS_SIGN) == 0 ? label.size() - MINUS_SIGN.size()
                                                                : label.size();
}

// The decimal exponent of the first digit of multiple * 10^exponent (multiple not 0).
int leading_exponent(std::int64_t multiple, int exponent) {
    std::uint64_t magnitude = multiple < 0 ? 0 - static_cast<std::uint64_t>(multiple)
                                           : static_cast<std::uint64_t>(multiple);
    return static_cast<int>(std::to_string(magnitude).size()) - 1 + exponent;
}

// Ends that are not finite numbers: a NaN end takes the other end, infinities are held at
// the largest doubles, and ends given the wrong way round are swapped; a range too narrow for
// a report's digits to tell apart is widened around its middle.
void hold_ends(double& low, double& high) {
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
    const double narrowest = std::fmax(magnitude * NARROWEST_SHARE, NARROWEST_RANGE);
    if ((high / 2 - low / 2) * 2 < narrowest) {
        const double middle = low / 2 + high / 2;
        const double spread = std::fmax(std::fabs(middle) * WIDENED_SHARE, WIDENED_LEAST);
        low = std::fmax(-LARGEST, middle - spread);
        high = std::fmin(LARGEST, middle + spread);
    }
}

// A step of factor times 10^exponent, and the first and last of its multiples within an
// axis's limits.
struct tick_step {
    int factor;
    int exponent;
    std::int64_t first;
    std::int64_t last;
};

// The smallest step of 1, 2 or 5 times a power of ten with at most most_ticks multiples
// within low..high, searched from below the smallest that can do; should that leave fewer
// than two, the step before it (with more than most_ticks multiples).
tick_step step_for(double low, double high, int most_ticks) {
    const double wanted = (high / 2 - low / 2) / most_ticks * 2;
    int binary_exponent = 0;
    std::frexp(wanted, &binary_exponent);
    const int start = static_cast<int>(std::floor(binary_exponent * DECIMAL_DIGITS_PER_BIT)) -
                      DECADES_BELOW_ESTIMATE;
    tick_step previous{0, 0, 0, 0};  // the last step tried with too many multiples
    for (int exponent = start; exponent <= LARGEST_EXPONENT; ++exponent) {
        for (int factor : STEP_FACTORS) {
            double step = 0.0;
            if (!finite_decimal(scientific(factor, exponent), step) || !(step > 0.0)) continue;
            const double from = std::ceil(low / step);
            const double to = std::floor(high / step);
            if (to - from + 1 > most_ticks) {
                previous = {factor, exponent, 0, 0};
                continue;
            }
            if (to - from + 1 >= 2 || previous.factor == 0) {
                return {factor, exponent, static_cast<std::int64_t>(from),
                        static_cast<std::int64_t>(to)};
            }
            break;  // too few multiples: on to the next power of ten
        }
    }
    double step = 0.0;
    finite_decimal(scientific(previous.factor, previous.exponent), step);
    previous.first = static_cast<std::int64_t>(std::ceil(low / step));
    previous.last = static_cast<std::int64_t>(std::floor(high / step));
    return previous;
}

// The axis's ticks at the step's multiples that are finite doubles, at most MAX_TICKS of
// them, labelled plainly; multiples gets each tick's multiple of 10^exponent, and the
// multiple of the largest magnitude is returned.
std::int64_t place_ticks(axis_scale& axis, const tick_step& step, std::int64_t* multiples) {
    std::int64_t largest = 0;
    for (std::int64_t n = step.first; n <= step.last && axis.tick_count < MAX_TICKS; ++n) {
        const std::int64_t multiple = n * step.factor;
        axis_tick tick{};
        // A multiple beyond the largest double is no tick.
        if (!finite_decimal(scientific(multiple, step.exponent), tick.value)) continue;
        tick.label = fixed_text(multiple, step.exponent);
        multiples[axis.tick_count] = multiple;
        if (std::llabs(n) > std::llabs(largest / step.factor)) largest = multiple;
        axis.ticks[axis.tick_count++] = tick;
    }
    return largest;
}

// One notation for the axis: plain when every label is short, else mantissas of the power of
// ten of the largest tick.
void choose_notation(axis_scale& axis, int exponent, const std::int64_t* multiples,
                     std::int64_t largest) {
    bool plain = largest == 0 || (exponent >= -PLAIN_EXPONENT_REACH &&
                                  leading_exponent(largest, exponent) <= PLAIN_EXPONENT_REACH);
    for (int i = 0; plain && i < axis.tick_count; ++i) {
        plain = length_without_sign(axis.ticks[i].label) <= LONGEST_PLAIN_LABEL;
    }
    if (plain) return;
    axis.scaled = true;
    axis.power = leading_exponent(largest, exponent);
    for (int i = 0; i < axis.tick_count; ++i) {
        axis.ticks[i].label = fixed_text(multiples[i], exponent - axis.power);
    }
}

}  // namespace

axis_scale make_axis(double low, double high, int most_ticks) {
    assert(most_ticks >= 2 && most_ticks <= MAX_TICKS);
    hold_ends(low, high);
    const double pad = (high / 2 - low / 2) * (2 * AXIS_MARGIN);
    axis_scale axis{};
    axis.low = std::fmax(-LARGEST, low - pad);
    axis.high = std::fmin(LARGEST, high + pad);
    const tick_step step = step_for(axis.low, axis.high, most_ticks);
    std::int64_t multiples[MAX_TICKS];
    const std::int64_t largest = place_ticks(axis, step, multiples);
    assert(axis.tick_count >= 1);
    choose_notation(axis, step.exponent, multiples, largest);
    return axis;
}

double axis_fraction(const axis_scale& axis, double value) {
    return (value / 2 - axis.low / 2) / (axis.high / 2 - axis.low / 2);
}

}  // namespace curvfit
