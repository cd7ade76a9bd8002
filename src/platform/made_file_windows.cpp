// SPDX-License-Identifier: MIT
// The files the output policy makes on Windows, and the console handler that must not leave
// them behind.
#include "platform/made_file_windows.h"

#include "platform/output_policy.h"

namespace curvfit::output_policy {
namespace {

made_files<wchar_t> made;

// Ctrl-C, Ctrl-Break or the console closing: the files are deleted (once the process's
// handles close, as it ends), and the default handler then ends the process.
BOOL WINAPI delete_made_files(DWORD) {
    made.remove_all([](const wchar_t* name) { DeleteFileW(name); });
    return FALSE;
}

}  // namespace

made_file_guard::~made_file_guard() {
    if (!name_.empty()) remove();
}

HANDLE made_file_guard::create(const std::wstring& name, DWORD& error) {
    static const bool handler_set = SetConsoleCtrlHandler(delete_made_files, TRUE) != 0;
    (void)handler_set;
    name_ = name;
    const HANDLE file = CreateFileW(name_.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        name_.clear();
    } else if (!made.record(name_.c_str())) {
        // More files at once than the handler can know of: this one is not made.
        CloseHandle(file);
        DeleteFileW(name_.c_str());
        name_.clear();
        error = ERROR_TOO_MANY_OPEN_FILES;
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool made_file_guard::move_to(const std::wstring& target, bool replace, DWORD& error) {
    bool moved = replace && ReplaceFileW(target.c_str(), name_.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!moved) moved = MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!moved) {
        error = GetLastError();
        remove();
        return false;
    }
    keep();
    return true;
}

void made_file_guard::keep() {
    made.forget(name_.c_str());
    name_.clear();
}

void made_file_guard::remove() {
    made.forget(name_.c_str());
    DeleteFileW(name_.c_str());
    name_.clear();
}

}  // namespace curvfit::output_policy
