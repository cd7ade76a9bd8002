// SPDX-License-Identifier: MIT
// The output policy's system calls on Windows: a temporary file beside the target, moved or
// replaced over it.
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_names.h"
#include "platform/made_file_windows.h"
#include "platform/output_file.h"
#include "platform/output_policy.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;
using namespace output_policy;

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

// A new temporary file in the folder given (empty: the current folder).
HANDLE create_temporary(const fs::path& folder, made_file_guard& guard, DWORD& error) {
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::string name = temporary_name(GetCurrentProcessId());
        const HANDLE file =
            guard.create((folder / std::wstring(name.begin(), name.end())).native(), error);
        if (file != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Locks the whole open file for writing, waiting for any other writer's lock; released when
// the file is closed. A file system without locks writes unlocked.
void lock_for_writing(HANDLE file) {
    OVERLAPPED whole{};
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
}

// Bytes for a file opened already: a disk file is locked, emptied and written in place;
// anything else (a device such as NUL or CON) gets them where it stands.
class in_place_output final : public prepared_output {
  public:
    in_place_output(HANDLE file, std::string_view bytes, bool disk_file)
        : file_(file), bytes_(bytes), disk_(disk_file) {}
    ~in_place_output() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    bool in_place() const override {
        return true;
    }
    output_result commit() override {
        DWORD error = 0;
        bool done = true;
        if (disk_) {
            lock_for_writing(file_);
            LARGE_INTEGER start{};
            done = SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) && SetEndOfFile(file_);
            if (!done) error = GetLastError();
        }
        done = done && write_all(file_, bytes_, error);
        const bool closed = close_checked(file_, error);
        file_ = INVALID_HANDLE_VALUE;
        return done && closed ? written() : failed(error);
    }

  private:
    HANDLE file_;
    std::string_view bytes_;
    bool disk_;
};

// A name that does not exist yet and whose folder takes no temporary file: made under its
// own name when committed, deleted again if its write fails.
class new_in_place_output final : public prepared_output {
  public:
    new_in_place_output(fs::path name, std::string_view bytes)
        : name_(std::move(name)), bytes_(bytes) {}
    bool in_place() const override {
        return true;
    }
    output_result commit() override {
        DWORD error = 0;
        const HANDLE file = guard_.create(name_.native(), error);
        if (file == INVALID_HANDLE_VALUE) return refused(error);
        const bool done = write_all(file, bytes_, error);
        if (!close_checked(file, error) || !done) return failed(error);
        guard_.keep();
        return written();
    }

  private:
    fs::path name_;
    std::string_view bytes_;
    made_file_guard guard_;
};

// Bytes written whole to a temporary file, moved over the target when committed. Where an
// existing target cannot be replaced, the bytes go into it in place.
class temporary_output final : public prepared_output {
  public:
    temporary_output(fs::path target, std::string_view bytes, bool replace)
        : target_(std::move(target)), bytes_(bytes), replace_(replace) {}
    made_file_guard& guard() {
        return guard_;
    }
    bool in_place() const override {
        return false;
    }
    output_result commit() override {
        DWORD error = 0;
        if (guard_.move_to(target_.native(), replace_, error)) return written();
        if (!replace_) return failed(error);
        const HANDLE again = CreateFileW(target_.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (again == INVALID_HANDLE_VALUE) return failed(error);
        in_place_output fallback(again, bytes_, true);
        return fallback.commit();
    }

  private:
    fs::path target_;
    std::string_view bytes_;
    bool replace_;
    made_file_guard guard_;
};

// Writes the bytes to the open temporary file, flushes it to the disk and closes it.
bool fill_temporary(HANDLE file, std::string_view bytes, DWORD& error) {
    bool done = write_all(file, bytes, error);
    if (done && !FlushFileBuffers(file)) {
        error = GetLastError();
        done = false;
    }
    return close_checked(file, error) && done;
}

// A temporary file for the target in the folder given, written whole; null with the failure
// in result when writing it failed, and no_temporary set where none could be made.
std::unique_ptr<prepared_output> prepare_temporary(const fs::path& target, const fs::path& folder,
                                                   std::string_view bytes, bool replace,
                                                   bool& no_temporary, output_result& result) {
    auto output = std::make_unique<temporary_output>(target, bytes, replace);
    DWORD error = 0;
    const HANDLE file = create_temporary(folder, output->guard(), error);
    no_temporary = file == INVALID_HANDLE_VALUE;
    if (no_temporary) return nullptr;
    if (!fill_temporary(file, bytes, error)) {
        result = failed(error);
        return nullptr;
    }
    return output;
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

// A name that no file has yet: a dangling symbolic link gets its new file through the link,
// in place; any other name a temporary file beside it, or the name itself later.
std::unique_ptr<prepared_output> prepare_new_file(const fs::path& name, DWORD attributes,
                                                  std::string_view bytes, output_result& result) {
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            result = refused(GetLastError());
            return nullptr;
        }
        return std::make_unique<in_place_output>(file, bytes, false);
    }
    bool no_temporary = false;
    auto output = prepare_temporary(name, name.parent_path(), bytes, false, no_temporary, result);
    if (no_temporary) return std::make_unique<new_in_place_output>(name, bytes);
    return output;
}

}  // namespace

standard_stream standard_stream_named(std::string_view) {
    // Windows has no names for a process's own open files.
    return standard_stream::none;
}

namespace output_policy {

std::unique_ptr<prepared_output> prepare_output(std::string_view utf8_name, std::string_view bytes,
                                                output_result& result) {
    if (utf8_name.empty()) {
        result = refused(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const fs::path name = file_path(utf8_name);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result = refused(ERROR_DIRECTORY);
        return nullptr;
    }
    // Windows refuses to open a read-only file for writing; so does the policy where the
    // system would not (Wine running as root).
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        result = refused(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Opening the existing file for writing shows whether the user may write it (a read-only
    // file refuses) and what it is: a disk file or a device such as NUL or CON.
    const HANDLE target = CreateFileW(name.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return prepare_new_file(name, attributes, bytes, result);
        result = refused(error);
        return nullptr;
    }
    if (GetFileType(target) != FILE_TYPE_DISK) {
        return std::make_unique<in_place_output>(target, bytes, false);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(target, &information) || information.nNumberOfLinks > 1) {
        return std::make_unique<in_place_output>(target, bytes, true);
    }
    const fs::path file_name =
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            ? final_name(target, name)
            : name;
    bool no_temporary = false;
    auto output =
        prepare_temporary(file_name, file_name.parent_path(), bytes, true, no_temporary, result);
    if (no_temporary) return std::make_unique<in_place_output>(target, bytes, true);
    CloseHandle(target);  // ReplaceFileW opens the file itself
    return output;
}

}  // namespace output_policy
}  // namespace curvfit
