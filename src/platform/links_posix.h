// SPDX-License-Identifier: MIT
// The links the output policy follows on POSIX systems, as the kernel would follow them: the
// protection of sticky folders, and the links in /proc that stand for open files.
#pragma once

#include <sys/stat.h>

#include <string>

namespace curvfit::output_policy {

// The folder part of a name with its final slash ("a/b" -> "a/"), empty for a bare name.
std::string folder_of(const std::string& name);

// Whether the folder of the link given lies in /proc (Linux), whose links (/proc/self/fd/1,
// which /dev/stdout leads to) stand for open files rather than for names.
bool in_process_file_system(const std::string& link);

// Whether the kernel would refuse to follow the link for this user (Linux's
// fs.protected_symlinks, read as it stands now): a link in a sticky folder that anyone may
// write, owned by neither the user nor the folder's owner.
bool system_refuses_to_follow(const std::string& link, const struct stat& link_status);

// The name the link leads to, read relative to the link's folder; false, with errno set,
// when it cannot be read.
bool read_link(const std::string& link, const struct stat& link_status, std::string& target);

}  // namespace curvfit::output_policy
