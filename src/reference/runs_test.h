// SPDX-License-Identifier: MIT
// The Wald-Wolfowitz runs test on the signs of a fit's residuals along X: too few runs of one
// sign (a curve that stays above the data, then below, then above) say that the powers miss a
// trend in the data.
#pragma once

namespace curvfit {

struct runs_test_result {
    int positives;  // residuals above 0
    int negatives;  // residuals below 0
    // Residuals without a sign, left out of the runs: 0 (of either sign) or a NaN. A point the
    // curve passes through exactly says neither above nor below.
    int left_out;
    // Maximal blocks of residuals of one sign, in ascending X with the left-out ones skipped;
    // 0 when no residual has a sign. The residuals change sign runs - 1 times.
    int runs;
    // P(at most runs runs) when every order of positives and negatives is as likely (no trend):
    // small when there are too few runs. 1 when one sign is missing (nothing to test).
    double p_too_few;
};

// The probability that positives residuals above 0 and negatives below 0 (both >= 0), in an
// order drawn at random, form at most runs runs; from the exact distribution of the number of
// runs R given both counts, with a = n+ - 1, b = n- - 1 and N = C(n+ + n-, n+):
//   P(R = 2m)     = 2 C(a, m - 1) C(b, m - 1) / N,
//   P(R = 2m + 1) = (C(a, m) C(b, m - 1) + C(a, m - 1) C(b, m)) / N.
// The counts are never formed: each probability is taken relative to the likeliest one by the
// ratios of neighbouring terms, so nothing overflows for any counts, the far tail underflows
// to 0 harmlessly, and no normal approximation is needed however many points there are. Only
// +, *, / in a fixed order: the same bits on every system. Its relative error is at most about
// (positives + negatives) * 1e-16. 1 when either count is 0 or runs is at least the most the
// counts allow, 0 when runs is below 2 (and both counts are positive).
double runs_p_too_few(int runs, int positives, int negatives);

// The runs test on residuals[p] of the points at x[p], p < point_count (point_count >= 0),
// taken in ascending X; points of equal X keep their order in the data. A NaN X sorts after
// every other.
runs_test_result residual_runs_test(const double* x, const double* residuals, int point_count);

}  // namespace curvfit
