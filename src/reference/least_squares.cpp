// SPDX-License-Identifier: MIT
// The least-squares reference fit of a power model.
#include "reference/least_squares.h"

// Scalar code only: the order of every sum is then the same on every platform, whatever
// vector width the compiler would pick. The matrices hold at most 100 x 8 values.
#define EIGEN_DONT_VECTORIZE
#define EIGEN_MPL2_ONLY

#include <Eigen/Dense>
#include <cassert>
#include <cmath>
#include <limits>

#include "fit/exact_power.h"
#include "reference/power_model.h"

namespace curvfit {
namespace {

least_squares_fit failed_fit() {
    least_squares_fit fit{};
    fit.ok = false;
    return fit;
}

}  // namespace

least_squares_fit fit_least_squares(const double* x, const double* y, int point_count,
                                    int min_index, int max_index) {
    assert(point_count >= 0 && point_count <= MAX_POINTS);
    assert(LOWEST_INDEX <= min_index && min_index <= max_index && max_index <= HIGHEST_INDEX);
    if (point_count == 0) return failed_fit();
    const int term_count = max_index - min_index + 1;

    double largest_x = 0.0;
    double smallest_x = std::numeric_limits<double>::infinity();
    double largest_y = 0.0;
    for (int p = 0; p < point_count; ++p) {
        largest_x = std::fmax(largest_x, std::fabs(x[p]));
        smallest_x = std::fmin(smallest_x, std::fabs(x[p]));
        largest_y = std::fmax(largest_y, std::fabs(y[p]));
    }
    if (smallest_x == 0.0 && min_index < 0) return failed_fit();

    // Column of power k: (x / 2^e)^k, with 2^e just above the largest |x| for k > 0 and just
    // above the smallest for k < 0, so each column's largest magnitude lies within 1/32 to 4
    // and no power can overflow. Scaling by powers of two is exact, and so is undoing it.
    int large_exponent = 0;
    int small_exponent = 0;
    int y_exponent = 0;
    std::frexp(largest_x, &large_exponent);
    std::frexp(smallest_x, &small_exponent);
    if (largest_y > 0.0) std::frexp(largest_y, &y_exponent);
    Eigen::MatrixXd design(point_count, term_count);
    Eigen::VectorXd scaled_y(point_count);
    for (int p = 0; p < point_count; ++p) {
        for (int j = 0; j < term_count; ++j) {
            const int k = min_index + j;
            const int e = k > 0 ? large_exponent : small_exponent;
            design(p, j) = exact_power(std::ldexp(x[p], -e), k);
        }
        scaled_y(p) = std::ldexp(y[p], -y_exponent);
    }

    const Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> decomposition(design);
    const Eigen::VectorXd scaled = decomposition.solve(scaled_y);

    least_squares_fit fit{};
    fit.rank = static_cast<int>(decomposition.rank());
    fit.ok = true;
    for (int j = 0; j < term_count; ++j) {
        const int k = min_index + j;
        const int e = k > 0 ? large_exponent : small_exponent;
        const double coefficient = std::ldexp(scaled(j), y_exponent - e * k);
        if (!std::isfinite(coefficient)) return failed_fit();
        fit.coefficients[j] = coefficient;
    }
    return fit;
}

}  // namespace curvfit
