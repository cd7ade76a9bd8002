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

// Appends one message to a run's messages: prefix (the program's name and ": ", or nothing),
// the message, a line feed. Returns REFUSED_STATUS.
int refuse(std::string& messages, std::string_view prefix, std::string_view message);

// Writes text whole to the stream and flushes it. False when that failed, with the system's
// words for why in reason.
bool write_whole(std::FILE* stream, std::string_view text, std::string& reason);

// A companion's run on its argument vector: what belongs on standard output appended to out,
// its messages to err. Returns the exit status.
using companion_run = int (*)(int argc, const char* const* argv, std::string& out,
                              std::string& err);

// Runs run. When it runs out of memory anywhere (std::bad_alloc), what it had gathered in out
// and err is given back before its one message is made: prefix and out_of_memory, with status
// REFUSED_STATUS, never a part of its output.
int run_within_memory(companion_run run, int argc, const char* const* argv, std::string& out,
                      std::string& err, std::string_view prefix, std::string_view out_of_memory);

// Ends a companion's run: out to standard output, then err to standard error. When standard
// output does not take out whole, standard_output_failed(reason) follows on standard error
// and the status is REFUSED_STATUS; otherwise it is status.
int finish_run(int status, std::string_view out, std::string_view err,
               std::string (*standard_output_failed)(std::string_view reason));

}  // namespace curvfit
