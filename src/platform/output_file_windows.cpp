// SPDX-License-Identifier: MIT
// The output policy on Windows: a temporary file beside the target, moved or replaced over it.
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_names.h"
#include "platform/output_file.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

// Names tried for a temporary file before giving up: each is new with near certainty.
constexpr int TEMPORARY_TRIES = 100;
// The most bytes one WriteFile call is asked for.
constexpr std::size_t WRITE_CHUNK = std::size_t{1} << 30;
// Every other opener may read, write or delete while the program holds a file open, so that
// the console handler can delete a temporary file that is still open.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file this run made and has not yet moved into place, for the console handler.
std::atomic<const wchar_t*> made_file{nullptr};

// Ctrl-C, Ctrl-Break or the console closing: the file is deleted (once the process's handles
// close, as it ends), and the default handler then ends the process.
BOOL WINAPI delete_made_file(DWORD) {
    const wchar_t* name = made_file.load();
    if (name != nullptr) DeleteFileW(name);
    return FALSE;
}

// The Windows error as the C library's error number, so that the reason reads as on POSIX
// systems ("Permission denied", "No space left on device").
int error_number(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return EISDIR;
        default:
            return EIO;
    }
}

output_result refused(DWORD error) {
    return {output_outcome::refused, std::generic_category().message(error_number(error))};
}

output_result failed(DWORD error) {
    return {output_outcome::failed, std::generic_category().message(error_number(error))};
}

bool write_all(HANDLE file, std::string_view bytes, DWORD& error) {
    while (!bytes.empty()) {
        const std::size_t chunk = bytes.size() < WRITE_CHUNK ? bytes.size() : WRITE_CHUNK;
        DWORD count = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(chunk), &count, nullptr)) {
            error = GetLastError();
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

bool close_checked(HANDLE file, DWORD& error) {
    if (CloseHandle(file)) return true;
    error = GetLastError();
    return false;
}

// A file this run made, deleted again unless kept: by the destructor, or by the console
// handler if the run is ended first.
class made_file_guard {
  public:
    made_file_guard() = default;
    made_file_guard(const made_file_guard&) = delete;
    made_file_guard& operator=(const made_file_guard&) = delete;
    ~made_file_guard() {
        if (!name_.empty()) remove();
    }
    HANDLE create(const std::wstring& name, DWORD& error) {
        static const bool handler_set = SetConsoleCtrlHandler(delete_made_file, TRUE) != 0;
        (void)handler_set;
        name_ = name;
        const HANDLE file = CreateFileW(name_.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            name_.clear();
        } else {
            made_file.store(name_.c_str());
        }
        return file;
    }
    // Puts the file in place of target: ReplaceFileW for an existing target, which keeps its
    // attributes and access rights, else a move. Either way this guard no longer holds it.
    bool move_to(const std::wstring& target, bool replace, DWORD& error) {
        bool moved = replace && ReplaceFileW(target.c_str(), name_.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!moved) moved = MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (!moved) {
            error = GetLastError();
            remove();
            return false;
        }
        made_file.store(nullptr);
        name_.clear();
        return true;
    }
    void keep() {
        made_file.store(nullptr);
        name_.clear();
    }
    void remove() {
        made_file.store(nullptr);
        DeleteFileW(name_.c_str());
        name_.clear();
    }

  private:
    std::wstring name_;
};

// A new temporary file in the folder given (empty: the current folder).
HANDLE create_temporary(const fs::path& folder, made_file_guard& guard, DWORD& error) {
    static std::uint64_t serial = 0;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::uint64_t tag = now ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40) ^
                                  (serial++ * 0x9E3779B97F4A7C15u);
        std::wstring name = L".curvfit-";
        for (int digit = 0; digit < 12; ++digit)
            name += L"0123456789abcdef"[(tag >> (4 * digit)) & 15];
        name += L".tmp";
        const HANDLE file = guard.create((folder / name).native(), error);
        if (file != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

output_result write_in_place(HANDLE file, std::string_view bytes, bool empty_first) {
    DWORD error = 0;
    bool written = true;
    if (empty_first) {
        LARGE_INTEGER start{};
        written = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        if (!written) error = GetLastError();
    }
    written = written && write_all(file, bytes, error);
    const bool closed = close_checked(file, error);
    return written && closed ? output_result{output_outcome::written, {}} : failed(error);
}

output_result write_new_file(const fs::path& name, std::string_view bytes) {
    made_file_guard made;
    DWORD error = 0;
    HANDLE file = create_temporary(name.parent_path(), made, error);
    const bool temporary = file != INVALID_HANDLE_VALUE;
    if (!temporary) {
        file = made.create(name.native(), error);
        if (file == INVALID_HANDLE_VALUE) return refused(error);
    }
    const bool written = write_all(file, bytes, error);
    if (!close_checked(file, error) || !written) return failed(error);
    if (!temporary) {
        made.keep();
        return {output_outcome::written, {}};
    }
    if (!made.move_to(name.native(), false, error)) return failed(error);
    return {output_outcome::written, {}};
}

// The name of the file an open handle reads, past every symbolic link, or the name given.
fs::path final_name(HANDLE file, const fs::path& name) {
    std::wstring final(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return name;
        if (length < final.size()) {
            final.resize(length);
            return fs::path(final);
        }
        final.resize(length + 1);
    }
    return name;
}

}  // namespace

output_result write_output_file(std::string_view utf8_name, std::string_view bytes) {
    const fs::path name = file_path(utf8_name);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return refused(ERROR_DIRECTORY);
    }
    // Windows refuses to open a read-only file for writing; so does the policy where the
    // system would not (Wine running as root).
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return refused(ERROR_ACCESS_DENIED);
    }
    // Opening the existing file for writing shows whether the user may write it (a read-only
    // file refuses) and what it is: a disk file or a device such as NUL or CON.
    const HANDLE target = CreateFileW(name.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return refused(error);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // A symbolic link to no file: the new file is made through it, in place.
            const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) return refused(GetLastError());
            return write_in_place(file, bytes, false);
        }
        return write_new_file(name, bytes);
    }
    if (GetFileType(target) != FILE_TYPE_DISK) return write_in_place(target, bytes, false);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(target, &information) || information.nNumberOfLinks > 1) {
        return write_in_place(target, bytes, true);
    }
    const fs::path file_name =
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            ? final_name(target, name)
            : name;
    made_file_guard made;
    DWORD error = 0;
    const HANDLE file = create_temporary(file_name.parent_path(), made, error);
    if (file == INVALID_HANDLE_VALUE) return write_in_place(target, bytes, true);
    CloseHandle(target);  // ReplaceFileW opens the file itself
    const bool written = write_all(file, bytes, error);
    if (!close_checked(file, error) || !written) return failed(error);
    if (made.move_to(file_name.native(), true, error)) return {output_outcome::written, {}};
    const HANDLE again = CreateFileW(file_name.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (again == INVALID_HANDLE_VALUE) return failed(error);
    return write_in_place(again, bytes, true);
}

}  // namespace curvfit
