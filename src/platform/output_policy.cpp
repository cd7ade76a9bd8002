// SPDX-License-Identifier: MIT
// The output policy's common part: a set of outputs prepared whole, then committed, and the
// temporary files' names.
#include "platform/output_policy.h"

#include <chrono>
#include <vector>

namespace curvfit {

namespace output_policy {

std::string temporary_name(std::uint64_t process_id) {
    static std::uint64_t serial = 0;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t tag = now ^ (process_id << 40) ^ (serial++ * 0x9E3779B97F4A7C15u);
    std::string name = ".curvfit-";
    for (int digit = 0; digit < 12; ++digit) name += "0123456789abcdef"[(tag >> (4 * digit)) & 15];
    name += ".tmp";
    return name;
}

}  // namespace output_policy

output_result write_output_files(std::span<const output_request> outputs,
                                 std::size_t& failed_output) {
    using output_policy::prepared_output;
    std::vector<std::unique_ptr<prepared_output>> prepared;
    output_result result = output_policy::written();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        prepared.push_back(
            output_policy::prepare_output(outputs[i].utf8_name, outputs[i].bytes, result));
        if (prepared.back() == nullptr) {
            failed_output = i;
            return result;  // the outputs prepared so far remove their temporary files
        }
    }
    // What goes in place cannot be undone, so it goes first, while every file that a
    // temporary replaces is still as it was; the renames, which seldom fail, come last.
    for (const bool in_place : {true, false}) {
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i]->in_place() != in_place) continue;
            result = prepared[i]->commit();
            if (result.outcome != output_outcome::written) {
                failed_output = i;
                return result;
            }
        }
    }
    return result;
}

output_result write_output_file(std::string_view utf8_name, std::string_view bytes) {
    const output_request output{utf8_name, bytes};
    std::size_t failed_output = 0;
    return write_output_files({&output, 1}, failed_output);
}

}  // namespace curvfit
