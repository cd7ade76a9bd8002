// SPDX-License-Identifier: MIT
// The one way every program writes its files: the whole new bytes or, on failure, what was
// there.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace curvfit {

enum class output_outcome {
    written,  // the file holds exactly the bytes given
    refused,  // the name is empty, a folder, a file the user may not write, a link the system
              // would not follow, or cannot be created: nothing was created, removed, renamed
              // or changed
    failed,   // writing failed after the file was opened: a file that existed keeps its old
              // bytes and a new one was not left behind, except where the bytes had to go in
              // place (a device, a FIFO, a file with other hard links, a folder where no
              // temporary file can be made), which may then hold part of them
};

struct output_result {
    output_outcome outcome;
    std::string reason;  // for refused and failed: the system's words for why
};

// Writes bytes as the whole content of the file named (UTF-8, as file_path takes it):
//   - a new name: the bytes go to a temporary file in the same folder, written and synced,
//     then renamed into place; on failure it is removed;
//   - an existing regular file: the same, the temporary getting the file's permissions (and
//     owner and group, where the user may set them) before the rename, so that a failure
//     leaves the old bytes. Where no temporary can be made or given them, where the rename
//     fails, or where the file has other hard links (whose names must see the new bytes
//     too), the file is locked, emptied and written in place, and unlocked once whole, so
//     that concurrent writers leave one run's whole file;
//   - a symbolic link: the rules above apply to the file it leads to, with the temporary in
//     the target's folder; the link stays as it is. A link the system itself would refuse to
//     follow for the user (Linux's fs.protected_symlinks: a link in a sticky folder anyone may
//     write, owned by neither the user nor the folder's owner) is refused with the system's
//     reason;
//   - the open file of standard output or standard error under a name of its own
//     (/dev/stdout, /dev/fd/2, /proc/self/fd/1: see standard_stream_named): written through
//     that descriptor, where the stream stands, never truncated, so that what the run prints
//     there follows in order and an appending redirect appends;
//   - a device, FIFO or anything else that is not a regular file: written in place, never
//     removed (so are other names that lead into /proc on Linux);
//   - an empty name, a folder, or a file the user may not open for writing: refused, nothing
//     changed.
// A temporary file is removed when the process is ended meanwhile by any signal whose
// default action ends it and whose disposition was the default (or by Ctrl-C or the console
// closing on Windows); the signal then ends the process as it would have. SIGKILL cannot be
// caught: it leaves the temporary file. A file size limit (SIGXFSZ) fails the write like
// any other error. Call from one thread at a time.
output_result write_output_file(std::string_view utf8_name, std::string_view bytes);

// One file of a set written together.
struct output_request {
    std::string_view utf8_name;
    std::string_view bytes;
};

// Writes every output as write_output_file does, committed together: each is first prepared
// whole (its temporary file written and synced, or a file to be written in place opened),
// then the outputs written in place are written, and only then are the temporary files
// renamed into place. A refusal or failure before the renames leaves every file renamed over
// as it was (an output written in place before it may hold its new bytes); failed_output is
// then the index of the output that failed. The names must be of different files.
output_result write_output_files(std::span<const output_request> outputs,
                                 std::size_t& failed_output);

// Which standard stream a name stands for by being that stream's open file, reached through
// the system's names for open files (on Linux, a link in /proc: /dev/stdout, /dev/fd/1,
// /proc/self/fd/2, ...): writing to it is writing to the stream itself.
enum class standard_stream { none, output, error };
standard_stream standard_stream_named(std::string_view utf8_name);

}  // namespace curvfit
