// SPDX-License-Identifier: MIT
// A program's messages and its standard output: how a refusal is said, and how a run's text
// reaches the console.
#include "platform/console.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace curvfit {

// Gathers messages in a string the caller holds, one line per call, and writes finished text to a
// stream. Each refusal goes through refuse, which says it and hands back the exit status; running
// out of memory ends there too.
void say(std::string& messages, std::string_view prefix, std::string_view message) {
    messages += prefix;
    messages += message;
    messages += '\n';
}

int refuse(std::string& messages, std::string_view prefix, std::string_view message) {
    say(messages, prefix, message);
    return REFUSED_STATUS;
}

int refuse_out_of_memory(std::string& out, std::string& err, std::string_view prefix,
                         std::string_view out_of_memory) {
    // The swap frees the buffer, where clear() would keep its capacity, and the message made next
    // may need that memory.
    std::string().swap(out);
    std::string().swap(err);
    return refuse(err, prefix, out_of_memory);
}

bool write_whole(std::FILE* stream, std::string_view text, std::string& reason) {
    // Cleared first, so that an earlier failure's value cannot end up in reason.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // Buffered bytes may fail only here, after fwrite has counted them as written.
    const bool flushed = std::fflush(stream) == 0;
    if (written && flushed && !std::ferror(stream)) return true;
    reason = std::generic_category().message(errno != 0 ? errno : EIO);
    return false;
}

int run_within_memory(companion_run run, int argc, const char* const* argv, std::string& out,
                      std::string& err, std::string_view prefix, std::string_view out_of_memory) {
    try {
        return run(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        return refuse_out_of_memory(out, err, prefix, out_of_memory);
    }
}

}  // namespace curvfit
