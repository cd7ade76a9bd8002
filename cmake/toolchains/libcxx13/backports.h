// SPDX-License-Identifier: MIT
// What the C++20 library of Debian's emscripten (libc++ 13) lacks and curvfit uses, given to
// every source of the WebAssembly build (em++ -include): std::bit_cast, and std::to_chars and
// std::from_chars for doubles, with the characters and values the standard's functions give
// (double_chars.h says which). Each part steps aside where the library has its own.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION)

#include <type_traits>

#if _LIBCPP_VERSION < 14000
#include "double_chars.h"
#endif

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if _LIBCPP_VERSION < 14000
// The double conversions, compiled once in double_chars.cpp (which every program of the build
// links), so that the libraries they are written on stay out of every other source.
inline to_chars_result to_chars(char* first, char* last, double value) {
    return libcxx13_backports::to_chars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    return libcxx13_backports::to_chars(first, last, value, format, precision);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return libcxx13_backports::from_chars(first, last, value);
}
#endif

}  // namespace std

#endif
