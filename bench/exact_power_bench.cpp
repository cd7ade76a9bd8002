// SPDX-License-Identifier: MIT
// Timings of the exactly rounded powers: one call per power, and the whole table a run fills
// once, beside the same work done with the C library's pow for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "fit/evaluation.h"
#include "fit/exact_power.h"
#include "fit/power_range.h"

namespace curvfit {
namespace {

// X values as data files hold them: several magnitudes and both signs.
constexpr int SAMPLE_COUNT = 1024;
const double* sample_x() {
    static double x[SAMPLE_COUNT] = {};
    static bool filled = false;
    if (!filled) {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        std::uniform_int_distribution<int> decade(-3, 3);
        for (double& value : x) {
            value = mantissa(random) * std::pow(10.0, decade(random));
            if (random() % 2 == 0) value = -value;
        }
        filled = true;
    }
    return x;
}

// Argument: the power k.
void BM_ExactPower(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const double* x = sample_x();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(exact_power(x[i], k));
        i = (i + 1) % SAMPLE_COUNT;
    }
}
BENCHMARK(BM_ExactPower)->DenseRange(-2, 5);

// The C library's pow on the same values, only as a yardstick: the program does not use it.
void BM_LibraryPow(benchmark::State& state) {
    const double k = static_cast<double>(state.range(0));
    const double* x = sample_x();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(x[i], k));
        i = (i + 1) % SAMPLE_COUNT;
    }
}
BENCHMARK(BM_LibraryPow)->DenseRange(-2, 5);

// The table of a run with the most work: 100 points, all eight powers.
void BM_FillPowerTable(benchmark::State& state) {
    fit_workspace workspace{};
    set_power_range(workspace, LOWEST_INDEX, HIGHEST_INDEX);
    workspace.point_count = MAX_POINTS;
    for (int p = 0; p < MAX_POINTS; ++p) workspace.data_set.x[p] = sample_x()[p];
    power_table table;
    for (auto _ : state) {
        fill_power_table(table, workspace);
        benchmark::DoNotOptimize(table.powers[0][0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillPowerTable);

}  // namespace
}  // namespace curvfit
