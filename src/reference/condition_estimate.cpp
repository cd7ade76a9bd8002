// SPDX-License-Identifier: MIT
// The condition estimate by one-sided Jacobi rotations.
#include "reference/condition_estimate.h"

#include <cmath>
#include <limits>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// A rotation is skipped when the two columns are orthogonal to within this share of their
// lengths' product.
constexpr double ORTHOGONAL_SHARE = DOUBLE_EPSILON;
// Sweeps of rotations before the estimate takes the columns as they are: a bound on the loop,
// far above the few sweeps that Jacobi's quadratic convergence needs for 8 columns.
constexpr int MAX_SWEEPS = 60;
// Beyond this |zeta| its square could overflow (below it zeta^2 <= 1e300), and the tangent
// 1 / (|zeta| + sqrt(1 + zeta^2)) is 0.5 / |zeta| to the last bit long before.
constexpr double LARGEST_SQUARED_RATIO = 1e150;

// Whether |gamma| <= ORTHOGONAL_SHARE sqrt(alpha) sqrt(beta) holds, or fails, far beyond the
// few roundings either side carries: compared as squares, which need no square root, with a
// margin of a millionth, and only where the squares are normal doubles. Neither says anything
// near the boundary; the test itself decides there.
constexpr double SQUARE_MARGIN = 1e-6;
constexpr double SMALLEST_SAFE_SQUARE = 1e-290;

bool clearly_orthogonal(double alpha, double beta, double gamma) {
    const double bound = ORTHOGONAL_SHARE * ORTHOGONAL_SHARE * alpha * beta;
    return bound > SMALLEST_SAFE_SQUARE && gamma * gamma < bound * (1.0 - SQUARE_MARGIN);
}

bool clearly_not_orthogonal(double alpha, double beta, double gamma) {
    const double bound = ORTHOGONAL_SHARE * ORTHOGONAL_SHARE * alpha * beta;
    return bound > SMALLEST_SAFE_SQUARE && gamma * gamma > bound * (1.0 + SQUARE_MARGIN);
}

// Rotates columns i and j of b (n rows each) to be orthogonal; false when they already are.
bool rotate_pair(double (*b)[MAX_TERMS], int i, int j, int n) {
    double alpha = 0.0;
    double beta = 0.0;
    double gamma = 0.0;
    for (int r = 0; r < n; ++r) {
        alpha += b[i][r] * b[i][r];
        beta += b[j][r] * b[j][r];
        gamma += b[i][r] * b[j][r];
    }
    if (clearly_orthogonal(alpha, beta, gamma)) return false;
    if (!clearly_not_orthogonal(alpha, beta, gamma) &&
        std::fabs(gamma) <= ORTHOGONAL_SHARE * std::sqrt(alpha) * std::sqrt(beta)) {
        return false;
    }
    const double zeta = (beta - alpha) / (2.0 * gamma);
    const double t =
        std::fabs(zeta) > LARGEST_SQUARED_RATIO
            ? 0.5 / zeta
            : (zeta < 0.0 ? -1.0 : 1.0) / (std::fabs(zeta) + std::sqrt(1.0 + zeta * zeta));
    const double cosine = 1.0 / std::sqrt(1.0 + t * t);
    const double sine = cosine * t;
    for (int r = 0; r < n; ++r) {
        const double u = b[i][r];
        const double v = b[j][r];
        b[i][r] = cosine * u - sine * v;
        b[j][r] = sine * u + cosine * v;
    }
    return true;
}

}  // namespace

double condition_of(const scaled_design& d) {
    const int n = d.rank;
    double b[MAX_TERMS][MAX_TERMS];  // b[c][i]: column c, row i
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < n; ++i) b[c][i] = i <= c ? r_entry(d, i, c) : 0.0;
        const double length = length_of(b[c], 0, n);
        for (int i = 0; i < n; ++i) b[c][i] /= length;
    }
    for (int sweep = 0; sweep < MAX_SWEEPS; ++sweep) {
        // The cyclic sweep by rows, (0, 1), (0, 2), .., (n - 2, n - 1), taken in waves of the
        // pairs (i, j) with the same i + j. A rotation reads and changes only its two columns,
        // no two pairs of a wave share a column, and each column meets its pairs in the same
        // order as in the cyclic sweep: every rotation has the same bits. The pairs of a wave
        // are independent, so that their chains of dependent operations overlap.
        bool rotated = false;
        for (int wave = 1; wave <= 2 * n - 3; ++wave) {
            const int first = wave - (n - 1) > 0 ? wave - (n - 1) : 0;
            for (int i = first; 2 * i < wave; ++i) {
                rotated = rotate_pair(b, i, wave - i, n) || rotated;
            }
        }
        if (!rotated) break;
    }
    double largest = 0.0;
    double smallest = std::numeric_limits<double>::infinity();
    for (int c = 0; c < n; ++c) {
        const double sigma = length_of(b[c], 0, n);
        largest = larger(largest, sigma);
        smallest = smaller(smallest, sigma);
    }
    return smallest == 0.0 ? std::numeric_limits<double>::infinity() : largest / smallest;
}

}  // namespace curvfit
