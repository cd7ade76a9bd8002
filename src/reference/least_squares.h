// SPDX-License-Identifier: MIT
// The least-squares reference: the best coefficients of a power model in the sense of the sum
// of squared differences, with the statistics a scientist cites, as a yardstick for the
// simplex search's result.
#pragma once

#include <cstdint>
#include <vector>

#include "fit/workspace.h"
#include "reference/fit_figures.h"

namespace curvfit {

// Why a least-squares fit has no figures at all.
enum class least_squares_refusal {
    none,                   // the fit exists: every figure below is filled in
    no_points,              // point_count is 0
    not_finite,             // an X or Y is an infinity or a NaN
    zero_x_negative_power,  // an X is 0 while a power is negative: the model has no value there
    bad_sigma,              // a sigma is not a finite number above 0
};

// How the points weigh in a fit. Without sigmas every point weighs alike. With them, sigma[p]
// is the standard deviation of point p's Y: the fit minimises chi^2 = sum ((y - model) /
// sigma)^2, and the coefficients' covariance is (A^T W A)^-1 (W = diag(1 / sigma^2)) scaled by
// the reduced chi-square chi^2 / (n - rank), so that only the sigmas' ratios matter, unless
// absolute_sigma says they are the points' standard deviations as they stand: then it is
// (A^T W A)^-1 itself (scipy's curve_fit convention).
struct point_weights {
    const double* sigma = nullptr;  // point_count of them, or nullptr
    bool absolute_sigma = false;    // without sigma it is not looked at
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
    std::int64_t point_count;
    bool weighted;        // the fit had sigmas
    bool absolute_sigma;  // ... taken as they stand (only with weighted)

    // The coefficients of the smallest sum of squared differences. A power left out as
    // dependent on the others (see kept) has coefficient 0. A coefficient too large for a
    // double is an infinity (overflow says so); every other figure stays finite.
    double coefficients[MAX_TERMS];
    // Whether power j took part: false when it is dependent on the kept ones over these X
    // values, exactly or to within the rounding of the data.
    bool kept[MAX_TERMS];
    // sqrt(s^2 ((A^T A)^-1)_jj) over the kept powers; NaN for a power left out, and for every
    // power when s is undefined. Weighted: sqrt(s^2 ((A^T W A)^-1)_jj), with s = 1 when the
    // sigmas are absolute (then defined however few the points).
    double standard_errors[MAX_TERMS];
    // The covariance matrix of the coefficients, s^2 (A^T A)^-1 over the kept powers (weighted:
    // s^2 (A^T W A)^-1, s as for the standard errors), in the
    // powers' own order and the data's units: covariance[j][j] is standard_errors[j]^2. The
    // rows and columns of a power left out are NaN, and so is every entry when s is
    // undefined; entries beyond term_count are 0.
    double covariance[MAX_TERMS][MAX_TERMS];
    // RSS is the sum of squared residuals of the coefficients returned (see figures); for a
    // weighted fit it is chi^2, the sum of squared residuals each divided by its sigma, so that
    // rms, residual_sd and r_squared are the weighted figures the fit minimises, in units of
    // Y / sigma (figures and residuals stay in Y's units).
    // s = sqrt(RSS / (point_count - rank)); NaN when point_count <= rank (the fit passes
    // through every point and there is no degree of freedom left). Weighted: the square root
    // of the reduced chi-square.
    double residual_sd;
    // sqrt(RSS / point_count).
    double rms;
    // 1 - RSS / sum (y - mean y)^2 when X^0 is among the powers (centred), else
    // 1 - RSS / sum y^2 (uncentred), as reference sets certify a model without a constant. NaN
    // when the denominator is 0. Weighted: each square weighs 1 / sigma^2 and the mean is the
    // weighted mean, as weighted least squares reports it.
    double r_squared;
    bool r_squared_centred;
    // The number of powers kept: term_count unless some are dependent.
    int rank;
    // An estimate of the 2-norm condition number of the whole design, every power's column
    // (kept or not) scaled to length 1: its largest singular value over its smallest; of the
    // first point_count powers in pivot order when there are fewer points than powers.
    // Infinite for powers exactly dependent in double arithmetic; above about 1e15 only its
    // size is meaningful.
    double condition;
    // The same figures as the search's own fit has (fit_figures), from the residuals of these
    // coefficients, the doubles returned, worked out with twice a double's precision: the mean
    // deviation, the RMS (equal to rms when unweighted), the largest difference and its point,
    // and R^2 about the mean Y. Exact data fitted by exact coefficients give residuals of 0.
    // Weighted or not, these are the plain figures in Y's units, every point alike.
    fit_figures figures;
    // y[p] - model at x[p] for each point, from the same residuals (point_count of them).
    std::vector<double> residuals;
    // The diagonal of the hat matrix H = A (A^T A)^-1 A^T of the kept powers for each point
    // (weighted: of the weighted design W^1/2 A), from the QR's orthogonal factor: between 0
    // and 1 to within rounding, summing to rank; the share of its own Y in its fitted value.
    std::vector<double> leverages;

    // Conditions the warnings name (least_squares_warnings.h words them).
    bool rank_deficient;   // rank < term_count
    bool no_freedom;       // point_count <= term_count: s and standard errors undefined
    bool ill_conditioned;  // condition > ILL_CONDITIONED
    bool not_converged;    // the refinement did not settle: the figures may miss the minimum
    // The residuals cancel beyond what double-double resolves: the figures are limited by
    // rounding and may miss the minimum (a power left out for it counts as dependent).
    bool limited_by_rounding;
    bool overflow;  // a coefficient is beyond the range of doubles
    // Whole decimal digits (0 to 16) that every kept coefficient keeps against a change of
    // half a unit in the last place of each X and Y: from a first-order componentwise bound
    // of the change (coefficient_sensitivity.h), the fewest of any coefficient.
    int reliable_digits;
};

// The least-squares fit of y ~ sum of c_j x^(min_index + j) over the first point_count points
// (point_count >= 0, any number that fits in memory; LOWEST_INDEX <= min_index <= max_index <=
// HIGHEST_INDEX), each weighing as weights say (with sigmas, rows and Y each divided by their
// sigma, in double-double, before the fit below).
//
// Method: the powers (each the exactly rounded x^k) form a design whose columns and Y are
// scaled by powers of two, exactly, to a largest magnitude near 1, so nothing overflows for
// any finite data; Householder QR with row pivoting and column pivoting: each step takes
// the power whose remainder after the powers already taken is longest (columns scaled to
// lengths between 1/2 and 1; of equal remainders, the first in the powers' order). A power is
// left out only when, worked out in double-double, its remainder after the powers taken
// before it is at most 4 units of a double's rounding of its length (dependent to within the
// precision of the data), and the QR is done again without it; so the powers left out are
// those last in pivot order, and the answer is a basic solution (the left-out powers'
// coefficients 0), not the one of smallest norm. The solution is then refined on the
// augmented system (residual and coefficients together) with residuals computed from powers
// and products in double-double, until the coefficients stop changing. Every step is plain double
// arithmetic and sqrt in a fixed order, so the same input gives the same bits on every platform and
// compiler.
least_squares_result fit_least_squares(const double* x, const double* y, std::int64_t point_count,
                                       int min_index, int max_index, point_weights weights = {});

}  // namespace curvfit
