// curvfit: fits a sum of integer powers of X to (X, Y) pairs and writes a report.
#include <cstdio>
#include <string>

#include "run/driver.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The driver writes its CR LF itself; a text-mode console would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string console;
    const int status = curvfit::run_curvfit(argc, argv, console);
    std::fwrite(console.data(), 1, console.size(), stdout);
    std::fflush(stdout);
    return status;
}
