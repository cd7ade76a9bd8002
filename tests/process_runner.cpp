// SPDX-License-Identifier: MIT
// Starts a program as a child process: posix_spawn on POSIX systems, CreateProcessW on Windows.
#include "process_runner.h"

#include "test_files.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <fstream>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "child_emulator.h"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace curvfit::testing {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// Appends one argument so that the C runtime's parser of the child gives it back unchanged:
// quoted when it holds a blank or a quote or is empty; inside quotes, a quote is escaped by a
// backslash, and backslashes are doubled only where a quote follows them.
void append_argument(std::wstring& line, const std::wstring& argument) {
    line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// Starts of a child that Wine fails before the child runs, tried before the failure is reported.
constexpr int START_ATTEMPTS = 5;

// The words Wine writes on the child's standard error when it cannot set up the child's memory
// and ends it with status 1 before the program's first instruction.
constexpr std::string_view WINE_MAP_FAILURE = "wine: failed to map the shared user data: ";

// Whether the file holds nothing but Wine's words that it could not start the child.
bool holds_only_wine_start_failure(const fs::path& error_file) {
    if (error_file.empty()) return false;
    std::ifstream errors(error_file, std::ios::binary);
    std::string line;
    bool said = false;
    while (std::getline(errors, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.starts_with(WINE_MAP_FAILURE)) return false;
        said = true;
    }
    return said;
}

bool is_empty_file(const fs::path& file) {
    std::error_code error;
    return fs::file_size(file, error) == 0 && !error;
}

HANDLE create_inherited(const fs::path& file) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = CreateFileW(fs::absolute(file).wstring().c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "run_process: cannot create %ls: error %lu\n",
                     fs::absolute(file).c_str(), GetLastError());
    }
    return handle;
}

// What one start of the child came to.
struct start_result {
    enum class kind { ran, not_started, wine_failed_start, no_files } how;
    int status = -1;  // the child's exit status when it ran
};

// Starts the child once, its output and error files made anew, and waits for it. Wine fails a
// start now and then before the child runs a single instruction: with ERROR_INTERNAL_ERROR when
// many processes start at once, or with its "failed to map the shared user data" on the error
// stream and nothing written (a program of a few lines shows the same). Only such a start may be
// tried again: the child has not run, so nothing it would do is done twice.
start_result start_once(const std::wstring& application, std::wstring command_line,
                        const fs::path& folder, const fs::path& output_file,
                        const fs::path& error_file) {
    const HANDLE output = create_inherited(output_file);
    if (output == INVALID_HANDLE_VALUE) return {start_result::kind::no_files};
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error_file.empty()) {
        error = create_inherited(error_file);
        if (error == INVALID_HANDLE_VALUE) {
            CloseHandle(output);
            return {start_result::kind::no_files};
        }
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION child{};
    const std::wstring working_folder = fs::absolute(folder).wstring();
    const BOOL started = CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, working_folder.c_str(), &startup, &child);
    const DWORD start_error = GetLastError();
    CloseHandle(output);
    if (!error_file.empty()) CloseHandle(error);
    const bool wine_said_so =
        is_empty_file(output_file) && holds_only_wine_start_failure(error_file);
    if (!started) {
        if (start_error == ERROR_INTERNAL_ERROR || wine_said_so)
            return {start_result::kind::wine_failed_start};
        std::fprintf(stderr, "run_process: cannot start %ls: error %lu\n", application.c_str(),
                     start_error);
        return {start_result::kind::not_started};
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    const BOOL known = GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (known && status == 1 && is_empty_file(output_file) &&
        holds_only_wine_start_failure(error_file)) {
        return {start_result::kind::wine_failed_start, 1};
    }
    return {start_result::kind::ran, known ? static_cast<int>(status) : -1};
}

}  // namespace

int run_process(const fs::path& program, const std::vector<std::string>& args,
                const fs::path& folder, const fs::path& output_file, const fs::path& error_file) {
    const std::wstring application = fs::absolute(program).wstring();
    // The program's own name has no escapes in the C runtime's rules: it is only quoted.
    std::wstring command_line = L'"' + application + L'"';
    for (const std::string& arg : args) append_argument(command_line, widen(arg));

    start_result start{start_result::kind::not_started};
    for (int attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
        if (attempt > 0) Sleep(50u * static_cast<DWORD>(attempt));
        start = start_once(application, command_line, folder, output_file, error_file);
        if (start.how != start_result::kind::wine_failed_start) break;
    }
    switch (start.how) {
        case start_result::kind::ran:
            return start.status;
        case start_result::kind::wine_failed_start:
            // Tried enough: what Wine left, its words in the error file, is the result.
            if (start.status >= 0) return start.status;
            std::fprintf(stderr, "run_process: Wine failed every start of %ls\n",
                         application.c_str());
            return -1;
        default:
            return -1;
    }
}

fs::path utf8_path(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string utf8_name(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

#else

#ifdef __EMSCRIPTEN__
// Runs the words of argv (ending with a null pointer) with node's child_process, in directory,
// standard output to output_path, standard error to error_path when it is not empty (each made
// anew, or appended to when append is set), standard input from input_path when it is not
// empty; as the user and group user when it is >= 0; node's own environment. The exit status,
// 128 + the signal that ended it, or -1 when it could not be started (saying why).
// clang-format off
EM_JS(int, node_run_process, (char** argv, const char* directory, const char* output_path,
                              const char* error_path, const char* input_path, int append,
                              int user), {
    const fs = require("fs");
    const words = [];
    for (let word = argv; HEAPU32[word >> 2] != 0; word += 4) {
        words.push(UTF8ToString(HEAPU32[word >> 2]));
    }
    const made = append ? "a" : "w";
    const output = fs.openSync(UTF8ToString(output_path), made, 0o644);
    const error_name = UTF8ToString(error_path);
    const error = error_name == "" ? 2 : fs.openSync(error_name, made, 0o644);
    const input_name = UTF8ToString(input_path);
    const input = input_name == "" ? 0 : fs.openSync(input_name, "r");
    const options = {cwd: UTF8ToString(directory), stdio: [input, output, error],
                     maxBuffer: Infinity};
    if (user >= 0) {
        options.uid = user;
        options.gid = user;
    }
    const child = require("child_process").spawnSync(words[0], words.slice(1), options);
    fs.closeSync(output);
    if (error != 2) fs.closeSync(error);
    if (input != 0) fs.closeSync(input);
    if (child.error) {
        process.stderr.write("run_process: cannot start " + words[0] + ": " + child.error.message + "\n");
        return -1;
    }
    if (child.signal) return 128 + require("os").constants.signals[child.signal];
    return child.status === null ? -1 : child.status;
});
// clang-format on

// The exit statuses of the children start_process ran to their end, by the number it gave.
std::vector<int>& finished_children() {
    static std::vector<int> statuses;
    return statuses;
}
#endif

int run_process(const fs::path& program, const std::vector<std::string>& args,
                const fs::path& folder, const fs::path& output_file, const fs::path& error_file) {
    // The emulator's words, then the program by its full name: the child changes folder first.
    std::vector<std::string> words;
    for (const char* const* word = CHILD_EMULATOR; *word != nullptr; ++word)
        words.emplace_back(*word);
    words.push_back(fs::absolute(program).string());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string output = fs::absolute(output_file).string();
    const std::string directory = fs::absolute(folder).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string error = error_file.empty() ? "" : fs::absolute(error_file).string();
#ifdef __EMSCRIPTEN__
    // A WebAssembly program starts no process of its own: node, which runs it, starts the child.
    return node_run_process(argv.data(), directory.c_str(), output.c_str(), error.c_str(), "", 0,
                            -1);
#else
    if (!error.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = 0;
    // Searches PATH only for an emulator named without a folder; the program's name is full.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "run_process: cannot start %s: %s\n", argv[0], std::strerror(failed));
        return -1;
    }
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
#endif
}

fs::path utf8_path(std::string_view name) {
    return fs::path(std::string(name));
}

std::string utf8_name(const fs::path& path) {
    return path.string();
}

namespace {

// The file a word names, searched in PATH when it holds no slash, as posix_spawnp would.
std::string executable(const std::string& word) {
    if (word.find('/') != std::string::npos) return word;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + word;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return word;
}

#ifndef __EMSCRIPTEN__
// In the child, before exec: only calls that are safe after fork. Ends the child on failure.
void redirect(int descriptor, const char* name, int flags) {
    const int file = open(name, flags, 0644);
    if (file < 0 || dup2(file, descriptor) < 0) _exit(126);
    close(file);
}
#endif

}  // namespace

int start_process(const fs::path& program, const std::vector<std::string>& args,
                  const fs::path& folder, const fs::path& output_file, const fs::path& error_file,
                  const child_setup& setup) {
    std::vector<std::string> words;
    for (const char* const* word = CHILD_EMULATOR; *word != nullptr; ++word)
        words.emplace_back(*word);
    words.push_back(fs::absolute(program).string());
    words.insert(words.end(), args.begin(), args.end());
    const std::string file = executable(words.front());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string output = fs::absolute(output_file).string();
    const std::string error = error_file.empty() ? "" : fs::absolute(error_file).string();
    const std::string input =
        setup.input_file.empty() ? "" : fs::absolute(setup.input_file).string();
    const std::string directory = fs::absolute(folder).string();

#ifdef __EMSCRIPTEN__
    // node runs the child to its end at once, and wait_process gives its status: only a setup
    // that node's child_process can give is possible, and no signal reaches the child mid-run.
    if (setup.output_to_closed_pipe || setup.file_size_limit >= 0 ||
        setup.file_size_signal_ignored || setup.memory_limit >= 0) {
        std::fprintf(stderr, "start_process: node cannot give %s this child's setup\n", argv[0]);
        return -1;
    }
    (void)file;
    finished_children().push_back(node_run_process(argv.data(), directory.c_str(), output.c_str(),
                                                   error.c_str(), input.c_str(),
                                                   setup.append ? 1 : 0, setup.user));
    return static_cast<int>(finished_children().size()) - 1;
#else
    const pid_t child = fork();
    if (child != 0) return child;
    const int made = O_WRONLY | O_CREAT | (setup.append ? O_APPEND : O_TRUNC);
    if (setup.output_to_closed_pipe) {
        int ends[2];
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(126);
        close(ends[1]);
        signal(SIGPIPE, SIG_DFL);
    } else {
        redirect(STDOUT_FILENO, output.c_str(), made);
    }
    if (!error.empty()) redirect(STDERR_FILENO, error.c_str(), made);
    if (!input.empty()) redirect(STDIN_FILENO, input.c_str(), O_RDONLY);
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (setup.file_size_signal_ignored) signal(SIGXFSZ, SIG_IGN);
    if (setup.file_size_limit >= 0) {
        const rlim_t limit = static_cast<rlim_t>(setup.file_size_limit);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
    }
    if (setup.memory_limit >= 0) {
        const rlim_t limit = static_cast<rlim_t>(setup.memory_limit);
        const rlimit memory{limit, limit};
        if (setrlimit(RLIMIT_AS, &memory) != 0) _exit(126);
    }
    if (setup.user >= 0) {
        const auto id = static_cast<uid_t>(setup.user);
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(126);
    }
    execv(file.c_str(), argv.data());
    _exit(127);
#endif
}

int wait_process(int process) {
    if (process < 0) return -1;
#ifdef __EMSCRIPTEN__
    return finished_children()[static_cast<std::size_t>(process)];
#endif
    int wait_status = 0;
    while (waitpid(process, &wait_status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

#endif

captured_run run_captured(const std::filesystem::path& program,
                          const std::vector<std::string>& args, const std::filesystem::path& folder,
                          const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout";
    const std::filesystem::path err = scratch / "stderr";
    const int status = run_process(program, args, folder, out, err);
    return {status, read_bytes(out), read_bytes(err)};
}

}  // namespace curvfit::testing
