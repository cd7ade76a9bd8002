// SPDX-License-Identifier: MIT
// The files the output policy makes on Windows, and the console handler that must not leave
// them behind: Ctrl-C, Ctrl-Break or the console closing deletes them first.
#pragma once

#include <windows.h>

#include <string>

namespace curvfit::output_policy {

// Every other opener may read, write or delete while the program holds a file open, so that
// the console handler can delete a temporary file that is still open.
inline constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file this run made, deleted again unless kept: by the destructor, or by the console
// handler if the run is ended first. At most MAX_MADE_FILES at once.
class made_file_guard {
  public:
    made_file_guard() = default;
    made_file_guard(const made_file_guard&) = delete;
    made_file_guard& operator=(const made_file_guard&) = delete;
    ~made_file_guard();
    // Opens a new file of that name, which must not exist, and records it;
    // INVALID_HANDLE_VALUE with the Windows error in error when it cannot.
    HANDLE create(const std::wstring& name, DWORD& error);
    // Puts the file in place of target: ReplaceFileW for an existing target, which keeps its
    // attributes and access rights, else a move. Either way this guard no longer holds it.
    bool move_to(const std::wstring& target, bool replace, DWORD& error);
    void keep();
    void remove();

  private:
    std::wstring name_;
};

}  // namespace curvfit::output_policy
