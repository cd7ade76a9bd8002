// SPDX-License-Identifier: MIT
// Exactly rounded integer powers: an estimate with twice a double's precision decides the
// rounding, and where it lies too close to a halfway point, integer arithmetic does.
#include "fit/exact_power.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>

#include "fit/ieee_doubles.h"

namespace curvfit {
namespace {

// A double's layout: 52 stored fraction bits under an 11-bit biased exponent.
constexpr int FRACTION_BITS = 52;
constexpr std::uint64_t FRACTION_MASK = (std::uint64_t{1} << FRACTION_BITS) - 1;
constexpr int EXPONENT_BIAS = 1023;
constexpr int EXPONENT_FIELD_MAX = 2047;  // infinities and NaNs
constexpr int MIN_NORMAL_EXPONENT = -1022;
constexpr int MAX_EXPONENT = 1023;
constexpr int MIN_SUBNORMAL_EXPONENT = MIN_NORMAL_EXPONENT - FRACTION_BITS;  // -1074

// The estimate is within 2^-100 of the power, relative, which is at most 2^-46 of a unit in
// the last place of the result. Any margin above that is correct; one this wide still sends
// only one call in 512 to the exact comparison.
constexpr double HALFWAY_MARGIN = 1.0 / 1024.0;

// 2^e for e from -1074 to 1023, built from its bits.
double power_of_two(int e) {
    assert(e >= MIN_SUBNORMAL_EXPONENT && e <= MAX_EXPONENT);
    if (e >= MIN_NORMAL_EXPONENT) {
        return std::bit_cast<double>(static_cast<std::uint64_t>(e + EXPONENT_BIAS)
                                     << FRACTION_BITS);
    }
    return std::bit_cast<double>(std::uint64_t{1} << (e - MIN_SUBNORMAL_EXPONENT));
}

// The unevaluated sum high + low, with |low| at most half a unit in the last place of high.
struct double_double {
    double high;
    double low;
};

// a + b exactly, for |a| >= |b| (Dekker).
double_double fast_two_sum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a as the sum of two halves of at most 26 significant bits each (Veltkamp), so that products
// of halves are exact.
double_double split(double a) {
    const double scaled = 134217729.0 * a;  // (2^27 + 1) a
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// a * b exactly, without a fused multiply-add (Dekker), for products far from overflow and
// underflow.
double_double two_product(double a, double b) {
    const double product = a * b;
    const double_double a_halves = split(a);
    const double_double b_halves = split(b);
    const double error = ((a_halves.high * b_halves.high - product) + a_halves.high * b_halves.low +
                          a_halves.low * b_halves.high) +
                         a_halves.low * b_halves.low;
    return {product, error};
}

// m^k for m in [1, 2) and k = 3, 4, 5 or -2, within 2^-100 of the exact value, relative. The
// square is exact; each further step rounds only terms that are 2^-52 of the result or less.
double_double mantissa_power(double m, int k) {
    const double_double square = two_product(m, m);
    if (k == 3) {
        const double_double cube = two_product(square.high, m);
        return fast_two_sum(cube.high, cube.low + square.low * m);
    }
    if (k == 4 || k == 5) {
        // (s + t)^2 = s^2 + 2 s t, leaving out t^2, which is below 2^-104 of it.
        const double_double head = two_product(square.high, square.high);
        const double_double fourth =
            fast_two_sum(head.high, head.low + 2.0 * square.high * square.low);
        if (k == 4) return fourth;
        const double_double fifth = two_product(fourth.high, m);
        return fast_two_sum(fifth.high, fifth.low + fourth.low * m);
    }
    assert(k == -2);
    // 1 / (s + t) = q / (1 - r) with q = 1 / s rounded and r = 1 - (s + t) q, which is below
    // 2^-51 and computed exactly but for its last rounding; q (1 + r) misses only q r^2.
    const double quotient = 1.0 / square.high;
    const double_double product = two_product(square.high, quotient);
    const double residual = ((1.0 - product.high) - product.low) - square.low * quotient;
    return fast_two_sum(quotient, residual * quotient);
}

// An unsigned integer of up to 320 bits, least significant 32-bit limb first: room for the
// largest exact comparison, 53 bits to the fifth power against a 55-bit halfway point.
constexpr int WIDE_LIMBS = 10;
struct wide_integer {
    std::uint32_t limb[WIDE_LIMBS];
};

wide_integer wide_from(std::uint64_t value) {
    wide_integer wide{};
    wide.limb[0] = static_cast<std::uint32_t>(value);
    wide.limb[1] = static_cast<std::uint32_t>(value >> 32);
    return wide;
}

void multiply(wide_integer& wide, std::uint64_t factor) {
    const std::uint32_t factor_limbs[2] = {static_cast<std::uint32_t>(factor),
                                           static_cast<std::uint32_t>(factor >> 32)};
    assert(wide.limb[WIDE_LIMBS - 1] == 0);
    wide_integer product{};
    for (int j = 0; j < 2; ++j) {
        std::uint64_t carry = 0;
        for (int i = 0; i + j < WIDE_LIMBS; ++i) {
            const std::uint64_t partial =
                std::uint64_t{wide.limb[i]} * factor_limbs[j] + product.limb[i + j] + carry;
            product.limb[i + j] = static_cast<std::uint32_t>(partial);
            carry = partial >> 32;
        }
        assert(carry == 0);
    }
    wide = product;
}

void shift_left(wide_integer& wide, int bits) {
    assert(bits >= 0);
    const int limbs = bits / 32;
    const int rest = bits % 32;
    for (int i = WIDE_LIMBS - 1; i >= 0; --i) {
        const int from = i - limbs;
        std::uint64_t value = from >= 0 ? std::uint64_t{wide.limb[from]} << rest : 0;
        if (rest != 0 && from >= 1) value |= wide.limb[from - 1] >> (32 - rest);
        assert(from < 0 || i + 1 < WIDE_LIMBS || (value >> 32) == 0);
        wide.limb[i] = static_cast<std::uint32_t>(value);
    }
}

// -1, 0 or 1 as a is below, equal to or above b.
int compare(const wide_integer& a, const wide_integer& b) {
    for (int i = WIDE_LIMBS - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// Where (mantissa 2^-52)^k lies against the halfway point (2 n + 1) 2^half_exponent: -1 below,
// 0 on it, 1 above. Both sides are scaled to integers and compared exactly.
int compare_with_halfway(std::uint64_t mantissa, int k, std::uint64_t n, int half_exponent) {
    const int magnitude = k > 0 ? k : -k;
    wide_integer power = wide_from(mantissa);
    for (int i = 1; i < magnitude; ++i) multiply(power, mantissa);
    wide_integer halfway = wide_from(2 * n + 1);
    if (k > 0) {
        // M^k 2^(-52 k) against (2 n + 1) 2^h, both times 2^(52 k).
        shift_left(halfway, half_exponent + FRACTION_BITS * k);
        return compare(power, halfway);
    }
    // 2^(52 |k|) / M^|k| against (2 n + 1) 2^h, both times M^|k| 2^-h.
    for (int i = 0; i < magnitude; ++i) multiply(halfway, mantissa);
    wide_integer scaled_one = wide_from(1);
    shift_left(scaled_one, FRACTION_BITS * magnitude - half_exponent);
    return compare(scaled_one, halfway);
}

// x^k for zero, infinity and NaN, by IEEE products and a quotient.
double special_power(double x, int k) {
    const int magnitude = k > 0 ? k : -k;
    double product = x;
    for (int i = 1; i < magnitude; ++i) product *= x;
    return k > 0 ? product : 1.0 / product;
}

}  // namespace

double exact_power(double x, int k) {
    switch (k) {
        case 0:
            return 1.0;
        case 1:
            return x;
        case 2:
            return x * x;  // one rounding of the exact square
        case -1:
            return 1.0 / x;  // one rounding of the exact quotient
        case -2:
        case 3:
        case 4:
        case 5:
            break;
        default:
            assert(false && "power outside -2 to 5");
            return std::numeric_limits<double>::quiet_NaN();
    }

    // x = +-M 2^(exponent - 52) with the integer M in [2^52, 2^53).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int field = static_cast<int>((bits >> FRACTION_BITS) & EXPONENT_FIELD_MAX);
    std::uint64_t mantissa = bits & FRACTION_MASK;
    if (field == EXPONENT_FIELD_MAX || (field == 0 && mantissa == 0)) return special_power(x, k);
    int exponent = field - EXPONENT_BIAS;
    if (field == 0) {
        const int shift = std::countl_zero(mantissa) - (63 - FRACTION_BITS);
        mantissa <<= shift;
        exponent = MIN_NORMAL_EXPONENT - shift;
    } else {
        mantissa |= std::uint64_t{1} << FRACTION_BITS;
    }
    const bool negative = (bits >> 63) != 0 && k % 2 != 0;

    // x^k = m^k 2^(k exponent) with m = M 2^-52 in [1, 2), and m^k in [2^p, 2^(p + 1)).
    const double m = std::bit_cast<double>((std::uint64_t{EXPONENT_BIAS} << FRACTION_BITS) |
                                           (mantissa & FRACTION_MASK));
    const double_double estimate = mantissa_power(m, k);
    const int p = static_cast<int>(std::bit_cast<std::uint64_t>(estimate.high) >> FRACTION_BITS) -
                  EXPONENT_BIAS;
    const int scale = k * exponent;
    const int result_exponent = p + scale;
    const double infinity = std::numeric_limits<double>::infinity();
    if (result_exponent > MAX_EXPONENT) return negative ? -infinity : infinity;
    // Below 2^-1075, half the smallest subnormal: rounds to zero.
    if (result_exponent < MIN_SUBNORMAL_EXPONENT - 1) return negative ? -0.0 : 0.0;

    // The result is a whole multiple of its unit in the last place: 2^(p - 52) times 2^scale
    // for a normal result, 2^-1074 for a subnormal one. Count m^k in units of that step.
    const int unit_exponent =
        result_exponent >= MIN_NORMAL_EXPONENT ? p - FRACTION_BITS : MIN_SUBNORMAL_EXPONENT - scale;
    const double units_per_one = power_of_two(-unit_exponent);
    const double units = estimate.high * units_per_one;
    const double units_low = estimate.low * units_per_one;
    std::uint64_t n = static_cast<std::uint64_t>(units);
    double fraction = (units - static_cast<double>(n)) + units_low;
    if (fraction < 0.0) {
        assert(n > 0);
        --n;
        fraction += 1.0;
    } else if (fraction >= 1.0) {
        ++n;
        fraction -= 1.0;
    }
    // m^k is now n + fraction units; round to nearest, ties to even.
    if (fraction > 0.5 + HALFWAY_MARGIN) {
        ++n;
    } else if (fraction >= 0.5 - HALFWAY_MARGIN) {
        const int side = compare_with_halfway(mantissa, k, n, unit_exponent - 1);
        if (side > 0 || (side == 0 && n % 2 != 0)) ++n;
    }
    // n has at most 53 bits, so the product is exact unless it is 2^1024, which overflows to
    // infinity as it should.
    const double magnitude = static_cast<double>(n) * power_of_two(unit_exponent + scale);
    return negative ? -magnitude : magnitude;
}

}  // namespace curvfit
