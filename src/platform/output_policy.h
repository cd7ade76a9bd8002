// SPDX-License-Identifier: MIT
// The output policy's common part, which each system's calls (output_file_posix.cpp,
// output_file_windows.cpp) build on: how a set of outputs is committed, the temporary files'
// names, and the record of the files a run made for the handler that ends a run.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace curvfit::output_policy {

// As many symbolic links in a row as Linux follows before it says ELOOP.
inline constexpr int MAX_LINK_HOPS = 40;
// Names tried for a temporary file before giving up: each is new with near certainty.
inline constexpr int TEMPORARY_TRIES = 100;
// The most bytes one write call is asked for: below every system's limit for a single write.
inline constexpr std::size_t WRITE_CHUNK = std::size_t{1} << 30;
// The most temporary files a run holds at once: one per output of a set, with room to spare.
inline constexpr std::size_t MAX_MADE_FILES = 8;

// A name for a new temporary file, without its folder: ".curvfit-", 12 hexadecimal digits of
// the time, the process and a count of the names this run has asked for, ".tmp". Every call
// gives another name, unlike any other run's with near certainty.
std::string temporary_name(std::uint64_t process_id);

// The files this run made and has not yet put in place, as the handler that ends a run sees
// them: a fixed table of pointers, which the handler may read at any moment.
template <typename Char>
class made_files {
  public:
    // Records the name, which must stay valid until forgotten; false when the table is full.
    bool record(const Char* name) {
        for (std::atomic<const Char*>& slot : slots_) {
            const Char* empty = nullptr;
            if (slot.compare_exchange_strong(empty, name)) return true;
        }
        return false;
    }
    void forget(const Char* name) {
        for (std::atomic<const Char*>& slot : slots_) {
            const Char* held = name;
            slot.compare_exchange_strong(held, nullptr);
        }
    }
    // Calls remove on every name recorded: from a signal or console handler.
    template <typename Remove>
    void remove_all(Remove remove) {
        for (std::atomic<const Char*>& slot : slots_) {
            const Char* name = slot.load();
            if (name != nullptr) remove(name);
        }
    }

  private:
    std::array<std::atomic<const Char*>, MAX_MADE_FILES> slots_{};
};

// One output of a set, as a system prepares it: its bytes already written whole to a
// temporary file, or, for an output that goes in place, the file opened and waiting.
class prepared_output {
  public:
    prepared_output() = default;
    prepared_output(const prepared_output&) = delete;
    prepared_output& operator=(const prepared_output&) = delete;
    // A temporary file not put in place is removed; an open file is closed.
    virtual ~prepared_output() = default;
    // Whether committing writes the bytes into the file itself, which cannot be undone.
    virtual bool in_place() const = 0;
    // Writes the bytes in place, or puts the temporary file in place of the name.
    virtual output_result commit() = 0;
};

// Prepares the output: null, with the refusal or failure in result, when it cannot be. Each
// system defines it.
std::unique_ptr<prepared_output> prepare_output(std::string_view utf8_name, std::string_view bytes,
                                                output_result& result);

inline output_result written() {
    return {output_outcome::written, {}};
}

}  // namespace curvfit::output_policy
