// SPDX-License-Identifier: MIT
// The real programs on the streams around them: a reader of standard output that has gone, a
// data file of one huge token under a memory limit, data files the companions cannot read, and
// JSON that would share standard error with the messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_emulator.h"
#include "process_runner.h"
#include "sanitizers.h"
#include "test_files.h"

#if !defined(_WIN32) && defined(CURVFIT_PLOT_BINARY) && defined(CURVFIT_SCAN_BINARY)

namespace curvfit {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

const fs::path EXAMPLES = CURVFIT_EXAMPLES;

// A scratch folder holding the line example's data, report and picture.
struct line_folder {
    testing::temporary_folder scratch;
    fs::path path = scratch.path() / "work";
    line_folder() {
        fs::create_directory(path);
        for (const char* name : {"line.xy", "line.report"}) fs::copy(EXAMPLES / name, path / name);
    }
};

struct run_result {
    int status;
    std::string out;
    std::string err;
};

run_result run(const line_folder& folder, const char* binary, const std::vector<std::string>& args,
               const testing::child_setup& setup = {}) {
    const fs::path out = folder.scratch.path() / "stdout";
    const fs::path err = folder.scratch.path() / "stderr";
    const int status = testing::wait_process(
        testing::start_process(testing::utf8_path(binary), args, folder.path, out, err, setup));
    return {status, setup.output_to_closed_pipe ? "" : read_bytes(out), read_bytes(err)};
}

// A reader that has gone: the companions say so with status 1; curvfit, whose console is for
// its own messages only, keeps the status of its run and says nothing.
TEST(ClosedPipe, EachProgramEndsWithItsOwnStatus) {
    const struct {
        const char* name;
        const char* binary;
        std::vector<std::string> args;
        int status;
        const char* err;
        const char* made;     // a file the run still writes whole, "" for none
        const char* example;  // what it holds: the example of that name
    } cases[] = {
        {"curvfit usage", CURVFIT_BINARY, {}, 1, "", "", ""},
        {"curvfit fit",
         CURVFIT_BINARY,
         {"0", "1", "line.xy", "out.report"},
         0,
         "",
         "out.report",
         "line.report"},
        {"scan json",
         CURVFIT_SCAN_BINARY,
         {"--json", "line.xy"},
         1,
         "curvfit-scan: cannot write standard output: Broken pipe\n",
         "",
         ""},
        {"plot figures",
         CURVFIT_PLOT_BINARY,
         {"line.report", "out.svg"},
         1,
         "curvfit-plot: cannot write standard output: Broken pipe\n",
         "out.svg",
         "line.svg"},
        {"plot help",
         CURVFIT_PLOT_BINARY,
         {"--help"},
         1,
         "curvfit-plot: cannot write standard output: Broken pipe\n",
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line_folder folder;
        testing::child_setup setup;
        setup.output_to_closed_pipe = true;
        const run_result result = run(folder, c.binary, c.args, setup);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        if (*c.made != '\0') {
            EXPECT_EQ(read_bytes(folder.path / c.made), read_bytes(EXAMPLES / c.example));
        }
    }
}

// One token of 32 MiB: every program reads the file in a 12 MiB address space, as it does
// without a limit, and the companions quote the token's first bytes.
TEST(LongToken, IsReadInBoundedMemory) {
#ifdef CURVFIT_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    if (CHILD_EMULATOR[0] != nullptr) GTEST_SKIP() << "the emulator needs the memory itself";
    line_folder folder;
    write_bytes(folder.path / "big.xy", "1 2\n3 " + std::string(32u << 20, 'a') + "\n5 7\n");
    const std::string warning = "big.xy, line 2: \"" + std::string(40, 'a') +
                                "...\" is not a number (curvfit reads it as 0)\n";
    const struct {
        const char* binary;
        std::vector<std::string> args;
        std::string warning;
    } cases[] = {
        {CURVFIT_BINARY, {"0", "1", "big.xy", "big.report"}, ""},
        {CURVFIT_SCAN_BINARY,
         {"--threads", "1", "--powers", "0..1", "big.xy"},
         "curvfit-scan: warning: " + warning},
        {CURVFIT_PLOT_BINARY,
         {"--data", "big.xy", "big.report", "big.svg"},
         "curvfit-plot: warning: " + warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binary);
        const run_result free = run(folder, c.binary, c.args);
        testing::child_setup setup;
        setup.memory_limit = 12 << 20;
        const run_result limited = run(folder, c.binary, c.args, setup);
        EXPECT_EQ(limited.status, free.status);
        EXPECT_EQ(limited.out, free.out);
        EXPECT_EQ(limited.err, free.err);
        EXPECT_NE(free.err.find(c.warning), std::string::npos) << free.err;
    }
}

// What keeps a companion from reading a data file is said in the same words by both.
TEST(UnreadableData, BothCompanionsSayTheSame) {
    const struct {
        const char* name;  // the data file, made as the case says
        const char* message;
    } cases[] = {
        {"folder.xy", "cannot open data file folder.xy: Is a directory"},
        {"missing.xy", "cannot open data file missing.xy: No such file or directory"},
        {"empty.xy", "no data points in data file empty.xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line_folder folder;
        fs::create_directory(folder.path / "folder.xy");
        write_bytes(folder.path / "empty.xy", "");
        const run_result scan = run(folder, CURVFIT_SCAN_BINARY, {c.name});
        const run_result plot =
            run(folder, CURVFIT_PLOT_BINARY, {"--data", c.name, "line.report", "out.svg"});
        EXPECT_EQ(scan.status, 1);
        EXPECT_EQ(plot.status, 1);
        EXPECT_EQ(scan.out + plot.out, "");
        EXPECT_EQ(scan.err, std::string("curvfit-scan: ") + c.message + "\n");
        EXPECT_EQ(plot.err, std::string("curvfit-plot: ") + c.message + "\n");
        EXPECT_FALSE(fs::exists(folder.path / "out.svg"));
    }
}

// JSON goes only where nothing else is written: with a file on standard output it would follow
// or precede warnings on standard error, so the combination is refused before anything is read.
TEST(JsonBesideStandardOutput, IsAUsageError) {
    const std::string plot_usage =
        "Usage: curvfit-plot [--data DATA] [--json] [--title TEXT] [--xlabel TEXT] [--ylabel "
        "TEXT]\n                    [--columns X,Y[,SIGMA] [--absolute-sigma]] [--log-x] "
        "[--log-y]\n"
        "                    [--linear] [--band KIND] [--level P] [--view VIEW]\n"
        "                    [--size WxH[mm]] [--font-size PX] [--compact] REPORT [SVG]\n";
    const std::string scan_refusal =
        "curvfit-scan: --json cannot be combined with --report - or --plot -: the table would "
        "share standard error with the messages\n"
        "Usage: curvfit-scan [--csv | --json] [--powers LO..HI] [--rank HOW] [--report FILE]\n"
        "                    [--plot FILE] [--threads N] [--title TEXT] [--xlabel TEXT]\n"
        "                    [--ylabel TEXT] [--columns X,Y[,SIGMA] [--absolute-sigma]] DATA\n"
        "Try 'curvfit-scan --help' for more information.\n";
    const struct {
        const char* binary;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {CURVFIT_PLOT_BINARY,
         {"--json", "line.report", "-"},
         "curvfit-plot: --json cannot be combined with SVG -: the figures would share standard "
         "error with the messages\n" +
             plot_usage},
        {CURVFIT_PLOT_BINARY,
         {"--data", "line.xy", "line.report", "--json", "-"},
         "curvfit-plot: --json cannot be combined with SVG -: the figures would share standard "
         "error with the messages\n" +
             plot_usage},
        {CURVFIT_SCAN_BINARY, {"--json", "--report", "-", "line.xy"}, scan_refusal},
        {CURVFIT_SCAN_BINARY, {"--plot=-", "--json", "line.xy"}, scan_refusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        line_folder folder;
        const run_result result = run(folder, c.binary, c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

}  // namespace
}  // namespace curvfit

#endif
