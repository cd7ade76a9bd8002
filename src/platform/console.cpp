// SPDX-License-Identifier: MIT
// A program's messages and its standard output: how a refusal is said, and how a run's text
// reaches the console.
#include "platform/console.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace curvfit {

int refuse(std::string& messages, std::string_view prefix, std::string_view message) {
    messages += prefix;
    messages += message;
    messages += '\n';
    return REFUSED_STATUS;
}

bool write_whole(std::FILE* stream, std::string_view text, std::string& reason) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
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
        std::string().swap(out);
        std::string().swap(err);
        return refuse(err, prefix, out_of_memory);
    }
}

int finish_run(int status, std::string_view out, std::string_view err,
               std::string (*standard_output_failed)(std::string_view reason)) {
    std::string reason;
    const bool out_written = write_whole(stdout, out, reason);
    std::string ignored;
    write_whole(stderr, err, ignored);
    if (out_written) return status;
    write_whole(stderr, standard_output_failed(reason), ignored);
    return REFUSED_STATUS;
}

}  // namespace curvfit
