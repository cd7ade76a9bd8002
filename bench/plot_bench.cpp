// SPDX-License-Identifier: MIT
// Timings of curvfit-plot's work on a 100-point, full-range report: reading it, the
// least-squares reference and figures, the picture, and all of it as the program does it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "picture/picture.h"
#include "picture/report_analysis.h"
#include "picture/report_picture.h"
#include "report/report_parser.h"

namespace curvfit {
namespace {

// Times the stages of plotting one report separately, then together through plot_report. The
// report's text is read from disk once, on the first call here, and shared by every benchmark.
// Those of a later stage run the earlier ones before their loop, so their timings leave these out.
// Output goes to string streams, which keeps file writing out of the figures.
const std::string& hundred_point_report() {
    static const std::string text = [] {
        std::ifstream file(CURVFIT_TEST_DATA "/expected/hundred_points.report", std::ios::binary);
        std::ostringstream bytes;
        // Streaming the buffer copies the file whole, white space and line ends included, where >>
        // into a string would stop at the first space.
        bytes << file.rdbuf();
        return bytes.str();
    }();
    return text;
}

void BM_ParseReport(benchmark::State& state) {
    const std::string& text = hundred_point_report();
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    for (auto _ : state) {
        // The same report object is filled again on every pass, so its allocation is not part of
        // the time.
        const bool ok = parse_report(text, "hundred_points.report", *report, message);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ParseReport);

void BM_AnalyseReport(benchmark::State& state) {
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    parse_report(hundred_point_report(), "r", *report, message);
    for (auto _ : state) {
        // A new result is allocated and freed on each pass, so both are counted along with the
        // analysis.
        const auto analysis = std::make_unique<report_analysis>(analyse_report(*report));
        benchmark::DoNotOptimize(analysis->reference.coefficients[0]);
    }
}
BENCHMARK(BM_AnalyseReport);

void BM_WritePicture(benchmark::State& state) {
    const auto report = std::make_unique<parsed_report>();
    std::string message;
    parse_report(hundred_point_report(), "r", *report, message);
    const auto analysis = std::make_unique<report_analysis>(analyse_report(*report));
    for (auto _ : state) {
        // A fresh stream per pass makes each picture start empty; a shared one would grow with the
        // number of iterations. Its buffer's growth is therefore timed too.
        std::ostringstream svg;
        write_picture(svg, *report, *analysis);
        benchmark::DoNotOptimize(svg.tellp());
    }
}
BENCHMARK(BM_WritePicture);

// Everything between reading the file's bytes and writing the picture's.
void BM_PlotHundredPointReport(benchmark::State& state) {
    const std::string& text = hundred_point_report();
    std::string message;
    for (auto _ : state) {
        // Both outputs start empty on each pass, while message is declared outside the loop and
        // reused.
        std::ostringstream svg;
        std::ostringstream figures;
        const bool ok = plot_report(text, "hundred_points.report", svg, figures, message);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_PlotHundredPointReport);

}  // namespace
}  // namespace curvfit
