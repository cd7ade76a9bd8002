// SPDX-License-Identifier: MIT
// The links the output policy follows on POSIX systems, as the kernel would follow them.
#include "platform/links_posix.h"

#include <unistd.h>

#include <cstdio>

#include "platform/output_file.h"
#include "platform/output_policy.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace curvfit {
namespace output_policy {

// Follows symbolic links one hop at a time, so that a link in /proc is recognised before it would
// be resolved as a name. standard_stream_named walks the chain: read_link replaces an ordinary
// link by its target, a link in /proc is judged by its spelling, and the stream found is then
// confirmed by device and inode. system_refuses_to_follow answers whether Linux would decline a
// link; on other systems it and the /proc test give false.
std::string folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

#ifdef __linux__
bool in_process_file_system(const std::string& link) {
    constexpr long PROC_FILE_SYSTEM = 0x9fa0;  // PROC_SUPER_MAGIC of <linux/magic.h>
    struct statfs system {};
    const std::string folder = folder_of(link);
    // An empty folder means a bare name, which lies in the working directory. When statfs fails,
    // the link counts as outside /proc.
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 &&
           static_cast<long>(system.f_type) == PROC_FILE_SYSTEM;
}

namespace {

// Whether Linux's fs.protected_symlinks is on, as it stands now.
bool symbolic_links_protected() {
    std::FILE* setting = std::fopen("/proc/sys/fs/protected_symlinks", "re");
    if (setting == nullptr) return false;
    const int value = std::fgetc(setting);
    std::fclose(setting);
    // The first character decides: "0" is off, any other digit is on.
    return value != EOF && value != '0';
}

}  // namespace

bool system_refuses_to_follow(const std::string& link, const struct stat& link_status) {
    const std::string folder = folder_of(link);
    struct stat holder {};
    if (stat(folder.empty() ? "." : folder.c_str(), &holder) != 0) return false;
    // Both bits are needed: a folder of mode 1777 goes on to the owner test, while 0777 or 1755
    // ends here.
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

bool read_link(const std::string& link, const struct stat& link_status, std::string& target) {
    for (;;) {
        const std::size_t size =
            static_cast<std::size_t>(link_status.st_size > 0 ? link_status.st_size : 255) + 1;
        std::string text(size, '\0');
        const ssize_t length = readlink(link.c_str(), text.data(), text.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) == text.size()) continue;  // grew meanwhile: again
        text.resize(static_cast<std::size_t>(length));
        // A relative target is read from the link's folder, so "a/b" leading to "c" gives "a/c".
        // target may be the same string as link, since the new name is built before it is
        // assigned.
        target = text.starts_with('/') ? text : folder_of(link) + text;
        return true;
    }
}

}  // namespace output_policy

using output_policy::folder_of;
using output_policy::in_process_file_system;
using output_policy::MAX_LINK_HOPS;
using output_policy::read_link;

namespace {

// The standard stream a link in /proc stands for: ".../fd/1" or ".../fd/2".
standard_stream stream_of_process_link(const std::string& link) {
    const std::string folder = folder_of(link);
    // Any folder ending in "/fd/" matches, another process's included; the caller's identity check
    // rules those out.
    if (folder.size() < 4 || folder.compare(folder.size() - 4, 4, "/fd/") != 0) {
        return standard_stream::none;
    }
    const std::string number = link.substr(folder.size());
    if (number == "1") return standard_stream::output;
    if (number == "2") return standard_stream::error;
    return standard_stream::none;
}

}  // namespace

standard_stream standard_stream_named(std::string_view utf8_name) {
    const std::string name(utf8_name);
    std::string target = name;
    standard_stream stream = standard_stream::none;
    // /dev/stdout leading to /proc/self/fd/1 takes two passes: the first reads the link, the
    // second finds it in /proc and sets output. A name that is no link returns none on the first.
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
    // When the hops ran out, stream is none and the test below returns before this descriptor is
    // used.
    const int descriptor = stream == standard_stream::output ? STDOUT_FILENO : STDERR_FILENO;
    if (stream == standard_stream::none || stat(name.c_str(), &named) != 0 ||
        fstat(descriptor, &open_file) != 0 || named.st_dev != open_file.st_dev ||
        named.st_ino != open_file.st_ino) {
        return standard_stream::none;
    }
    return stream;
}

}  // namespace curvfit
