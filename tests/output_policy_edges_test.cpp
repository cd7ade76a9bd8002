// SPDX-License-Identifier: MIT
// The output policy where another user, another program or the kernel's own rules meet it:
// a link planted in a sticky folder, a write-only picture, outputs that are one file through
// a link or one stream through /dev/stdout, writers that share a hard-linked file, the scan's
// two files committed together, and signals while a temporary file exists.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_emulator.h"
#include "process_runner.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::temporary_folder;
using testing::write_bytes;

const fs::path EXAMPLES = CURVFIT_EXAMPLES;

// What an output held before the run: the start of a picture, so that the picture writers
// may replace it too.
const std::string OLD_BYTES =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";

// The user an unprivileged child runs as when the tests run as root: the traditional nobody.
constexpr int NOBODY = 65534;

std::string reason(int error) {
    return std::generic_category().message(error);
}

struct program_run {
    int status;
    std::string out;
    std::string err;
};

// One of the programs as it writes one output.
struct writer {
    const char* name;
    const char* binary;
    std::vector<std::string> (*args)(const std::string& output);
    // Its whole message when the output named cannot be written for the reason given.
    std::string (*cannot_write)(const std::string& output, const std::string& why);
    bool messages_on_standard_output;  // curvfit's console; the companions use standard error
    bool picture;                      // a picture writer, which replaces only a picture
};

const writer WRITERS[] = {
    {"curvfit", CURVFIT_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"0", "1", "line.xy", output};
     },
     [](const std::string& output, const std::string&) {
         return "\r\nCannot write to output file " + output;
     },
     true, false},
    {"plot", CURVFIT_PLOT_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"line.report", output};
     },
     [](const std::string& output, const std::string& why) {
         return "curvfit-plot: cannot write picture " + output + ": " + why + "\n";
     },
     false, true},
    {"scan_report", CURVFIT_SCAN_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"--threads", "1", "--report", output, "line.xy"};
     },
     [](const std::string& output, const std::string& why) {
         return "curvfit-scan: cannot write report " + output + ": " + why + "\n";
     },
     false, false},
    {"scan_plot", CURVFIT_SCAN_BINARY,
     [](const std::string& output) {
         return std::vector<std::string>{"--threads", "1", "--plot", output, "line.xy"};
     },
     [](const std::string& output, const std::string& why) {
         return "curvfit-scan: cannot write picture " + output + ": " + why + "\n";
     },
     false, true},
};

// A scratch folder others may enter, with the inputs every writer reads.
struct run_folder {
    temporary_folder scratch;
    fs::path path = scratch.path() / "run";
    run_folder() {
        fs::create_directory(path);
        fs::copy_file(EXAMPLES / "line.xy", path / "line.xy");
        fs::copy_file(EXAMPLES / "line.report", path / "line.report");
        fs::permissions(scratch.path(), fs::perms::all);
        fs::permissions(path, fs::perms::all);
    }
};

program_run run_program(const char* binary, const std::vector<std::string>& args,
                        const fs::path& folder, const testing::child_setup& setup = {}) {
    const fs::path out = folder.parent_path() / "stdout";
    const fs::path err = folder.parent_path() / "stderr";
    const int status = testing::wait_process(
        testing::start_process(testing::utf8_path(binary), args, folder, out, err, setup));
    return {status, read_bytes(out), read_bytes(err)};
}

// Every temporary file the policy would have left behind in the folder, at any depth.
std::vector<std::string> strays(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().starts_with(".curvfit-")) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

// What a writer writes to its output and prints when it writes a fresh file.
struct reference {
    std::string out;
    std::string bytes;
};

reference reference_of(const writer& w) {
    run_folder folder;
    const program_run run = run_program(w.binary, w.args("fresh.out"), folder.path);
    EXPECT_EQ(run.status, 0) << run.err;
    return {run.out, read_bytes(folder.path / "fresh.out")};
}

// Why the rows that run a child as nobody cannot run here, or nothing.
std::string nobody_cannot_run() {
    if (geteuid() != 0) return "needs root, to run the programs as another user";
    if (CHILD_EMULATOR[0] != nullptr) return "the emulator runs the programs";
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(1);
        for (const writer& w : WRITERS) {
            if (access(w.binary, X_OK) != 0) _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    const bool runs = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                      WEXITSTATUS(status) == 0;
    return runs ? "" : "nobody cannot run the programs from this build folder";
}

// Linux's fs.protected_symlinks set for the test's time, and set back as it was.
class protected_symlinks_setting {
  public:
    static constexpr const char* PATH = "/proc/sys/fs/protected_symlinks";
    protected_symlinks_setting() {
        std::ifstream setting(PATH);
        if (!(setting >> old_)) old_.clear();
    }
    ~protected_symlinks_setting() {
        if (!old_.empty()) set(old_);
    }
    protected_symlinks_setting(const protected_symlinks_setting&) = delete;
    protected_symlinks_setting& operator=(const protected_symlinks_setting&) = delete;
    bool readable() const {
        return !old_.empty();
    }
    bool set(const std::string& value) {
        std::ofstream setting(PATH);
        setting << value << '\n';
        setting.close();
        std::ifstream check(PATH);
        std::string now;
        return setting.good() && (check >> now) && now == value;
    }

  private:
    std::string old_;
};

// A link planted by another user (1234) in a sticky folder anyone may write, leading to a
// file nobody may write: the kernel refuses to follow it for nobody when fs.protected_symlinks
// is on, unless nobody or the folder's owner owns it, and so must every program.
TEST(ProtectedSymlinks, RefusedExactlyWhereTheKernelWouldRefuse) {
    const std::string cannot = nobody_cannot_run();
    if (!cannot.empty()) GTEST_SKIP() << cannot;
    protected_symlinks_setting setting;
    if (!setting.readable()) GTEST_SKIP() << "this system has no fs.protected_symlinks";
    constexpr int PLANTER = 1234;
    const struct {
        const char* what;
        const char* protection;
        int link_owner;
        int folder_owner;
        bool refused;
    } cases[] = {
        {"another user's link, protected", "1", PLANTER, 0, true},
        {"another user's link, unprotected", "0", PLANTER, 0, false},
        {"the user's own link, protected", "1", NOBODY, 0, false},
        {"the folder owner's link, protected", "1", PLANTER, PLANTER, false},
    };
    for (const auto& c : cases) {
        if (!setting.set(c.protection)) GTEST_SKIP() << "cannot set fs.protected_symlinks here";
        for (const writer& w : WRITERS) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            const reference expected = reference_of(w);
            run_folder folder;
            const fs::path sticky = folder.path / "st";
            const fs::path victim = folder.path / "victim";
            fs::create_directory(sticky);
            fs::create_directory(victim);
            chown(sticky.c_str(), static_cast<uid_t>(c.folder_owner),
                  static_cast<gid_t>(c.folder_owner));
            chmod(sticky.c_str(), 01777);
            chmod(victim.c_str(), 0777);
            write_bytes(victim / "precious", OLD_BYTES);
            chmod((victim / "precious").c_str(), 0666);
            fs::create_symlink("../victim/precious", sticky / "out.file");
            lchown((sticky / "out.file").c_str(), static_cast<uid_t>(c.link_owner),
                   static_cast<gid_t>(c.link_owner));
            testing::child_setup setup;
            setup.user = NOBODY;
            const program_run run =
                run_program(w.binary, w.args("st/out.file"), folder.path, setup);
            const std::string said = w.messages_on_standard_output ? run.out : run.err;
            if (c.refused) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(said, w.cannot_write("st/out.file", reason(EACCES)));
                EXPECT_EQ(read_bytes(victim / "precious"), OLD_BYTES);
            } else {
                EXPECT_EQ(run.status, 0) << said;
                EXPECT_TRUE(read_bytes(victim / "precious") == expected.bytes);
            }
            EXPECT_TRUE(fs::is_symlink(sticky / "out.file"));
            EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
        }
    }
}

// A picture the user may write but not read is refused with the system's reason, not as a
// file that is no picture.
TEST(PictureTarget, AWriteOnlyPictureIsRefusedWithTheSystemsReason) {
    const std::string cannot = nobody_cannot_run();
    if (!cannot.empty()) GTEST_SKIP() << cannot;
    for (const writer& w : WRITERS) {
        if (!w.picture) continue;
        SCOPED_TRACE(w.name);
        run_folder folder;
        const fs::path picture = folder.path / "wonly.svg";
        write_bytes(picture, OLD_BYTES);
        chown(picture.c_str(), NOBODY, NOBODY);
        chmod(picture.c_str(), 0222);
        testing::child_setup setup;
        setup.user = NOBODY;
        const program_run run = run_program(w.binary, w.args("wonly.svg"), folder.path, setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, w.cannot_write("wonly.svg", reason(EACCES)));
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_bytes(picture), OLD_BYTES);
        EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
    }
}

const std::string SCAN_USAGE =
    "Usage: curvfit-scan [--csv | --json] [--powers LO..HI] [--rank HOW] [--report FILE]\n"
    "                    [--plot FILE] [--threads N] [--title TEXT] [--xlabel TEXT]\n"
    "                    [--ylabel TEXT] [--columns X,Y[,SIGMA] [--absolute-sigma]] DATA\n"
    "Try 'curvfit-scan --help' for more information.\n";

std::string scan_usage_error(const std::string& message) {
    return "curvfit-scan: " + message + "\n" + SCAN_USAGE;
}

// The scan's two outputs are one file through links, also where the file does not exist
// yet: refused before anything is written, the links left as they were.
TEST(ScanOutputs, OneFileThroughALinkIsRefused) {
    const struct {
        const char* what;
        const char* report;
        const char* plot;
        std::vector<std::pair<const char*, const char*>> links;  // name, where it leads
    } cases[] = {
        {"the report through a dangling link", "out.link", "out.svg", {{"out.link", "out.svg"}}},
        {"the picture through a dangling link", "out.svg", "out.link", {{"out.link", "out.svg"}}},
        {"a chain of two links",
         "a.link",
         "sub/../out.svg",
         {{"a.link", "b.link"}, {"b.link", "out.svg"}}},
        {"both through links", "a.link", "b.link", {{"a.link", "out.svg"}, {"b.link", "out.svg"}}},
        {"a link into a folder", "in/out.svg", "out.svg", {{"in", "."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_folder folder;
        fs::create_directory(folder.path / "sub");
        for (const auto& [name, target] : c.links) fs::create_symlink(target, folder.path / name);
        const program_run run = run_program(
            CURVFIT_SCAN_BINARY, {"--report", c.report, "--plot", c.plot, "line.xy"}, folder.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, scan_usage_error("--report and --plot name the same file"));
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path / "out.svg")));
        for (const auto& [name, target] : c.links) {
            EXPECT_EQ(fs::read_symlink(folder.path / name), fs::path(target));
        }
        EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
    }
}

// When one of the scan's two files cannot be written, neither is: both are made whole first,
// and the one that was there keeps its bytes.
TEST(ScanOutputs, ASecondOutputThatFailsLeavesTheFirstAsItWas) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    const struct {
        const char* what;
        const char* report;
        const char* plot;
        const char* kept;  // the file that held OLD_BYTES and must still
        std::string message;
    } cases[] = {
        {"the picture on a full device", "keep.report", "/dev/full", "keep.report",
         "curvfit-scan: cannot write picture /dev/full: " + reason(ENOSPC) + "\n"},
        {"the report on a full device", "/dev/full", "keep.svg", "keep.svg",
         "curvfit-scan: cannot write report /dev/full: " + reason(ENOSPC) + "\n"},
        {"the picture in no folder", "keep.report", "nodir/out.svg", "keep.report",
         "curvfit-scan: cannot write picture nodir/out.svg: " + reason(ENOENT) + "\n"},
        {"the report in no folder", "nodir/out.report", "keep.svg", "keep.svg",
         "curvfit-scan: cannot write report nodir/out.report: " + reason(ENOENT) + "\n"},
    };
    const std::string table = reference_of(WRITERS[2]).out;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_folder folder;
        write_bytes(folder.path / c.kept, OLD_BYTES);
        const program_run run = run_program(
            CURVFIT_SCAN_BINARY,
            {"--threads", "1", "--report", c.report, "--plot", c.plot, "line.xy"}, folder.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, table);
        EXPECT_EQ(read_bytes(folder.path / c.kept), OLD_BYTES);
        EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
    }
}

#ifdef __linux__

// A name that is standard output's or standard error's own open file is written through that
// stream, as "-" is: an appending redirect appends, and what follows comes in order. Where
// the scan would then put two outputs in one stream, it refuses.
TEST(StandardStreamNames, AreWrittenThroughTheStreamItself) {
    const std::string LOG = "earlier lines\n";
    const std::string report = reference_of(WRITERS[0]).bytes;
    run_folder dash;
    const program_run plot_dash = run_program(CURVFIT_PLOT_BINARY, {"line.report", "-"}, dash.path);
    const program_run scan_dash =
        run_program(CURVFIT_SCAN_BINARY, {"--threads", "1", "--report", "-", "line.xy"}, dash.path);
    ASSERT_EQ(plot_dash.status, 0);
    ASSERT_EQ(scan_dash.status, 0);
    const struct {
        const char* binary;
        std::vector<std::string> args;
        int status;
        std::string out;  // after LOG, which both streams held before the run
        std::string err;
    } cases[] = {
        {CURVFIT_BINARY, {"0", "1", "line.xy", "/dev/stdout"}, 0, report, ""},
        {CURVFIT_BINARY, {"0", "1", "line.xy", "/dev/fd/1"}, 0, report, ""},
        {CURVFIT_BINARY, {"0", "1", "line.xy", "/proc/self/fd/1"}, 0, report, ""},
        {CURVFIT_BINARY, {"0", "1", "line.xy", "/dev/stderr"}, 0, "", report},
        {CURVFIT_PLOT_BINARY, {"line.report", "/dev/stdout"}, 0, plot_dash.out, plot_dash.err},
        {CURVFIT_PLOT_BINARY, {"line.report", "/dev/fd/1"}, 0, plot_dash.out, plot_dash.err},
        {CURVFIT_SCAN_BINARY,
         {"--threads", "1", "--report", "/dev/stdout", "line.xy"},
         0,
         scan_dash.out,
         scan_dash.err},
        {CURVFIT_SCAN_BINARY,
         {"--report", "-", "--plot", "/dev/stdout", "line.xy"},
         1,
         "",
         scan_usage_error("--report and --plot name the same file")},
        {CURVFIT_SCAN_BINARY,
         {"--report", "/proc/self/fd/1", "--plot", "-", "line.xy"},
         1,
         "",
         scan_usage_error("--report and --plot name the same file")},
        {CURVFIT_SCAN_BINARY,
         {"--report", "-", "--plot", "/dev/stderr", "line.xy"},
         1,
         "",
         scan_usage_error("--plot and the table name the same file, standard error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        run_folder folder;
        const fs::path out = folder.scratch.path() / "stdout";
        const fs::path err = folder.scratch.path() / "stderr";
        write_bytes(out, LOG);
        write_bytes(err, LOG);
        testing::child_setup setup;
        setup.append = true;
        const int status = testing::wait_process(testing::start_process(
            testing::utf8_path(c.binary), c.args, folder.path, out, err, setup));
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(read_bytes(out) == LOG + c.out) << read_bytes(out);
        EXPECT_EQ(read_bytes(err), LOG + c.err);
        EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
    }
}

#endif

// Many writers at once on a name with another hard link, which is written in place: locked
// for the write and cut under the lock, the file ends as one run's whole report, round after
// round, and both names see it. Each run reads its data from a FIFO of its own, which the
// test fills only once every run has started, so that all of them write at about one moment.
TEST(OutputPolicyRaces, ConcurrentWritersOfAHardLinkedFileLeaveOneRunsWholeFile) {
    if (CHILD_EMULATOR[0] != nullptr) GTEST_SKIP() << "the emulator spreads the runs out";
    temporary_folder scratch;
    const struct {
        const char* data;
        const char* min_index;
        const char* max_index;
    } kinds[] = {
        {"line.xy", "0", "1"},   {"quadratic.xy", "0", "2"}, {"inverse.xy", "-1", "0"},
        {"decay.xy", "-2", "5"}, {"decay.xy", "0", "2"},
    };
    std::set<std::string> reports;
    for (const auto& kind : kinds) {
        fs::copy_file(EXAMPLES / kind.data, scratch.path() / "data.xy",
                      fs::copy_options::overwrite_existing);
        const program_run run = run_program(
            CURVFIT_BINARY, {kind.min_index, kind.max_index, "data.xy", "alone.r"}, scratch.path());
        ASSERT_NE(run.status, 1) << run.out;
        reports.insert(read_bytes(scratch.path() / "alone.r"));
    }
    ASSERT_EQ(reports.size(), std::size(kinds));
    const fs::path shared = scratch.path() / "t.report";
    write_bytes(shared, "x\n");
    fs::create_hard_link(shared, scratch.path() / "hl");

    constexpr int ROUNDS = 20;
    constexpr int WRITERS_AT_ONCE = 50;
    int mixed = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<int> processes;
        std::vector<int> feeds;
        // Each run in a folder of its own, its FIFO named as the reports name their data.
        for (int i = 0; i < WRITERS_AT_ONCE; ++i) {
            const auto& kind = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
            const fs::path folder = scratch.path() / ("writer" + std::to_string(i));
            fs::remove_all(folder);
            fs::create_directory(folder);
            ASSERT_EQ(mkfifo((folder / "data.xy").c_str(), 0600), 0);
            processes.push_back(
                testing::start_process(testing::utf8_path(CURVFIT_BINARY),
                                       {kind.min_index, kind.max_index, "data.xy", "../t.report"},
                                       folder, folder / "console", folder / "console", {}));
        }
        // Each open waits for its run to open the FIFO for reading.
        for (int i = 0; i < WRITERS_AT_ONCE; ++i) {
            const fs::path fifo = scratch.path() / ("writer" + std::to_string(i)) / "data.xy";
            feeds.push_back(open(fifo.c_str(), O_WRONLY));
            ASSERT_GE(feeds.back(), 0);
        }
        for (int i = 0; i < WRITERS_AT_ONCE; ++i) {
            const auto& kind = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
            const std::string data = read_bytes(EXAMPLES / kind.data);
            EXPECT_EQ(write(feeds[static_cast<std::size_t>(i)], data.data(), data.size()),
                      static_cast<ssize_t>(data.size()));
        }
        for (const int feed : feeds) close(feed);
        for (const int process : processes) {
            const int status = testing::wait_process(process);
            EXPECT_TRUE(status == 0 || status == 2) << status;
        }
        mixed += reports.count(read_bytes(shared)) == 1 ? 0 : 1;
        EXPECT_EQ(fs::hard_link_count(shared), 2u);
        EXPECT_EQ(read_bytes(scratch.path() / "hl"), read_bytes(shared));
    }
    EXPECT_EQ(mixed, 0) << "rounds of " << ROUNDS << " that left no one run's whole report";
    EXPECT_EQ(strays(scratch.path()), std::vector<std::string>{});
}

// Every signal whose default action ends the process, sent while the scan holds its report
// in a temporary file and waits to write its hard-linked picture in place (the test holds
// that file's lock): the run ends by that signal, its temporary file removed, both files as
// they were.
TEST(OutputPolicyRaces, EveryTerminatingSignalRemovesTheTemporaryFile) {
    // SIGQUIT and SIGXCPU would dump a core: none is wanted. SIGPIPE is not among them: every
    // program ignores it, so that a reader that has gone makes a write fail instead.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const int signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1,  SIGUSR2, SIGALRM,
                           SIGXCPU, SIGVTALRM, SIGPROF, SIGXFSZ, SIGRTMIN, SIGRTMAX};
    for (const int signal_number : signals) {
        SCOPED_TRACE(signal_number);
        // qemu-user keeps real-time signals for itself and renumbers the rest, so that one
        // sent to the emulated program is not the one it receives.
        const bool real_time = signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
        if (real_time && CHILD_EMULATOR[0] != nullptr) continue;
        run_folder folder;
        const fs::path picture = folder.path / "pic.svg";
        write_bytes(picture, OLD_BYTES);
        fs::create_hard_link(picture, folder.path / "other.svg");
        const int locked = open(picture.c_str(), O_RDWR);
        ASSERT_GE(locked, 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(locked, F_SETLK, &whole), 0);
        const int process = testing::start_process(
            testing::utf8_path(CURVFIT_SCAN_BINARY),
            {"--threads", "1", "--report", "new.report", "--plot", "pic.svg", "line.xy"},
            folder.path, folder.scratch.path() / "stdout", folder.scratch.path() / "stderr", {});
        ASSERT_GT(process, 0);
        // The run cannot get past the lock: it waits there with its temporary file made.
        while (strays(folder.path).empty()) {
            int status = 0;
            ASSERT_EQ(waitpid(process, &status, WNOHANG), 0) << "the run ended first";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(process, signal_number);
        EXPECT_EQ(testing::wait_process(process), 128 + signal_number);
        close(locked);
        EXPECT_EQ(strays(folder.path), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(folder.path / "new.report"));
        EXPECT_EQ(read_bytes(picture), OLD_BYTES);
    }
}

}  // namespace
}  // namespace curvfit

#endif
