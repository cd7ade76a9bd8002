// curvfit: fits a sum of integer powers of X to (X, Y) pairs and writes a report.
#include <cstdio>
#include <string>

#include "run/driver.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <vector>

#include "run/file_names.h"
#endif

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
int wmain(int argc, wchar_t* wide_argv[]) {
    // The driver writes its CR LF itself; a text-mode console would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    std::vector<const char*> argv;
    for (int i = 0; i < argc; ++i) {
        const std::wstring wide = wide_argv[i];
        args.push_back(curvfit::utf8_from_utf16(std::u16string(wide.begin(), wide.end())));
    }
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return hand_over(argc, argv.data());
}
#else
int main(int argc, char* argv[]) {
    return hand_over(argc, argv);
}
#endif
