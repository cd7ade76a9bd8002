// SPDX-License-Identifier: MIT
// curvfit-scan: fits every power range to one data file and says which fits best.
#include <cstdio>
#include <string>

#include "platform/file_names.h"
#include "scan/scan_command.h"

namespace {

int hand_over(int argc, const char* const* argv) {
    std::string out;
    std::string err;
    const int status = curvfit::run_scan(argc, argv, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    return std::ferror(stdout) ? curvfit::SCAN_REFUSED : status;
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
