// SPDX-License-Identifier: MIT
// The files the output policy makes on POSIX systems, and the signals that must not leave
// them behind.
#include "platform/made_file_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/output_policy.h"

namespace curvfit::output_policy {
namespace {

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

// Whether a SIGXFSZ is the kernel's answer to a write past the file size limit, which it sends
// as from the writing process itself, rather than one another process sent with kill.
bool from_the_size_limit(int signal_number, const siginfo_t* info) {
    return signal_number == SIGXFSZ && writing.load() && info != nullptr &&
           info->si_code == SI_USER && info->si_pid == getpid();
}

extern "C" void remove_made_files_and_end(int signal_number, siginfo_t* info, void*) {
    if (from_the_size_limit(signal_number, info)) return;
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
        handler.sa_sigaction = remove_made_files_and_end;
        handler.sa_flags = SA_SIGINFO;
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

}  // namespace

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

made_file_guard::~made_file_guard() {
    if (!name_.empty()) remove();
}

int made_file_guard::create(const std::string& name, mode_t mode, int& error) {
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

bool made_file_guard::rename_to(const std::string& target, int& error) {
    const signals_held held;
    if (rename(name_.c_str(), target.c_str()) != 0) {
        error = errno;
        remove_held();
        return false;
    }
    forget_held();
    return true;
}

void made_file_guard::keep() {
    const signals_held held;
    forget_held();
}

void made_file_guard::remove() {
    const signals_held held;
    remove_held();
}

void made_file_guard::remove_held() {
    unlink(name_.c_str());
    forget_held();
}

void made_file_guard::forget_held() {
    made.forget(name_.c_str());
    name_.clear();
}

}  // namespace curvfit::output_policy
