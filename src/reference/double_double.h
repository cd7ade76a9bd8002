// SPDX-License-Identifier: MIT
// Double-double arithmetic for the least-squares refinement: sums and products with twice a
// double's precision, from error-free transformations alone (no fused multiply-add, no libm),
// so the bits are the same on every platform.
#pragma once

namespace curvfit {

// The unevaluated sum high + low, with |low| at most half a unit in the last place of high.
struct dd_number {
    double high;
    double low;
};

// a + b exactly, for any a and b (Knuth).
inline dd_number dd_two_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// a + b exactly, for |a| >= |b| or a = 0 (Dekker).
inline dd_number dd_fast_two_sum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a as the sum of two halves of at most 26 significant bits each (Veltkamp), so that products
// of halves are exact. Exact for |a| below 2^995.
inline dd_number dd_split(double a) {
    const double scaled = 134217729.0 * a;  // (2^27 + 1) a
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// a * b exactly (Dekker), for products whose low part is not below the normal range and whose
// factors are below 2^995: the scaled values of the least-squares code always are, or their
// low parts are too small to matter.
inline dd_number dd_two_product(double a, double b) {
    const double product = a * b;
    const dd_number a_halves = dd_split(a);
    const dd_number b_halves = dd_split(b);
    const double error = ((a_halves.high * b_halves.high - product) + a_halves.high * b_halves.low +
                          a_halves.low * b_halves.high) +
                         a_halves.low * b_halves.low;
    return {product, error};
}

// dd_two_product(a, b) for a and b already split (a_halves = dd_split(a), b_halves =
// dd_split(b)): the same bits, for products that reuse a factor's split.
inline dd_number dd_two_product_split(double a, dd_number a_halves, double b, dd_number b_halves) {
    const double product = a * b;
    const double error = ((a_halves.high * b_halves.high - product) + a_halves.high * b_halves.low +
                          a_halves.low * b_halves.high) +
                         a_halves.low * b_halves.low;
    return {product, error};
}

// a + b, within about 2^-104 of it, relative to |a| + |b|.
inline dd_number dd_add(dd_number a, dd_number b) {
    const dd_number sum = dd_two_sum(a.high, b.high);
    const double low = sum.low + (a.low + b.low);
    return dd_fast_two_sum(sum.high, low);
}

// a + b for a double b.
inline dd_number dd_add(dd_number a, double b) {
    const dd_number sum = dd_two_sum(a.high, b);
    return dd_fast_two_sum(sum.high, sum.low + a.low);
}

// a * b for a double b, within about 2^-104 of it, relative.
inline dd_number dd_multiply(dd_number a, double b) {
    const dd_number product = dd_two_product(a.high, b);
    return dd_fast_two_sum(product.high, product.low + a.low * b);
}

// dd_multiply(a, b) with the splits of a.high and b.high given: the same bits.
inline dd_number dd_multiply_split(dd_number a, dd_number a_halves, dd_number b,
                                   dd_number b_halves) {
    const dd_number product = dd_two_product_split(a.high, a_halves, b.high, b_halves);
    return dd_fast_two_sum(product.high, product.low + (a.high * b.low + a.low * b.high));
}

// a * b, within about 2^-104 of it, relative.
inline dd_number dd_multiply(dd_number a, dd_number b) {
    const dd_number product = dd_two_product(a.high, b.high);
    return dd_fast_two_sum(product.high, product.low + (a.high * b.low + a.low * b.high));
}

// 1 / a for a double a, within about 2^-104 of it, relative.
inline dd_number dd_reciprocal(double a) {
    const double quotient = 1.0 / a;
    const dd_number product = dd_two_product(a, quotient);
    const double remainder = (1.0 - product.high) - product.low;
    return dd_fast_two_sum(quotient, remainder / a);
}

// -a.
inline dd_number dd_negated(dd_number a) {
    return {-a.high, -a.low};
}

// The double nearest to a (high + low, rounded once).
inline double dd_value(dd_number a) {
    return a.high + a.low;
}

}  // namespace curvfit
