// curvfit-scan: fits every power range to one data file and says which fits best.
#include <cstdio>
#include <string>

#include "scan/scan_command.h"

int main(int argc, char* argv[]) {
    std::string out;
    std::string err;
    const int status = curvfit::run_scan(argc, argv, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    return std::ferror(stdout) ? curvfit::SCAN_REFUSED : status;
}
