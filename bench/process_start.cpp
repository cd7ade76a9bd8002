// SPDX-License-Identifier: MIT
// Process start: the time of whole curvfit runs, from spawn to exit, beside that of /bin/true.
//
// A run of curvfit on a small data file is short, so starting the process is a large share of
// it. This program spawns the real binary many times on the usage error and on a small data
// file, and /bin/true as many times, interleaved in rounds so that a drift of the machine hits
// every case alike, and prints the time per run and its ratio to /bin/true.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// Rounds the runs of each case are split into.
constexpr int ROUNDS = 10;

struct spawn_case {
    const char* label;
    const char* const* argv;  // null-terminated; argv[0] is the program run
    int expected_status;      // a run that ends otherwise makes the figures meaningless
    double seconds;           // total over all rounds
};

// Runs argv once with its output discarded; returns its exit status, or -1 when it could not
// be started or did not exit normally.
int run_once(const char* const* argv, const posix_spawn_file_actions_t& actions) {
    pid_t child = 0;
    char* const* args = const_cast<char* const*>(argv);
    if (posix_spawn(&child, argv[0], &actions, nullptr, args, environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    if (argc > 2 || runs < ROUNDS) {
        std::fprintf(stderr, "usage: %s [runs (at least %d, default 2000)]\n", argv[0], ROUNDS);
        return 2;
    }

    char folder_template[] = "/tmp/curvfit_process_start_XXXXXX";
    const char* folder = mkdtemp(folder_template);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string report = std::string(folder) + "/line.report";

    const char* const true_argv[] = {"/bin/true", nullptr};
    const char* const usage_argv[] = {CURVFIT_BINARY, nullptr};
    const char* const fit_argv[] = {CURVFIT_BINARY, "0",    "1", CURVFIT_EXAMPLES "/line.xy",
                                    report.c_str(), nullptr};
    spawn_case cases[] = {
        {"/bin/true", true_argv, 0, 0.0},
        {"curvfit (usage error)", usage_argv, 1, 0.0},
        {"curvfit 0 1 line.xy line.report", fit_argv, 0, 0.0},
    };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const long runs_per_round = runs / ROUNDS;
    int status = 0;
    for (int round = 0; round < ROUNDS && status == 0; ++round) {
        for (spawn_case& c : cases) {
            const auto start = std::chrono::steady_clock::now();
            for (long run = 0; run < runs_per_round; ++run) {
                if (run_once(c.argv, actions) != c.expected_status) {
                    std::fprintf(stderr, "%s did not end with status %d\n", c.label,
                                 c.expected_status);
                    status = 1;
                    break;
                }
            }
            c.seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::remove(report.c_str());
    rmdir(folder);
    if (status != 0) {
        return status;
    }

    const long total_runs = runs_per_round * ROUNDS;
    std::printf("%ld runs of each, interleaved in %d rounds\n", total_runs, ROUNDS);
    std::printf("%-34s %12s %12s %10s\n", "program", "total (s)", "per run (us)", "/bin/true");
    const double true_per_run = cases[0].seconds / static_cast<double>(total_runs);
    for (const spawn_case& c : cases) {
        const double per_run = c.seconds / static_cast<double>(total_runs);
        std::printf("%-34s %12.3f %12.1f %10.2f\n", c.label, c.seconds, per_run * 1e6,
                    per_run / true_per_run);
    }
    return 0;
}
