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
// program's exit status, or -1 when it could not be started (saying why on the test's standard
// error, with the system's error code) or did not exit.
int run_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::filesystem::path& folder, const std::filesystem::path& output_file,
                const std::filesystem::path& error_file = {});

// What a finished program gave: its exit status and the bytes of both its output streams.
struct captured_run {
    int status;
    std::string out;
    std::string err;
};

// Runs the program as run_process does, its standard output and error captured through the
// files "stdout" and "stderr" in the scratch folder given.
captured_run run_captured(const std::filesystem::path& program,
                          const std::vector<std::string>& args, const std::filesystem::path& folder,
                          const std::filesystem::path& scratch);

// A file name given as UTF-8 bytes, as the program takes it on every platform, and back.
std::filesystem::path utf8_path(std::string_view name);
std::string utf8_name(const std::filesystem::path& path);

#ifndef _WIN32
// What a child started by start_process is given beyond its arguments (POSIX systems).
struct child_setup {
    std::filesystem::path input_file;       // standard input from this file, when named
    long long file_size_limit = -1;         // RLIMIT_FSIZE in bytes, when >= 0
    bool file_size_signal_ignored = false;  // SIGXFSZ ignored, as a caller may leave it
    bool append = false;          // the output and error files appended to rather than made anew
    long long memory_limit = -1;  // RLIMIT_AS in bytes, when >= 0
    int user = -1;                // the user and group the child runs as, when >= 0
    // Standard output a pipe whose reading end is closed (output_file unused), with SIGPIPE at
    // its default action, as when the reader of a pipeline has gone.
    bool output_to_closed_pipe = false;
};

// Starts the program as run_process does, but returns at once with the child's process id (or
// -1 when it could not be started), after applying setup in the child.
int start_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& folder, const std::filesystem::path& output_file,
                  const std::filesystem::path& error_file, const child_setup& setup);

// Waits for a child of start_process: its exit status, 128 + the signal that ended it, or -1.
int wait_process(int process);
#endif

}  // namespace curvfit::testing
