// SPDX-License-Identifier: MIT
// A program's messages and its standard output: how a refusal is said, and how a run's text
// reaches the console.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace curvfit {

// The exit status of every refusal, in every program.
inline constexpr int REFUSED_STATUS = 1;

// The name that stands for standard output where a companion takes the name of a file to write.
inline constexpr std::string_view STANDARD_OUTPUT_NAME = "-";

// The parts of a message, one after another.
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// Appends one line to a run's messages: prefix (the program's name and ": ", or nothing), the
// message, a line feed.
void say(std::string& messages, std::string_view prefix, std::string_view message);

// Says a refusal as say does. Returns REFUSED_STATUS.
int refuse(std::string& messages, std::string_view prefix, std::string_view message);

// Writes text whole to the stream and flushes it. False when that failed, with the system's
// words for why in reason.
bool write_whole(std::FILE* stream, std::string_view text, std::string& reason);

// A companion's run on its argument vector: what belongs on standard output appended to out,
// its messages to err. Returns the exit status.
using companion_run = int (*)(int argc, const char* const* argv, std::string& out,
                              std::string& err);

// Ends a run that ran out of memory: what it had gathered in out and err is given back before
// its one message is made, prefix and out_of_memory, never a part of its output. Returns
// REFUSED_STATUS.
int refuse_out_of_memory(std::string& out, std::string& err, std::string_view prefix,
                         std::string_view out_of_memory);

// Runs run. When it runs out of memory anywhere (std::bad_alloc), it ends as
// refuse_out_of_memory ends it.
int run_within_memory(companion_run run, int argc, const char* const* argv, std::string& out,
                      std::string& err, std::string_view prefix, std::string_view out_of_memory);

}  // namespace curvfit
