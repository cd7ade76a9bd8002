// SPDX-License-Identifier: MIT
// Starts a program as a child process and waits for it, the same way on Linux, under qemu-user
// and on Windows: what the end-to-end tests run the real binary with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace curvfit::testing {

// Runs the program with the arguments given (UTF-8 text, passed on unchanged), in the folder
// given, its standard output written to output_file (made anew), and its standard error to
// error_file when one is named; standard input and an unnamed error stream are the test's. A
// cross build whose programs need an emulator starts the program through it. Returns the
// program's exit status, or -1 when it could not be started or did not exit.
int run_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::filesystem::path& folder, const std::filesystem::path& output_file,
                const std::filesystem::path& error_file = {});

// A file name given as UTF-8 bytes, as the program takes it on every platform, and back.
std::filesystem::path utf8_path(std::string_view name);
std::string utf8_name(const std::filesystem::path& path);

}  // namespace curvfit::testing
