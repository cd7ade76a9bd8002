// SPDX-License-Identifier: MIT
// The page's way in: curvfit, curvfit-plot and curvfit-scan run on files the page has put in
// the module's own in-memory file system, so that the page shows the programs' own bytes.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "curvfit/run.h"
#include "plot/run.h"
#include "scan/run.h"

namespace {

// What the last run appended to standard output and standard error (curvfit's console goes
// to the first), kept until the next run so that the page can read them.
std::string last_out;
std::string last_err;

// The arguments packed one after another, each ending in a NUL byte, argument_count of them:
// the program's name first.
std::vector<const char*> unpack_arguments(const char* packed, int argument_count) {
    std::vector<const char*> argv;
    argv.reserve(static_cast<std::size_t>(argument_count) + 1);
    for (int i = 0; i < argument_count; ++i) {
        argv.push_back(packed);
        packed += std::strlen(packed) + 1;
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

extern "C" {

// Runs the program named by argv[0] ("curvfit", "curvfit-plot" or "curvfit-scan") on the
// packed arguments and returns its exit status, as its command-line build would exit; files
// are read and written in the module's file system. An unknown name runs nothing and
// returns -1.
int curvfit_web_run(const char* packed, int argument_count) {
    last_out.clear();
    last_err.clear();
    const std::vector<const char*> argv = unpack_arguments(packed, argument_count);
    const int argc = argument_count;
    const std::string program = argc > 0 ? argv[0] : "";
    if (program == "curvfit") return curvfit::run_curvfit(argc, argv.data(), last_out);
    if (program == "curvfit-plot") return curvfit::run_plot(argc, argv.data(), last_out, last_err);
    if (program == "curvfit-scan") return curvfit::run_scan(argc, argv.data(), last_out, last_err);
    return -1;
}

// The last run's standard output and standard error, as UTF-8 without a NUL inside (the
// programs write none), valid until the next run.
const char* curvfit_web_out() {
    return last_out.c_str();
}
const char* curvfit_web_err() {
    return last_err.c_str();
}

}  // extern "C"
