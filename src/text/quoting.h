// SPDX-License-Identifier: MIT
// Text found in the user's files, quoted in a message of one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace curvfit {

// Bytes of found text quoted in a message: enough to recognise it.
inline constexpr std::size_t LONGEST_QUOTE = 40;

// The text in double quotes, each control byte (below 0x20, and 0x7F) as '?', cut after
// LONGEST_QUOTE bytes and then "..." inside the quotes: "x,y", "a long header line...". (Not
// named quoted, which a call with a std::string could find in std as std::quoted.)
std::string quoted_text(std::string_view text);

// The same for text of which only its start is at hand, whole_length bytes in all: "..."
// after the start when the whole text is longer than LONGEST_QUOTE.
std::string quoted_text(std::string_view start, std::size_t whole_length);

}  // namespace curvfit
