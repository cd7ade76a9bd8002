// SPDX-License-Identifier: MIT
// The entry of every program: the command line in UTF-8, handed to the program's own
// program_main.
#include "platform/program_entry.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_names.h"

// Windows hands the command line over as UTF-16: the program takes it as UTF-8, as elsewhere,
// with standard output and error in binary mode, so that the program's bytes reach them
// unchanged (no CR added before a line feed).
int wmain(int argc, wchar_t* wide_argv[]) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view wide = wide_argv[i];
        args.push_back(curvfit::utf8_from_utf16(std::u16string(wide.begin(), wide.end())));
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return curvfit::program_main(argc, argv.data());
}
#else
#include <signal.h>

// A reader that has gone (a closed pipe) makes a write fail with EPIPE rather than end the
// program at once, so that the program says so and ends with its own status.
int main(int argc, char* argv[]) {
    signal(SIGPIPE, SIG_IGN);
    return curvfit::program_main(argc, argv);
}
#endif
