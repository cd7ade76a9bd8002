// SPDX-License-Identifier: MIT
// The report's numbers as text: their form, their exponent, their rounding, and a field read
// back.
#include "report/report_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/quoting.h"

namespace curvfit {
namespace {

// The plain digits after "0." of a value below 1: up to -LOWEST_PLAIN_EXPONENT - 1 zeros,
// then 1 to FIELD_DIGITS digits, the first and the last not zero.
bool small_fraction(std::string_view digits) {
    const std::size_t zeros = digits.find_first_not_of('0');
    if (zeros == std::string_view::npos ||
        zeros > static_cast<std::size_t>(-LOWEST_PLAIN_EXPONENT - 1)) {
        return false;
    }
    const std::string_view significant = digits.substr(zeros);
    return is_digit_string(significant) && significant.size() <= FIELD_DIGITS &&
           significant.back() != '0';
}

// The exponent style at or above 1 in magnitude, text from the first digit on:
// d.dddddde+XXX with the exponent outside the plain range.
bool exponent_style(std::string_view text, std::size_t e) {
    const std::string_view mantissa = text.substr(0, e);
    const std::string_view exponent = text.substr(e + 1);
    if (exponent.size() != 1 + EXPONENT_DIGITS || (exponent[0] != '+' && exponent[0] != '-') ||
        !is_digit_string(exponent.substr(1))) {
        return false;
    }
    int value = 0;
    std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), value);
    if (exponent[0] == '-') value = -value;
    if (value >= LOWEST_PLAIN_EXPONENT && value <= HIGHEST_PLAIN_EXPONENT) return false;
    if (mantissa.size() == 1) return true;
    const std::string_view fraction = mantissa.substr(1);
    return fraction[0] == '.' && fraction.size() >= 2 && fraction.size() <= FIELD_DIGITS &&
           is_digit_string(fraction.substr(1)) && fraction.back() != '0';
}

// Half a unit in the last of FIELD_DIGITS significant digits of a value whose exponent style
// has the given exponent: the double nearest 5e(exponent - FIELD_DIGITS), or 0 where that
// lies below the doubles' range.
double half_unit_at(int exponent) {
    const auto read = [](int power) {
        const std::string unit = "5e" + std::to_string(power);
        double half = 0.0;
        std::from_chars(unit.data(), unit.data() + unit.size(), half);
        return half;
    };
    // The exponents of the finite doubles' exponent styles, read once.
    constexpr int LOWEST_EXPONENT = -324;
    constexpr int HIGHEST_EXPONENT = 308;
    struct table {
        double half[HIGHEST_EXPONENT - LOWEST_EXPONENT + 1];
    };
    static const table halves = [&read] {
        table t{};
        for (int e = LOWEST_EXPONENT; e <= HIGHEST_EXPONENT; ++e) {
            t.half[e - LOWEST_EXPONENT] = read(e - FIELD_DIGITS);
        }
        return t;
    }();
    if (exponent < LOWEST_EXPONENT || exponent > HIGHEST_EXPONENT) {
        return read(exponent - FIELD_DIGITS);
    }
    return halves.half[exponent - LOWEST_EXPONENT];
}

}  // namespace

bool is_digit_string(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool is_report_number(std::string_view text) {
    if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") return true;
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    if (text == "0") return true;
    if (text.empty() || text[0] < '1' || text[0] > '9') {
        return text.size() > 2 && text.substr(0, 2) == "0." && small_fraction(text.substr(2));
    }
    const std::size_t e = text.find('e');
    if (e != std::string_view::npos) return exponent_style(text, e);
    // Plain at or above 1: at most FIELD_DIGITS digits before the point, FIELD_DIGITS in all.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!is_digit_string(whole) || whole.size() > FIELD_DIGITS) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(point + 1);
    return is_digit_string(fraction) && whole.size() + fraction.size() <= FIELD_DIGITS &&
           fraction.back() != '0';
}

int printed_exponent(std::string_view number) {
    if (number[0] == '-') number.remove_prefix(1);
    const std::size_t e = number.find('e');
    if (e != std::string_view::npos) {
        int value = 0;
        std::from_chars(number.data() + e + 2, number.data() + number.size(), value);
        return number[e + 1] == '-' ? -value : value;
    }
    if (number.substr(0, 2) == "0.") {
        return -static_cast<int>(number.find_first_not_of('0', 2)) + 1;
    }
    return static_cast<int>(number.substr(0, number.find('.')).size()) - 1;
}

// A normal double read from the report's text prints back as the same digits, so the
// exponent of the text is that of the value; a subnormal one may not, and has its exponent
// from its own digits.
double half_unit(double value, int exponent) {
    if (value == 0.0 || !std::isfinite(value)) return 0.0;
    if (std::fabs(value) < std::numeric_limits<double>::min()) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, FIELD_DIGITS - 1)
                             .ptr;
        exponent =
            printed_exponent(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    return half_unit_at(exponent);
}

std::string parse_report_field(std::string_view field, double& value, int& exponent) {
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos) return "the column is empty";
    const std::string_view number = field.substr(start);
    if (start == 0 || !is_report_number(number)) {
        std::string shown = quoted_text(number);
        return shown.substr(1, shown.size() - 2) + " is not in the report's " +
               std::to_string(FIELD_DIGITS) + "-significant-digit form";
    }
    if (number == "inf" || number == "-inf") {
        value = number[0] == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
        return {};
    }
    if (number == "nan" || number == "-nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        if (number[0] == '-') value = -value;
        return {};
    }
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits beyond the doubles' range are no value the writer printed.
    if (result.ptr != number.data() + number.size() ||
        result.ec == std::errc::result_out_of_range) {
        return quoted_text(number) + " lies beyond the range of the report's numbers";
    }
    if (value != 0.0) exponent = printed_exponent(number);
    return {};
}

}  // namespace curvfit
