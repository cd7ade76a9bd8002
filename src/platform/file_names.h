// SPDX-License-Identifier: MIT
// File names as the program takes them on every platform: UTF-8 bytes, opened by the system's
// own name for them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace curvfit {

// The name the system opens for a file named in UTF-8. On POSIX systems the same bytes, any
// bytes. On Windows the same characters as UTF-16, so that any Unicode name opens; a name whose
// full path reaches the 260 characters of older Windows' limit is given as its full path in the
// \\?\ form that has no such limit. A name that is not UTF-8 gives an empty path, which no file
// has, so opening it fails.
std::filesystem::path file_path(std::string_view utf8_name);

// Whether the two names are one existing regular file, whatever their spelling: the same file
// by identity (its folder entry, a link to it, a hard link), not by comparing names. Anything
// else, a device such as /dev/null named twice included, is no same file: reading it loses
// nothing a write could destroy.
bool is_same_file(std::string_view utf8_name, std::string_view other_utf8_name);

// Whether two names of files still to be written would be one file: one existing file by
// identity, or, where they do not both exist, the same full name once the folders and links
// of each are resolved ("x.r", "./x.r", "sub/../x.r", a link to x.r that does not exist yet;
// letter case is ignored on Windows).
bool is_same_output(std::string_view utf8_name, std::string_view other_utf8_name);

// UTF-16 text, as Windows hands over the command line, in UTF-8. A lone surrogate, which has no
// UTF-8 form, becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace curvfit
