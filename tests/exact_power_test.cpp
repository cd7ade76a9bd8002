// SPDX-License-Identifier: MIT
// exact_power against an independent exact reference: the power of the integer mantissa in
// big-integer arithmetic, rounded by hand, compared bit for bit.
#include "fit/exact_power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using curvfit::exact_power;

// An unsigned integer of any size, least significant 32-bit limb first, no leading zero limbs.
struct big_unsigned {
    std::vector<std::uint32_t> limbs;
};

void trim(big_unsigned& a) {
    while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
}

big_unsigned big_from(std::uint64_t value) {
    big_unsigned a{{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)}};
    trim(a);
    return a;
}

big_unsigned times(const big_unsigned& a, const big_unsigned& b) {
    big_unsigned product{std::vector<std::uint32_t>(a.limbs.size() + b.limbs.size(), 0)};
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs.size(); ++j) {
            const std::uint64_t t =
                std::uint64_t{a.limbs[i]} * b.limbs[j] + product.limbs[i + j] + carry;
            product.limbs[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product.limbs[i + b.limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(product);
    return product;
}

int bit_length(const big_unsigned& a) {
    if (a.limbs.empty()) return 0;
    return static_cast<int>(32 * (a.limbs.size() - 1) + std::bit_width(a.limbs.back()));
}

bool bit(const big_unsigned& a, int i) {
    const std::size_t limb = static_cast<std::size_t>(i / 32);
    return i >= 0 && limb < a.limbs.size() && ((a.limbs[limb] >> (i % 32)) & 1) != 0;
}

// Whether any bit below position i is set.
bool any_bit_below(const big_unsigned& a, int i) {
    for (int j = 0; j < i && j < bit_length(a); ++j) {
        if (bit(a, j)) return true;
    }
    return false;
}

// Bits from position i upwards, at most 64 of them, as a number.
std::uint64_t bits_from(const big_unsigned& a, int i) {
    std::uint64_t value = 0;
    for (int j = bit_length(a) - 1; j >= i; --j) value = (value << 1) | (bit(a, j) ? 1 : 0);
    return value;
}

big_unsigned shifted_left(const big_unsigned& a, int bits) {
    big_unsigned r{std::vector<std::uint32_t>(static_cast<std::size_t>(bits / 32), 0)};
    std::uint32_t carry = 0;
    for (std::uint32_t limb : a.limbs) {
        const int rest = bits % 32;
        r.limbs.push_back(rest == 0 ? limb : (limb << rest) | carry);
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    r.limbs.push_back(carry);
    trim(r);
    return r;
}

bool at_least(const big_unsigned& a, const big_unsigned& b) {
    if (a.limbs.size() != b.limbs.size()) return a.limbs.size() > b.limbs.size();
    for (std::size_t i = a.limbs.size(); i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] > b.limbs[i];
    }
    return true;
}

void subtract(big_unsigned& a, const big_unsigned& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::int64_t t = std::int64_t{a.limbs[i]} - borrow - (i < b.limbs.size() ? b.limbs[i] : 0);
        borrow = t < 0 ? 1 : 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a.limbs[i] = static_cast<std::uint32_t>(t);
    }
    trim(a);
}

// Schoolbook binary long division: quotient, and whether a remainder is left.
big_unsigned divide(const big_unsigned& numerator, const big_unsigned& denominator,
                    bool& remainder_left) {
    if (denominator.limbs.size() == 1 && denominator.limbs[0] == 1) {
        remainder_left = false;
        return numerator;
    }
    big_unsigned quotient{std::vector<std::uint32_t>(numerator.limbs.size(), 0)};
    big_unsigned remainder{std::vector<std::uint32_t>(denominator.limbs.size() + 1, 0)};
    for (int i = bit_length(numerator) - 1; i >= 0; --i) {
        std::uint32_t carry = bit(numerator, i) ? 1 : 0;
        for (std::uint32_t& limb : remainder.limbs) {
            const std::uint32_t next = limb >> 31;
            limb = (limb << 1) | carry;
            carry = next;
        }
        big_unsigned trimmed = remainder;
        trim(trimmed);
        if (at_least(trimmed, denominator)) {
            subtract(remainder, denominator);
            remainder.limbs.resize(denominator.limbs.size() + 1, 0);
            quotient.limbs[static_cast<std::size_t>(i / 32)] |= std::uint32_t{1} << (i % 32);
        }
    }
    trim(quotient);
    trim(remainder);
    remainder_left = !remainder.limbs.empty();
    return quotient;
}

struct reference_result {
    double value;
    bool tie;  // the exact power lay exactly halfway between two doubles
};

// x^k exactly, rounded to the nearest double, ties to even, with subnormals, signed zeros
// and infinities. x is finite and not zero. x = +-odd 2^shift; x^k = numerator / denominator
// 2^(k shift); the quotient is taken to 64 bits or more and rounded on its bits.
reference_result reference_power(double x, int k) {
    if (x == 0.0 || !std::isfinite(x)) {
        ADD_FAILURE() << "no reference for " << x;
        return {0.0, false};
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    std::uint64_t odd = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int shift = exponent - 53;
    while (odd % 2 == 0) {
        odd /= 2;
        ++shift;
    }
    big_unsigned power = big_from(1);
    for (int i = 0; i < std::abs(k); ++i) power = times(power, big_from(odd));
    const big_unsigned one = big_from(1);
    const big_unsigned& numerator = k >= 0 ? power : one;
    const big_unsigned& denominator = k >= 0 ? one : power;
    const int extra = std::max(0, bit_length(denominator) - bit_length(numerator) + 64);
    bool sticky = false;
    const big_unsigned quotient = divide(shifted_left(numerator, extra), denominator, sticky);
    const int scale = k * shift - extra;  // the power is (quotient + a fraction) 2^scale

    const bool negative = x < 0 && k % 2 != 0;
    const double sign = negative ? -1.0 : 1.0;
    const int top = bit_length(quotient) - 1 + scale;  // power in [2^top, 2^(top + 1))
    if (top > 1023) return {sign * std::numeric_limits<double>::infinity(), false};
    const int unit = std::max(top - 52, -1074);  // the result's last place
    const int dropped = unit - scale;
    EXPECT_GE(dropped, 2);
    std::uint64_t kept = bits_from(quotient, dropped);
    const bool half = bit(quotient, dropped - 1);
    const bool below_half = sticky || any_bit_below(quotient, dropped - 1);
    if (half && (below_half || kept % 2 != 0)) ++kept;
    return {sign * std::ldexp(static_cast<double>(kept), unit), half && !below_half};
}

std::string describe(double x, int k) {
    char text[80];
    std::snprintf(text, sizeof text, "%a^%d", x, k);
    return text;
}

std::uint64_t bits_of(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

void expect_matches_reference(double x, int k) {
    const double expected = reference_power(x, k).value;
    const double actual = exact_power(x, k);
    EXPECT_EQ(bits_of(actual), bits_of(expected))
        << describe(x, k) << ": " << actual << " instead of " << expected;
}

constexpr int POWERS[] = {-2, -1, 0, 1, 2, 3, 4, 5};

// Known cases: the C library's pow (glibc, on x86-64 with FMA) is 1 ulp away from the exact
// rounding in each, and the first is the power of the hard-case data set.
struct hard_case {
    double x;
    int k;
    double exact;
};

const hard_case HARD_CASES[] = {
    {-0x1.a89a75859e327p-1, 2, 0x1.6020013e1b5e7p-1},  // -0.8293034291847093; pow ...5e6p-1
    {-0x1.48b3750a255e0p-1, 2, 0x1.a60c59b6e1737p-2},
    {-0x1.6dbeddbc4e35fp+0, 2, 0x1.0544e94c6d4c4p+1},
    {-0x1.fb5a04b267c54p+0, -2, 0x1.04b662b37f97cp-2},
    {0x1.386ff76ec7898p-1, -2, 0x1.57bc32e3d2637p+1},
    {-0x1.bd5a0ab196310p-3, -2, 0x1.525b14d56dac4p+4},
    {-0x1.69b3868354af6p+1, 3, -0x1.690704876d6c7p+4},
    {-0x1.4eae1d13eb17ep+1, 3, -0x1.1e0254fb64ac2p+4},
    {-0x1.f83cdddd78ddfp+0, 3, -0x1.e910859468a64p+2},
    {-0x1.9dff2f370cd10p-2, 4, 0x1.b5bb57fc63804p-6},
    {-0x1.1c4dbbfbfdfacp+1, 4, 0x1.856996fa3960fp+4},
    {0x1.27f0273bd62d4p+1, 4, 0x1.c92d1bf5654dfp+4},
    {0x1.e6bb00f2c7640p-1, 5, 0x1.8d8608e87ee96p-1},
    {-0x1.80a395f020c91p+0, 5, -0x1.ea0ea449772eap+2},
    {-0x1.6a2c7c975e1dcp+1, 5, -0x1.6ab6f662dc5afp+7},
    // Exactly halfway between two doubles, ties to even: the odd powers 208065^3,
    // 208067^3, 9743^4, 1553^5 and 1555^5 have 54 bits.
    {208065.0, 3, 9007351116674624.0},
    {-208065.0, 3, -9007351116674624.0},
    {208067.0, 3, 9007610865436764.0},
    {0x1.3078p-120, 4, 9010954778750400.0 * 0x1p-532},
    {1553.0, 5, 9033525579302992.0},
    {-1555.0, 5, -9091843820471876.0},
    // Just above and just below halfway: (1 + 2^-27)^4 = 1 + 2^-25 + 2^-52 + 2^-53 + 2^-79
    // + 2^-108 and (1 + 2^-27)^-2 = 1 - 2^-26 + 2^-53 + 2^-54 - 2^-79 + ...
    {0x1.0000002p+0, 4, 0x1.0000008000002p+0},
    {0x1.0000002p+0, -2, 0x1.ffffff8000001p-1},
    // Subnormal results, zeros of the right sign, and the ends of the double range:
    // 2^-1075 is halfway between 0 and the smallest subnormal.
    {0x1p-215, 5, 0.0},
    {0x1.8p-215, 5, 0x1p-1072},
    {0x1p-205, 5, 0x1p-1025},
    {0x1p+512, -2, 0x1p-1024},
    {0x1.0000000000001p+537, -2, 0x1p-1074},
    {0x1.6a09e667f3bcdp+511, -2, 0x1p-1023},
    {0x1.fffffffffffffp+204, 5, std::numeric_limits<double>::infinity()},
    {0x1p-512, -2, std::numeric_limits<double>::infinity()},
    {-0x1p+256, 4, std::numeric_limits<double>::infinity()},
    {-0x1p+205, 5, -std::numeric_limits<double>::infinity()},
    {-0x1p-400, 3, -0.0},
    {0x1p-1074, 3, 0.0},
    {0x1p-1074, -2, std::numeric_limits<double>::infinity()},
};

TEST(ExactPower, HardCases) {
    for (const hard_case& c : HARD_CASES) {
        EXPECT_EQ(bits_of(exact_power(c.x, c.k)), bits_of(c.exact)) << describe(c.x, c.k);
        expect_matches_reference(c.x, c.k);
    }
}

// x * x and 1 / x are single IEEE operations on the exact values, so they are the exactly
// rounded square and reciprocal.
TEST(ExactPower, SquareAndReciprocalAreOneOperation) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x) || x == 0.0) continue;
        EXPECT_EQ(bits_of(exact_power(x, 2)), bits_of(x * x)) << describe(x, 2);
        EXPECT_EQ(bits_of(exact_power(x, -1)), bits_of(1.0 / x)) << describe(x, -1);
        EXPECT_EQ(bits_of(exact_power(x, 1)), bits_of(x));
        EXPECT_EQ(bits_of(exact_power(x, 0)), bits_of(1.0));
    }
}

// Random doubles of every magnitude and sign, as bit patterns, so that every exponent is as
// likely as any other.
TEST(ExactPower, MatchesTheReferenceOverAllDoubles) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 60000; ++i) {
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x) || x == 0.0) continue;
        for (int k : POWERS) expect_matches_reference(x, k);
    }
}

// Powers that land near the ends of the double range, where most of them are subnormal,
// round to zero or overflow, and near 1, where the model's values mostly lie.
TEST(ExactPower, MatchesTheReferenceNearTheRangeEnds) {
    std::mt19937_64 random(2);
    std::uniform_int_distribution<int> underflow(-1080, -1015);
    std::uniform_int_distribution<int> overflow(1015, 1030);
    std::uniform_int_distribution<int> near_one(-8, 8);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < 30000; ++i) {
        for (int k : POWERS) {
            if (k == 0) continue;
            const int target = i % 3 == 0   ? underflow(random)
                               : i % 3 == 1 ? overflow(random)
                                            : near_one(random);
            const int exponent = std::clamp(target / k, -1074, 1023);
            const double unit =
                std::bit_cast<double>((std::uint64_t{1023} << 52) | fraction(random));
            const double x = std::ldexp(random() % 2 == 0 ? unit : -unit, exponent);
            if (x == 0.0 || !std::isfinite(x)) continue;
            expect_matches_reference(x, k);
        }
    }
}

// Mantissas of few bits, whose powers are often exactly halfway between two doubles, in the
// normal range and the subnormal one; the reference says which are, and many must be.
TEST(ExactPower, MatchesTheReferenceOnExactTies) {
    std::mt19937_64 random(3);
    int ties = 0;
    for (int i = 0; i < 20000; ++i) {
        for (int k : {3, 4, 5}) {
            const int bits = 2 + static_cast<int>(random() % static_cast<std::uint64_t>(60 / k));
            const std::uint64_t odd = (random() >> (64 - bits)) | 1;
            // Exponents that put the power's last bit just beyond a normal double's 53 bits,
            // or beyond the subnormal range's last place.
            const int width = bits * k;
            const int exponent = i % 2 == 0 ? static_cast<int>(random() % 400) - 200
                                            : (-1074 - width + static_cast<int>(random() % 54)) / k;
            const double x = std::ldexp(static_cast<double>(odd), exponent);
            if (x == 0.0) continue;
            for (double signed_x : {x, -x}) {
                if (reference_power(signed_x, k).tie) ++ties;
                expect_matches_reference(signed_x, k);
            }
        }
    }
    EXPECT_GT(ties, 1000);
}

// 1 + d and 1 - d for small d: the powers' bits beyond the last place are short runs with
// long gaps, often just above or below halfway.
TEST(ExactPower, MatchesTheReferenceNextToOne) {
    for (int a = 1; a <= 60; ++a) {
        for (int b = a + 1; b <= 62; b += 3) {
            for (double d : {std::ldexp(1.0, -a), std::ldexp(1.0, -a) + std::ldexp(1.0, -b)}) {
                for (int k : POWERS) {
                    expect_matches_reference(1.0 + d, k);
                    expect_matches_reference(1.0 - d, k);
                    expect_matches_reference(-std::ldexp(1.0 + d, 3 * a), k);
                }
            }
        }
    }
}

TEST(ExactPower, ZeroInfinityAndNaNFollowRepeatedProducts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct special_case {
        double x;
        int k;
        double expected;
    };
    const special_case cases[] = {
        {0.0, 3, 0.0},    {-0.0, 3, -0.0}, {-0.0, 4, 0.0},  {0.0, -2, inf}, {-0.0, -2, inf},
        {-0.0, -1, -inf}, {inf, 5, inf},   {-inf, 5, -inf}, {-inf, 4, inf}, {inf, -2, 0.0},
        {-inf, -1, -0.0}, {-inf, -2, 0.0}, {0.0, 0, 1.0},   {inf, 0, 1.0},  {nan, 0, 1.0},
        {-0.0, 1, -0.0},  {-0.0, 2, 0.0},  {inf, 1, inf},
    };
    for (const special_case& c : cases) {
        EXPECT_EQ(bits_of(exact_power(c.x, c.k)), bits_of(c.expected)) << describe(c.x, c.k);
    }
    for (int k : POWERS) {
        if (k != 0) {
            EXPECT_TRUE(std::isnan(exact_power(nan, k))) << k;
        }
    }
}

}  // namespace
