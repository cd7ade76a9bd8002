// SPDX-License-Identifier: MIT
// What the picture says in words: its title, the line below it, the description for screen
// readers, what its edge markers stand for, and the notes below the figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The words before the data file's name in the picture's own title.
inline constexpr std::string_view TITLE_START = "curvfit fit of ";

// The verdict's words when the fit misses the 1% test: the last words of the line below the
// title.
inline constexpr std::string_view NOT_WITHIN = "not within";

// Between the parts of the line below the title.
inline constexpr std::string_view SUBTITLE_SEPARATOR = " \u00b7 ";

// The image's title for screen readers: "curvfit fit of NAME", or the user's own title with
// the name in brackets.
std::string accessible_title(std::string_view name, std::string_view own_title);

// "X⁻²" with superscripts.
std::string power_name(int k);

// "powers X⁻¹ to X²" (or "power X³ only"), with superscripts or as "X^-1".
std::string powers_text(const parsed_report& report, bool superscripts);

// "mean deviation 0.0090729; 1% of the Y range is 0.0018: not within": the report's mean
// deviation in its 7 digits, and 1% of the Y range in as few digits (2 at least) as make the
// two compare as the exact values do.
std::string verdict_text(const parsed_report& report, const report_analysis& analysis);

// The line below the title: "powers X⁰ to X² · 42 iterations · " and the verdict; in a
// compact picture only "powers X⁰ to X² · 1% test: " and the verdict's last word(s).
std::string subtitle_text(const parsed_report& report, const report_analysis& analysis,
                          bool compact = false);

// The description for screen readers: the data file's name, the points, the powers, the
// iterations and the verdict, then the figures of the fit and of the least-squares reference
// (or that there is none), what the reference was fitted to, the points left out, the
// least-squares warnings, and the status notes that these do not tell (see status_notes).
std::string description(std::string_view name, const parsed_report& report,
                        const report_analysis& analysis, bool model_outside);

// "3 fitted values above, 1 below": what the main panel's edge markers stand for; empty when
// there are none.
std::string fitted_markers_text(int above, int below);

// The same for the residual panel's: the differences from the fit, then from least squares,
// joined by "; ".
std::string difference_markers_text(int fit_above, int fit_below, int reference_above,
                                    int reference_below);

// The notes below the figures after the status notes: which values least squares was fitted
// to, the points the reader left out, and the least-squares warnings in a few words (but the
// left-out powers, a status note), each marked with ⚠, in the picture's style.
std::vector<std::string> reference_notes(const report_analysis& analysis);

// Words of the plain-text messages in the picture's style: "X^-1" as "X⁻¹" and a number with
// an exponent ("1.5e+11") as a power of ten ("1.5×10¹¹"), so that the picture has one style.
std::string in_picture_style(std::string_view words);

// What a reader of the picture must not miss, each marked with ⚠ and drawn to stand out: a
// coefficient printed as 0 that is not (hidden_coefficients: saying whether the model is drawn
// from the search's own coefficients found again, search_coefficients), R² of the search's fit
// below 0, the model's curve nowhere within the main panel, and so every fitted value beyond
// it (model_outside: curve_shows false), a power the least squares left out, and the data
// file reader's warning. Empty when all is well.
std::vector<std::string> status_notes(const report_analysis& analysis, bool model_outside,
                                      bool with_left_out_powers = true);

// "… and 3 more notes": the last line the notes have room for, when more are left.
std::string more_notes_text(std::size_t count);

}  // namespace curvfit
