// SPDX-License-Identifier: MIT
// File names as the program takes them on every platform: UTF-8 bytes, opened by the system's
// own name for them.
#include "platform/file_names.h"

#include <system_error>

#include "text/utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace curvfit {

namespace fs = std::filesystem;

fs::path file_path(std::string_view utf8_name) {
#ifdef _WIN32
    // Older Windows refuse a full path of MAX_PATH (260) characters or more unless it is
    // written \\?\C:\..., which must be absolute, with backslashes and no "." or ".." steps: what
    // fs::absolute gives. Shorter names stay as given, so that Windows treats them as it treats
    // any name (the reserved names NUL, AUX, ... included).
    constexpr std::size_t windows_path_limit = 260;
    try {
        const fs::path name(std::u8string(utf8_name.begin(), utf8_name.end()));
        std::error_code error;
        const fs::path full = fs::absolute(name, error);
        const std::wstring& spelled = full.native();
        if (error || spelled.size() < windows_path_limit || spelled.starts_with(LR"(\\?\)") ||
            spelled.starts_with(LR"(\\.\)"))
            return name;
        // A share, \\server\share\..., is written \\?\UNC\server\share\....
        if (spelled.starts_with(LR"(\\)")) return fs::path(LR"(\\?\UNC\)" + spelled.substr(2));
        return fs::path(LR"(\\?\)" + spelled);
    } catch (const std::exception&) {
        return {};
    }
#else
    return fs::path(utf8_name);
#endif
}

bool is_same_file(std::string_view utf8_name, std::string_view other_utf8_name) {
    const fs::path one = file_path(utf8_name);
    const fs::path other = file_path(other_utf8_name);
    std::error_code error;
    if (!fs::is_regular_file(one, error) || !fs::is_regular_file(other, error)) return false;
    return fs::equivalent(one, other, error) && !error;
}

namespace {

// The full name that a write to the name reaches: every symbolic link followed, also one
// that leads to no file yet, and the folders resolved. Empty when it cannot be told.
fs::path final_target(fs::path name) {
    // As many links in a row as Linux follows before it gives up.
    constexpr int MOST_LINKS = 40;
    std::error_code error;
    for (int hops = 0; hops < MOST_LINKS; ++hops) {
        // The folders first, so that a relative link is read from where it stands.
        name = fs::weakly_canonical(fs::absolute(name, error), error);
        if (error) return {};
        if (!fs::is_symlink(fs::symlink_status(name, error))) return name;
        const fs::path link = fs::read_symlink(name, error);
        if (error) return {};
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    return {};
}

}  // namespace

bool is_same_output(std::string_view utf8_name, std::string_view other_utf8_name) {
    const fs::path one = file_path(utf8_name);
    const fs::path other = file_path(other_utf8_name);
    std::error_code error;
    if (fs::equivalent(one, other, error) && !error) return true;
    const fs::path one_full = final_target(one);
    const fs::path other_full = final_target(other);
    if (one_full.empty() || other_full.empty()) return false;
#ifdef _WIN32
    const std::wstring& a = one_full.native();
    const std::wstring& b = other_full.native();
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
#else
    return one_full == other_full;
#endif
}

std::string utf8_from_utf16(std::u16string_view text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDFFF) {
            const bool pair = code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                              text[i + 1] <= 0xDFFF;
            if (pair) {
                code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
            } else {
                code = REPLACEMENT_CHARACTER;
            }
        }
        append_utf8(utf8, code);
    }
    return utf8;
}

}  // namespace curvfit
