// SPDX-License-Identifier: MIT
// Axes of the picture: limits that hug the values, round ticks and one notation per axis.
#include "picture/axis_scale.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "picture/number_text.h"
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
// Labels whose largest would carry this many digits beyond the step's are told from an offset:
// six significant digits or more are hard to tell apart at a glance.
constexpr int OFFSET_DIGITS = 5;

// Reads text as a double, correctly rounded; false when it lies beyond the largest double.
bool finite_decimal(const std::string& text, double& value) {
    value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec != std::errc::result_out_of_range;
}

std::string scientific(std::int64_t multiple, int exponent) {
    return std::to_string(multiple) + "e" + std::to_string(exponent);
}

std::uint64_t magnitude_of(std::int64_t multiple) {
    return multiple < 0 ? 0 - static_cast<std::uint64_t>(multiple)
                        : static_cast<std::uint64_t>(multiple);
}

// The plain decimal text of multiple * 10^exponent in fixed style with decimals digits after
// the point (exponent >= -decimals), with U+2212 for a minus.
std::string fixed_text(std::int64_t multiple, int exponent, int decimals) {
    std::string text = multiple < 0 ? std::string(MINUS_SIGN) : std::string();
    std::string digits = std::to_string(magnitude_of(multiple));
    if (multiple != 0) digits += std::string(static_cast<std::size_t>(exponent + decimals), '0');
    if (decimals == 0) return text + digits;
    const auto point = static_cast<std::size_t>(decimals);
    const std::size_t whole = digits.size() > point ? digits.size() - point : 0;
    text += whole == 0 ? std::string("0") : digits.substr(0, whole);
    text += '.';
    if (whole == 0) text.append(point - digits.size(), '0');
    text.append(digits, whole, std::string::npos);
    return text;
}

std::size_t length_without_sign(const std::string& label) {
    return label.compare(0, MINUS_SIGN.size(), MINUS_SIGN) == 0 ? label.size() - MINUS_SIGN.size()
                                                                : label.size();
}

// The decimal exponent of the first digit of multiple * 10^exponent (multiple not 0).
int leading_exponent(std::int64_t multiple, int exponent) {
    return static_cast<int>(std::to_string(magnitude_of(multiple)).size()) - 1 + exponent;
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
// them; multiples gets each tick's multiple of 10^exponent.
void place_ticks(axis_scale& axis, const tick_step& step, std::int64_t* multiples) {
    for (std::int64_t n = step.first; n <= step.last && axis.tick_count < MAX_TICKS; ++n) {
        const std::int64_t multiple = n * step.factor;
        axis_tick tick{};
        // A multiple beyond the largest double is no tick.
        if (!finite_decimal(scientific(multiple, step.exponent), tick.value)) continue;
        multiples[axis.tick_count] = multiple;
        axis.ticks[axis.tick_count++] = tick;
    }
}

// The multiple of the largest magnitude among the ticks'.
std::int64_t largest_multiple(const axis_scale& axis, const std::int64_t* multiples) {
    std::int64_t largest = 0;
    for (int i = 0; i < axis.tick_count; ++i) {
        if (magnitude_of(multiples[i]) > magnitude_of(largest)) largest = multiples[i];
    }
    return largest;
}

// The offset the labels are told from, as a multiple of 10^exponent, or 0 for none: the
// tick nearest 0 cut, towards 0, to a round value below the ticks' own digits, when the
// labels would carry OFFSET_DIGITS or more digits beyond the step's.
std::int64_t offset_multiple(const axis_scale& axis, int exponent, const std::int64_t* multiples) {
    const std::int64_t largest = largest_multiple(axis, multiples);
    if (largest == 0 || leading_exponent(largest, exponent) - exponent < OFFSET_DIGITS) return 0;
    std::int64_t nearest = multiples[0];
    for (int i = 0; i < axis.tick_count; ++i) {
        if (magnitude_of(multiples[i]) < magnitude_of(nearest)) nearest = multiples[i];
    }
    // Both ends share a sign here: the range is far smaller than the values.
    const std::uint64_t span = magnitude_of(multiples[axis.tick_count - 1] - multiples[0]);
    std::int64_t unit = 1;
    for (std::uint64_t left = span; left > 0; left /= 10) unit *= 10;
    return nearest / unit * unit;
}

// "+1×10⁶", "−2.5×10⁻⁴" or "+3": the offset multiple * 10^exponent, shown once at the axis.
std::string offset_text(std::int64_t multiple, int exponent) {
    std::string digits = std::to_string(magnitude_of(multiple));
    const int power = static_cast<int>(digits.size()) - 1 + exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = multiple < 0 ? std::string(MINUS_SIGN) : std::string("+");
    text += digits[0];
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    return power == 0 ? text : text + power_of_ten_text(power);
}

// The labels of the ticks less the offset: plain when every label is short, else mantissas
// of the power of ten of the largest; each with as many decimals as the step. Says the power
// and the offset in the axis's note.
void label_ticks(axis_scale& axis, int exponent, const std::int64_t* multiples) {
    const std::int64_t offset = offset_multiple(axis, exponent, multiples);
    std::int64_t told[MAX_TICKS];
    for (int i = 0; i < axis.tick_count; ++i) told[i] = multiples[i] - offset;
    const std::int64_t largest = largest_multiple(axis, told);
    const int decimals = exponent < 0 ? -exponent : 0;
    bool plain = largest == 0 || (exponent >= -PLAIN_EXPONENT_REACH &&
                                  leading_exponent(largest, exponent) <= PLAIN_EXPONENT_REACH);
    for (int i = 0; i < axis.tick_count; ++i) {
        axis.ticks[i].label = fixed_text(told[i], exponent, decimals);
        plain = plain && length_without_sign(axis.ticks[i].label) <= LONGEST_PLAIN_LABEL;
    }
    if (!plain) {
        axis.scaled = true;
        axis.power = leading_exponent(largest, exponent);
        const int scaled_exponent = exponent - axis.power;
        for (int i = 0; i < axis.tick_count; ++i) {
            axis.ticks[i].label =
                fixed_text(told[i], scaled_exponent, scaled_exponent < 0 ? -scaled_exponent : 0);
        }
        axis.note = power_of_ten_text(axis.power);
    }
    if (offset != 0) {
        finite_decimal(scientific(offset, exponent), axis.offset);
        if (!axis.note.empty()) axis.note += ' ';
        axis.note += offset_text(offset, exponent);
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
    place_ticks(axis, step, multiples);
    assert(axis.tick_count >= 1);
    label_ticks(axis, step.exponent, multiples);
    return axis;
}

double axis_fraction(const axis_scale& axis, double value) {
    if (axis.logarithmic) {
        return (common_log(value) - axis.log_low) / (axis.log_high - axis.log_low);
    }
    return (value / 2 - axis.low / 2) / (axis.high / 2 - axis.low / 2);
}

}  // namespace curvfit
