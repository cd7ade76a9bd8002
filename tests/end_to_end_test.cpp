// SPDX-License-Identifier: MIT
// The real curvfit binary on small data files: console bytes, exit status and report bytes.
//
// Each case runs in tests/data, so data file names stand in the output as typed. The text
// {report} in an argument becomes a fresh path in a temporary folder. A case that lists files
// of its own runs in that temporary folder instead, after they have been made there: copies of
// files in tests/data, links to them, names no repository can hold. Expected console output
// and report sit in tests/data/expected/NAME.stdout and NAME.report; a missing .stdout means
// nothing printed, a missing .report means no report file may exist afterwards. The same files
// hold on Linux, under qemu-user and on Windows; where Windows itself makes the program answer
// otherwise, NAME.windows.stdout or NAME.windows.report says so, and cases that need Linux's
// /dev/full or /proc are skipped elsewhere. Run the tests with CURVFIT_REGENERATE=1 to write the
// expected files from the current program instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "process_runner.h"
#include "test_files.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const fs::path DATA_DIR = CURVFIT_TEST_DATA;
const fs::path EXPECTED_DIR = DATA_DIR / "expected";

struct program_run {
    int status;
    std::string console;
};

using curvfit::testing::read_bytes;
using curvfit::testing::temporary_folder;
using curvfit::testing::write_bytes;

// Runs curvfit with the arguments in the folder given, its standard output into a file.
program_run run_curvfit(const std::vector<std::string>& args, const fs::path& folder,
                        const fs::path& console_file) {
    const int status = curvfit::testing::run_process(curvfit::testing::utf8_path(CURVFIT_BINARY),
                                                     args, folder, console_file);
    return {status, read_bytes(console_file)};
}

// The name of a path as the program takes it: UTF-8.
std::string name_of(const fs::path& path) {
    return curvfit::testing::utf8_name(path);
}

// A file made in the run's folder before the run: a copy of a file in tests/data, or a
// symbolic or hard link to a file made before it.
struct run_file {
    enum class kind { copy, symbolic_link, hard_link };
    kind how;
    const char* source;  // the tests/data file copied, or the name in the folder linked to
    std::string name;    // its name in the run's folder
};

struct end_to_end_case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<run_file> files = {};  // when given, the run takes place among them
    bool line_feed_in_a_name = false;  // needs a file system whose names may hold an LF
};

constexpr run_file::kind COPY = run_file::kind::copy;
constexpr run_file::kind SYMBOLIC_LINK = run_file::kind::symbolic_link;
constexpr run_file::kind HARD_LINK = run_file::kind::hard_link;

const end_to_end_case CASES[] = {
    {"usage_no_arguments", {}, 1},
    {"usage_one_argument", {"line.xy"}, 1},
    {"usage_three_arguments", {"0", "line.xy", "{report}"}, 1},
    {"usage_five_arguments", {"0", "1", "line.xy", "{report}", "extra"}, 1},
    {"limit_below", {"-3", "2", "line.xy", "{report}"}, 1},
    {"limit_above", {"0", "6", "line.xy", "{report}"}, 1},
    {"limit_first_above", {"6", "0", "line.xy", "{report}"}, 1},
    {"limit_second_below", {"0", "-3", "line.xy", "{report}"}, 1},
    {"missing_data_file", {"0", "1", "no_such_file.xy", "{report}"}, 1},
    {"data_file_is_a_folder", {"0", "1", "expected", "{report}"}, 1},
    {"empty_data_file", {"0", "1", "empty.xy", "{report}"}, 1},
    {"only_zero_x", {"0", "1", "zero_x.xy", "{report}"}, 1},
    {"lone_x_value", {"0", "1", "lone_x.xy", "{report}"}, 1},
    {"single_token", {"0", "1", "single_token.xy", "{report}"}, 1},
    {"too_many_points", {"0", "1", "too_many.xy", "{report}"}, 1},
    {"all_y_equal", {"0", "1", "all_equal.xy", "{report}"}, 1},
    {"y_too_large", {"0", "1", "huge_y.xy", "{report}"}, 1},
    {"power_too_large", {"huge_x.xy", "{report}"}, 1},
    {"full_range", {"quadratic.xy", "{report}"}, 0},
    {"single_term", {"0", "0", "half.xy", "{report}"}, 0},
    {"swapped_indices", {"2", "0", "noisy_quadratic.xy", "{report}"}, 0},
    {"index_modulo_65536", {"65534", "1", "line.xy", "{report}"}, 2},
    {"index_not_a_number", {"abc", " +1", "line.xy", "{report}"}, 2},
    {"dos_text_with_ctrl_z", {"0", "1", "dos.xy", "{report}"}, 2},
    {"hundred_points", {"hundred.xy", "{report}"}, 0},
    {"not_converged", {"0", "0", "step.xy", "{report}"}, 2},
    {"report_folder_missing", {"0", "0", "half.xy", "no_such_folder/report.txt"}, 1},
    {"report_not_creatable", {"0", "0", "step.xy", "/proc/curvfit-report.txt"}, 1},
    {"report_device_full", {"0", "0", "half.xy", "/dev/full"}, 255},
    {"report_device_full_not_converged", {"0", "0", "step.xy", "/dev/full"}, 255},
    // Search edges: a trial tying the best, the stop test at exactly 1%, the start vertex
    // reported with the full range, and a search that runs to the iteration cap.
    {"trial_ties_best", {"0", "0", "ties_best.xy", "{report}"}, 2},
    {"stop_at_one_percent", {"0", "0", "one_percent.xy", "{report}"}, 0},
    {"zero_start_vertex", {"zero_start_vertex.xy", "{report}"}, 0},
    {"iteration_cap", {"4", "5", "iteration_cap.xy", "{report}"}, 2},
    // Powers are exactly rounded: the C library's pow gives this X's square 1 ulp low, and the
    // mean deviation would be 5.551115e-017 instead of 0.
    {"exactly_rounded_square", {"2", "2", "hard_square.xy", "{report}"}, 0},
    {"byte_order_mark", {"0", "1", "bom.xy", "{report}"}, 2},
    {"byte_order_mark_only", {"0", "1", "bom_only.xy", "{report}"}, 1},
    {"byte_order_mark_partial", {"0", "1", "bom_partial.xy", "{report}"}, 2},
    // A report never overwrites its own data file, whatever the spelling of its name.
    {"same_file_same_name", {"0", "1", "data.xy", "data.xy"}, 1, {{COPY, "line.xy", "data.xy"}}},
    {"same_file_through_dot",
     {"0", "1", "data.xy", "./data.xy"},
     1,
     {{COPY, "line.xy", "data.xy"}}},
    {"same_file_through_parent",
     {"0", "1", "data.xy", "sub/../data.xy"},
     1,
     {{COPY, "line.xy", "data.xy"}, {COPY, "half.xy", "sub/half.xy"}}},
    {"same_file_symbolic_link",
     {"0", "1", "data.xy", "link.xy"},
     1,
     {{COPY, "line.xy", "data.xy"}, {SYMBOLIC_LINK, "data.xy", "link.xy"}}},
    {"same_file_hard_link",
     {"0", "1", "data.xy", "hard.xy"},
     1,
     {{COPY, "line.xy", "data.xy"}, {HARD_LINK, "data.xy", "hard.xy"}}},
    {"same_file_non_ascii_name",
     {"0", "1", "données.xy", "./données.xy"},
     1,
     {{COPY, "line.xy", "données.xy"}}},
    {"same_file_empty_data", {"0", "1", "data.xy", "data.xy"}, 1, {{COPY, "empty.xy", "data.xy"}}},
    {"same_name_other_folder",
     {"0", "1", "sub/report.txt", "report.txt"},
     2,
     {{COPY, "line.xy", "sub/report.txt"}, {COPY, "half.xy", "report.txt"}}},
    // Every LF written goes out as CR LF, one inside a file name too; a CR goes out as it is.
    {"line_feed_in_data_name",
     {"0", "1", "li\nne.xy", "{report}"},
     2,
     {{COPY, "line.xy", "li\nne.xy"}},
     true},
    {"line_feed_in_missing_data_name", {"0", "1", "no\rsuch\nfile.xy", "{report}"}, 1, {}, true},
    {"line_feed_in_report_name", {"0", "0", "half.xy", "no_such\nfolder/report.txt"}, 1, {}, true},
    // The character after a name's last line feed is the name's last one: it is written too.
    {"line_feed_before_last_character", {"0", "0", "half.xy", "nodir/x\ny"}, 1, {}, true},
    // Names are UTF-8 on every platform, in messages and in the report alike.
    {"non_ascii_data_name", {"données.xy", "{report}"}, 0},
    {"non_ascii_missing_data_name", {"0", "1", "数据.xy", "{report}"}, 1},
    {"non_ascii_report_folder_missing", {"0", "0", "half.xy", "无此文件夹/rapport.txt"}, 1},
};

#ifdef __linux__
constexpr bool ON_LINUX = true;
#else
constexpr bool ON_LINUX = false;
#endif

// Whether the case writes to Linux's own devices and folders (/dev/full, /proc).
bool needs_linux_files(const end_to_end_case& c) {
    for (const std::string& arg : c.args) {
        if (arg.starts_with("/dev/") || arg.starts_with("/proc/")) return true;
    }
    return false;
}

// The expected file of a case: NAME.windows.EXTENSION on Windows where Windows itself makes the
// program answer otherwise, else NAME.EXTENSION.
fs::path expected_file(const char* name, const char* extension) {
#ifdef _WIN32
    const fs::path own = EXPECTED_DIR / (std::string(name) + ".windows" + extension);
    if (fs::exists(own)) return own;
#endif
    return EXPECTED_DIR / (std::string(name) + extension);
}

// Names the case in test output rather than dumping its bytes.
void PrintTo(const end_to_end_case& c, std::ostream* stream) {
    *stream << c.name;
}

// Makes the case's files in the folder given.
void make_run_files(const std::vector<run_file>& files, const fs::path& folder) {
    for (const run_file& file : files) {
        const fs::path made = folder / curvfit::testing::utf8_path(file.name);
        fs::create_directories(made.parent_path());
        switch (file.how) {
            case run_file::kind::copy:
                fs::copy_file(DATA_DIR / curvfit::testing::utf8_path(file.source), made);
                break;
            case run_file::kind::symbolic_link:
                fs::create_symlink(curvfit::testing::utf8_path(file.source), made);
                break;
            case run_file::kind::hard_link:
                fs::create_hard_link(folder / curvfit::testing::utf8_path(file.source), made);
                break;
        }
    }
}

class EndToEnd : public ::testing::TestWithParam<end_to_end_case> {};

TEST_P(EndToEnd, MatchesTheExpectedBytes) {
    const end_to_end_case& c = GetParam();
    if (!ON_LINUX && needs_linux_files(c)) GTEST_SKIP() << "needs Linux's /dev/full or /proc";
#ifdef _WIN32
    if (c.line_feed_in_a_name) GTEST_SKIP() << "Windows file names cannot hold an LF";
#endif
    temporary_folder folder;
    const fs::path report = folder.path() / "report.txt";
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(arg == "{report}" ? name_of(report) : arg);
#ifdef _WIN32
    // Windows grants symbolic links only to administrators and to developer mode.
    try {
        make_run_files(c.files, folder.path());
    } catch (const fs::filesystem_error& error) {
        GTEST_SKIP() << "cannot make the case's files: " << error.what();
    }
#else
    make_run_files(c.files, folder.path());
#endif

    const program_run run =
        run_curvfit(args, c.files.empty() ? DATA_DIR : folder.path(), folder.path() / "console");
    const fs::path expected_console = expected_file(c.name, ".stdout");
    const fs::path expected_report = expected_file(c.name, ".report");

    if (curvfit::testing::regenerating()) {
        fs::remove(expected_console);
        fs::remove(expected_report);
        if (!run.console.empty()) write_bytes(expected_console, run.console);
        if (fs::exists(report)) write_bytes(expected_report, read_bytes(report));
        EXPECT_EQ(run.status, c.status);
        GTEST_SKIP() << "regenerated the expected files of " << c.name;
    }

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.console, fs::exists(expected_console) ? read_bytes(expected_console) : "");
    if (fs::exists(expected_report)) {
        ASSERT_TRUE(fs::exists(report));
        EXPECT_EQ(read_bytes(report), read_bytes(expected_report));
    } else {
        EXPECT_FALSE(fs::exists(report));
    }
    EXPECT_FALSE(fs::exists(DATA_DIR / "no_such_folder"));
    // No run changes a file it was given, other than its report.
    for (const run_file& file : c.files) {
        const fs::path made = folder.path() / curvfit::testing::utf8_path(file.name);
        if (file.how == run_file::kind::copy && made != report) {
            EXPECT_EQ(read_bytes(made),
                      read_bytes(DATA_DIR / curvfit::testing::utf8_path(file.source)))
                << file.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The lines of a case's expected console output as the documents write them: each file name
// as NAME, an iteration count as N, without the argument count under the usage line and
// without empty lines.
std::vector<std::string> documented_lines(const end_to_end_case& c) {
    const fs::path expected = EXPECTED_DIR / (std::string(c.name) + ".stdout");
    std::string console = fs::exists(expected) ? read_bytes(expected) : "";
    if (c.args.size() == 2 || c.args.size() == 4) {
        // The two file names, as the program writes them; the longer first, since it may
        // hold the other.
        std::vector<std::string> names(c.args.end() - 2, c.args.end());
        if (names[0].size() < names[1].size()) std::swap(names[0], names[1]);
        for (std::string& name : names) {
            replace_all(name, "\n", "\r\n");
            replace_all(console, name, "NAME");
        }
    }
    const std::string before_count = "after ";
    for (std::size_t at = console.find(before_count); at != std::string::npos;
         at = console.find(before_count, at + 1)) {
        const std::size_t digits = at + before_count.size();
        const std::size_t end = console.find_first_not_of("0123456789", digits);
        if (end != digits && end != std::string::npos &&
            console.compare(end, 11, " iterations") == 0) {
            console.replace(digits, end - digits, "N");
        }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < console.size()) {
        std::size_t end = console.find("\r\n", start);
        if (end == std::string::npos) end = console.size();
        const std::string line = console.substr(start, end - start);
        if (!line.empty() && line.find_first_not_of("0123456789") != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 2;
    }
    return lines;
}

// The manual page's text without the escapes a message may hold: font changes, the minus
// sign and the zero-width space.
std::string manual_page_text(std::string page) {
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) replace_all(page, font, "");
    replace_all(page, "\\-", "-");
    replace_all(page, "\\&", "");
    return page;
}

TEST(EndToEndMessages, StandWordForWordInTheReadmeAndTheManualPage) {
    const fs::path source = CURVFIT_SOURCE;
    const std::string readme = read_bytes(source / "README.md");
    const std::string manual_page = manual_page_text(read_bytes(source / "doc" / "curvfit.1"));
    int checked = 0;
    for (const end_to_end_case& c : CASES) {
        for (const std::string& line : documented_lines(c)) {
            EXPECT_TRUE(readme.find(line) != std::string::npos)
                << "README.md lacks the message of " << c.name << ": " << line;
            EXPECT_TRUE(manual_page.find(line) != std::string::npos)
                << "doc/curvfit.1 lacks the message of " << c.name << ": " << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);  // the expected files were found
}

// The examples a user meets first: each report beside its data file must be what the program
// writes today. CURVFIT_REGENERATE=1 rewrites them too.
struct example_case {
    const char* data;
    std::vector<std::string> indices;
    int status;
};

const example_case EXAMPLES[] = {
    {"line", {"0", "1"}, 0},
    {"quadratic", {"0", "2"}, 0},
    {"inverse", {"-1", "0"}, 0},
    {"decay", {"0", "2"}, 2},
};

void PrintTo(const example_case& c, std::ostream* stream) {
    *stream << c.data;
}

class Example : public ::testing::TestWithParam<example_case> {};

TEST_P(Example, ReportMatchesTheOneShipped) {
    const example_case& c = GetParam();
    const fs::path examples = CURVFIT_EXAMPLES;
    const fs::path shipped = examples / (std::string(c.data) + ".report");
    temporary_folder folder;
    const fs::path report = folder.path() / "report";
    std::vector<std::string> args = c.indices;
    args.push_back(std::string(c.data) + ".xy");
    args.push_back(name_of(report));
    const program_run run = run_curvfit(args, examples, folder.path() / "console");
    EXPECT_EQ(run.status, c.status);
    if (curvfit::testing::regenerating()) {
        write_bytes(shipped, read_bytes(report));
        GTEST_SKIP() << "regenerated " << shipped.string();
    }
    EXPECT_EQ(read_bytes(report), read_bytes(shipped));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Example, ::testing::ValuesIn(EXAMPLES),
                         [](const auto& test) { return std::string(test.param.data); });

TEST(EndToEndReport, IsLeftAsItWasByARunRefusedBeforeTheReport) {
    temporary_folder folder;
    const fs::path report = folder.path() / "report.txt";
    for (const char* data : {"empty.xy", "all_equal.xy", "lone_x.xy", "no_such_file.xy"}) {
        write_bytes(report, "an earlier report");
        const program_run run =
            run_curvfit({"0", "1", data, name_of(report)}, DATA_DIR, folder.path() / "console");
        EXPECT_EQ(run.status, 1) << data;
        EXPECT_EQ(read_bytes(report), "an earlier report") << data;
    }
}

TEST(EndToEndReport, ShowsVeryLongFileNamesWhole) {
    // A data file 3000 characters deep in folders, named relative to the run's folder.
    temporary_folder folder;
    std::string name;
    for (int level = 0; level < 12; ++level)
        name += std::string(240, static_cast<char>('a' + level)) + "/";
    fs::create_directories(folder.path() / name);
    name += "data.xy";
    fs::copy_file(DATA_DIR / "half.xy", folder.path() / name);
    ASSERT_GT(name.size(), 2800u);

    program_run run =
        run_curvfit({"0", "0", name, "report.txt"}, folder.path(), folder.path() / "console");
    EXPECT_EQ(run.status, 0);
    const std::string report = read_bytes(folder.path() / "report.txt");
    EXPECT_EQ(report.substr(0, report.find("\r\n")),
              "Results of analysis of data file : " + name + " after 1 iterations");

    const std::string missing = name + ".missing";
    run = run_curvfit({"0", "0", missing, "report.txt"}, folder.path(), folder.path() / "console");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "Cannot open data file " + missing + "\r\n");

    const std::string report_name = name + ".folder/report.txt";
    run = run_curvfit({"0", "0", name, report_name}, folder.path(), folder.path() / "console");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "\r\nCannot write to output file " + report_name);
}

TEST(EndToEndReport, IsWrittenUnderItsUnicodeName) {
    temporary_folder folder;
    const std::string data = "données.xy";
    const std::string report = "rapport ü 报告 😀.txt";
    fs::copy_file(DATA_DIR / curvfit::testing::utf8_path(data),
                  folder.path() / curvfit::testing::utf8_path(data));
    const program_run run =
        run_curvfit({"0", "0", data, report}, folder.path(), folder.path() / "console");
    EXPECT_EQ(run.status, 2);
    const std::string written = read_bytes(folder.path() / curvfit::testing::utf8_path(report));
    EXPECT_EQ(written.substr(0, written.find(" after")),
              "Results of analysis of data file : " + data);
}

// Windows reserves NUL, AUX, CON, PRN, COM1 and the like in every folder: the report goes to the
// device. Elsewhere NUL is a file name like any other.
TEST(EndToEndReport, NamedNulGoesToTheNullDeviceOnlyOnWindows) {
    temporary_folder folder;
    fs::copy_file(DATA_DIR / "half.xy", folder.path() / "half.xy");
    const program_run run =
        run_curvfit({"0", "0", "half.xy", "NUL"}, folder.path(), folder.path() / "console");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        names.push_back(name_of(entry.path().filename()));
    std::sort(names.begin(), names.end());
#ifdef _WIN32
    EXPECT_EQ(names, (std::vector<std::string>{"console", "half.xy"}));
#else
    EXPECT_EQ(names, (std::vector<std::string>{"NUL", "console", "half.xy"}));
    EXPECT_EQ(read_bytes(folder.path() / "NUL"), read_bytes(EXPECTED_DIR / "single_term.report"));
#endif
}

TEST(EndToEndReport, CannotBeWrittenIntoAReadOnlyFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders have no write permission bits to take away";
#else
    temporary_folder folder;
    // Root may write into any folder whatever its mode; /proc/self refuses new files to all.
    fs::path read_only = folder.path() / "read-only";
    if (geteuid() == 0) {
        read_only = "/proc/self";
    } else {
        fs::create_directory(read_only);
        fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string report = name_of(read_only / "report.txt");
    const program_run run =
        run_curvfit({"0", "0", "half.xy", report}, DATA_DIR, folder.path() / "console");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "\r\nCannot write to output file " + report);
    EXPECT_FALSE(fs::exists(report));
    if (read_only != "/proc/self") fs::permissions(read_only, fs::perms::owner_all);
#endif
}

}  // namespace
