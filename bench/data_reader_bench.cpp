// SPDX-License-Identifier: MIT
// Timings of reading data: curvfit's hundred pairs into the search's workspace, and the
// companions' point tables of pairs and of delimited columns, from a hundred to a million
// points.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "data/column_list.h"
#include "data/data_reader.h"
#include "data/delimited_reader.h"
#include "data/point_table.h"

namespace curvfit {
namespace {

// count points of the form "12.5 -3.0625e-2", as pairs or as a CSV with a header.
std::string data_text(std::int64_t count, bool csv) {
    std::string text = csv ? "x,y,sigma\n" : "";
    for (std::int64_t i = 1; i <= count; ++i) {
        text += std::to_string(i);
        text += csv ? ".5,-" : ".5 -";
        text += std::to_string(i % 977);
        text += csv ? ".0625e-2,0.01\n" : ".0625e-2\n";
    }
    return text;
}

void BM_ReadPairsIntoWorkspace(benchmark::State& state) {
    const std::string text = data_text(MAX_POINTS, false);
    const auto workspace = std::make_unique<fit_workspace>();
    for (auto _ : state) {
        std::istringstream stream(text);
        benchmark::DoNotOptimize(read_data_file(stream, *workspace));
    }
    state.SetItemsProcessed(state.iterations() * MAX_POINTS);
}
BENCHMARK(BM_ReadPairsIntoWorkspace);

void BM_ReadPairsIntoTable(benchmark::State& state) {
    const std::string text = data_text(state.range(0), false);
    point_table table;
    for (auto _ : state) {
        std::istringstream stream(text);
        std::int64_t left_out = 0;
        data_warning warning{};
        benchmark::DoNotOptimize(read_point_table(stream, table, left_out, warning));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPairsIntoTable)->Arg(MAX_POINTS)->Arg(1000000);

void BM_ReadColumnsWithSigma(benchmark::State& state) {
    const std::string text = data_text(state.range(0), true);
    column_list columns{};
    parse_column_list("x,y,sigma", columns);
    delimited_data rows;
    for (auto _ : state) {
        std::istringstream stream(text);
        benchmark::DoNotOptimize(read_delimited(stream, columns, field_delimiter::detected, rows));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadColumnsWithSigma)->Arg(MAX_POINTS)->Arg(1000000);

}  // namespace
}  // namespace curvfit

BENCHMARK_MAIN();
