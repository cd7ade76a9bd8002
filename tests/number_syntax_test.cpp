// SPDX-License-Identifier: MIT
// The number syntax of data file tokens.
#include "data/number_syntax.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::bits;

constexpr double LARGEST = std::numeric_limits<double>::max();

TEST(ConvertNumber, FollowsTheTokenSyntax) {
    const struct {
        const char* token;
        double expected;
    } cases[] = {
        {"5", 5.0},
        {"+5", 5.0},
        {"-5", -5.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"05.250", 5.25},
        {"-.5", -0.5},
        {"1.5abc", 1.5},
        {"1,5", 1.0},
        {"0x10", 0.0},
        {"3x", 3.0},
        {"1.2.3", 1.2},
        {"2.5e1", 25.0},
        {"2.5E+1", 25.0},
        {"25e-1", 2.5},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1e-", 1.0},
        {"1ex", 1.0},
        {"1e2.5", 100.0},
        {"1e1-3", 10.0},  // a sign after the exponent's digits ends the number
        {"+-5", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"abc", 0.0},
        {".", 0.0},
        {"e5", 0.0},
        {"-", -0.0},
        {"-abc", -0.0},
        {"-0", -0.0},
        {"-0.000", -0.0},
        {"-+5", -0.0},
        {"0", 0.0},
        // No significant digit: zero whatever the exponent, never clamped to the largest.
        {"0e400", 0.0},
        {"0.000e99999", 0.0},
        {"1e-150", 1e-150},
        {"-1e-149", -1e-149},
        {"1e-306", 1e-306},
        {"9.99999e-307", 0.0},
        {"-1e-400", -0.0},
        {"1e307", LARGEST},
        {"-1e307", -LARGEST},
        {"9.99999e306", 9.99999e306},
        {"1e9999", LARGEST},
        {"1e99999999", LARGEST},
        {"1e-99999999", 0.0},
        {"0.0000000000000000000000000000001e31", 1.0},
        {"-1.234567890123456789e-05", -1.23456789012345678e-05},
        {"123456789012345678", 123456789012345678.0},
        // Digits after the 18th count places but not values: dropped, never rounded.
        {"1234567890123456789", 1234567890123456780.0},
        {"9999999999999999999", 9999999999999999990.0},
        {"0.1234567890123456789", 0.123456789012345678},
        // The first 18 digits lie halfway between two doubles; the 19th would tip the value up.
        {"9007199254740993.001", 9007199254740992.0},
        // Rounding the kept 18 digits by the 19th (5) would make ...995.00, a tie going to ...996.
        {"9007199254740994.995", 9007199254740994.0},
        {"100000000000000000000000000000", 1e29},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(convert_number(c.token)), bits(c.expected))
            << '"' << c.token << "\" gave " << convert_number(c.token);
    }
}

TEST(ConvertNumber, ReadsTokensOfAnyLength) {
    // 300 digits before the point: the value keeps 18 of them and the rest only move the point.
    std::string long_token = "1" + std::string(299, '7');
    EXPECT_EQ(convert_number(long_token), 1.77777777777777777e299);
    long_token += ".5e-299";
    EXPECT_EQ(convert_number(long_token), 1.77777777777777777);
    EXPECT_EQ(convert_number(std::string(5000, '0') + "42"), 42.0);
    EXPECT_EQ(convert_number("0." + std::string(5000, '0') + "1e5001"), 1.0);
    // Exponent digits count up to 9999 and stop there.
    const std::string tiny = "0." + std::string(9990, '0') + "1";
    EXPECT_EQ(convert_number(tiny + "e9999"), 1e8);
    EXPECT_EQ(convert_number(tiny + "e10000"), 1e8);
    EXPECT_EQ(convert_number(std::string(400, '9')), LARGEST);
}

}  // namespace
}  // namespace curvfit

namespace curvfit {
namespace {

// Decimal texts of many shapes: a sign or none, leading zeros, a point anywhere or none, and
// an exponent that keeps the value well inside the double range.
struct decimal_text {
    std::string text;       // as a data file would hold it
    std::string truncated;  // the same with every significant digit after the 18th made 0
};

decimal_text random_decimal(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> leading_zeros(0, 3);
    std::uniform_int_distribution<int> coin(0, 3);
    std::uniform_int_distribution<int> exponent(-250, 250);

    std::string digits(static_cast<std::size_t>(leading_zeros(random)), '0');
    digits += static_cast<char>('1' + digit(random) % 9);
    const int count = length(random);
    for (int i = 1; i < count; ++i) digits += static_cast<char>('0' + digit(random));
    std::string truncated = digits;
    int significant = 0;
    for (char& c : truncated) {
        if (significant > 0 || c != '0') ++significant;
        if (significant > MAX_SIGNIFICANT_DIGITS) c = '0';
    }
    const std::size_t point = std::uniform_int_distribution<std::size_t>(0, digits.size())(random);
    const bool has_point = coin(random) != 0;
    const std::string sign = coin(random) == 0 ? "-" : coin(random) == 0 ? "+" : "";
    std::string suffix;
    if (coin(random) != 0) {
        suffix.push_back(coin(random) == 0 ? 'E' : 'e');
        suffix += std::to_string(exponent(random));
    }
    auto build = [&](const std::string& mantissa) {
        std::string text = sign;
        for (std::size_t i = 0; i <= mantissa.size(); ++i) {
            if (has_point && i == point) text.push_back('.');
            if (i < mantissa.size()) text.push_back(mantissa[i]);
        }
        text.append(suffix);
        return text;
    };
    return {build(digits), build(truncated)};
}

TEST(ConvertNumber, AgreesWithStrtodOnTheDigitsThatCount) {
    std::mt19937_64 random(1812);
    for (int trial = 0; trial < 100000; ++trial) {
        const decimal_text decimal = random_decimal(random);
        const double expected = std::strtod(decimal.truncated.c_str(), nullptr);
        ASSERT_EQ(bits(convert_number(decimal.text)), bits(expected))
            << decimal.text << " against " << decimal.truncated;
    }
}

}  // namespace
}  // namespace curvfit
