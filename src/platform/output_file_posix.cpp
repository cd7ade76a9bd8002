// SPDX-License-Identifier: MIT
// The output policy's system calls on POSIX systems: a temporary file beside the target,
// renamed over it, or the file itself written in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/links_posix.h"
#include "platform/made_file_posix.h"
#include "platform/output_file.h"
#include "platform/output_policy.h"

namespace curvfit {
namespace {

using namespace output_policy;

std::string reason_of(int error) {
    return std::generic_category().message(error);
}

output_result refused(int error) {
    return {output_outcome::refused, reason_of(error)};
}

output_result failed(int error) {
    return {output_outcome::failed, reason_of(error)};
}

// Closes the descriptor; a failed close (a delayed write error) is a failed write.
bool close_checked(int descriptor, int& error) {
    if (close(descriptor) == 0 || errno == EINTR) return true;
    error = errno;
    return false;
}

// A new temporary file in the folder given (a folder part as folder_of gives it).
int create_temporary(const std::string& folder, mode_t mode, made_file_guard& guard, int& error) {
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::string name = folder + temporary_name(static_cast<std::uint64_t>(getpid()));
        const int descriptor = guard.create(name, mode, error);
        if (descriptor >= 0 || error != EEXIST) return descriptor;
    }
    return -1;
}

// Locks the whole open file for writing, waiting for any other writer's lock; released when
// the file is closed. A file system without locks writes unlocked.
void lock_for_writing(int descriptor) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    while (fcntl(descriptor, F_SETLKW, &whole) != 0 && errno == EINTR) {
    }
}

// Bytes for a file opened already: a regular file is locked, emptied and written in place;
// anything else (a device, a FIFO, a standard stream) gets them where it stands.
class in_place_output final : public prepared_output {
  public:
    in_place_output(int descriptor, std::string_view bytes, bool regular_file, bool close_after)
        : descriptor_(descriptor), bytes_(bytes), regular_(regular_file), close_(close_after) {}
    ~in_place_output() override {
        if (close_ && descriptor_ >= 0) close(descriptor_);
    }
    bool in_place() const override {
        return true;
    }
    output_result commit() override {
        int error = 0;
        bool done = true;
        if (regular_) {
            lock_for_writing(descriptor_);
            if (ftruncate(descriptor_, 0) != 0) {
                error = errno;
                done = false;
            }
        }
        done = done && write_all(descriptor_, bytes_, error);
        if (close_) {
            const bool closed = close_checked(descriptor_, error);
            descriptor_ = -1;
            done = done && closed;
        }
        return done ? written() : failed(error);
    }

  private:
    int descriptor_;
    std::string_view bytes_;
    bool regular_;
    bool close_;
};

// A name that does not exist yet and whose folder takes no temporary file: made under its
// own name when committed, removed again if its write fails.
class new_in_place_output final : public prepared_output {
  public:
    new_in_place_output(std::string name, std::string_view bytes)
        : name_(std::move(name)), bytes_(bytes) {}
    bool in_place() const override {
        return true;
    }
    output_result commit() override {
        int error = 0;
        const int descriptor = guard_.create(name_, 0666, error);
        if (descriptor < 0) return refused(error);
        const bool done = write_all(descriptor, bytes_, error);
        if (!close_checked(descriptor, error) || !done) return failed(error);
        guard_.keep();
        return written();
    }

  private:
    std::string name_;
    std::string_view bytes_;
    made_file_guard guard_;
};

// Bytes written whole to a temporary file, renamed over the target when committed. Where an
// existing target is open and the rename fails, the bytes go into it in place.
class temporary_output final : public prepared_output {
  public:
    temporary_output(std::string target, std::string_view bytes)
        : target_(std::move(target)), bytes_(bytes) {}
    ~temporary_output() override {
        if (descriptor_ >= 0) close(descriptor_);
    }
    made_file_guard& guard() {
        return guard_;
    }
    // The existing target, open for writing, to write in place where the rename fails.
    void fall_back_to(int target_descriptor) {
        descriptor_ = target_descriptor;
    }
    bool in_place() const override {
        return false;
    }
    output_result commit() override {
        int error = 0;
        if (guard_.rename_to(target_, error)) return written();
        if (descriptor_ < 0) return failed(error);
        in_place_output fallback(descriptor_, bytes_, true, true);
        descriptor_ = -1;
        return fallback.commit();
    }

  private:
    std::string target_;
    std::string_view bytes_;
    int descriptor_ = -1;
    made_file_guard guard_;
};

// Writes the bytes to the open temporary file, syncs and closes it.
bool fill_temporary(int descriptor, std::string_view bytes, int& error) {
    bool done = write_all(descriptor, bytes, error);
    if (done && fsync(descriptor) != 0 && errno != EINVAL) {
        error = errno;
        done = false;
    }
    return close_checked(descriptor, error) && done;
}

// A name that does not exist yet: a temporary file beside it, or the name itself later.
std::unique_ptr<prepared_output> prepare_new_file(const std::string& name, std::string_view bytes,
                                                  output_result& result) {
    auto output = std::make_unique<temporary_output>(name, bytes);
    int error = 0;
    const int descriptor = create_temporary(folder_of(name), 0666, output->guard(), error);
    if (descriptor < 0) return std::make_unique<new_in_place_output>(name, bytes);
    if (!fill_temporary(descriptor, bytes, error)) {
        result = failed(error);
        return nullptr;
    }
    return output;
}

// An existing regular file, open for writing (which shows the user may write it).
std::unique_ptr<prepared_output> prepare_existing_file(const std::string& name, int target,
                                                       const struct stat& file,
                                                       std::string_view bytes,
                                                       output_result& result) {
    if (file.st_nlink > 1) return std::make_unique<in_place_output>(target, bytes, true, true);
    auto output = std::make_unique<temporary_output>(name, bytes);
    int error = 0;
    const int descriptor = create_temporary(folder_of(name), 0600, output->guard(), error);
    if (descriptor < 0) return std::make_unique<in_place_output>(target, bytes, true, true);
    struct stat temporary {};
    bool like_the_file = fstat(descriptor, &temporary) == 0;
    if (like_the_file && (temporary.st_uid != file.st_uid || temporary.st_gid != file.st_gid)) {
        like_the_file = fchown(descriptor, file.st_uid, file.st_gid) == 0;
    }
    like_the_file = like_the_file && fchmod(descriptor, file.st_mode & 07777) == 0;
    if (!like_the_file) {
        // The replacement would change who may read or write the file: written in place.
        close(descriptor);
        return std::make_unique<in_place_output>(target, bytes, true, true);
    }
    if (!fill_temporary(descriptor, bytes, error)) {
        close(target);
        result = failed(error);
        return nullptr;  // the temporary is removed, the file is as it was
    }
    output->fall_back_to(target);
    return output;
}

// Opens a name that leads into /proc, as it stands, for writing in place.
std::unique_ptr<prepared_output> prepare_process_file(const std::string& name,
                                                      std::string_view bytes,
                                                      output_result& result) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        result = refused(errno);
        return nullptr;
    }
    return std::make_unique<in_place_output>(descriptor, bytes, false, true);
}

}  // namespace

namespace output_policy {

std::unique_ptr<prepared_output> prepare_output(std::string_view utf8_name, std::string_view bytes,
                                                output_result& result) {
    const std::string name(utf8_name);
    if (name.empty()) {
        result = refused(ENOENT);
        return nullptr;
    }
    switch (standard_stream_named(name)) {
        case standard_stream::output:
            return std::make_unique<in_place_output>(STDOUT_FILENO, bytes, false, false);
        case standard_stream::error:
            return std::make_unique<in_place_output>(STDERR_FILENO, bytes, false, false);
        case standard_stream::none:
            break;
    }
    // Follows symbolic links to the name that will hold the bytes.
    std::string target = name;
    struct stat file {};
    for (int hops = 0;; ++hops) {
        if (lstat(target.c_str(), &file) != 0) {
            if (errno == ENOENT) return prepare_new_file(target, bytes, result);
            result = refused(errno);
            return nullptr;
        }
        if (!S_ISLNK(file.st_mode)) break;
        if (hops == MAX_LINK_HOPS || system_refuses_to_follow(target, file)) {
            result = refused(hops == MAX_LINK_HOPS ? ELOOP : EACCES);
            return nullptr;
        }
        if (in_process_file_system(target)) return prepare_process_file(name, bytes, result);
        if (!read_link(target, file, target)) {
            result = refused(errno);
            return nullptr;
        }
    }
    if (S_ISDIR(file.st_mode)) {
        result = refused(EISDIR);
        return nullptr;
    }
    const bool regular = S_ISREG(file.st_mode);
    const int descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC | (regular ? 0 : O_TRUNC));
    if (descriptor < 0) {
        result = refused(errno);
        return nullptr;
    }
    struct stat opened {};
    if (!regular || fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // No regular file, or replaced by something else since: written in place, as such a
        // thing is.
        return std::make_unique<in_place_output>(descriptor, bytes, false, true);
    }
    return prepare_existing_file(target, descriptor, opened, bytes, result);
}

}  // namespace output_policy
}  // namespace curvfit
