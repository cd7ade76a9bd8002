// SPDX-License-Identifier: MIT
// The double conversions of double_chars.h on two libraries that compute them in 64-bit
// integers: fmt (Dragonbox for the shortest digits, exact digits for a precision) and
// fast_float (the reading libstdc++ uses), where the C library's printf and strtod would work in
// software long double. The layout of the shortest form and the syntax read are this file's.
#include "double_chars.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace libcxx13_backports {
namespace {

// The characters of text (size bytes) at first, or value_too_large when they do not fit.
std::to_chars_result copy_out(char* first, char* last, const char* text, std::ptrdiff_t size) {
    if (last - first < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(size));
    return {first + size, std::errc{}};
}

// A finite double's shortest decimal: its sign, its significant digits without trailing zeros
// ("0" for zero) and the exponent of the first.
struct shortest_decimal {
    bool negative = false;
    char digits[20] = {};
    int count = 0;
    int exponent = 0;
};

// The shortest decimal of text, fmt's shortest form of a finite double ("-1.25", "0.0001",
// "1e+16", "5e-324" and the like): whichever layout fmt picks, its digits and exponent.
shortest_decimal read_shortest(const char* text, const char* end) {
    shortest_decimal decimal;
    const char* at = text;
    decimal.negative = *at == '-';
    if (decimal.negative) ++at;
    int integer_digits = 0;  // digits before the point, leading zeros included
    int leading_zeros = 0;
    bool point = false;
    for (; at < end && *at != 'e'; ++at) {
        if (*at == '.') {
            point = true;
        } else if (decimal.count == 0 && *at == '0') {
            ++leading_zeros;
        } else {
            decimal.digits[decimal.count++] = *at;
        }
        if (!point && *at != '.') ++integer_digits;
    }
    if (decimal.count == 0) {
        decimal.digits[decimal.count++] = '0';
        return decimal;
    }
    int written_exponent = 0;
    if (at < end) std::from_chars(at + (at[1] == '+' ? 2 : 1), end, written_exponent);
    decimal.exponent = integer_digits - 1 - leading_zeros + written_exponent;
    while (decimal.digits[decimal.count - 1] == '0') --decimal.count;
    return decimal;
}

// The scientific form of decimal: the first digit, the point and the others if any, then e,
// the exponent's sign and at least two of its digits ("1e+23", "-2.5e-07").
int write_scientific(const shortest_decimal& decimal, char* text) {
    int size = 0;
    if (decimal.negative) text[size++] = '-';
    text[size++] = decimal.digits[0];
    if (decimal.count > 1) {
        text[size++] = '.';
        for (int i = 1; i < decimal.count; ++i) text[size++] = decimal.digits[i];
    }
    text[size++] = 'e';
    text[size++] = decimal.exponent < 0 ? '-' : '+';
    const int magnitude = decimal.exponent < 0 ? -decimal.exponent : decimal.exponent;
    if (magnitude >= 100) text[size++] = static_cast<char>('0' + magnitude / 100);
    text[size++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[size++] = static_cast<char>('0' + magnitude % 10);
    return size;
}

// The length of decimal's fixed form when it has a fraction or is below one.
int fraction_size(const shortest_decimal& decimal) {
    const int digits_and_point =
        decimal.exponent < 0 ? decimal.count + 1 - decimal.exponent : decimal.count + 1;
    return (decimal.negative ? 1 : 0) + digits_and_point;
}

// The fixed form of decimal with a fraction or below one ("0.00125", "-12.5"), fraction_size
// characters; an integer comes in its exact digits from fmt instead, which may differ from
// zeros after the shortest.
int write_fraction(const shortest_decimal& decimal, char* text) {
    int size = 0;
    if (decimal.negative) text[size++] = '-';
    if (decimal.exponent < 0) {
        text[size++] = '0';
        text[size++] = '.';
        for (int i = -1; i > decimal.exponent; --i) text[size++] = '0';
        for (int i = 0; i < decimal.count; ++i) text[size++] = decimal.digits[i];
        return size;
    }
    for (int i = 0; i < decimal.count; ++i) {
        if (i == decimal.exponent + 1) text[size++] = '.';
        text[size++] = decimal.digits[i];
    }
    return size;
}

// fmt's fixed form of a finite double stops at the 767 significant digits that the exact
// value of a double can have: the zeros after them, up to the precision, are added here.
void add_fraction_zeros(fmt::memory_buffer& text, int precision) {
    if (precision == 0) return;
    const char* point = std::find(text.begin(), text.end(), '.');
    if (point == text.end()) {
        text.push_back('.');
        point = text.end() - 1;
    }
    const auto fraction_digits = static_cast<int>(text.end() - point - 1);
    for (int i = fraction_digits; i < precision; ++i) text.push_back('0');
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    // fmt's shortest form of any double fits: a sign, 17 digits, a point and "e-324", or a
    // fixed form below 1e16 with at most four zeros after the point.
    char shortest[32];
    const auto written = fmt::format_to_n(shortest, sizeof shortest, "{}", value);
    assert(written.size <= sizeof shortest);
    if (!std::isfinite(value)) return copy_out(first, last, shortest, written.out - shortest);

    const shortest_decimal decimal = read_shortest(shortest, written.out);
    char scientific[32];
    const int scientific_size = write_scientific(decimal, scientific);
    // The fixed form, written only where it may be no longer than the scientific one (which
    // has at most 24 characters).
    char fixed[32];
    int fixed_size = scientific_size + 1;
    if (decimal.exponent < decimal.count - 1) {
        if (fraction_size(decimal) <= scientific_size) fixed_size = write_fraction(decimal, fixed);
    } else if (decimal.exponent + (decimal.negative ? 1 : 0) <= scientific_size) {
        // An integer has no fewer digits than the exponent (its shortest digits may round it up
        // to a power of ten), and at most one more.
        fixed_size =
            static_cast<int>(fmt::format_to_n(fixed, sizeof fixed, "{:.0f}", value).out - fixed);
    }
    if (fixed_size <= scientific_size) return copy_out(first, last, fixed, fixed_size);
    return copy_out(first, last, scientific, scientific_size);
}

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision) {
    if (precision < 0) precision = 6;
    fmt::memory_buffer text;
    auto out = std::back_inserter(text);
    if (format == std::chars_format::scientific) {
        fmt::format_to(out, "{:.{}e}", value, precision);
    } else if (format == std::chars_format::fixed) {
        fmt::format_to(out, "{:.{}f}", value, precision);
        if (std::isfinite(value)) add_fraction_zeros(text, precision);
    } else {
        fmt::format_to(out, "{:.{}g}", value, precision);
    }
    return copy_out(first, last, text.data(), static_cast<std::ptrdiff_t>(text.size()));
}

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool negative = at < last && *at == '-';
    if (negative) ++at;
    auto word_at = [&](const char* p, const char* word) {
        for (; *word != '\0'; ++p, ++word) {
            if (p >= last || (*p | 0x20) != *word) return false;
        }
        return true;
    };
    if (word_at(at, "inf")) {
        at += word_at(at, "infinity") ? 8 : 3;
        const double infinity = std::numeric_limits<double>::infinity();
        value = negative ? -infinity : infinity;
        return {at, std::errc{}};
    }
    if (word_at(at, "nan")) {
        at += 3;
        if (at < last && *at == '(') {
            const char* p = at + 1;
            while (p < last && (*p == '_' || (*p >= '0' && *p <= '9') ||
                                ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'z'))) {
                ++p;
            }
            if (p < last && *p == ')') at = p + 1;
        }
        const double nan = std::numeric_limits<double>::quiet_NaN();
        value = negative ? -nan : nan;
        return {at, std::errc{}};
    }
    const char* start = at;
    bool nonzero = false;
    int digit_count = 0;
    for (; at < last && *at >= '0' && *at <= '9'; ++at, ++digit_count) nonzero |= *at != '0';
    if (at < last && *at == '.') {
        ++at;
        for (; at < last && *at >= '0' && *at <= '9'; ++at, ++digit_count) nonzero |= *at != '0';
    }
    if (digit_count == 0) return {first, std::errc::invalid_argument};
    if (at < last && (*at | 0x20) == 'e') {
        const char* p = at + 1;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        if (p < last && *p >= '0' && *p <= '9') {
            while (p < last && *p >= '0' && *p <= '9') ++p;
            at = p;
        }
    }
    // fast_float reads the magnitude scanned, all of it: it takes too large for infinity and
    // too small for zero, which the standard's function refuses.
    double magnitude = 0.0;
    [[maybe_unused]] const auto read = fast_float::from_chars(start, at, magnitude);
    assert(read.ec == std::errc{} && read.ptr == at);
    if (std::isinf(magnitude) || (magnitude == 0.0 && nonzero)) {
        return {at, std::errc::result_out_of_range};
    }
    value = negative ? -magnitude : magnitude;
    return {at, std::errc{}};
}

}  // namespace libcxx13_backports
