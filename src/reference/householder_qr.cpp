// SPDX-License-Identifier: MIT
// Householder QR with row and column pivoting, and solves with its factors.
#include "reference/householder_qr.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "fit/kernel_hints.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

void swap_rows(scaled_design& d, std::int64_t i, std::int64_t j) {
    if (i == j) return;
    for (int c = 0; c < d.columns; ++c) std::swap(d.a[i][c], d.a[j][c]);
    std::swap(d.row_of[i], d.row_of[j]);
}

void swap_columns(scaled_design& d, int i, int j) {
    if (i == j) return;
    for (std::int64_t r = 0; r < d.rows; ++r) std::swap(d.a[r][i], d.a[r][j]);
    std::swap(d.column_of[i], d.column_of[j]);
}

// The largest magnitude of each place's entries from row 0 on, over every place of a row.
void largest_entries(const scaled_design& d, double* largest) {
    for (int c = 0; c < MAX_TERMS; ++c) largest[c] = 0.0;
    for (std::int64_t r = 0; r < d.rows; ++r) {
        for (int c = 0; c < MAX_TERMS; ++c) largest[c] = larger(largest[c], std::fabs(d.a[r][c]));
    }
}

// Step k of the QR is written for k known when compiling (a template argument), so that each
// loop over a row's places runs over the fixed places from k (or k + 1) to the row's end and
// its sums stay in registers, side by side in vector lanes; with k a variable they went
// through memory at every row. The places from d.columns on hold +0 and stay +0: their
// products with v are +0 + (v +0) + .. = +0 (a sum that starts at +0 stays +0 with terms of
// either zero), and +0 - (+0 v) is +0 for v of either sign. So the loops may end at the row's
// end or, for a design of at most 4 powers, at its place 4 (places), with the same bits.

// The column from k on that the rule prefers among those not left out whose remainder (rows k
// on) is not 0, that remainder's length in length_out; -1 when there is none. largest holds
// each place's largest magnitude from row k on (only the places from k on are read). The
// lengths are those length_of gives, worked out for all columns in one pass over the rows, so
// that their sums proceed side by side, each in its own order.
template <int k, int places>
CURVFIT_ALWAYS_INLINE int pivot_column(const scaled_design& d, pivot_rule rule,
                                       const bool* left_out, const double* largest,
                                       double& length_out) {
    bool scalable[MAX_TERMS];
    double divisor[MAX_TERMS];
    double sum[MAX_TERMS];
    for (int c = k; c < places; ++c) {
        scalable[c] = largest[c] > 0.0 && std::isfinite(largest[c]);
        divisor[c] = scalable[c] ? largest[c] : 1.0;
        sum[c] = 0.0;
    }
    for (std::int64_t r = k; r < d.rows; ++r) {
        for (int c = k; c < places; ++c) {
            const double ratio = d.a[r][c] / divisor[c];
            sum[c] += ratio * ratio;
        }
    }
    int pivot = -1;
    double pivot_score = 0.0;
    const int columns = d.columns < places ? d.columns : places;  // d.columns: places holds them
    for (int c = k; c < columns; ++c) {
        if (left_out[d.column_of[c]]) continue;
        const double length = scalable[c] ? largest[c] * std::sqrt(sum[c]) : largest[c];
        if (!(length > 0.0) || !std::isfinite(length)) continue;
        const double score = rule == pivot_rule::longest ? length : largest[c] / length;
        if (score > pivot_score) {
            pivot_score = score;
            length_out = length;
            pivot = c;
        }
    }
    return pivot;
}

// Makes reflector k from column k (of the given length below row k - 1) and applies it to the
// columns after it; next_largest gets the largest magnitudes of the changed places from row
// k + 1 on, as largest_entries would give them, in the same pass (the places up to k, which
// the next step does not read, are left as they were).
template <int k, int places>
CURVFIT_ALWAYS_INLINE void make_reflector(scaled_design& d, double length, double* next_largest) {
    // H = I - tau v v^T with v_k = 1 maps the column onto alpha e_k. With v scaled to a first
    // entry of 1 no product of two small entries can underflow.
    const double first = d.a[k][k];
    const double alpha = first < 0.0 ? length : -length;
    const double v_first = first - alpha;
    d.alpha[k] = alpha;
    d.tau[k] = -v_first / alpha;
    // v and each column's product with it in one pass over the rows, the columns side by side:
    // each row's entry of v is made before the products read it, as a pass of its own would
    // leave it.
    double t[MAX_TERMS];
    for (int c = k + 1; c < places; ++c) t[c] = d.a[k][c];
    for (std::int64_t r = k + 1; r < d.rows; ++r) {
        const double v = d.a[r][k] / v_first;
        d.a[r][k] = v;
        for (int c = k + 1; c < places; ++c) t[c] += v * d.a[r][c];
    }
    const int columns = d.columns < places ? d.columns : places;  // d.columns: places holds them
    for (int c = k + 1; c < columns; ++c) {
        t[c] *= d.tau[k];
        d.a[k][c] -= t[c];
    }
    double largest[MAX_TERMS];
    for (int c = k + 1; c < places; ++c) largest[c] = 0.0;
    for (std::int64_t r = k + 1; r < d.rows; ++r) {
        const double v = d.a[r][k];
        for (int c = k + 1; c < places; ++c) {
            const double value = d.a[r][c] - t[c] * v;
            d.a[r][c] = value;
            largest[c] = larger(largest[c], std::fabs(value));
        }
    }
    for (int c = k + 1; c < places; ++c) next_largest[c] = largest[c];
}

// The row from k on with the largest entry of column k, the first of equal ones, given that
// largest magnitude (the pivot's largest, positive and finite, so that some row has it). A
// search for the first row whose entry has it, which stops there.
std::int64_t pivot_row_of(const scaled_design& d, int k, double largest) {
    std::int64_t r = k;
    while (std::fabs(d.a[r][k]) != largest) ++r;
    return r;
}

// Step k: picks the pivot column, brings it to place k and the row with its largest entry
// (the first of equal ones) to row k, and makes reflector k; largest holds each place's largest
// magnitude from row k on, and gets those from row k + 1 on. False when no column is left to
// pivot on.
template <int k, int places>
CURVFIT_ALWAYS_INLINE bool factorise_step(scaled_design& d, pivot_rule rule, const bool* left_out,
                                          double* largest) {
    double length = 0.0;
    const int pivot = pivot_column<k, places>(d, rule, left_out, largest, length);
    if (pivot < 0) return false;
    swap_columns(d, k, pivot);
    swap_rows(d, k, pivot_row_of(d, k, largest[pivot]));
    make_reflector<k, places>(d, length, largest);
    return true;
}

// Step k of a design whose rows' places from places on hold 0 and are not read or written:
// the one of the steps 0..places-1 whose place is k, each written for its own.
template <int places, int... step>
CURVFIT_ALWAYS_INLINE bool step_of(int k, scaled_design& d, pivot_rule rule, const bool* left_out,
                                   double* largest, std::integer_sequence<int, step...>) {
    static_assert(places <= MAX_TERMS, "a step per place of a row");
    bool stepped = false;
    // Tries the steps in turn and stops at the one whose place is k.
    static_cast<void>((
        (k == step && (stepped = factorise_step<step, places>(d, rule, left_out, largest), true)) ||
        ...));
    return stepped;
}

template <int places>
CURVFIT_ALWAYS_INLINE bool step_of(int k, scaled_design& d, pivot_rule rule, const bool* left_out,
                                   double* largest) {
    return step_of<places>(k, d, rule, left_out, largest,
                           std::make_integer_sequence<int, places>{});
}

// The steps, each inlined here. The wider clone, chosen at run time where the build can
// dispatch (the configure step decides), computes each vector lane with the same IEEE
// operations (no FMA, no contraction): every clone gives the same bits. A function of its own,
// declared nowhere else, as the clones need.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void factorise_steps(scaled_design& d, pivot_rule rule, const bool* left_out, int steps) {
    double largest[MAX_TERMS];
    largest_entries(d, largest);
    for (int k = 0; k < steps; ++k) {
        // A design of at most 4 powers (steps <= 4) takes the steps over its first 4 places.
        const bool stepped = d.columns <= 4 ? step_of<4>(k, d, rule, left_out, largest)
                                            : step_of<8>(k, d, rule, left_out, largest);
        if (!stepped) {
            d.rank = k;
            return;
        }
    }
}

}  // namespace

void factorise(scaled_design& d, pivot_rule rule, const bool* left_out) {
    const int steps = d.rows < d.columns ? static_cast<int>(d.rows) : d.columns;
    d.rank = steps;
    factorise_steps(d, rule, left_out, steps);
}

void reflect(const scaled_design& d, int k, double* values) {
    double t = values[k];
    for (std::int64_t r = k + 1; r < d.rows; ++r) t += d.a[r][k] * values[r];
    t *= d.tau[k];
    values[k] -= t;
    for (std::int64_t r = k + 1; r < d.rows; ++r) values[r] -= t * d.a[r][k];
}

void reflect_forward(const scaled_design& d, double* values) {
    // Reflector k's change of each row, and in the same pass reflector k + 1's product with
    // the rows it reads (each taken as soon as reflector k has changed it, in the order
    // reflect takes them).
    const int n = d.rank;
    if (n == 0) return;
    double t = values[0];
    for (std::int64_t r = 1; r < d.rows; ++r) t += d.a[r][0] * values[r];
    for (int k = 0; k < n; ++k) {
        t *= d.tau[k];
        values[k] -= t;
        if (k + 1 == n) {
            for (std::int64_t r = k + 1; r < d.rows; ++r) values[r] -= t * d.a[r][k];
            return;
        }
        values[k + 1] -= t * d.a[k + 1][k];
        double next = values[k + 1];
        for (std::int64_t r = k + 2; r < d.rows; ++r) {
            values[r] -= t * d.a[r][k];
            next += d.a[r][k + 1] * values[r];
        }
        t = next;
    }
}

void reflect_backward(const scaled_design& d, double* values) {
    // As reflect_forward, from the last reflector to the first: reflector k - 1 reads row k on.
    const int n = d.rank;
    if (n == 0) return;
    double t = values[n - 1];
    for (std::int64_t r = n; r < d.rows; ++r) t += d.a[r][n - 1] * values[r];
    for (int k = n - 1; k >= 0; --k) {
        t *= d.tau[k];
        values[k] -= t;
        if (k == 0) {
            for (std::int64_t r = 1; r < d.rows; ++r) values[r] -= t * d.a[r][0];
            return;
        }
        double next = values[k - 1];
        next += d.a[k][k - 1] * values[k];
        for (std::int64_t r = k + 1; r < d.rows; ++r) {
            values[r] -= t * d.a[r][k];
            next += d.a[r][k - 1] * values[r];
        }
        t = next;
    }
}

void solve_upper(const scaled_design& d, double* values) {
    for (int i = d.rank - 1; i >= 0; --i) {
        double sum = values[i];
        for (int j = i + 1; j < d.rank; ++j) sum -= r_entry(d, i, j) * values[j];
        values[i] = sum / d.alpha[i];
    }
}

void solve_upper_transposed(const scaled_design& d, double* values) {
    for (int i = 0; i < d.rank; ++i) {
        double sum = values[i];
        for (int j = 0; j < i; ++j) sum -= r_entry(d, j, i) * values[j];
        values[i] = sum / d.alpha[i];
    }
}

}  // namespace curvfit
