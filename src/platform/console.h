// SPDX-License-Identifier: MIT
// A program's messages and its standard output: how a refusal is said, and how a run's text
// reaches the console.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace curvfit {

// The exit status of every refusal, in every program.
inline constexpr int REFUSED_STATUS = 1;

// Appends one message to a run's messages: prefix (the program's name and ": ", or nothing),
// the message, a line feed. Returns REFUSED_STATUS.
int refuse(std::string& messages, std::string_view prefix, std::string_view message);

// Writes text whole to the stream and flushes it. False when that failed, with the system's
// words for why in reason.
bool write_whole(std::FILE* stream, std::string_view text, std::string& reason);

// Ends a companion's run: out to standard output, then err to standard error. When standard
// output does not take out whole, standard_output_failed(reason) follows on standard error
// and the status is REFUSED_STATUS; otherwise it is status.
int finish_run(int status, std::string_view out, std::string_view err,
               std::string (*standard_output_failed)(std::string_view reason));

}  // namespace curvfit
