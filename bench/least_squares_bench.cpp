// SPDX-License-Identifier: MIT
// Timings of one least-squares fit, refined, with its statistics: 100 points and all eight
// powers X^-2..X^5, on the test data's hundred points and on X evenly spread over 0.5 to 4,
// the same weighted by a sigma per point, and many points (1,000 to 100,000, X^0..X^3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "data/data_reader.h"
#include "reference/least_squares.h"

namespace curvfit {
namespace {

// Times fit_least_squares on four data sets, each built before its timed loop so that only the fit
// is measured. Two benchmarks share the workspace loaded here by a static initialiser, which runs
// on the first call and not again; the other two compute their own x and y. Each loop passes one
// coefficient to DoNotOptimize, so the compiler cannot drop the fit as unused.
const fit_workspace& hundred_points() {
    static const fit_workspace data = [] {
        fit_workspace workspace{};
        std::ifstream file(CURVFIT_TEST_DATA "/hundred.xy", std::ios::binary);
        read_data_file(file, workspace);
        return workspace;
    }();
    return data;
}

void BM_LeastSquaresHundredPoints(benchmark::State& state) {
    const fit_workspace& data = hundred_points();
    for (auto _ : state) {
        const least_squares_result fit =
            fit_least_squares(data.data_set.x, data.data_set.y, data.point_count, -2, 5);
        benchmark::DoNotOptimize(fit.coefficients[0]);
    }
}
BENCHMARK(BM_LeastSquaresHundredPoints);

void BM_LeastSquaresSpreadPoints(benchmark::State& state) {
    double x[MAX_POINTS];
    double y[MAX_POINTS];
    for (int p = 0; p < MAX_POINTS; ++p) {
        // Dividing by MAX_POINTS - 1 puts both ends on the grid: p = 0 gives 0.5 and the last p
        // gives 0.5 + 3.5 = 4.
        x[p] = 0.5 + 3.5 * p / (MAX_POINTS - 1);
        // The curve is a sum of powers within -2..5, which the fit could match up to rounding; the
        // ripple of 0 to 0.06 leaves it real residuals.
        y[p] = 1.0 / x[p] + x[p] * x[p] - 0.25 * x[p] * x[p] * x[p] + (p % 7) * 0.01;
    }
    for (auto _ : state) {
        const least_squares_result fit = fit_least_squares(x, y, MAX_POINTS, -2, 5);
        benchmark::DoNotOptimize(fit.coefficients[0]);
    }
}
BENCHMARK(BM_LeastSquaresSpreadPoints);

void BM_LeastSquaresWeightedHundredPoints(benchmark::State& state) {
    const fit_workspace& data = hundred_points();
    double sigma[MAX_POINTS];
    // Sigma cycles through nine values, from 0.5 (p % 9 = 0) to 0.5 + 0.125 * 8 = 1.5, so weights
    // differ between neighbours and no sigma is zero.
    for (int p = 0; p < MAX_POINTS; ++p) sigma[p] = 0.5 + 0.125 * (p % 9);
    for (auto _ : state) {
        const least_squares_result fit = fit_least_squares(data.data_set.x, data.data_set.y,
                                                           data.point_count, -2, 5, {sigma, false});
        benchmark::DoNotOptimize(fit.coefficients[0]);
    }
}
BENCHMARK(BM_LeastSquaresWeightedHundredPoints);

void BM_LeastSquaresManyPoints(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    std::vector<double> x;
    std::vector<double> y;
    for (std::int64_t p = 0; p < count; ++p) {
        // Dividing by count stops X just short of 10: with 1000 points the last is 1 + 9 * 0.999 =
        // 9.991. It must be pushed before Y, which reads it back through x.back().
        x.push_back(1.0 + 9.0 * static_cast<double>(p) / static_cast<double>(count));
        y.push_back(2.0 - x.back() + 0.25 * x.back() * x.back() +
                    0.01 * static_cast<double>(p % 5));
    }
    for (auto _ : state) {
        const least_squares_result fit = fit_least_squares(x.data(), y.data(), count, 0, 3);
        benchmark::DoNotOptimize(fit.coefficients[0]);
    }
}
BENCHMARK(BM_LeastSquaresManyPoints)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace curvfit
