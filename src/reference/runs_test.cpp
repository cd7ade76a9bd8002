// SPDX-License-Identifier: MIT
// The runs test on the signs of residuals, from the exact distribution of the number of runs.
#include "reference/runs_test.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

namespace curvfit {
namespace {

// u(m) = C(a, m - 1) C(b, m - 1), a = n+ - 1, b = n- - 1, for m = 1 .. min(n+, n-), each
// relative to the largest of them. u(m + 1) / u(m) = (n+ - m)(n- - m) / m^2 falls as m grows,
// so u rises to one peak and falls: from the peak (set to 1) every other is a product of
// ratios below 1, which can underflow but never overflow.
std::vector<double> relative_pair_counts(int positives, int negatives) {
    const int most = std::min(positives, negatives);
    const auto ratio = [&](int m) {
        return (static_cast<double>(positives - m) * static_cast<double>(negatives - m)) /
               (static_cast<double>(m) * static_cast<double>(m));
    };
    int peak = 1;
    while (peak < most && ratio(peak) > 1.0) ++peak;
    std::vector<double> counts(static_cast<std::size_t>(most) + 1, 0.0);
    counts[static_cast<std::size_t>(peak)] = 1.0;
    for (int m = peak; m > 1; --m) {
        counts[static_cast<std::size_t>(m - 1)] =
            counts[static_cast<std::size_t>(m)] / ratio(m - 1);
    }
    for (int m = peak; m < most; ++m) {
        counts[static_cast<std::size_t>(m + 1)] = counts[static_cast<std::size_t>(m)] * ratio(m);
    }
    return counts;
}

}  // namespace

double runs_p_too_few(int runs, int positives, int negatives) {
    assert(positives >= 0 && negatives >= 0);
    if (positives == 0 || negatives == 0) return 1.0;
    const int most = std::min(positives, negatives);
    const int most_runs = positives == negatives ? 2 * most : 2 * most + 1;
    if (runs >= most_runs) return 1.0;
    if (runs < 2) return 0.0;
    const std::vector<double> counts = relative_pair_counts(positives, negatives);
    const double total_points = static_cast<double>(positives) + static_cast<double>(negatives);
    // Every number of runs in ascending order, so that the sum up to runs is a partial sum of
    // the total, never above it.
    double below = 0.0;
    double total = 0.0;
    for (int m = 1; m <= most; ++m) {
        const double u = counts[static_cast<std::size_t>(m)];
        const double even = 2.0 * u;                            // 2m runs
        const double odd = u * ((total_points - 2.0 * m) / m);  // 2m + 1 runs
        total += even;
        if (2 * m == runs) below = total;
        total += odd;
        if (2 * m + 1 == runs) below = total;
    }
    return below / total;
}

runs_test_result residual_runs_test(const double* x, const double* residuals, int point_count) {
    assert(point_count >= 0);
    std::vector<int> along_x(static_cast<std::size_t>(point_count));
    for (int p = 0; p < point_count; ++p) along_x[static_cast<std::size_t>(p)] = p;
    std::stable_sort(along_x.begin(), along_x.end(), [&](int a, int b) {
        return !std::isnan(x[a]) && (std::isnan(x[b]) || x[a] < x[b]);
    });
    runs_test_result result{0, 0, 0, 0, 1.0};
    int last_sign = 0;
    for (const int p : along_x) {
        const int sign = residuals[p] > 0.0 ? 1 : residuals[p] < 0.0 ? -1 : 0;
        if (sign == 0) {
            ++result.left_out;
            continue;
        }
        (sign > 0 ? result.positives : result.negatives) += 1;
        if (sign != last_sign) ++result.runs;
        last_sign = sign;
    }
    result.p_too_few = runs_p_too_few(result.runs, result.positives, result.negatives);
    return result;
}

}  // namespace curvfit
