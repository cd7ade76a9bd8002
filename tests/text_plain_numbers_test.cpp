// SPDX-License-Identifier: MIT
// Numbers as plain text: decimal integers in columns, shortest-form doubles at the edges of
// the format, the minus sign, and MS-DOS line ends.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "text/plain_numbers.h"
#include "text/plain_text.h"

namespace curvfit {
namespace {

// Feeds the number and line-end writers rows of a value and its exact text. The appending
// functions start from a string that already holds a mark, so a row also fails if earlier text is
// lost or counted in the column width. A seeded run over random bit patterns adds what fixed rows
// can't show, that shortest_text loses nothing when std::from_chars reads it back.
TEST(TextPlainNumbers, DecimalIntegersInColumns) {
    const struct {
        long long value;
        int width;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {7, 5, "    7"},
        {-7, 5, "   -7"},
        {12345, 5, "12345"},
        {123456, 5, "123456"},    // wider than its column: never cut
        {1000000, 0, "1000000"},  // no grouping
        {std::numeric_limits<long long>::min(), 0, "-9223372036854775808"},
        {std::numeric_limits<long long>::max(), 0, "9223372036854775807"},
    };
    for (const auto& c : cases) {
        std::string out = "|";
        append_decimal(out, c.value, c.width);
        EXPECT_EQ(out, std::string("|") + c.text) << c.value;
    }
}

TEST(TextPlainNumbers, ShortestFormDoubles) {
    // The plain or the exponent form is used, whichever is shorter: 123456789012 takes 12
    // characters against 16 for 1.23456789012e+11, while 1e+21 beats 22 digits. Exponents have at
    // least two digits, hence 1e-07. The last finite rows are the smallest subnormal and the
    // smallest normal double.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.5, "2.5"},
        {1e21, "1e+21"},
        {123456789012.0, "123456789012"},
        {1e-7, "1e-07"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortest_text(c.value), c.text);
        std::string appended = "x=";
        append_shortest(appended, c.value);
        EXPECT_EQ(appended, std::string("x=") + c.text);
    }
}

// The shortest form reads back as the same double, bit for bit, over doubles of every
// exponent.
TEST(TextPlainNumbers, ShortestFormReadsBack) {
    std::mt19937_64 bits(20261226);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t word = bits();
        double value = 0.0;
        // Copying the bits makes every exponent equally likely; drawing values from a numeric
        // range would hardly reach the tiny ones.
        std::memcpy(&value, &word, sizeof value);
        // Infinities and NaNs are left out, as the text "nan" can't carry all the bits of a NaN.
        if (!std::isfinite(value)) continue;
        const std::string text = shortest_text(value);
        // from_chars leaves its target alone on failure, so the start value of 1.0 can't pass for
        // a zero that was read.
        double back = 1.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc{}) << text;
        // from_chars also succeeds when it stops early, so the end pointer has to show that the
        // whole text was used.
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // Comparing bytes tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(TextPlainNumbers, MinusSign) {
    EXPECT_EQ(MINUS_SIGN, "\xe2\x88\x92");
    // The expected text of "-2.5" is split after \x92 because the escape would otherwise take in
    // the digit 2. The exponent's hyphen in "1e-5" stays, since only a first character is
    // replaced.
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"2.5", "2.5"},
        {"-2.5",
         "\xe2\x88\x92"
         "2.5"},
        {"-", "\xe2\x88\x92"},
        {"--1", "\xe2\x88\x92-1"},  // only the leading one
        {"1e-5", "1e-5"},
        {"+3", "+3"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_minus_sign(c.text), c.shown) << c.text;
}

// Each line feed gains a carriage return whatever stands before it, so text that already has
// MS-DOS line ends gets a second one: "kept\r\n" becomes "kept\r\r\n". Convert a text only once.
TEST(TextPlainText, LineFeedsAsCarriageReturnLineFeed) {
    const struct {
        std::string text;
        std::string dos;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"kept\r\n", "kept\r\r\n"},  // a carriage return of the text stays
        {"name\nwith a line feed.xy", "name\r\nwith a line feed.xy"},
        {"\r", "\r"},
    };
    for (const auto& c : cases) {
        std::string out = ">";
        append_dos_text(out, c.text);
        EXPECT_EQ(out, ">" + c.dos) << c.text;
    }
}

}  // namespace
}  // namespace curvfit
