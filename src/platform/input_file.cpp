// SPDX-License-Identifier: MIT
// Files a program reads: opened by their UTF-8 names, with the system's reason when they
// cannot be.
#include "platform/input_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file_names.h"

namespace curvfit {

// Opens files by the path that file_path gives and turns a failure into an enum value and a
// message. open_input_file leaves the stream open for its caller, while read_file_start reads a
// bounded prefix through a stream of its own. Both check what kind of file it is before opening
// it.
input_opening open_input_file(std::string_view utf8_name, std::ifstream& file,
                              std::string& reason) {
    const std::filesystem::path path = file_path(utf8_name);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        reason = std::generic_category().message(EISDIR);
        return input_opening::folder;
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (file.is_open()) return input_opening::opened;
    reason = std::generic_category().message(errno != 0 ? errno : ENOENT);
    return input_opening::not_opened;
}

file_start read_file_start(std::string_view utf8_name, std::size_t count, std::string& start,
                           std::string& reason) {
    const std::filesystem::path path = file_path(utf8_name);
    std::error_code error;
    // A failed status query also gives false here, so a missing file ends as none with reason
    // untouched.
    if (!std::filesystem::is_regular_file(path, error)) return file_start::none;
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        reason = std::generic_category().message(errno != 0 ? errno : EACCES);
        return file_start::unreadable;
    }
    start.assign(count, '\0');
    file.read(start.data(), static_cast<std::streamsize>(count));
    if (file.bad()) {
        reason = std::generic_category().message(EIO);
        return file_start::unreadable;
    }
    // A short file sets failbit but not badbit, so it passes the check above: with count 16 and 5
    // bytes in the file, start shrinks to 5.
    start.resize(static_cast<std::size_t>(file.gcount()));
    return file_start::read;
}

}  // namespace curvfit
