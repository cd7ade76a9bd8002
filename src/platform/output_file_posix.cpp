// SPDX-License-Identifier: MIT
// The output policy on POSIX systems: a temporary file beside the target, renamed over it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/output_file.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace curvfit {
namespace {

// As many symbolic links in a row as Linux follows before it says ELOOP.
constexpr int MAX_LINK_HOPS = 40;
// Names tried for a temporary file before giving up: each is new with near certainty.
constexpr int TEMPORARY_TRIES = 100;
// The most bytes one write call is asked for: below every system's limit for a single write.
constexpr std::size_t WRITE_CHUNK = std::size_t{1} << 30;

// The signals that end a run and find a temporary file to remove first.
constexpr int GUARDED_SIGNALS[] = {SIGHUP, SIGINT, SIGTERM, SIGXFSZ};

// The file this run made and has not yet renamed into place, for the signal handler.
std::atomic<const char*> made_file{nullptr};

extern "C" void remove_made_file_and_end(int signal_number) {
    const char* name = made_file.load();
    if (name != nullptr) unlink(name);
    signal(signal_number, SIG_DFL);
    raise(signal_number);  // delivered, with the default action, once this handler returns
}

void install_handlers_once() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal_number : GUARDED_SIGNALS) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0) continue;
        // A signal the caller ignores stays ignored, one it handles stays its own.
        if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO) != 0) continue;
        struct sigaction handler {};
        handler.sa_handler = remove_made_file_and_end;
        sigemptyset(&handler.sa_mask);
        sigaction(signal_number, &handler, nullptr);
    }
}

// Holds the guarded signals back while in scope, so that a file is made and recorded, or
// renamed and forgotten, in one step as the handler sees it.
class signals_held {
  public:
    signals_held() {
        sigset_t guarded;
        sigemptyset(&guarded);
        for (const int signal_number : GUARDED_SIGNALS) sigaddset(&guarded, signal_number);
        pthread_sigmask(SIG_BLOCK, &guarded, &previous_);
    }
    ~signals_held() {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

  private:
    sigset_t previous_;
};

std::string reason_of(int error) {
    return std::generic_category().message(error);
}

output_result refused(int error) {
    return {output_outcome::refused, reason_of(error)};
}

output_result failed(int error) {
    return {output_outcome::failed, reason_of(error)};
}

// The folder part of a name with its final slash ("a/b" -> "a/"), empty for a bare name.
std::string folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool write_all(int descriptor, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const std::size_t chunk = bytes.size() < WRITE_CHUNK ? bytes.size() : WRITE_CHUNK;
        const ssize_t count = write(descriptor, bytes.data(), chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Closes the descriptor; a failed close (a delayed write error) is a failed write.
bool close_checked(int descriptor, int& error) {
    if (close(descriptor) == 0 || errno == EINTR) return true;
    error = errno;
    return false;
}

// A file this run made, which is removed again unless kept: by the destructor, or by the
// signal handler if the run is ended first.
class made_file_guard {
  public:
    made_file_guard() = default;
    made_file_guard(const made_file_guard&) = delete;
    made_file_guard& operator=(const made_file_guard&) = delete;
    ~made_file_guard() {
        if (!name_.empty()) remove();
    }
    // Opens a new file of that name, which must not exist, and records it.
    int create(const std::string& name, mode_t mode, int& error) {
        install_handlers_once();
        name_ = name;
        const signals_held held;
        const int descriptor = open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0) {
            error = errno;
            name_.clear();
        } else {
            made_file.store(name_.c_str());
        }
        return descriptor;
    }
    // Renames the file to target; either way this guard no longer holds it.
    bool rename_to(const std::string& target, int& error) {
        const signals_held held;
        if (rename(name_.c_str(), target.c_str()) != 0) {
            error = errno;
            remove_held();
            return false;
        }
        forget_held();
        return true;
    }
    // Keeps the file where it is.
    void keep() {
        const signals_held held;
        forget_held();
    }
    void remove() {
        const signals_held held;
        remove_held();
    }

  private:
    void remove_held() {
        unlink(name_.c_str());
        forget_held();
    }
    void forget_held() {
        made_file.store(nullptr);
        name_.clear();
    }
    std::string name_;
};

// A new temporary file in the folder given (a folder part as folder_of gives it).
int create_temporary(const std::string& folder, mode_t mode, made_file_guard& guard, int& error) {
    static std::uint64_t serial = 0;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::uint64_t tag =
            (now ^ (static_cast<std::uint64_t>(getpid()) << 40) ^ (serial++ * 0x9E3779B97F4A7C15u));
        std::string name = folder + ".curvfit-";
        for (int digit = 0; digit < 12; ++digit)
            name += "0123456789abcdef"[(tag >> (4 * digit)) & 15];
        name += ".tmp";
        const int descriptor = guard.create(name, mode, error);
        if (descriptor >= 0 || error != EEXIST) return descriptor;
    }
    return -1;
}

// Empties the open file and writes the bytes into it.
output_result write_in_place(int descriptor, std::string_view bytes, bool empty_first) {
    int error = 0;
    bool written = true;
    if (empty_first && ftruncate(descriptor, 0) != 0) {
        error = errno;
        written = false;
    }
    written = written && write_all(descriptor, bytes, error);
    const bool closed = close_checked(descriptor, error);
    return written && closed ? output_result{output_outcome::written, {}} : failed(error);
}

// A name that does not exist yet: made under a temporary name and renamed into place, or,
// where the folder takes no temporary file, made under its own name.
output_result write_new_file(const std::string& name, std::string_view bytes) {
    made_file_guard made;
    int error = 0;
    int descriptor = create_temporary(folder_of(name), 0666, made, error);
    const bool temporary = descriptor >= 0;
    if (!temporary) {
        descriptor = made.create(name, 0666, error);
        if (descriptor < 0) return refused(error);
    }
    const bool written = write_all(descriptor, bytes, error);
    if (!close_checked(descriptor, error) || !written) return failed(error);
    if (!temporary) {
        made.keep();
        return {output_outcome::written, {}};
    }
    if (!made.rename_to(name, error)) return failed(error);
    return {output_outcome::written, {}};
}

// An existing regular file, opened for writing (which shows the user may write it).
output_result write_existing_file(const std::string& name, int target, const struct stat& file,
                                  std::string_view bytes) {
    if (file.st_nlink > 1) return write_in_place(target, bytes, true);
    made_file_guard made;
    int error = 0;
    const int descriptor = create_temporary(folder_of(name), 0600, made, error);
    if (descriptor < 0) return write_in_place(target, bytes, true);
    struct stat temporary {};
    bool like_the_file = fstat(descriptor, &temporary) == 0;
    if (like_the_file && (temporary.st_uid != file.st_uid || temporary.st_gid != file.st_gid)) {
        like_the_file = fchown(descriptor, file.st_uid, file.st_gid) == 0;
    }
    like_the_file = like_the_file && fchmod(descriptor, file.st_mode & 07777) == 0;
    if (!like_the_file) {
        // The replacement would change who may read or write the file: write it in place.
        close(descriptor);
        made.remove();
        return write_in_place(target, bytes, true);
    }
    const bool written = write_all(descriptor, bytes, error);
    if (!close_checked(descriptor, error) || !written) {
        close(target);
        return failed(error);  // the guard removes the temporary; the file is as it was
    }
    if (!made.rename_to(name, error)) return write_in_place(target, bytes, true);
    close(target);
    return {output_outcome::written, {}};
}

#ifdef __linux__
// Whether the folder of the link given lies in /proc, whose links (/proc/self/fd/1, which
// /dev/stdout leads to) stand for open files rather than for names.
bool in_process_file_system(const std::string& link) {
    constexpr long PROC_FILE_SYSTEM = 0x9fa0;  // PROC_SUPER_MAGIC of <linux/magic.h>
    struct statfs system {};
    const std::string folder = folder_of(link);
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 &&
           static_cast<long>(system.f_type) == PROC_FILE_SYSTEM;
}
#else
bool in_process_file_system(const std::string&) {
    return false;
}
#endif

// Opens a name that is no regular file, as it stands, for writing in place.
output_result write_other_file(const std::string& name, std::string_view bytes, int flags) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
    if (descriptor < 0) return refused(errno);
    return write_in_place(descriptor, bytes, false);
}

}  // namespace

output_result write_output_file(std::string_view utf8_name, std::string_view bytes) {
    const std::string name(utf8_name);
    // Follows symbolic links to the name that will hold the bytes.
    std::string target = name;
    struct stat file {};
    for (int hops = 0;; ++hops) {
        if (lstat(target.c_str(), &file) != 0) {
            if (errno == ENOENT) return write_new_file(target, bytes);
            return refused(errno);
        }
        if (!S_ISLNK(file.st_mode)) break;
        if (hops == MAX_LINK_HOPS) return refused(ELOOP);
        if (in_process_file_system(target)) return write_other_file(name, bytes, O_CREAT | O_TRUNC);
        std::string link(static_cast<std::size_t>(file.st_size > 0 ? file.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return refused(errno);
        if (static_cast<std::size_t>(length) == link.size()) continue;  // grew meanwhile: again
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : folder_of(target) + link;
    }
    if (S_ISDIR(file.st_mode)) return refused(EISDIR);
    if (!S_ISREG(file.st_mode)) return write_other_file(target, bytes, O_TRUNC);
    const int descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return refused(errno);
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // Replaced by something else since: written in place, as such a thing is.
        return write_in_place(descriptor, bytes, false);
    }
    return write_existing_file(target, descriptor, opened, bytes);
}

}  // namespace curvfit
