// SPDX-License-Identifier: MIT
// The one way every program writes a file: the whole new bytes or, on failure, what was there.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

enum class output_outcome {
    written,  // the file holds exactly the bytes given
    refused,  // the name is a folder, a file the user may not write, or cannot be created:
              // nothing was created, removed, renamed or changed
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
//   - a new name: the bytes go to a temporary file in the same folder, renamed into place once
//     they are all written; on failure it is removed;
//   - an existing regular file: the same, the temporary getting the file's permissions (and
//     owner and group, where the user may set them) before the rename, so that a failure
//     leaves the old bytes. Where no temporary can be made or given them, where the rename
//     fails, or where the file has other hard links (whose names must see the new bytes
//     too), the file is emptied and written in place;
//   - a symbolic link: the rules above apply to the file it leads to, with the temporary in
//     the target's folder; the link stays as it is;
//   - a device, FIFO or anything else that is not a regular file: written in place, never
//     removed (so are names that lead into /proc on Linux, such as /dev/stdout);
//   - a folder, or a file the user may not open for writing: refused, nothing changed.
// A temporary file is removed when the process is ended meanwhile by SIGHUP, SIGINT, SIGTERM
// or SIGXFSZ (or by Ctrl-C on Windows) whose disposition was the default; the signal then
// ends the process as it would have. Concurrent writers on one name leave one run's whole
// file. Call from one thread at a time.
output_result write_output_file(std::string_view utf8_name, std::string_view bytes);

}  // namespace curvfit
