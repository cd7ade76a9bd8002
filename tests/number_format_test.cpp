// SPDX-License-Identifier: MIT
// The report's number format.
#include "report/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace curvfit {
namespace {

std::string trimmed(double value) {
    const std::string field = format_field(value);
    EXPECT_EQ(field.size(), static_cast<std::size_t>(FIELD_WIDTH)) << '"' << field << '"';
    return field.substr(field.find_first_not_of(' '));
}

TEST(FormatField, WritesSevenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333"},
        {3.14159265358979, "3.141593"},
        {123456.75, "123456.8"},
        {1234567, "1234567"},
        {12345678, "1.234568e+007"},
        {0.0001, "0.0001"},
        {0.000123456789, "0.0001234568"},
        {1e-05, "1e-005"},
        {1e-20, "1e-020"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {100.0, "100"},
        {-1e6, "-1000000"},
        // Halfway cases of the exact binary value round to even.
        {1000000.5, "1000000"},
        {1000001.5, "1000002"},
        {1234566.5, "1234566"},
        {9999999.5, "1e+007"},
        {0.125, "0.125"},
        // Rounding that carries into the next decade changes the style.
        {999999.95, "999999.9"},  // the double lies just below the halfway point
        {9999999.0, "9999999"},
        {99999995.0, "1e+008"},
        {0.00009999995, "9.999995e-005"},
        {0.000099999996, "0.0001"},
        {0.00009999994, "9.999994e-005"},
        // Exponents of every size keep three digits and a sign.
        {1e100, "1e+100"},
        {-1.7976931348623157e308, "-1.797693e+308"},
        {2.2250738585072014e-308, "2.225074e-308"},
        {5e-324, "4.940656e-324"},
        {-1.2345678e-10, "-1.234568e-010"},
        {-0.00012345678, "-0.0001234568"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(trimmed(c.value), c.text) << c.value;
}

TEST(FormatField, RightAlignsInFifteenColumns) {
    EXPECT_EQ(format_field(0.5), "            0.5");
    EXPECT_EQ(format_field(-1.234568e+07), " -1.234568e+007");  // the widest text, 14 characters
}

}  // namespace
}  // namespace curvfit

namespace curvfit {
namespace {

// The C library's %.7g, which glibc rounds correctly, with its exponent rewritten to a sign
// and three digits, right-aligned in 15 columns.
std::string printf_field(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", value);
    char field[64];
    if (const char* e = std::strchr(text, 'e')) {
        const int exponent = std::atoi(e + 1);
        std::snprintf(field, sizeof field, "%.*s%c%03d", static_cast<int>(e + 1 - text), text,
                      exponent < 0 ? '-' : '+', std::abs(exponent));
    } else {
        std::snprintf(field, sizeof field, "%s", text);
    }
    char padded[64];
    std::snprintf(padded, sizeof padded, "%15s", field);
    return padded;
}

TEST(FormatField, AgreesWithTheCLibraryOnEveryKindOfDouble) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> any_bits;
    std::uniform_int_distribution<int> digits(0, 9999999);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int trial = 0; trial < 200000; ++trial) {
        double value = 0.0;
        switch (trial % 3) {
            case 0:  // any finite double
                do {
                    value = std::bit_cast<double>(any_bits(random));
                } while (!std::isfinite(value));
                break;
            case 1:  // halfway between two 7-digit values, or a hair either side of it
                value = (digits(random) + 0.5) * std::pow(10.0, exponent(random));
                value = std::nextafter(value, trial % 2 ? 0.0 : 1e300);
                break;
            default:  // 7 digits exactly, around the style's exponent limits
                value = digits(random) * std::pow(10.0, exponent(random) % 8 - 10);
                break;
        }
        ASSERT_EQ(format_field(value), printf_field(value)) << std::hexfloat << value;
    }
}

}  // namespace
}  // namespace curvfit
