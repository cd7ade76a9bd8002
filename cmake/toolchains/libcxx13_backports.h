// SPDX-License-Identifier: MIT
// What the C++20 library of Debian's emscripten (libc++ 13) lacks and curvfit uses, given to
// every source of the WebAssembly build (em++ -include): std::bit_cast, and std::to_chars and
// std::from_chars for doubles. They are written on the C library's printf and strtod, which in
// emscripten's musl convert exactly (correctly rounded, halfway cases to even), so they give
// the characters and values the standard's functions give; each part steps aside where the
// library has its own.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION)

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if _LIBCPP_VERSION < 14000
namespace curvfit_backport {

// The characters of text (size bytes) at first, or value_too_large when they do not fit.
inline to_chars_result copy_out(char* first, char* last, const char* text, int size) {
    if (size < 0 || last - first < size) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(size));
    return {first + size, errc{}};
}

// The text of an infinity or a NaN as printf writes it ("inf", "-inf", "nan", "-nan").
inline int non_finite_text(double value, char* text) {
    const char* word = isinf(value) ? "inf" : "nan";
    int size = 0;
    if (signbit(value)) text[size++] = '-';
    for (; *word != '\0'; ++word) text[size++] = *word;
    return size;
}

// The shortest decimal that reads back as value (finite, not negative), as its significant
// digits and the exponent of the first: the correctly rounded one of the fewest digits, or for
// a power of two (whose gap below is half the gap above) the next decimal up of as many digits.
inline void shortest_digits(double value, char* digits, int& count, int& exponent) {
    char text[40];
    for (int precision = 0; precision <= 16; ++precision) {
        snprintf(text, sizeof text, "%.*e", precision, value);
        if (strtod(text, nullptr) == value) break;
        int mantissa_bits = 0;
        frexp(value, &mantissa_bits);
        if (value != ldexp(0.5, mantissa_bits)) continue;
        // The next decimal up of precision + 1 digits: the rounded digits plus one in the last.
        char* e = strchr(text, 'e');
        char* last = e - 1;
        while (last >= text && (*last == '9' || *last == '.')) {
            if (*last == '9') *last = '0';
            --last;
        }
        if (last < text) continue;  // 9.99...e: the next one up has another digit
        ++*last;
        if (strtod(text, nullptr) == value) break;
    }
    count = 0;
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c != '.') digits[count++] = *c;
    }
    exponent = atoi(c + 1);
    while (count > 1 && digits[count - 1] == '0') --count;
}

}  // namespace curvfit_backport

// The shortest characters that read back as value: its fixed form when that is no longer than
// its scientific one, else the scientific.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[400];
    if (!isfinite(value)) {
        return curvfit_backport::copy_out(first, last, text,
                                          curvfit_backport::non_finite_text(value, text));
    }
    int sign = signbit(value) ? 1 : 0;
    char digits[20];
    int count = 1;
    int exponent = 0;
    digits[0] = '0';
    if (value != 0.0) curvfit_backport::shortest_digits(fabs(value), digits, count, exponent);

    char scientific[40];
    int scientific_size = 0;
    if (sign) scientific[scientific_size++] = '-';
    scientific[scientific_size++] = digits[0];
    if (count > 1) {
        scientific[scientific_size++] = '.';
        for (int i = 1; i < count; ++i) scientific[scientific_size++] = digits[i];
    }
    scientific_size += snprintf(scientific + scientific_size, 8, "e%c%02d",
                                exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);

    int size = 0;
    if (sign) text[size++] = '-';
    if (exponent < 0) {
        text[size++] = '0';
        text[size++] = '.';
        for (int i = -1; i > exponent; --i) text[size++] = '0';
        for (int i = 0; i < count; ++i) text[size++] = digits[i];
    } else if (exponent >= count - 1) {
        // An integer: its exact digits, which are as many as the shortest digits and zeros.
        size = snprintf(text, sizeof text, "%.0f", value);
    } else {
        for (int i = 0; i < count; ++i) {
            if (i == exponent + 1) text[size++] = '.';
            text[size++] = digits[i];
        }
    }
    if (size <= scientific_size) return curvfit_backport::copy_out(first, last, text, size);
    return curvfit_backport::copy_out(first, last, scientific, scientific_size);
}

// As printf's %.*e, %.*f or %.*g with the precision given.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    if (!isfinite(value)) {
        char text[8];
        return curvfit_backport::copy_out(first, last, text,
                                          curvfit_backport::non_finite_text(value, text));
    }
    if (precision < 0) precision = 6;
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    const int size = snprintf(nullptr, 0, pattern, precision, value);
    if (size < 0 || last - first < size) return {last, errc::value_too_large};
    // snprintf ends with a null character that may not fit: it writes that one to a copy.
    if (last - first > size) {
        snprintf(first, static_cast<size_t>(size) + 1, pattern, precision, value);
        return {first + size, errc{}};
    }
    char* text = static_cast<char*>(malloc(static_cast<size_t>(size) + 1));
    if (text == nullptr) return {last, errc::value_too_large};
    snprintf(text, static_cast<size_t>(size) + 1, pattern, precision, value);
    memcpy(first, text, static_cast<size_t>(size));
    free(text);
    return {first + size, errc{}};
}

// The double nearest to the decimal at first (chars_format::general: an optional minus, digits
// with an optional point and exponent, "inf", "infinity" or "nan" with an optional
// parenthesised tail, in either case; no plus, no spaces, no hexadecimal), rounded halfway to
// even. Nothing of the kind: invalid_argument. A decimal too large for a double, or too small
// for anything but zero: result_out_of_range. Either way value is left as it was.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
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
        value = negative ? -numeric_limits<double>::infinity() : numeric_limits<double>::infinity();
        return {at, errc{}};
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
        value =
            negative ? -numeric_limits<double>::quiet_NaN() : numeric_limits<double>::quiet_NaN();
        return {at, errc{}};
    }
    const char* start = at;
    bool nonzero = false;
    int digit_count = 0;
    for (; at < last && *at >= '0' && *at <= '9'; ++at, ++digit_count) nonzero |= *at != '0';
    if (at < last && *at == '.') {
        ++at;
        for (; at < last && *at >= '0' && *at <= '9'; ++at, ++digit_count) nonzero |= *at != '0';
    }
    if (digit_count == 0) return {first, errc::invalid_argument};
    if (at < last && (*at | 0x20) == 'e') {
        const char* p = at + 1;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        if (p < last && *p >= '0' && *p <= '9') {
            while (p < last && *p >= '0' && *p <= '9') ++p;
            at = p;
        }
    }
    // strtod on a copy that ends where the decimal does.
    const size_t length = static_cast<size_t>(at - start);
    char small[64];
    char* text = length < sizeof small ? small : static_cast<char*>(malloc(length + 1));
    if (text == nullptr) return {first, errc::result_out_of_range};
    memcpy(text, start, length);
    text[length] = '\0';
    const double magnitude = strtod(text, nullptr);
    if (text != small) free(text);
    if (isinf(magnitude) || (magnitude == 0.0 && nonzero)) return {at, errc::result_out_of_range};
    value = negative ? -magnitude : magnitude;
    return {at, errc{}};
}
#endif

}  // namespace std

#endif
