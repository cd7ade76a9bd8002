// SPDX-License-Identifier: MIT
// The WebAssembly build's std::from_chars for doubles (cmake/toolchains/libcxx13/
// double_chars.cpp), compiled natively, against the C++ library's own: the same result, end and
// value bits for decimals of every shape (random digits and exponents, the forms of random
// doubles, exact midpoints between doubles and a hair either side, words, refusals, overflow
// and underflow).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "double_chars_cases.h"
#include "libcxx13/double_chars.h"

namespace {

using double_chars_cases::append_exponent;
using double_chars_cases::differences;
using double_chars_cases::exactly;
using double_chars_cases::random_bit_patterns;

// Text in double quotes.
std::string quoted(const std::string& text) {
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

// A named set of decimals to read.
struct text_group {
    std::string name;
    std::vector<std::string> texts;
};

// Decimals of 1 to 25 digits, some with leading zeros, a point anywhere or none, a minus or
// not, and an exponent of any case and sign, mostly near the range of doubles, some far out.
std::vector<std::string> random_decimals(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = random() % 5 == 0 ? "-" : "";
        const std::uint64_t digits = 1 + random() % 25;
        const std::uint64_t zeros = random() % 4 == 0 ? random() % digits : 0;
        const std::uint64_t point = random() % (digits + 2);  // digits + 1: none
        for (std::uint64_t at = 0; at < digits; ++at) {
            if (at == point) text += '.';
            text += at < zeros ? '0' : static_cast<char>('0' + random() % 10);
        }
        if (point == digits) text += '.';
        switch (random() % 4) {
            case 0:
                break;
            case 1:
                append_exponent(text, "e", static_cast<int>(random() % 60) - 30);
                break;
            case 2:
                append_exponent(text, random() % 2 ? "E+" : "e",
                                static_cast<int>(random() % 700) - 360);
                break;
            default:
                append_exponent(text, "e", static_cast<long long>(random() % 400000) - 200000);
                break;
        }
        texts.push_back(text);
    }
    return texts;
}

// The shortest and the 17-digit forms of random doubles: the decimals nearest to each.
std::vector<std::string> forms_of_doubles(int count, std::uint64_t seed) {
    std::vector<std::string> texts;
    for (double value : random_bit_patterns(count, seed)) {
        char text[64];
        texts.emplace_back(text, std::to_chars(text, text + sizeof text, value).ptr);
        texts.emplace_back(
            text,
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16).ptr);
    }
    return texts;
}

// The exact decimals halfway between two neighbouring doubles (which round to the even one),
// each with a digit more above it and one a hair below it: from random positive doubles, the
// gap to the next one up halved in long double, which holds it exactly.
std::vector<std::string> halfway_decimals(int count, std::uint64_t seed) {
    std::vector<std::string> texts;
    std::vector<double> values = random_bit_patterns(count, seed);
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(DBL_MAX);  // halfway to 2^1024: too large, as a tie goes to the even
    values.push_back(0.0);      // halfway to the smallest subnormal: too small
    for (double value : values) {
        value = std::fabs(value);
        if (!std::isfinite(value)) continue;
        const auto below = static_cast<long double>(value);
        const long double above = value == DBL_MAX
                                      ? std::ldexp(1.0L, 1024)
                                      : static_cast<long double>(std::nextafter(value, INFINITY));
        const long double halfway = below + (above - below) / 2;
        char text[1200];
        std::snprintf(text, sizeof text, "%.800Le", halfway);
        std::string digits(text, std::strchr(text, 'e'));
        const std::string exponent(std::strchr(text, 'e'));
        while (digits.back() == '0') digits.pop_back();
        texts.push_back(digits + exponent);
        texts.push_back(digits + "1" + exponent);
        if (digits.back() != '.') {
            --digits.back();
            texts.push_back(digits + "9" + exponent);
        }
    }
    return texts;
}

// Words, refusals, and decimals beyond either end of the doubles or just inside them.
std::vector<std::string> words_refusals_and_ranges() {
    const std::string many_zeros(400, '0');
    return {"inf",
            "-inf",
            "INF",
            "Infinity",
            "-INFINITY",
            "infinit",
            "infx",
            "in",
            "nan",
            "NaN",
            "-nan",
            "nan()",
            "nan(123)",
            "nan(abc_XYZ)",
            "nan(",
            "nan(a b)",
            "nan(-)",
            "nanx",
            "",
            "-",
            "+1",
            " 1",
            ".",
            "-.",
            ".e5",
            "e5",
            "x1",
            "0x1p3",
            "1e",
            "1e+",
            "1e-",
            "1E5",
            "1.e5",
            ".5",
            "-.5e-3",
            "00001.5000",
            "1e+0005",
            "--1",
            "1..2",
            "1.2.3",
            "1e5.5",
            "1e309",
            "-1e309",
            "1.8e308",
            "1.7976931348623157e308",
            "1.7976931348623158e308",
            "1.7976931348623159e308",
            "2e-324",
            "2.4703282292062327e-324",
            "2.4703282292062328e-324",
            "3e-324",
            "4.9406564584124654e-324",
            "1e-400",
            "-1e-400",
            "0e-999",
            "0.000e99999",
            "0e99999",
            "1e99999",
            "1e-99999",
            "1e-2147483649",
            "1e2147483648",
            "1e18446744073709551616",
            std::string("0.") + many_zeros + "1e400",
            std::string("1") + many_zeros + "e-400",
            std::string("1") + many_zeros + many_zeros,
            std::string("0.") + many_zeros + "1"};
}

TEST(DoubleChars, ReadingIsTheLibrarys) {
    const std::vector<text_group> groups = {
        {"random decimals", random_decimals(500000, 7)},
        {"forms of doubles", forms_of_doubles(100000, 8)},
        {"halfway decimals", halfway_decimals(3000, 9)},
        {"words, refusals and ranges", words_refusals_and_ranges()},
    };
    differences found;
    for (const auto& group : groups) {
        for (const auto& text : group.texts) {
            // A copy of exactly the text's length, so that a read past it is a sanitizer's
            // fault; a value neither would give, which a refusal must leave as it was.
            const std::vector<char> chars(text.begin(), text.end());
            const char* first = chars.data();
            const char* last = first + chars.size();
            double expected = 0x1.234p5;
            double got = 0x1.234p5;
            const auto wanted = std::from_chars(first, last, expected);
            const auto read = libcxx13_backports::from_chars(first, last, got);
            const bool same_value =
                std::isnan(expected)
                    ? std::isnan(got) && std::signbit(got) == std::signbit(expected)
                    : std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(expected);
            if (read.ec != wanted.ec || read.ptr != wanted.ptr || !same_value) {
                found.add(group.name, quoted(text.substr(0, 60)) + ": " + exactly(expected) +
                                          " to " + std::to_string(wanted.ptr - first) + ", ours " +
                                          exactly(got) + " to " + std::to_string(read.ptr - first));
            }
        }
    }
    EXPECT_EQ(found.count(), 0) << found.shown();
}

}  // namespace
