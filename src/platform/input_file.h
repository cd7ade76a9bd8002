// SPDX-License-Identifier: MIT
// Files a program reads: opened by their UTF-8 names, with the system's reason when they
// cannot be.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace curvfit {

enum class input_opening {
    opened,      // the file is open for reading
    folder,      // the name is a folder's (after symbolic links): nothing was opened
    not_opened,  // it could not be opened
};

// Opens the file named (UTF-8, as file_path takes it) for reading, in binary. A folder is
// refused before it is opened, as the systems' C++ libraries differ on opening one and on
// reading it (libc++ reports the failed read as the end of the file); otherwise the system's
// words for why it could not be opened are in reason. A folder's reason is "Is a directory" on
// every system.
input_opening open_input_file(std::string_view utf8_name, std::ifstream& file, std::string& reason);

// Whether the system opens a folder for reading at all: POSIX systems do, and only the read
// fails; Windows refuses the opening. curvfit's messages say which step failed, so a folder
// is a read it cannot do on the first and a file it cannot open on the second.
#ifdef _WIN32
inline constexpr bool FOLDER_OPENS_FOR_READING = false;
#else
inline constexpr bool FOLDER_OPENS_FOR_READING = true;
#endif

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
