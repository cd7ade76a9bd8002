// SPDX-License-Identifier: MIT
// curvfit: fits a sum of integer powers of X to (X, Y) pairs and writes a report.
#include <cstdio>
#include <string>

#include "curvfit/driver.h"
#include "platform/file_names.h"

namespace {

int hand_over(int argc, const char* const* argv) {
    std::string console;
    const int status = curvfit::run_curvfit(argc, argv, console);
    std::fwrite(console.data(), 1, console.size(), stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over as UTF-16: the program takes it as UTF-8, as elsewhere.
int wmain(int argc, wchar_t* argv[]) {
    return curvfit::run_with_utf8_arguments(argc, argv, hand_over);
}
#else
int main(int argc, char* argv[]) {
    return hand_over(argc, argv);
}
#endif
