// SPDX-License-Identifier: MIT
// Starts a program as a child process: posix_spawn on POSIX systems, CreateProcessW on Windows.
#include "process_runner.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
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

// Starts of a child that fail with ERROR_INTERNAL_ERROR, tried before the failure is reported.
constexpr int START_ATTEMPTS = 5;

}  // namespace

int run_process(const fs::path& program, const std::vector<std::string>& args,
                const fs::path& folder, const fs::path& output_file, const fs::path& error_file) {
    const std::wstring application = fs::absolute(program).wstring();
    // The program's own name has no escapes in the C runtime's rules: it is only quoted.
    std::wstring command_line = L'"' + application + L'"';
    for (const std::string& arg : args) append_argument(command_line, widen(arg));

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE output = CreateFileW(fs::absolute(output_file).wstring().c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "run_process: cannot create %ls: error %lu\n",
                     fs::absolute(output_file).c_str(), GetLastError());
        return -1;
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error_file.empty()) {
        error = CreateFileW(fs::absolute(error_file).wstring().c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (error == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "run_process: cannot create %ls: error %lu\n",
                         fs::absolute(error_file).c_str(), GetLastError());
            CloseHandle(output);
            return -1;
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
    // Wine, when many processes start at once, now and then fails a start with
    // ERROR_INTERNAL_ERROR before the child runs a single instruction (a program of a few lines
    // shows the same). Only that start is tried again: the child has not run, so nothing it
    // would do is done twice, and every other failure is reported at once.
    BOOL started = FALSE;
    DWORD start_error = 0;
    for (int attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
        if (attempt > 0) Sleep(50u * static_cast<DWORD>(attempt));
        started = CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                 0, nullptr, working_folder.c_str(), &startup, &child);
        start_error = GetLastError();
        if (started || start_error != ERROR_INTERNAL_ERROR) break;
    }
    CloseHandle(output);
    if (!error_file.empty()) CloseHandle(error);
    if (!started) {
        std::fprintf(stderr, "run_process: cannot start %ls: error %lu\n", application.c_str(),
                     start_error);
        return -1;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    const BOOL known = GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return known ? static_cast<int>(status) : -1;
}

fs::path utf8_path(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string utf8_name(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

#else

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

// In the child, before exec: only calls that are safe after fork. Ends the child on failure.
void redirect(int descriptor, const char* name, int flags) {
    const int file = open(name, flags, 0644);
    if (file < 0 || dup2(file, descriptor) < 0) _exit(126);
    close(file);
}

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

    const pid_t child = fork();
    if (child != 0) return child;
    if (setup.output_to_closed_pipe) {
        int ends[2];
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(126);
        close(ends[1]);
        signal(SIGPIPE, SIG_DFL);
    } else {
        redirect(STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (!error.empty()) redirect(STDERR_FILENO, error.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (!input.empty()) redirect(STDIN_FILENO, input.c_str(), O_RDONLY);
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (setup.file_size_limit >= 0) {
        signal(SIGXFSZ, SIG_IGN);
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
}

int wait_process(int process) {
    if (process < 0) return -1;
    int wait_status = 0;
    while (waitpid(process, &wait_status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

#endif

}  // namespace curvfit::testing
