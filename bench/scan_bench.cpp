// SPDX-License-Identifier: MIT
// curvfit-scan against a shell loop of curvfit runs: all 36 power ranges of a 100-point file,
// each way from the shell, wall clock, side by side in one run. The in-process scan shows what
// is left once no process has to start.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/data_reader.h"
#include "ranges/range_scan.h"
#include "ranges/range_scores.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

const std::string DATA_FILE = CURVFIT_TEST_DATA "/hundred.xy";

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a shell command; a failure to run stops the benchmark with the reason.
void run_shell(benchmark::State& state, const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 2) {
        state.SkipWithError(("failed: " + command).c_str());
    }
}

void scan_program(benchmark::State& state) {
    const std::string command =
        quoted(CURVFIT_SCAN_BINARY) + " " + quoted(DATA_FILE) + " > /dev/null";
    for (auto _ : state) run_shell(state, command);
    const int threads = search_thread_count(ONE_THREAD_PER_PROCESSOR, 36, 100);
    state.SetLabel(std::to_string(threads) + " threads of " +
                   std::to_string(std::thread::hardware_concurrency()) + " processors");
}

void shell_loop(benchmark::State& state) {
    const fs::path report = fs::temp_directory_path() / "curvfit-scan-bench.report";
    // The same 36 ranges, one curvfit run each, as a user would script them.
    const std::string command =
        "for lo in -2 -1 0 1 2 3 4 5; do for hi in -2 -1 0 1 2 3 4 5; do "
        "if [ $lo -le $hi ]; then " +
        quoted(CURVFIT_BINARY) + " $lo $hi " + quoted(DATA_FILE) + " " + quoted(report.string()) +
        " > /dev/null; fi; done; done";
    for (auto _ : state) run_shell(state, command);
    std::error_code ignored;
    fs::remove(report, ignored);
}

// Reads the data file into data; a file that cannot be read stops the benchmark.
bool read_hundred_points(benchmark::State& state, fit_workspace& data) {
    std::ifstream file(DATA_FILE, std::ios::binary);
    if (read_data_file(file, data) == read_outcome::complete) return true;
    state.SkipWithError("cannot read the data file");
    return false;
}

void scan_in_process(benchmark::State& state) {
    fit_workspace data{};
    if (!read_hundred_points(state, data)) return;
    const std::vector<power_range> ranges = ranges_within(LOWEST_INDEX, HIGHEST_INDEX);
    const int threads = static_cast<int>(state.range(0));
    std::vector<range_result> results;
    for (auto _ : state) {
        // As curvfit-scan runs it: one workspace per thread, none kept.
        scan_ranges(data, ranges, threads, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel(std::to_string(threads) + " threads");
}

// What the scan adds to each range's least-squares fit to rank it: the scores of the fit of
// X^-2..X^5 to the 100 points, from the residuals and leverages the fit gives.
void scores_of_one_range(benchmark::State& state) {
    fit_workspace data{};
    if (!read_hundred_points(state, data)) return;
    const least_squares_result fit = fit_least_squares(
        data.data_set.x, data.data_set.y, data.point_count, LOWEST_INDEX, HIGHEST_INDEX);
    for (auto _ : state) {
        const model_scores scores = least_squares_scores(fit, {});
        benchmark::DoNotOptimize(scores);
    }
}

BENCHMARK(scan_program)
    ->Name("all_36_ranges/curvfit-scan")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(shell_loop)
    ->Name("all_36_ranges/shell_loop_of_curvfit")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(scan_in_process)
    ->Name("all_36_ranges/in_process")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(scores_of_one_range)
    ->Name("one_range/scores_of_the_least_squares_fit")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace curvfit

BENCHMARK_MAIN();
