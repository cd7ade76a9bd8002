// SPDX-License-Identifier: MIT
// What the picture says in words.
#include "picture/picture_wording.h"

#include <charconv>
#include <cmath>

#include "picture/figure_text.h"
#include "picture/number_text.h"
#include "reference/least_squares_warnings.h"

namespace curvfit {
namespace {

// Marks a note that warns.
constexpr std::string_view WARNING_SIGN = "\u26a0 ";

// The fewest digits 1% of the Y range is shown in.
constexpr int LEAST_THRESHOLD_DIGITS = 2;

// The value rounded to digits significant digits, as a double.
double rounded(double value, int digits) {
    // Both sides of the comparison in threshold_text go through here, so that it judges the values
    // a reader sees and not the exact ones.
    char buffer[64];
    // In scientific form the precision counts the digits after the point, hence digits - 1:
    // 0.0018234 in 2 digits becomes "1.8e-03".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    // Starts as value because from_chars leaves it untouched on an error. The largest doubles need
    // this: about 1.7977e308 in 2 digits reads "1.8e+308", which is beyond a double's range, and
    // then value itself comes back.
    double result = value;
    std::from_chars(buffer, end, result);
    return result;
}

// 1% of the Y range in as few digits as make it compare with the mean deviation as shown the
// way the exact values compare.
std::string threshold_text(double mean_deviation, double threshold, bool within) {
    // Rounded just as shown() prints it, so the two numbers in the sentence can't contradict the
    // verdict beside them.
    const double shown_deviation = rounded(mean_deviation, FIGURE_DIGITS);
    // Tries the shortest text first. With a deviation of 0.01003, a threshold of 0.01004 and
    // within true, 2 and 3 digits both round the threshold to 0.01, which would read as a miss; 4
    // digits give 0.01004 and the comparison holds.
    for (int digits = LEAST_THRESHOLD_DIGITS; digits < FIGURE_DIGITS; ++digits) {
        if ((shown_deviation < rounded(threshold, digits)) == within) {
            return number_text(threshold, digits);
        }
    }
    // No shorter form agreed with the verdict, so the threshold gets the same number of digits as
    // the deviation, without a further check.
    return number_text(threshold, FIGURE_DIGITS);
}

// Uses the digit count that threshold_text assumes for the deviation; change the two together.
std::string shown(double value) {
    return number_text(value, FIGURE_DIGITS);
}

// "root-mean-square difference 0.1, largest difference 0.2 at point 3, R squared 0.99"
std::string figures_sentence(const fit_figures& figures) {
    // largest_point counts from 0, while readers count points from 1.
    return "root-mean-square difference " + shown(figures.rms_difference) +
           ", largest difference " + shown(figures.largest_difference) + " at point " +
           std::to_string(figures.largest_point + 1) + ", R squared " + shown(figures.r_squared);
}

// Which values least squares was fitted to.
std::string_view fitted_to_text(const report_analysis& analysis) {
    return analysis.full_precision ? "Least squares fitted to the data file's values"
                                   : "Least squares fitted to the report's 7-digit values";
}

// "3 fitted values above, 1 below": the noun is named once, with the first count.
std::string marker_count(int above, int below, std::string_view one, std::string_view many) {
    std::string text;
    const auto part = [&](int count, std::string_view where, bool named) {
        // A side with no markers adds nothing, so two zero counts give an empty string, which
        // difference_markers_text tests for.
        if (count == 0) return;
        if (!text.empty()) text += ", ";
        text += std::to_string(count);
        if (named) {
            text += ' ';
            // The noun agrees with the count it follows, not with the sum of both: 1 above and 3
            // below gives "1 fitted value above, 3 below".
            text += count == 1 ? one : many;
        }
        text += ' ';
        text += where;
    };
    part(above, "above", true);
    // The second part names the noun only when the first was skipped: 0 above and 1 below gives "1
    // fitted value below".
    part(below, "below", above == 0);
    return text;
}

}  // namespace

std::string accessible_title(std::string_view name, std::string_view own_title) {
    if (own_title.empty()) return std::string(TITLE_START) + std::string(name);
    return std::string(own_title) + " (" + std::string(name) + ")";
}

std::string power_name(int k) {
    std::string text = "X";
    return text += superscript(k);
}

std::string powers_text(const parsed_report& report, bool superscripts) {
    const auto name = [&](int k) {
        return superscripts ? power_name(k) : "X^" + std::to_string(k);
    };
    if (report.min_index == report.max_index) return "power " + name(report.min_index) + " only";
    return "powers " + name(report.min_index) + " to " + name(report.max_index);
}

std::string verdict_text(const parsed_report& report, const report_analysis& analysis) {
    const double threshold = (analysis.y_high - analysis.y_low) / 100;
    std::string text = "mean deviation " + shown(report.mean_deviation);
    // With no finite Y, analyse_report leaves y_low at infinity and y_high at minus infinity, and
    // a range such as -1e308 to 1e308 overflows. The threshold is then not finite and its clause
    // is dropped, but the verdict's words still follow.
    if (std::isfinite(threshold)) {
        text += "; 1% of the Y range is " +
                threshold_text(report.mean_deviation, threshold, analysis.within_one_percent);
    }
    text += ": ";
    text += analysis.within_one_percent ? "within" : NOT_WITHIN;
    return text;
}

std::string subtitle_text(const parsed_report& report, const report_analysis& analysis,
                          bool compact) {
    if (compact) {
        return powers_text(report, true) + std::string(SUBTITLE_SEPARATOR) +
               "1% test: " + std::string(analysis.within_one_percent ? "within" : NOT_WITHIN);
    }
    return powers_text(report, true) + std::string(SUBTITLE_SEPARATOR) +
           std::to_string(report.iteration_count) + " iterations" +
           std::string(SUBTITLE_SEPARATOR) + verdict_text(report, analysis);
}

std::string description(std::string_view name, const parsed_report& report,
                        const report_analysis& analysis, bool model_outside) {
    std::string text = "Picture of a curvfit report for the data file ";
    text += name;
    text += ": " + std::to_string(report.point_count) +
            (report.point_count == 1 ? " point" : " points");
    // The powers are asked for without superscripts, so the description has "X^-1" where the
    // subtitle has raised digits.
    text += ", " + powers_text(report, false) + ", " + std::to_string(report.iteration_count) +
            " iterations, " + verdict_text(report, analysis) +
            ". This fit: " + figures_sentence(analysis.fit) + ". ";
    // analyse_report fills reference_figures only when the reference fit succeeded, so they may be
    // read only under this test.
    if (analysis.reference.ok) {
        text +=
            "Least squares for the same powers: " + figures_sentence(analysis.reference_figures) +
            ".";
    } else {
        text += "No least-squares fit for these points and powers.";
    }
    text += ' ';
    text += fitted_to_text(analysis);
    text += '.';
    // Both 0 (none left out) and -1 (unknown, as no data file was read) add no sentence.
    if (analysis.left_out > 0) {
        text += ' ';
        text += left_out_text(analysis.left_out);
        text += '.';
    }
    for (const std::string& warning : least_squares_warnings(analysis.reference)) {
        text += " Warning: " + warning + ".";
    }
    // The left-out powers are among the least-squares warnings above.
    for (const std::string& note : status_notes(analysis, model_outside, false)) {
        // Every string from status_notes starts with WARNING_SIGN, and the word "Warning" takes
        // its place here. The cut is by length alone, so a note added there without the sign would
        // lose its first bytes.
        text += " Warning: " + note.substr(WARNING_SIGN.size()) + ".";
    }
    return text;
}

std::string fitted_markers_text(int above, int below) {
    return marker_count(above, below, "fitted value", "fitted values");
}

std::string difference_markers_text(int fit_above, int fit_below, int reference_above,
                                    int reference_below) {
    std::string text = marker_count(fit_above, fit_below, "difference", "differences");
    const std::string reference = marker_count(
        reference_above, reference_below, "least-squares difference", "least-squares differences");
    // The semicolon stands only between two non-empty halves: counts 1, 0, 0, 2 give "1 difference
    // above; 2 least-squares differences below".
    if (!reference.empty()) {
        if (!text.empty()) text += "; ";
        text += reference;
    }
    return text;
}

std::vector<std::string> reference_notes(const report_analysis& analysis) {
    std::vector<std::string> notes;
    notes.emplace_back(fitted_to_text(analysis));
    if (analysis.left_out > 0) notes.push_back(left_out_text(analysis.left_out));
    // This list is shared out between two functions: under the same condition, ok and
    // rank_deficient, status_notes takes its front and the loop below starts at index 1. Change
    // both together, or a warning is shown twice or lost.
    std::vector<std::string> warnings = least_squares_short_warnings(analysis.reference);
    // The left-out powers, the first of the warnings, stand among the status notes.
    const std::size_t first = analysis.reference.ok && analysis.reference.rank_deficient ? 1 : 0;
    for (std::size_t i = first; i < warnings.size(); ++i) {
        notes.push_back(std::string(WARNING_SIGN) + in_picture_style(warnings[i]));
    }
    return notes;
}

std::vector<std::string> status_notes(const report_analysis& analysis, bool model_outside,
                                      bool with_left_out_powers) {
    std::vector<std::string> notes;
    // Each note must begin with this sign, since description removes that many bytes from the
    // front.
    const std::string sign(WARNING_SIGN);
    if (analysis.hidden_coefficients && analysis.search_coefficients) {
        notes.push_back(sign +
                        "a coefficient printed as 0: coefficients below the report\u2019s print "
                        "threshold are printed as 0, so the model is drawn from the search\u2019s "
                        "own, found again by running it on the data");
    } else if (analysis.hidden_coefficients) {
        notes.push_back(sign +
                        "a coefficient printed as 0: coefficients below the report\u2019s print "
                        "threshold are printed as 0, so the model drawn from them misses the "
                        "fitted values");
    }
    // An R squared that is NaN compares false and so gives no note.
    if (analysis.fit.r_squared < 0) {
        notes.push_back(sign + "R\u00b2 of the search\u2019s fit is " +
                        shown(analysis.fit.r_squared) +
                        ": its curve is farther from the points than their mean");
    }
    if (model_outside) {
        notes.push_back(sign +
                        "the model lies wholly outside the panel: every fitted value is "
                        "beyond its edge");
    }
    const least_squares_result& fit = analysis.reference;
    if (with_left_out_powers && fit.ok && fit.rank_deficient) {
        // front() needs a non-empty list; the test above allows it only for a fit that left out
        // powers, whose warning comes first.
        notes.push_back(sign + in_picture_style(least_squares_short_warnings(fit).front()));
    }
    if (!analysis.reader_warning.empty()) notes.push_back(sign + analysis.reader_warning);
    return notes;
}

std::string in_picture_style(std::string_view words) {
    std::string out;
    std::size_t at = 0;
    // Checks the bound itself, so the tests below may ask about positions past the end of words.
    const auto digit = [&](std::size_t i) {
        return i < words.size() && words[i] >= '0' && words[i] <= '9';
    };
    // Each pass either rewrites one power or number and jumps past it, or copies a single byte.
    // Copying bytes unchanged keeps characters of several bytes whole.
    while (at < words.size()) {
        // "X^" and a whole number: the power with superscripts.
        if (words.substr(at, 2) == "X^" &&
            (digit(at + 2) || (words.substr(at + 2, 1) == "-" && digit(at + 3)))) {
            int power = 0;
            // from_chars takes the minus sign too and stops at the first character after the
            // digits: "X^-12," gives -12, and the walk goes on at the comma.
            const auto read =
                std::from_chars(words.data() + at + 2, words.data() + words.size(), power);
            out += power_name(power);
            at = static_cast<std::size_t>(read.ptr - words.data());
            continue;
        }
        // A number that starts a word and has an exponent: a mantissa times a power of ten.
        if (digit(at) && (at == 0 || words[at - 1] == ' ' || words[at - 1] == '(')) {
            std::size_t end = at;
            // The word ends at a space, closing bracket, comma or colon, so "(1.5e+11)" yields
            // "1.5e+11" and the bracket is copied afterwards.
            while (end < words.size() && words[end] != ' ' && words[end] != ')' &&
                   words[end] != ',' && words[end] != ':') {
                ++end;
            }
            const std::string_view number = words.substr(at, end - at);
            const std::size_t e = number.find('e');
            double value = 0;
            const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
            // The whole word must be a number with an exponent. "25" and "1e5x" fail here and are
            // copied byte by byte; their later digits don't follow a space or an opening bracket,
            // so they are not tried again.
            if (e != std::string_view::npos && read.ptr == number.data() + number.size()) {
                int digits = 0;
                // Counts the mantissa's digits so that the number keeps its precision: "1.5e+11"
                // has 2, "1e+03" has 1. The point and the exponent's digits don't count.
                for (const char c : number.substr(0, e)) digits += c >= '0' && c <= '9';
                out += number_text(value, digits, notation::scientific);
                at = end;
                continue;
            }
        }
        out += words[at++];
    }
    return out;
}

std::string more_notes_text(std::size_t count) {
    return "\u2026 and " + std::to_string(count) + " more notes";
}

}  // namespace curvfit
