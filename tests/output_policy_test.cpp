// SPDX-License-Identifier: MIT
// The one output policy, row by row, with every real program that writes a file: curvfit's
// report, curvfit-plot's picture, curvfit-scan's --report and --plot. Then the writes that
// meet one another or a signal, the refusal of a picture over a file that is no picture, a
// standard output that cannot be written, devices as data and report, and running out of
// memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "process_runner.h"
#include "sanitizers.h"
#include "test_files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_emulator.h"
#endif

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::temporary_folder;
using testing::write_bytes;

const fs::path EXAMPLES = CURVFIT_EXAMPLES;

// What an output held before the run, where it held something: the start of a picture, so
// that the picture writers may replace it too.
const std::string OLD_BYTES =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";

std::string reason(int error) {
    return std::generic_category().message(error);
}

struct program_run {
    int status;
    std::string out;
    std::string err;
};

// One of the programs as it writes one output, with what it says on success and failure.
struct writer {
    const char* name;
    const char* binary;
    std::vector<std::string> (*args)(const std::string& output);
    // The file in examples/ that the output equals, where one does: the output is otherwise
    // compared with that of the same run into a fresh folder.
    const char* golden;
    // The console and status when the output cannot be written: refused (nothing changed),
    // failed (the write broke off). Companions refuse both ways with one message.
    int refused_status;
    int failed_status;
    std::string (*refused_message)(const std::string& output, const std::string& reason);
    std::string (*failed_message)(const std::string& output, const std::string& reason);
    bool messages_on_standard_output;  // curvfit's console; the companions use standard error
};

std::string curvfit_cannot_write(const std::string& output, const std::string&) {
    return "\r\nCannot write to output file " + output;
}

std::string curvfit_silent(const std::string&, const std::string&) {
    return "";
}

std::string plot_cannot_write(const std::string& output, const std::string& why) {
    return "curvfit-plot: cannot write picture " + output + ": " + why + "\n";
}

std::string scan_cannot_write_report(const std::string& output, const std::string& why) {
    return "curvfit-scan: cannot write report " + output + ": " + why + "\n";
}

std::string scan_cannot_write_picture(const std::string& output, const std::string& why) {
    return "curvfit-scan: cannot write picture " + output + ": " + why + "\n";
}

const writer WRITERS[] = {
    {"curvfit", CURVFIT_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"0", "1", "line.xy", output};
     },
     "line.report", 1, 255, curvfit_cannot_write, curvfit_silent, true},
#ifdef CURVFIT_PLOT_BINARY
    {"plot", CURVFIT_PLOT_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"line.report", output};
     },
     "line.svg", 1, 1, plot_cannot_write, plot_cannot_write, false},
    {"scan_report", CURVFIT_SCAN_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"--threads", "1", "--report", output, "line.xy"};
     },
     "line.report", 1, 1, scan_cannot_write_report, scan_cannot_write_report, false},
    {"scan_plot", CURVFIT_SCAN_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"--threads", "1", "--plot", output, "line.xy"};
     },
     nullptr, 1, 1, scan_cannot_write_picture, scan_cannot_write_picture, false},
#endif
};

// A folder for one run: the inputs every writer reads, and the output beside them.
struct run_folder {
    temporary_folder scratch;
    fs::path path = scratch.path() / "run";
    fs::path mounted;  // a file system mounted for the run, unmounted at the end
    run_folder() {
        fs::create_directory(path);
        fs::copy_file(EXAMPLES / "line.xy", path / "line.xy");
        fs::copy_file(EXAMPLES / "line.report", path / "line.report");
    }
    ~run_folder() {
#ifndef _WIN32
        if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
#endif
    }
    run_folder(const run_folder&) = delete;
    run_folder& operator=(const run_folder&) = delete;
};

// Every temporary file the policy would have left behind in the folder, at any depth.
std::vector<std::string> strays(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".curvfit-")) found.push_back(it->path().string());
    }
    return found;
}

#ifndef _WIN32

// The user an unprivileged child runs as when the tests run as root, which may write any file
// whatever its permissions: the traditional "nobody".
constexpr int UNPRIVILEGED_USER = 65534;

// Whether that user may run the programs from where they were built: a build in a folder
// only root may enter leaves the programs to root.
bool unprivileged_user_runs_programs() {
    const pid_t child = fork();
    if (child == 0) {
        const auto id = static_cast<uid_t>(UNPRIVILEGED_USER);
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(1);
        for (const writer& w : WRITERS) {
            if (access(w.binary, X_OK) != 0) _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The user the children run as: the unprivileged one when the tests run as root, who may
// write any file whatever its permissions, and where that user can run the programs; else
// the tests' own (-1).
int child_user() {
    static const int user =
        geteuid() == 0 && unprivileged_user_runs_programs() ? UNPRIVILEGED_USER : -1;
    return user;
}

// Why a row that needs the permissions to hold cannot run here, or nothing.
std::string permissions_do_not_hold() {
    if (geteuid() == 0 && child_user() < 0) {
        return "run as root, and the unprivileged user cannot run the programs from this "
               "build folder";
    }
    return {};
}

// Gives the folder and all in it to the user the child runs as.
void give_to_child(const fs::path& folder) {
    const int user = child_user();
    if (user < 0) return;
    lchown(folder.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        lchown(entry.path().c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user));
    }
}

program_run run_in(const writer& w, const fs::path& folder, const std::string& output,
                   testing::child_setup setup = {}) {
    // Under a file size limit the table of curvfit-scan would not fit in a file either.
    const fs::path console =
        setup.file_size_limit >= 0 ? fs::path("/dev/null") : folder.parent_path() / "stdout";
    const fs::path errors = folder.parent_path() / "stderr";
    if (setup.user < 0) setup.user = child_user();
    const int process = testing::start_process(testing::utf8_path(w.binary), w.args(output), folder,
                                               console, errors, setup);
    const int status = testing::wait_process(process);
    return {status, read_bytes(console), read_bytes(errors)};
}

#else

program_run run_in(const writer& w, const fs::path& folder, const std::string& output) {
    const fs::path console = folder.parent_path() / "stdout";
    const fs::path errors = folder.parent_path() / "stderr";
    const int status =
        testing::run_process(testing::utf8_path(w.binary), w.args(output), folder, console, errors);
    return {status, read_bytes(console), read_bytes(errors)};
}

#endif

// What a writer writes, and prints, when its output is written: a run into a fresh folder.
// It prints nothing (curvfit), the figures (curvfit-plot) or its table (curvfit-scan).
struct written_output {
    std::string console;
    std::string bytes;
};

written_output reference_output(const writer& w) {
    static std::vector<std::pair<std::string, written_output>> known;
    for (const auto& [name, output] : known) {
        if (name == w.name) return output;
    }
    run_folder folder;
#ifndef _WIN32
    give_to_child(folder.path);
#endif
    const program_run run = run_in(w, folder.path, "reference.out");
    EXPECT_EQ(run.status, 0) << run.err;
    const written_output output{run.out, read_bytes(folder.path / "reference.out")};
    if (w.golden != nullptr) {
        EXPECT_TRUE(output.bytes == read_bytes(EXAMPLES / w.golden));
    }
    known.emplace_back(w.name, output);
    return output;
}

const writer& writer_named(std::string_view name) {
    for (const writer& w : WRITERS) {
        if (w.name == name) return w;
    }
    throw std::logic_error("no writer of that name");
}

enum class expect { written, refused, failed };

struct policy_row;

// What a row makes before the run and checks after it, in the run's folder.
struct row_state {
    fs::path folder;
    std::string output;   // the output's name as the program is given it
    fs::path written_to;  // the file that gets the new bytes when they are written
#ifndef _WIN32
    testing::child_setup setup{};
#endif
    std::string skip;  // why the row cannot run here, when it cannot
};

struct policy_row {
    const char* name;
    expect outcome;
    int error;  // for refused and failed: the errno whose words are the reason
    void (*make)(row_state& state);
    void (*check)(const row_state& state, const std::string& new_bytes);
};

void make_new(row_state& state) {
    state.output = "out.file";
    state.written_to = state.folder / "out.file";
}

void check_nothing_else(const row_state& state, const std::string&) {
    EXPECT_EQ(strays(state.folder), std::vector<std::string>{});
}

void make_existing(row_state& state) {
    make_new(state);
    write_bytes(state.written_to, OLD_BYTES);
    fs::permissions(state.written_to,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

void check_permissions_kept(const row_state& state, const std::string& bytes) {
#ifndef _WIN32
    EXPECT_EQ(fs::status(state.written_to).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    check_nothing_else(state, bytes);
}

#ifndef _WIN32

void check_no_output(const row_state& state, const std::string& bytes) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(state.folder / "out.file")));
    check_nothing_else(state, bytes);
}

void check_old_bytes(const row_state& state, const std::string& bytes) {
    EXPECT_EQ(read_bytes(state.folder / "out.file"), OLD_BYTES);
    check_nothing_else(state, bytes);
}

void make_hard_linked(row_state& state) {
    make_new(state);
    write_bytes(state.written_to, OLD_BYTES);
    fs::create_hard_link(state.written_to, state.folder / "other.name");
}

void check_both_names(const row_state& state, const std::string& bytes) {
    EXPECT_EQ(read_bytes(state.folder / "other.name"), bytes);
    EXPECT_EQ(fs::hard_link_count(state.written_to), 2u);
    check_nothing_else(state, bytes);
}

// An existing file the user may write, in a folder where the user may make no file.
void make_in_closed_folder(row_state& state) {
    state.skip = permissions_do_not_hold();
    fs::create_directory(state.folder / "closed");
    state.output = "closed/out.file";
    state.written_to = state.folder / "closed" / "out.file";
    write_bytes(state.written_to, OLD_BYTES);
    fs::permissions(state.written_to, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(state.folder / "closed", fs::perms::owner_read | fs::perms::owner_exec);
}

void open_closed_folder(const row_state& state) {
    fs::permissions(state.folder / "closed", fs::perms::owner_all);
}

void check_closed_folder(const row_state& state, const std::string& bytes) {
    open_closed_folder(state);
    check_nothing_else(state, bytes);
}

void make_symbolic_link(row_state& state) {
    fs::create_directory(state.folder / "target");
    state.output = "out.link";
    state.written_to = state.folder / "target" / "real.file";
    write_bytes(state.written_to, OLD_BYTES);
    fs::create_symlink("target/real.file", state.folder / "out.link");
}

void check_link_kept(const row_state& state, const std::string& bytes) {
    EXPECT_TRUE(fs::is_symlink(state.folder / "out.link"));
    EXPECT_EQ(fs::read_symlink(state.folder / "out.link"), fs::path("target/real.file"));
    check_nothing_else(state, bytes);
}

void make_dangling_link(row_state& state) {
    fs::create_directory(state.folder / "target");
    state.output = "out.link";
    state.written_to = state.folder / "target" / "new.file";
    fs::create_symlink("target/new.file", state.folder / "out.link");
}

void check_dangling_link(const row_state& state, const std::string& bytes) {
    EXPECT_EQ(fs::read_symlink(state.folder / "out.link"), fs::path("target/new.file"));
    check_nothing_else(state, bytes);
}

void make_device_full(row_state& state) {
    if (!fs::is_character_file("/dev/full")) state.skip = "this system has no /dev/full";
    state.output = "/dev/full";
}

void check_device_kept(const row_state& state, const std::string& bytes) {
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    check_nothing_else(state, bytes);
}

void make_fifo(row_state& state) {
    state.output = "out.fifo";
    state.written_to = state.folder / "out.fifo";
    ASSERT_EQ(mkfifo(state.written_to.c_str(), 0666), 0);
}

void check_fifo_kept(const row_state& state, const std::string& bytes) {
    EXPECT_TRUE(fs::is_fifo(state.written_to));
    check_nothing_else(state, bytes);
}

void make_file_size_limited(row_state& state) {
    make_existing(state);
    state.setup.file_size_limit = 200;  // below every output's size
}

void make_new_file_size_limited(row_state& state) {
    make_new(state);
    state.setup.file_size_limit = 200;
}

// The same limits in a run whose caller ignores SIGXFSZ, which the program leaves ignored.
void make_file_size_limited_signal_ignored(row_state& state) {
    make_file_size_limited(state);
    state.setup.file_size_signal_ignored = true;
}

void make_new_file_size_limited_signal_ignored(row_state& state) {
    make_new_file_size_limited(state);
    state.setup.file_size_signal_ignored = true;
}

// A file system of one page, mounted in the run's folder and filled by the file made first.
void make_full_file_system(row_state& state, bool output_exists) {
#ifndef __linux__
    state.skip = "a small file system is mounted only on Linux";
    return;
#endif
    if (geteuid() != 0) {
        state.skip = "mounting a small file system needs root";
        return;
    }
    const fs::path full = state.folder / "full";
    fs::create_directory(full);
    if (mount("curvfit-test", full.c_str(), "tmpfs", 0, "size=4k,mode=0777") != 0) {
        state.skip = "cannot mount a small tmpfs here: " + reason(errno);
        return;
    }
    state.output = "full/out.file";
    state.written_to = full / "out.file";
    // Any bytes take the one page there is.
    write_bytes(output_exists ? state.written_to : full / "filler", OLD_BYTES);
}

void make_full_file_system_existing(row_state& state) {
    make_full_file_system(state, true);
}

void make_full_file_system_new(row_state& state) {
    make_full_file_system(state, false);
}

void check_full_old_bytes(const row_state& state, const std::string& bytes) {
    EXPECT_EQ(read_bytes(state.written_to), OLD_BYTES);
    check_nothing_else(state, bytes);
}

void check_full_no_output(const row_state& state, const std::string& bytes) {
    EXPECT_FALSE(fs::exists(state.written_to));
    check_nothing_else(state, bytes);
}

#endif

// An empty name is no file: refused like one that cannot be made, and no temporary file is
// made in the current folder for it.
void make_empty_name(row_state& state) {
    state.output = "";
}

void make_folder(row_state& state) {
    state.output = "out.dir";
    fs::create_directory(state.folder / "out.dir");
}

void check_folder_kept(const row_state& state, const std::string& bytes) {
    EXPECT_TRUE(fs::is_directory(state.folder / "out.dir"));
    EXPECT_TRUE(fs::is_empty(state.folder / "out.dir"));
    check_nothing_else(state, bytes);
}

void make_protected(row_state& state) {
    make_new(state);
    write_bytes(state.written_to, OLD_BYTES);
    fs::permissions(state.written_to, fs::perms::owner_read | fs::perms::group_read);
#ifndef _WIN32
    state.skip = permissions_do_not_hold();
#endif
}

void check_protected_kept(const row_state& state, const std::string& bytes) {
    EXPECT_EQ(read_bytes(state.written_to), OLD_BYTES);
#ifndef _WIN32
    EXPECT_EQ(fs::status(state.written_to).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
#endif
    check_nothing_else(state, bytes);
    fs::permissions(state.written_to, fs::perms::owner_all);  // so that it can be removed
}

const policy_row ROWS[] = {
    {"new", expect::written, 0, make_new, check_nothing_else},
    {"existing", expect::written, 0, make_existing, check_permissions_kept},
#ifndef _WIN32
    {"existing_with_another_hard_link", expect::written, 0, make_hard_linked, check_both_names},
    {"existing_in_a_folder_that_takes_no_new_file", expect::written, 0, make_in_closed_folder,
     check_closed_folder},
    {"symbolic_link", expect::written, 0, make_symbolic_link, check_link_kept},
    {"symbolic_link_to_no_file_yet", expect::written, 0, make_dangling_link, check_dangling_link},
    {"device_full", expect::failed, ENOSPC, make_device_full, check_device_kept},
    {"fifo", expect::written, 0, make_fifo, check_fifo_kept},
    {"file_size_limit_existing", expect::failed, EFBIG, make_file_size_limited, check_old_bytes},
    {"file_size_limit_new", expect::failed, EFBIG, make_new_file_size_limited, check_no_output},
    {"file_size_limit_existing_signal_ignored", expect::failed, EFBIG,
     make_file_size_limited_signal_ignored, check_old_bytes},
    {"file_size_limit_new_signal_ignored", expect::failed, EFBIG,
     make_new_file_size_limited_signal_ignored, check_no_output},
    {"full_file_system_existing", expect::failed, ENOSPC, make_full_file_system_existing,
     check_full_old_bytes},
    {"full_file_system_new", expect::failed, ENOSPC, make_full_file_system_new,
     check_full_no_output},
#endif
    {"empty_name", expect::refused, ENOENT, make_empty_name, check_nothing_else},
    {"folder", expect::refused, EISDIR, make_folder, check_folder_kept},
    {"protected_file", expect::refused, EACCES, make_protected, check_protected_kept},
};

struct policy_case {
    const writer* program;
    const policy_row* row;
};

std::vector<policy_case> all_cases() {
    std::vector<policy_case> cases;
    for (const writer& w : WRITERS) {
        for (const policy_row& row : ROWS) cases.push_back({&w, &row});
    }
    return cases;
}

void PrintTo(const policy_case& c, std::ostream* stream) {
    *stream << c.program->name << " writing to " << c.row->name;
}

class OutputPolicy : public ::testing::TestWithParam<policy_case> {};

TEST_P(OutputPolicy, LeavesTheWholeNewFileOrWhatWasThere) {
    const writer& w = *GetParam().program;
    const policy_row& row = *GetParam().row;
    const written_output reference = reference_output(w);
    const std::string& written_console = reference.console;
    const std::string& new_bytes = reference.bytes;
    run_folder folder;
    row_state state;
    state.folder = folder.path;
    row.make(state);
    if (fs::exists(folder.path / "full")) folder.mounted = folder.path / "full";
    if (!state.skip.empty()) GTEST_SKIP() << state.skip;
#ifndef _WIN32
    give_to_child(folder.path);
    // A FIFO's reader: open before the program starts, so that its open for writing does not
    // wait, and reading until the program has ended and nothing is left.
    std::string from_fifo;
    std::atomic<bool> ended{false};
    std::thread fifo_reader;
    if (fs::is_fifo(state.written_to)) {
        const int reader = open(state.written_to.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        fifo_reader = std::thread([&from_fifo, &ended, reader] {
            char buffer[4096];
            for (;;) {
                const bool last = ended.load();
                const ssize_t count = read(reader, buffer, sizeof buffer);
                if (count > 0) {
                    from_fifo.append(buffer, static_cast<std::size_t>(count));
                } else if (last) {
                    break;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            close(reader);
        });
    }
    const program_run run = run_in(w, folder.path, state.output, state.setup);
    ended.store(true);
    if (fifo_reader.joinable()) fifo_reader.join();
#else
    const program_run run = run_in(w, folder.path, state.output);
#endif

    const std::string& said = w.messages_on_standard_output ? run.out : run.err;
    switch (row.outcome) {
        case expect::written:
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, written_console);
            EXPECT_EQ(run.err, "");
#ifndef _WIN32
            if (fs::is_fifo(state.written_to)) {
                EXPECT_TRUE(from_fifo == new_bytes) << "the bytes read from the FIFO differ";
                break;
            }
#endif
            EXPECT_TRUE(read_bytes(state.written_to) == new_bytes) << "the output differs";
            break;
        case expect::refused:
            EXPECT_EQ(run.status, w.refused_status);
            EXPECT_EQ(said, w.refused_message(state.output, reason(row.error)));
            break;
        case expect::failed:
            EXPECT_EQ(run.status, w.failed_status);
            EXPECT_EQ(said, w.failed_message(state.output, reason(row.error)));
            break;
    }
    if (row.outcome != expect::written && !w.messages_on_standard_output) {
        // The companions print their table or figures only where the run went on to them.
        EXPECT_TRUE(run.out.empty() || run.out == written_console);
    }
    row.check(state, new_bytes);
    // The inputs are never touched.
    EXPECT_EQ(read_bytes(folder.path / "line.xy"), read_bytes(EXAMPLES / "line.xy"));
    EXPECT_EQ(read_bytes(folder.path / "line.report"), read_bytes(EXAMPLES / "line.report"));
}

INSTANTIATE_TEST_SUITE_P(Table, OutputPolicy, ::testing::ValuesIn(all_cases()),
                         [](const auto& test) {
                             return std::string(test.param.program->name) + "_" +
                                    test.param.row->name;
                         });

#ifndef _WIN32

// The file's bytes, for the reports any of the runs could have written.
struct candidate_run {
    const char* binary;
    std::vector<std::string> args;  // the output's name follows them, or stands for {}
};

std::vector<std::string> with_output(std::vector<std::string> args, const std::string& output) {
    for (std::string& arg : args) {
        if (arg == "{}") arg = output;
    }
    return args;
}

// Many runs of curvfit and curvfit-scan at once on one report name, each with other data:
// the name ends holding one run's whole report, never a mix.
TEST(OutputPolicyRaces, ConcurrentWritersLeaveOneRunsWholeFile) {
    temporary_folder scratch;
    for (const char* data : {"line.xy", "quadratic.xy", "inverse.xy", "decay.xy"})
        fs::copy_file(EXAMPLES / data, scratch.path() / data);
    std::vector<candidate_run> kinds = {
        {CURVFIT_BINARY, {"0", "1", "line.xy", "{}"}},
        {CURVFIT_BINARY, {"0", "2", "quadratic.xy", "{}"}},
        {CURVFIT_BINARY, {"-1", "0", "inverse.xy", "{}"}},
        {CURVFIT_BINARY, {"-2", "5", "decay.xy", "{}"}},
    };
#ifdef CURVFIT_SCAN_BINARY
    // Ranked by the search, whose best ranges are none of curvfit's runs above.
    kinds.push_back({CURVFIT_SCAN_BINARY,
                     {"--rank", "search", "--threads", "1", "--report", "{}", "decay.xy"}});
    kinds.push_back({CURVFIT_SCAN_BINARY,
                     {"--rank", "search", "--threads", "1", "--report", "{}", "quadratic.xy"}});
#endif
    // Each kind of run alone first, for the reports there may be.
    std::set<std::string> reports;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::string alone = "alone" + std::to_string(k) + ".r";
        const int process = testing::start_process(
            testing::utf8_path(kinds[k].binary), with_output(kinds[k].args, alone), scratch.path(),
            scratch.path() / "stdout", scratch.path() / "stderr", {});
        ASSERT_NE(testing::wait_process(process), 1) << read_bytes(scratch.path() / "stderr");
        reports.insert(read_bytes(scratch.path() / alone));
    }
    ASSERT_EQ(reports.size(), kinds.size());

    constexpr int RUNS = 24;
    for (int round = 0; round < 2; ++round) {
        std::vector<int> processes;
        for (int i = 0; i < RUNS; ++i) {
            const candidate_run& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
            const fs::path console = scratch.path() / ("console" + std::to_string(i));
            processes.push_back(testing::start_process(testing::utf8_path(kind.binary),
                                                       with_output(kind.args, "shared.r"),
                                                       scratch.path(), console, console, {}));
        }
        for (const int process : processes) {
            const int status = testing::wait_process(process);
            EXPECT_TRUE(status == 0 || status == 2) << status;
        }
        EXPECT_TRUE(reports.count(read_bytes(scratch.path() / "shared.r")) == 1)
            << "the report is no one run's whole report";
        EXPECT_EQ(strays(scratch.path()), std::vector<std::string>{});
    }
}

// A good report, and runs ended by a signal at every moment of their short lives: the name
// holds the old report or the new one, whole, and no temporary file is left.
TEST(OutputPolicyRaces, ASignalMidRunLeavesTheOldReportIntact) {
    temporary_folder scratch;
    fs::copy_file(EXAMPLES / "line.xy", scratch.path() / "line.xy");
    const std::string old_report = read_bytes(EXAMPLES / "decay.report");
    const std::string new_report = read_bytes(EXAMPLES / "line.report");
    const fs::path report = scratch.path() / "r.txt";
    const std::vector<std::string> args = {"0", "1", "line.xy", "r.txt"};
    const fs::path console = scratch.path() / "console";

    // How long a whole run takes here, so that the signals fall before, in and after it.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(testing::wait_process(testing::start_process(testing::utf8_path(CURVFIT_BINARY), args,
                                                           scratch.path(), console, console, {})),
              0);
    const auto whole_run = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(read_bytes(report), new_report);

    std::mt19937 random(20260101);
    std::uniform_int_distribution<long long> delay(0, whole_run.count() * 3 / 2);
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    int ended_by_signal = 0;
    constexpr int RUNS = 200;
    for (int i = 0; i < RUNS; ++i) {
        write_bytes(report, old_report);
        const int signal_number = signals[i % 3];
        const int process = testing::start_process(testing::utf8_path(CURVFIT_BINARY), args,
                                                   scratch.path(), console, console, {});
        ASSERT_GT(process, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(process, signal_number);
        const int status = testing::wait_process(process);
        const std::string left = read_bytes(report);
        if (status == 128 + signal_number) {
            ++ended_by_signal;
            EXPECT_TRUE(left == old_report || left == new_report) << "run " << i << ": a cut file";
        } else {
            EXPECT_EQ(status, 0) << "run " << i;
            EXPECT_TRUE(left == new_report) << "run " << i;
        }
        ASSERT_EQ(strays(scratch.path()), std::vector<std::string>{}) << "run " << i;
    }
    EXPECT_GT(ended_by_signal, 0);
}

#endif

#ifdef CURVFIT_PLOT_BINARY

// A picture never replaces a file that is no picture: a data file, a report, a link to one.
// An empty file or an earlier picture is replaced.
struct picture_target_case {
    const char* name;
    const char* writer;  // the writer of the same picture in the output policy's table
    const char* binary;
    std::vector<std::string> args;  // the picture's name is "target"
    std::string message;            // the refusal of a file that is no picture
    std::string data_link_message;  // the refusal of a link to the data file line.xy
};

std::vector<picture_target_case> picture_target_cases() {
    const std::string plot_refusal =
        "curvfit-plot: cannot write picture target: the file exists and is not an SVG picture\n";
    const std::string scan_refusal =
        "curvfit-scan: cannot write picture target: the file exists and is not an SVG picture\n";
    return {
        {"plot",
         "plot",
         CURVFIT_PLOT_BINARY,
         {"line.report", "target"},
         plot_refusal,
         plot_refusal},
        {"scan",
         "scan_plot",
         CURVFIT_SCAN_BINARY,
         {"--plot", "target", "line.xy"},
         scan_refusal,
         "curvfit-scan: cannot write picture target: it is the data file\n"},
    };
}

TEST(PictureTarget, NeverReplacesAFileThatIsNoPicture) {
    struct target {
        const char* what;
        std::string bytes;  // what the target holds; "->NAME" makes it a link to NAME
        bool replaced;
    };
    const target targets[] = {
        {"a data file", read_bytes(fs::path(CURVFIT_TEST_DATA) / "half.xy"), false},
        {"a report", read_bytes(EXAMPLES / "decay.report"), false},
        {"a link to the data file", "->line.xy", false},
        {"text that mentions <svg later", "data\n<svg>", false},
        {"an HTML page that holds a picture",
         "<!DOCTYPE html><html><body><p>lab notes</p><svg width=\"9\" height=\"9\"></svg>"
         "</body></html>\n",
         false},
        {"an XML file with an svg element inside", "<?xml version=\"1.0\"?>\n<conf><svg/></conf>\n",
         false},
        {"an element whose name only starts with svg", "<svgx/>", false},
        {"a comment that never ends", "<!-- <svg/>", false},
        {"a picture with a document type and its internal subset",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY e \"<b>\"> ]>\n<?pi x?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         true},
        {"a picture whose element has a prefix", "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"/>",
         true},
        {"an empty file", "", true},
        {"an earlier picture", read_bytes(EXAMPLES / "decay.svg"), true},
        {"a picture with a byte order mark and a comment first",
         "\xEF\xBB\xBF  <!-- drawn by hand -->\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
    };
    for (const picture_target_case& c : picture_target_cases()) {
        for (const target& t : targets) {
            SCOPED_TRACE(std::string(c.name) + ": " + t.what);
#ifdef _WIN32
            if (t.bytes.starts_with("->")) continue;  // symbolic links need privileges there
#endif
            run_folder folder;
            if (t.bytes.starts_with("->")) {
                fs::create_symlink(t.bytes.substr(2), folder.path / "target");
            } else {
                write_bytes(folder.path / "target", t.bytes);
            }
            const fs::path console = folder.scratch.path() / "stdout";
            const fs::path errors = folder.scratch.path() / "stderr";
            const int status = testing::run_process(testing::utf8_path(c.binary), c.args,
                                                    folder.path, console, errors);
            const std::string left = read_bytes(folder.path / "target");
            if (t.replaced) {
                EXPECT_EQ(status, 0) << read_bytes(errors);
                EXPECT_TRUE(left == reference_output(writer_named(c.writer)).bytes);
            } else {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(read_bytes(errors),
                          t.bytes == "->line.xy" ? c.data_link_message : c.message);
                EXPECT_EQ(read_bytes(console), "");
                EXPECT_EQ(left,
                          t.bytes.starts_with("->") ? read_bytes(EXAMPLES / "line.xy") : t.bytes);
            }
            EXPECT_EQ(read_bytes(folder.path / "line.xy"), read_bytes(EXAMPLES / "line.xy"));
        }
    }
}

#ifdef __linux__

// Both companions say so, with status 1, when standard output cannot take what they print.
TEST(StandardOutput, ThatCannotBeWrittenIsRefusedWithAMessage) {
    const struct {
        const char* binary;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {CURVFIT_PLOT_BINARY,
         {"line.report", "out.svg"},
         "curvfit-plot: cannot write standard output: "},
        {CURVFIT_PLOT_BINARY, {"--version"}, "curvfit-plot: cannot write standard output: "},
        {CURVFIT_SCAN_BINARY, {"line.xy"}, "curvfit-scan: cannot write standard output: "},
        {CURVFIT_SCAN_BINARY, {"--help"}, "curvfit-scan: cannot write standard output: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        run_folder folder;
        const fs::path errors = folder.scratch.path() / "stderr";
        const int status = testing::run_process(testing::utf8_path(c.binary), c.args, folder.path,
                                                "/dev/full", errors);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(read_bytes(errors), c.message + reason(ENOSPC) + "\n");
    }
}

#endif
#endif

// The same-file check concerns regular files: a device named as both data and report loses
// nothing, and the run reads it as the empty data it gives.
TEST(SameFile, ADeviceAsDataAndReportReadsAsNoDataPoints) {
    const struct {
        const char* data;
        const char* report;
    } cases[] = {
#ifdef _WIN32
        {"NUL", "NUL"},
#else
        {"/dev/null", "/dev/null"}, {"/dev/stdin", "/dev/stdin"},  // standard input from /dev/null
#endif
    };
    for (const auto& c : cases) {
        temporary_folder scratch;
        const fs::path console = scratch.path() / "console";
        const std::vector<std::string> args = {"0", "1", c.data, c.report};
#ifdef _WIN32
        const int status = testing::run_process(CURVFIT_BINARY, args, scratch.path(), console);
#else
        testing::child_setup setup;
        setup.input_file = "/dev/null";
        const int status = testing::wait_process(testing::start_process(
            testing::utf8_path(CURVFIT_BINARY), args, scratch.path(), console, {}, setup));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
#endif
        EXPECT_EQ(status, 1);
        EXPECT_EQ(read_bytes(console),
                  std::string("No data points in data file ") + c.data + "\r\n");
    }
}

#ifdef __linux__

// /dev/stdout leads through /proc to the open standard output, here a file: the report is
// written into that open file, in place, not renamed over its name.
TEST(DeviceNames, StandardOutputGetsTheReportInPlace) {
    temporary_folder scratch;
    fs::copy_file(EXAMPLES / "line.xy", scratch.path() / "line.xy");
    const fs::path console = scratch.path() / "console";
    write_bytes(console, "");
    struct stat before {};
    ASSERT_EQ(stat(console.c_str(), &before), 0);
    const int status = testing::wait_process(testing::start_process(
        testing::utf8_path(CURVFIT_BINARY), {"0", "1", "line.xy", "/dev/stdout"}, scratch.path(),
        console, {}, {}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_bytes(console), read_bytes(EXAMPLES / "line.report"));
    struct stat after {};
    ASSERT_EQ(stat(console.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(strays(scratch.path()), std::vector<std::string>{});
}

#endif

#if !defined(_WIN32) && defined(CURVFIT_PLOT_BINARY)

// Under every memory limit from too little to start to enough for the whole run, a picture
// writer either writes the whole picture (status 0) or says it ran out of memory (status 1)
// and leaves no file: never a picture cut short with status 0.
TEST(OutOfMemory, IsRefusedWithAMessageAndNoFile) {
#ifdef CURVFIT_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#endif
    if (CHILD_EMULATOR[0] != nullptr) GTEST_SKIP() << "the emulator needs the memory itself";
    const struct {
        const char* writer;  // the writer of the same picture in the output policy's table
        const char* binary;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"plot", CURVFIT_PLOT_BINARY, {"line.report", "out.svg"}, "curvfit-plot: out of memory\n"},
        {"scan_plot",
         CURVFIT_SCAN_BINARY,
         {"--threads", "1", "--plot", "out.svg", "line.xy"},
         "curvfit-scan: out of memory\n"},
    };
    constexpr long long MIB = 1 << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        int out_of_memory = 0;
        int written = 0;
        for (long long limit = MIB; limit <= 32 * MIB; limit += MIB / 8) {
            run_folder folder;
            testing::child_setup setup;
            setup.memory_limit = limit;
            const fs::path errors = folder.scratch.path() / "stderr";
            const int status = testing::wait_process(
                testing::start_process(testing::utf8_path(c.binary), c.args, folder.path,
                                       folder.scratch.path() / "stdout", errors, setup));
            const fs::path picture = folder.path / "out.svg";
            if (status == 0) {
                ++written;
                EXPECT_TRUE(read_bytes(picture) == reference_output(writer_named(c.writer)).bytes)
                    << limit;
            } else {
                // Too little to start the program at all is no run; any other end leaves no
                // file, and a refusal says why.
                EXPECT_FALSE(fs::exists(picture)) << limit;
                if (status == 1) {
                    // Out of memory in the program, or in the system as it writes the file.
                    const std::string said = read_bytes(errors);
                    if (said == c.message) ++out_of_memory;
                    EXPECT_TRUE(said == c.message ||
                                said == std::string(c.message).replace(
                                            std::string(c.message).find("out of memory"), 13,
                                            "cannot write picture out.svg: " + reason(ENOMEM)))
                        << limit << ": " << said;
                }
            }
            EXPECT_EQ(strays(folder.path), std::vector<std::string>{}) << limit;
        }
        EXPECT_GT(out_of_memory, 0);
        EXPECT_GT(written, 0);
    }
}

#endif

}  // namespace
}  // namespace curvfit
