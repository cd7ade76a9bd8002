// SPDX-License-Identifier: MIT
// The output policy's system calls on POSIX systems: a temporary file beside the target,
// renamed over it, and the signals that must not leave it behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/output_file.h"
#include "platform/output_policy.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace curvfit {
namespace {

using namespace output_policy;

// The signals whose default action ends the process (SIGKILL and SIGSTOP cannot be caught),
// which find the temporary files to remove first.
constexpr int GUARDED_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

made_files<char> made;
// Set while the policy writes a file: a file size limit then fails the write (EFBIG) rather
// than ending the process.
std::atomic<bool> writing{false};

extern "C" void remove_made_files_and_end(int signal_number) {
    if (signal_number == SIGXFSZ && writing.load()) return;
    made.remove_all([](const char* name) { unlink(name); });
    signal(signal_number, SIG_DFL);
    raise(signal_number);  // delivered, with the default action, once this handler returns
}

// Every signal guarded, real-time ones included (their default action ends the process too).
template <typename Each>
void for_each_guarded_signal(Each each) {
    for (const int signal_number : GUARDED_SIGNALS) each(signal_number);
#ifdef SIGRTMIN
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        each(signal_number);
#endif
}

void install_handlers_once() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for_each_guarded_signal([](int signal_number) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0) return;
        // A signal the caller ignores stays ignored, one it handles stays its own.
        if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO) != 0) return;
        struct sigaction handler {};
        handler.sa_handler = remove_made_files_and_end;
        sigemptyset(&handler.sa_mask);
        sigaction(signal_number, &handler, nullptr);
    });
}

// Holds the guarded signals back while in scope, so that a file is made and recorded, or
// renamed and forgotten, in one step as the handler sees it.
class signals_held {
  public:
    signals_held() {
        sigset_t guarded;
        sigemptyset(&guarded);
        for_each_guarded_signal([&guarded](int signal_number) {
            // The errors of the program itself cannot wait: they are never held back.
            if (signal_number != SIGSEGV && signal_number != SIGBUS && signal_number != SIGILL &&
                signal_number != SIGFPE)
                sigaddset(&guarded, signal_number);
        });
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
    writing.store(true);
    while (!bytes.empty()) {
        const std::size_t chunk = bytes.size() < WRITE_CHUNK ? bytes.size() : WRITE_CHUNK;
        const ssize_t count = write(descriptor, bytes.data(), chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            error = errno;
            writing.store(false);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    writing.store(false);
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
        } else if (!made.record(name_.c_str())) {
            // More files at once than the handler can know of: this one is not made.
            close(descriptor);
            remove_held();
            error = EMFILE;
            return -1;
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
        made.forget(name_.c_str());
        name_.clear();
    }
    std::string name_;
};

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

// Whether Linux's fs.protected_symlinks is on, as it stands now.
bool symbolic_links_protected() {
    std::FILE* setting = std::fopen("/proc/sys/fs/protected_symlinks", "re");
    if (setting == nullptr) return false;
    const int value = std::fgetc(setting);
    std::fclose(setting);
    return value != EOF && value != '0';
}

// Whether the kernel would refuse to follow the link for this user: a link in a sticky
// folder that anyone may write, owned by neither the user nor the folder's owner.
bool system_refuses_to_follow(const std::string& link, const struct stat& link_status) {
    const std::string folder = folder_of(link);
    struct stat holder {};
    if (stat(folder.empty() ? "." : folder.c_str(), &holder) != 0) return false;
    if ((holder.st_mode & S_ISVTX) == 0 || (holder.st_mode & S_IWOTH) == 0) return false;
    const uid_t user = geteuid();
    if (link_status.st_uid == user || link_status.st_uid == holder.st_uid) return false;
    return symbolic_links_protected();
}
#else
bool in_process_file_system(const std::string&) {
    return false;
}

bool system_refuses_to_follow(const std::string&, const struct stat&) {
    return false;
}
#endif

// The name the link leads to, read relative to the link's folder; false when it cannot be
// read.
bool read_link(const std::string& link, const struct stat& link_status, std::string& target) {
    for (;;) {
        const std::size_t size =
            static_cast<std::size_t>(link_status.st_size > 0 ? link_status.st_size : 255) + 1;
        std::string text(size, '\0');
        const ssize_t length = readlink(link.c_str(), text.data(), text.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) == text.size()) continue;  // grew meanwhile: again
        text.resize(static_cast<std::size_t>(length));
        target = text.starts_with('/') ? text : folder_of(link) + text;
        return true;
    }
}

// The standard stream a link in /proc stands for: ".../fd/1" or ".../fd/2".
standard_stream stream_of_process_link(const std::string& link) {
    const std::string folder = folder_of(link);
    if (folder.size() < 4 || folder.compare(folder.size() - 4, 4, "/fd/") != 0) {
        return standard_stream::none;
    }
    const std::string number = link.substr(folder.size());
    if (number == "1") return standard_stream::output;
    if (number == "2") return standard_stream::error;
    return standard_stream::none;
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

standard_stream standard_stream_named(std::string_view utf8_name) {
    const std::string name(utf8_name);
    std::string target = name;
    standard_stream stream = standard_stream::none;
    for (int hops = 0; hops < MAX_LINK_HOPS && stream == standard_stream::none; ++hops) {
        struct stat link {};
        if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return stream;
        if (in_process_file_system(target)) {
            stream = stream_of_process_link(target);
            if (stream == standard_stream::none) return stream;
        } else if (!read_link(target, link, target)) {
            return stream;
        }
    }
    // The link must stand for this process's own stream, not another's.
    struct stat named {};
    struct stat open_file {};
    const int descriptor = stream == standard_stream::output ? STDOUT_FILENO : STDERR_FILENO;
    if (stream == standard_stream::none || stat(name.c_str(), &named) != 0 ||
        fstat(descriptor, &open_file) != 0 || named.st_dev != open_file.st_dev ||
        named.st_ino != open_file.st_ino) {
        return standard_stream::none;
    }
    return stream;
}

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
