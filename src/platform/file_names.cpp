// SPDX-License-Identifier: MIT
// File names as the program takes them on every platform: UTF-8 bytes, opened by the system's
// own name for them.
#include "platform/file_names.h"

#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <vector>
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
    std::error_code error;
    return fs::equivalent(file_path(utf8_name), file_path(other_utf8_name), error) && !error;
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
                code = 0xFFFD;
            }
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

#ifdef _WIN32
int run_with_utf8_arguments(int argc, wchar_t* wide_argv[],
                            int (*program)(int argc, const char* const* argv)) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view wide = wide_argv[i];
        args.push_back(utf8_from_utf16(std::u16string(wide.begin(), wide.end())));
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return program(argc, argv.data());
}
#endif

}  // namespace curvfit
