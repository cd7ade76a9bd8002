// SPDX-License-Identifier: MIT
// What the tests of the WebAssembly build's double conversions share: the record of where they
// differ from the C++ library's, a double written so that it says which one it is, and the
// generators of doubles and exponents both tests draw on.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace double_chars_cases {

// The cases where the two libraries differ, the first few written out for the failure message.
class differences {
  public:
    void add(const std::string& group, const std::string& text) {
        if (count_ < 10) shown_ += group + ": " + text + "\n";
        ++count_;
    }
    int count() const {
        return count_;
    }
    const std::string& shown() const {
        return shown_;
    }

  private:
    int count_ = 0;
    std::string shown_;
};

// A double as its bits and its hexadecimal value, which say exactly which double it is.
inline std::string exactly(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%016llx (%a)",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)), value);
    return text;
}

// Any 64 bits: every exponent alike, so subnormals, infinities and NaNs among them.
inline std::vector<double> random_bit_patterns(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(std::bit_cast<double>(random()));
    return values;
}

// Appends an exponent: its letter (and sign, if any), then the signed value.
inline void append_exponent(std::string& text, const char* letter, long long exponent) {
    text += letter;
    text += std::to_string(exponent);
}

}  // namespace double_chars_cases
