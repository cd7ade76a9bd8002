// SPDX-License-Identifier: MIT
// Fuzzes the number syntax: any token converts to a finite double that is zero or at least
// 1e-306 in magnitude and carries a leading minus sign's sign; and where the token's number
// has at most 18 significant digits and lies well inside the range, the value is what strtod
// gives for that number's text.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/number_syntax.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view token(reinterpret_cast<const char*>(bytes), size);
    const double value = curvfit::convert_number(token);
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(value == 0.0 || std::fabs(value) >= 1e-306 * (1.0 - 1e-15));
    if (!token.empty() && token[0] == '-') FUZZ_CHECK(std::signbit(value));
    if (token.empty() || (token[0] != '-')) FUZZ_CHECK(!std::signbit(value));

    // The number's text by the syntax's rules, found independently of the scanner.
    std::size_t i = 0;
    std::string number;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) number += token[i++];
    bool point = false;
    int digits = 0;
    int significant = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number += c;
            ++digits;
            if (significant > 0 || c != '0') ++significant;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (digits == 0) {
        FUZZ_CHECK(value == 0.0);
        return 0;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) exponent += token[j++];
        int exponent_digits = 0;
        for (; j < token.size() && std::isdigit(static_cast<unsigned char>(token[j])); ++j) {
            exponent += token[j];
            ++exponent_digits;
        }
        if (exponent_digits > 4) return 0;  // the cap's territory
        if (exponent_digits > 0) number += exponent;
    }
    if (significant > 18) return 0;
    const double reference = std::strtod(number.c_str(), nullptr);
    if (reference == 0.0 || std::fabs(reference) > 1e306 || std::fabs(reference) < 1e-305) {
        return 0;  // the clamps decide there, on the exact decimal value
    }
    FUZZ_CHECK(value == reference);
    return 0;
}
