// SPDX-License-Identifier: MIT
// Files of the end-to-end tests: whole files as bytes, and a scratch folder per test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace curvfit::testing {

// Whether this run rewrites the expected files from what the programs write today
// (CURVFIT_REGENERATE=1). A test that rewrote its files compared nothing: it reports itself
// skipped, never passed.
inline bool regenerating() {
    const char* value = std::getenv("CURVFIT_REGENERATE");
    return value != nullptr && *value != '\0';
}

// The file's bytes, or nothing when it cannot be read.
inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// A new empty folder under the system's temporary folder, removed with all it holds.
class temporary_folder {
  public:
    temporary_folder() {
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("curvfit-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~temporary_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
    const std::filesystem::path& path() const {
        return path_;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace curvfit::testing
