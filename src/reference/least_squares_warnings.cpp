// SPDX-License-Identifier: MIT
// The least-squares fit's warnings and refusals in words.
#include "reference/least_squares_warnings.h"

#include <charconv>
#include <limits>

namespace curvfit {
namespace {

// Significant digits of the condition number in a warning: its size is what matters.
constexpr int CONDITION_DIGITS = 2;

// A negative power keeps its sign without brackets, so k = -2 gives "X^-2".
std::string power_text(int k) {
    return "X^" + std::to_string(k);
}

// Text of a condition number at two significant digits: 12345.0 becomes "1.2e+04".
std::string condition_text(double condition) {
    // The negated test is true for a NaN as well as for +infinity, since every comparison with a
    // NaN is false; a plain test for infinity would let "nan" into the sentence.
    if (!(condition < std::numeric_limits<double>::infinity())) return "infinite";
    char digits[32];
    // to_chars ignores the locale, so the decimal point is the same everywhere. Two digits with a
    // sign, a point and an exponent such as e+308 take at most 9 characters, well within the
    // buffer.
    const auto end = std::to_chars(digits, digits + sizeof digits, condition,
                                   std::chars_format::general, CONDITION_DIGITS)
                         .ptr;
    // to_chars writes no terminating null, so the string must be bounded by the returned end
    // pointer.
    return std::string(digits, end);
}

// The singular is for exactly 1; a count of 0 takes the plural, as in "0 points".
std::string count_text(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

// Nothing orders the two bounds here: the caller passes the smaller first, or the range reads
// backwards.
std::string powers_text(int min_index, int max_index) {
    if (min_index == max_index) return power_text(min_index);
    return power_text(min_index) + ".." + power_text(max_index);
}

// Each flag is tested on its own, so one fit can yield several sentences. The one about rounding
// comes between the unsettled refinement and the overflow.
std::vector<std::string> least_squares_warnings(const least_squares_result& fit) {
    std::vector<std::string> warnings;
    // A refused fit is explained by least_squares_refusal_text instead, so its flags are not read.
    if (!fit.ok) return warnings;
    const std::string powers = powers_text(fit.min_index, fit.max_index);
    if (fit.rank_deficient) {
        std::string left_out;
        int count = 0;
        // kept[j] belongs to the power min_index + j: with min_index = -1, a false kept[2] names
        // X^1. The count places the commas and later chooses between "it" and "them".
        for (int j = 0; j < fit.term_count; ++j) {
            if (fit.kept[j]) continue;
            if (count > 0) left_out += ", ";
            left_out += power_text(fit.min_index + j);
            ++count;
        }
        warnings.push_back("the powers " + powers +
                           " are dependent on these X values, exactly or to within the "
                           "precision of the arithmetic (only " +
                           std::to_string(fit.rank) + " of " + std::to_string(fit.term_count) +
                           " are independent): the least-squares fit leaves out " + left_out +
                           " and gives " + (count == 1 ? "it" : "them") + " the coefficient 0");
    }
    // Only a rank equal to the point count supports the claim that the curve meets every point: 3
    // points with 3 terms of rank 3 do, while the same fit at rank 2 gets the weaker wording,
    // which makes no statement about s or the errors.
    if (fit.no_freedom) {
        const std::string counts = count_text(fit.point_count, "point", "points") + " for " +
                                   count_text(fit.term_count, "term", "terms");
        // With absolute sigmas the standard errors come from the sigmas alone and exist.
        const char* undefined = fit.absolute_sigma
                                    ? "its residual standard deviation is undefined (the "
                                      "standard errors come from the sigmas alone)"
                                    : "its residual standard deviation and standard errors are "
                                      "undefined";
        warnings.push_back(
            fit.rank == fit.point_count
                ? counts + ": the least-squares curve passes through every point, so " + undefined
                : counts +
                      ": as many terms as points or more, so not every "
                      "power can be determined");
    }
    if (fit.ill_conditioned) {
        // Zero digits has its own wording, as "not more than about 0 digits" would be unclear.
        std::string reliable = fit.reliable_digits == 0
                                   ? "are not reliable to any digit"
                                   : "are not reliable to more than about " +
                                         count_text(fit.reliable_digits, "digit", "digits");
        warnings.push_back("the powers " + powers + " are nearly dependent on these X values " +
                           "(condition number " + condition_text(fit.condition) +
                           "): the least-squares coefficients " + reliable);
    }
    if (fit.not_converged) {
        warnings.push_back(
            "the least-squares refinement did not settle: its figures may miss the smallest sum "
            "of squares these powers can reach");
    }
    if (fit.limited_by_rounding) {
        warnings.push_back("on these X values the terms of " + powers +
                           " cancel beyond the 32 digits of the arithmetic: the least-squares "
                           "figures are limited by rounding and may miss the smallest sum of "
                           "squares these powers can reach");
    }
    if (fit.overflow) {
        warnings.push_back(
            "a least-squares coefficient is beyond the range of doubles and shows as infinite");
    }
    return warnings;
}

// The flags are tested in the same order as in least_squares_warnings and each adds one entry, so
// equal positions in the two lists describe the same condition. A new flag needs its entry at the
// same place in both.
std::vector<std::string> least_squares_short_warnings(const least_squares_result& fit) {
    std::vector<std::string> warnings;
    if (!fit.ok) return warnings;
    if (fit.rank_deficient) {
        std::string left_out;
        for (int j = 0; j < fit.term_count; ++j) {
            if (fit.kept[j]) continue;
            // An empty list marks the first power; no count is needed, since this wording is the
            // same for one power or several.
            if (!left_out.empty()) left_out += ", ";
            left_out += power_text(fit.min_index + j);
        }
        warnings.push_back(left_out + " left out: dependent on the other powers");
    }
    if (fit.no_freedom) {
        // The rank is tested first, so absolute_sigma matters only when the curve passes through
        // every point; the standard errors then still exist and only s is undefined.
        warnings.push_back(fit.rank != fit.point_count ? "as many terms as points or more"
                           : fit.absolute_sigma
                               ? "passes through every point: s undefined"
                               : "passes through every point: s and errors undefined");
    }
    if (fit.ill_conditioned) {
        warnings.push_back("nearly dependent powers (condition " + condition_text(fit.condition) +
                           "): " +
                           (fit.reliable_digits == 0
                                ? std::string("no reliable digit")
                                : "about " + count_text(fit.reliable_digits, "digit", "digits")));
    }
    if (fit.not_converged) warnings.push_back("refinement did not settle: may miss the minimum");
    if (fit.limited_by_rounding) warnings.push_back("limited by rounding: may miss the minimum");
    if (fit.overflow) warnings.push_back("a coefficient is beyond the range of doubles");
    return warnings;
}

// A count of 0 gives a full sentence, not an empty string, so the caller asks only when points
// were left out.
std::string left_out_text(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " point" : " points") +
           " with X = 0 left out, as curvfit leaves " + (count == 1 ? "it" : "them") + " out";
}

std::string least_squares_refusal_text(least_squares_refusal refusal) {
    // With no default label, a compiler that checks enum switches can report a refusal added
    // without a text.
    switch (refusal) {
        case least_squares_refusal::none:
            break;
        case least_squares_refusal::no_points:
            return "no least-squares fit: there are no points";
        case least_squares_refusal::not_finite:
            return "no least-squares fit: a value is not a finite number";
        case least_squares_refusal::zero_x_negative_power:
            return "no least-squares fit: an X is 0 and a power is negative";
        case least_squares_refusal::bad_sigma:
            return "no least-squares fit: a sigma is not a finite number above 0";
    }
    // Reached by none, and by a value outside the listed refusals.
    return "";
}

}  // namespace curvfit
