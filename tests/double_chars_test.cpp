// SPDX-License-Identifier: MIT
// The WebAssembly build's double conversions (cmake/toolchains/libcxx13/double_chars.cpp),
// compiled natively, against the C++ library's own std::to_chars and std::from_chars: the same
// characters, results and value bits over generated doubles of every kind (random bit patterns
// of every exponent, subnormals, powers of two, the limits, short decimals, integers, exact
// halfway cases) and decimals of every shape (random digits and exponents, exact midpoints
// between doubles and a hair either side, words, refusals, overflow and underflow).
#include "libcxx13/double_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The cases where the two libraries differ, the first few written out for the failure message.
class differences {
  public:
    void add(const std::string& group, const std::string& text) {
        if (count_ < 10) shown_ += group + ": " + text + "\n";
        ++count_;
    }
    int count() const {
        return count_;
    }
    const std::string& shown() const {
        return shown_;
    }

  private:
    int count_ = 0;
    std::string shown_;
};

// A double as its bits and its hexadecimal value, which say exactly which double it is.
std::string exactly(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%016llx (%a)",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)), value);
    return text;
}

// text in double quotes.
std::string quoted(const std::string& text) {
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

// A named set of doubles.
struct value_group {
    std::string name;
    std::vector<double> values;
};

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

// Any 64 bits: every exponent alike, so subnormals, infinities and NaNs among them.
std::vector<double> random_bit_patterns(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(std::bit_cast<double>(random()));
    return values;
}

// Appends an exponent: its letter (and sign, if any), then the signed value.
void append_exponent(std::string& text, const char* letter, long long exponent) {
    text += letter;
    text += std::to_string(exponent);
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
