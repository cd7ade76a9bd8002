// SPDX-License-Identifier: MIT
// Files a program reads: opened by their UTF-8 names, with the system's reason when they
// cannot be.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace curvfit {

// Opens the file named (UTF-8, as file_path takes it) for reading, in binary. False when it
// cannot be opened as a file, with the system's words for why in reason: a folder gives "Is a
// directory" on every system.
bool open_input_file(std::string_view utf8_name, std::ifstream& file, std::string& reason);

enum class file_start {
    none,        // no regular file has that name (after symbolic links): nothing was read, so a
                 // device or FIFO is never read from
    read,        // a regular file: its first bytes, at most the count asked for, are in start
    unreadable,  // a regular file that could not be read: the system's words for why in reason
};

// The first bytes of the file named, at most count of them.
file_start read_file_start(std::string_view utf8_name, std::size_t count, std::string& start,
                           std::string& reason);

}  // namespace curvfit
