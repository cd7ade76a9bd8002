// SPDX-License-Identifier: MIT
// The WebAssembly build's std::to_chars for doubles (cmake/toolchains/libcxx13/double_chars.cpp),
// compiled natively, against the C++ library's own: the same characters and results for
// generated doubles of every kind (random bit patterns of every exponent, subnormals, powers of
// two, the limits, short decimals, integers, exact halfway cases), in the shortest form and in
// each precision form, in ample room, exact room and too little.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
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

// A named set of doubles.
struct value_group {
    std::string name;
    std::vector<double> values;
};

// The values and their negatives.
std::vector<double> with_negatives(std::vector<double> values) {
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    return values;
}

// The limits and the values whose rounding or layout is a known edge: ties at a precision
// (0.125, 2.5, 1e23 between two doubles), the fixed form's limits, integers beyond 2^53.
std::vector<double> edge_values() {
    return with_negatives({0.0,
                           DBL_MAX,
                           DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           DBL_MIN - std::numeric_limits<double>::denorm_min(),
                           DBL_EPSILON,
                           1.0,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           0.1,
                           0.125,
                           0.375,
                           0.5,
                           1.5,
                           2.5,
                           9.5,
                           0.05,
                           0.3,
                           2.0 / 3.0,
                           1e-5,
                           1e-4,
                           123456.5,
                           1e15,
                           1e16,
                           1e17,
                           1e21,
                           1e22,
                           1e23,
                           9007199254740992.0,
                           9007199254740994.0,
                           123456789012345680.0,
                           5e-324,
                           1e308});
}

// Every power of two from the smallest subnormal up, each at the edge where the gap to the
// next double down halves.
std::vector<double> powers_of_two() {
    std::vector<double> values;
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        values.push_back(std::ldexp(1.0, exponent));
    }
    return values;
}

// Decimals of 1 to 17 digits at any exponent, read by the library: shortest forms of every
// length, where fixed and scientific are close in length.
std::vector<double> short_decimals(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        std::string text = std::to_string(random() % 100000000000000000ULL);
        text.resize(1 + random() % text.size());
        append_exponent(text, "e", static_cast<int>(random() % 660) - 340);
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        values.push_back(random() % 2 ? -value : value);
    }
    return values;
}

// Integers up to 2^80, whose fixed form is their exact digits.
std::vector<double> integers(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        const int scale = static_cast<int>(random() % 17);
        values.push_back(std::ldexp(static_cast<double>(random() >> (random() % 64)), scale));
    }
    return with_negatives(values);
}

// Odd multiples of 2^-j, whose decimals end j places after the point in a 5: halfway between
// two decimals of one digit fewer, in the fixed form and the scientific.
std::vector<double> binary_fractions(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        const auto odd = static_cast<double>((random() % (1 << 20)) | 1);
        values.push_back(std::ldexp(odd, -1 - static_cast<int>(random() % 24)));
    }
    return with_negatives(values);
}

// Compares the two libraries' characters for value: the standard's with ample room, ours in
// exactly the room the standard's needed, then, when short_room_too, in one character less.
using conversion = std::function<std::to_chars_result(char*, char*, double)>;

void compare_to_chars(const std::string& group, double value, const conversion& standard,
                      const conversion& ours, bool short_room_too, differences& found) {
    char expected[2048];
    const auto wanted = standard(expected, expected + sizeof expected, value);
    ASSERT_EQ(wanted.ec, std::errc{});
    const auto size = wanted.ptr - expected;
    const std::string expected_text(expected, wanted.ptr);
    // Room for the characters, then bytes that must stay as they are.
    std::vector<char> written(static_cast<std::size_t>(size) + 16, '#');
    const auto got = ours(written.data(), written.data() + size, value);
    const std::string got_text(written.data(), got.ptr);
    if (got.ec != std::errc{} || got.ptr != written.data() + size || got_text != expected_text ||
        std::string(written.data() + size, 16) != std::string(16, '#')) {
        found.add(group, exactly(value) + ": \"" + expected_text.substr(0, 80) + "\", ours \"" +
                             got_text.substr(0, 80) + "\"");
        return;
    }
    if (!short_room_too || size == 0) return;
    const auto standard_short = standard(expected, expected + size - 1, value);
    const auto ours_short = ours(written.data(), written.data() + size - 1, value);
    if (ours_short.ec != standard_short.ec ||
        ours_short.ptr - written.data() != standard_short.ptr - expected) {
        found.add(group, exactly(value) + ": in too little room, not as the library does");
    }
}

TEST(DoubleChars, ShortestFormIsTheLibrarys) {
    const conversion standard = [](char* first, char* last, double value) {
        return std::to_chars(first, last, value);
    };
    const conversion ours = [](char* first, char* last, double value) {
        return libcxx13_backports::to_chars(first, last, value);
    };
    const std::vector<value_group> groups = {
        {"edge values", edge_values()},
        {"powers of two", with_negatives(powers_of_two())},
        {"random bit patterns", random_bit_patterns(1000000, 1)},
        {"short decimals", short_decimals(300000, 2)},
        {"integers", integers(100000, 3)},
    };
    differences found;
    for (const auto& group : groups) {
        const bool short_room_too = group.name == "edge values";
        for (double value : group.values) {
            compare_to_chars(group.name, value, standard, ours, short_room_too, found);
        }
    }
    EXPECT_EQ(found.count(), 0) << found.shown();
}

// Each form (%.*e, %.*f, %.*g) a test of its own.
class PrecisionForm : public testing::TestWithParam<std::chars_format> {};

TEST_P(PrecisionForm, IsTheLibrarys) {
    const std::chars_format format = GetParam();
    const std::vector<value_group> groups = {
        {"edge values", edge_values()},
        {"powers of two", powers_of_two()},
        {"binary fractions", binary_fractions(3000, 4)},
        {"short decimals", short_decimals(1500, 5)},
        {"random bit patterns", random_bit_patterns(1500, 6)},
    };
    // Every precision to 20 (and a negative one, which is 6), and on the edge values long ones:
    // past the 767 significant digits a double's exact value can have, in the fixed form of the
    // largest double (309 digits before the point) and past the last digit of the smallest.
    std::vector<int> precisions;
    for (int precision = -1; precision <= 20; ++precision) precisions.push_back(precision);
    const std::vector<int> long_precisions = {30, 50, 100, 400, 459, 460, 767, 768, 1074, 1100};
    differences found;
    for (const auto& group : groups) {
        const bool edges = group.name == "edge values";
        std::vector<int> used = precisions;
        if (edges) used.insert(used.end(), long_precisions.begin(), long_precisions.end());
        for (int precision : used) {
            const conversion standard = [&](char* first, char* last, double value) {
                return std::to_chars(first, last, value, format, precision);
            };
            const conversion ours = [&](char* first, char* last, double value) {
                return libcxx13_backports::to_chars(first, last, value, format, precision);
            };
            const std::string name = group.name + ", precision " + std::to_string(precision);
            for (double value : group.values) {
                compare_to_chars(name, value, standard, ours, edges, found);
            }
        }
    }
    EXPECT_EQ(found.count(), 0) << found.shown();
}

INSTANTIATE_TEST_SUITE_P(DoubleChars, PrecisionForm,
                         testing::Values(std::chars_format::scientific, std::chars_format::fixed,
                                         std::chars_format::general),
                         [](const testing::TestParamInfo<std::chars_format>& form) {
                             return form.param == std::chars_format::scientific ? "scientific"
                                    : form.param == std::chars_format::fixed    ? "fixed"
                                                                                : "general";
                         });

}  // namespace
