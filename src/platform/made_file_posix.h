// SPDX-License-Identifier: MIT
// The files the output policy makes on POSIX systems, and the signals that must not leave
// them behind: every signal whose default action ends the process removes them first.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace curvfit::output_policy {

// Writes all the bytes to the descriptor. False, with errno's value in error, when a write
// fails; a file size limit fails it (EFBIG) rather than ending the process by SIGXFSZ.
bool write_all(int descriptor, std::string_view bytes, int& error);

// A file this run made, which is removed again unless kept: by the destructor, or by the
// signal handler if the run is ended first. At most MAX_MADE_FILES at once.
class made_file_guard {
  public:
    made_file_guard() = default;
    made_file_guard(const made_file_guard&) = delete;
    made_file_guard& operator=(const made_file_guard&) = delete;
    ~made_file_guard();
    // Opens a new file of that name, which must not exist, and records it; -1 with errno's
    // value in error when it cannot.
    int create(const std::string& name, mode_t mode, int& error);
    // Renames the file to target; either way this guard no longer holds it.
    bool rename_to(const std::string& target, int& error);
    // Keeps the file where it is.
    void keep();
    void remove();

  private:
    void remove_held();
    void forget_held();
    std::string name_;
};

}  // namespace curvfit::output_policy
