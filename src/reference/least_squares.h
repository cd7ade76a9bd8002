// SPDX-License-Identifier: MIT
// The least-squares reference: the best coefficients of a power model in the sense of the sum
// of squared differences, with the statistics a scientist cites, as a yardstick for the
// simplex search's result.
#pragma once

#include "fit/workspace.h"
#include "reference/fit_figures.h"

namespace curvfit {

// Why a least-squares fit has no figures at all.
enum class least_squares_refusal {
    none,                   // the fit exists: every figure below is filled in
    no_points,              // point_count is 0
    not_finite,             // an X or Y is an infinity or a NaN
    zero_x_negative_power,  // an X is 0 while a power is negative: the model has no value there
};

// The condition estimate above which the coefficients are called unreliable.
inline constexpr double ILL_CONDITIONED = 1e10;

// Every figure of one least-squares fit. Entries j < term_count of the arrays belong to the
// power X^(min_index + j); entries from term_count on are 0.
struct least_squares_result {
    least_squares_refusal refusal;
    bool ok;  // refusal is none
    int min_index;
    int max_index;
    int term_count;
    int point_count;

    // The coefficients of the smallest sum of squared differences. A power left out as
    // dependent on the others (see kept) has coefficient 0. A coefficient too large for a
    // double is an infinity (overflow says so); every other figure stays finite.
    double coefficients[MAX_TERMS];
    // Whether power j took part: false when it is dependent on the kept ones over these X
    // values, exactly or to within the rounding of the data.
    bool kept[MAX_TERMS];
    // sqrt(s^2 ((A^T A)^-1)_jj) over the kept powers; NaN for a power left out, and for every
    // power when s is undefined.
    double standard_errors[MAX_TERMS];
    // s = sqrt(RSS / (point_count - rank)); NaN when point_count <= rank (the fit passes
    // through every point and there is no degree of freedom left).
    double residual_sd;
    // sqrt(RSS / point_count).
    double rms;
    // 1 - RSS / sum (y - mean y)^2 when X^0 is among the powers (centred), else
    // 1 - RSS / sum y^2 (uncentred), as reference sets certify a model without a constant. NaN
    // when the denominator is 0.
    double r_squared;
    bool r_squared_centred;
    // The number of powers kept: term_count unless some are dependent.
    int rank;
    // The 2-norm condition number of the design of the kept powers, each column scaled to
    // length 1: its largest singular value over its smallest. The coefficients carry about
    // 16 - log10(condition) reliable digits against a change in the data's last digit.
    double condition;
    // The same figures as the search's own fit has (fit_figures), from the residuals of these
    // coefficients computed with twice a double's precision: the mean deviation, the RMS
    // (equal to rms), the largest difference and its point, and R^2 about the mean Y.
    fit_figures figures;
    // y[p] - model at x[p] for each point, from the same residuals.
    double residuals[MAX_POINTS];

    // Conditions the warnings name (least_squares_warnings.h words them).
    bool rank_deficient;   // rank < term_count
    bool no_freedom;       // point_count <= term_count: s and standard errors undefined
    bool ill_conditioned;  // condition > ILL_CONDITIONED
    bool not_converged;    // the refinement did not settle: the figures may miss the minimum
    // The residuals cancel beyond what double-double resolves: the figures are limited by
    // rounding and may miss the minimum (a power left out for it counts as dependent).
    bool limited_by_rounding;
    bool overflow;  // a coefficient is beyond the range of doubles
    // Whole decimal digits the coefficients keep against the data's last digit, about
    // 16 - log10(condition), at least 0.
    int reliable_digits;
};

// The least-squares fit of y ~ sum of c_j x^(min_index + j) over the first point_count points
// (0 <= point_count <= MAX_POINTS, LOWEST_INDEX <= min_index <= max_index <= HIGHEST_INDEX).
//
// Method: the powers (each the exactly rounded x^k) form a design whose columns and Y are
// scaled by powers of two, exactly, to a largest magnitude near 1, so nothing overflows for
// any finite data; rows sorted by decreasing magnitude; Householder QR with column pivoting,
// a power dropped only when what is left of it after the kept ones is at the level of the
// rounding of its rows. The solution is then refined on the augmented system (residual and
// coefficients together) with residuals computed from powers and products in double-double,
// until the coefficients stop changing. Every step is plain double arithmetic and sqrt in a
// fixed order, so the same input gives the same bits on every platform and compiler.
least_squares_result fit_least_squares(const double* x, const double* y, int point_count,
                                       int min_index, int max_index);

}  // namespace curvfit
