// SPDX-License-Identifier: MIT
// Every text curvfit prints, but the data file's refusals (data/refusals.h), which curvfit-scan
// shares. Each is given without the MS-DOS line ends the console gets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace curvfit::curvfit_messages {

// Neither of the two forms: the usage line, then the argument count (program included).
std::string usage_message(int argument_count);

std::string report_is_data_message(std::string_view report_name);

// The report file could not be made: an empty line first, and no line end of its own.
std::string cannot_write_message(std::string_view report_name);

std::string not_converged_message(std::uint32_t iteration_count);

inline constexpr std::string_view OUT_OF_MEMORY_MESSAGE = "Out of memory";

}  // namespace curvfit::curvfit_messages
