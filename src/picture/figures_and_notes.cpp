// SPDX-License-Identifier: MIT
// The side column's figures box and notes.
#include "picture/figures_and_notes.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "picture/figure_text.h"
#include "picture/picture_layout.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// Stands for a least-squares figure when there is no least-squares fit.
constexpr std::string_view NO_FIGURE = "\u2014";
// Room kept beyond TEXT_GAP between two columns sized by text_width, for the browser's
// rounding of the widths it lays out.
constexpr double WIDTH_SLACK = 2;
// Indents the rows that say more of the row above them.
constexpr std::string_view INDENT = "\u2003";

// One row of the figures box: a name at the left, the fit's and the reference's values ending
// at their columns' right edges.
struct figures_row {
    std::string name;
    std::string fit;
    std::string reference;
    bool bold = false;
};

// The rows of one section of the figures box, its columns sized to its widest reference
// value: the reference's column ends BOX_PADDING inside the box, the fit's at least
// FIGURES_COLUMN_WIDTH left of it.
class figures_section {
  public:
    explicit figures_section(const picture_box& box)
        : name_column_(box.left + BOX_PADDING),
          reference_column_(box.left + box.width - BOX_PADDING) {}

    void add(figures_row row) {
        rows_.push_back(std::move(row));
    }

    // The row-th row's reference value, set once every fit value is in.
    void set_reference(std::size_t row, std::string text) {
        rows_[row].reference = std::move(text);
    }

    // The widest reference value that leaves the names and the fit's values TEXT_GAP apart.
    double reference_room() const {
        double names = 0;
        double fits = 0;
        for (const figures_row& row : rows_) {
            if (row.fit.empty()) continue;
            names = std::fmax(names, text_width(row.name, FIGURES_FONT, row.bold));
            fits = std::fmax(fits, text_width(row.fit, FIGURES_FONT, row.bold));
        }
        return reference_column_ - name_column_ - names - fits - 2 * (TEXT_GAP + WIDTH_SLACK);
    }

    std::size_t size() const {
        return rows_.size();
    }

    // Writes the rows from baseline on; returns the baseline after the last.
    double write(svg_writer& svg, double baseline) const {
        double widest = 0;
        for (const figures_row& row : rows_) {
            widest = std::fmax(widest, text_width(row.reference, FIGURES_FONT, row.bold));
        }
        const double fit_column =
            reference_column_ - std::fmax(FIGURES_COLUMN_WIDTH, widest + TEXT_GAP + WIDTH_SLACK);
        for (const figures_row& row : rows_) {
            svg.start_line();
            svg.text({name_column_, baseline}, {.bold = row.bold}, row.name);
            if (!row.fit.empty()) {
                svg.text({fit_column, baseline}, {.anchor = "end", .bold = row.bold}, row.fit);
            }
            if (!row.reference.empty()) {
                svg.text({reference_column_, baseline}, {.anchor = "end", .bold = row.bold},
                         row.reference);
            }
            svg.end_line();
            baseline += FIGURES_ROW_STEP;
        }
        return baseline;
    }

  private:
    double name_column_;
    double reference_column_;
    std::vector<figures_row> rows_;
};

// "s (9 degrees of freedom)": the residual standard deviation's row name.
std::string residual_sd_name(const least_squares_result& fit) {
    const auto freedom = static_cast<int>(fit.point_count - fit.rank);
    if (freedom <= 0) return "s (no degree of freedom)";
    return "s (" + std::to_string(freedom) + (freedom == 1 ? " degree" : " degrees") +
           " of freedom)";
}

// The figures of both fits, N in the heading.
figures_section figures_of_both(const picture_box& box, const parsed_report& report,
                                const report_analysis& analysis) {
    const least_squares_result& fit = analysis.reference;
    const bool ok = fit.ok;
    const fit_figures& a = analysis.fit;
    const fit_figures& b = analysis.reference_figures;
    const auto other = [&](double value) {
        return ok ? figure_text(value) : std::string(NO_FIGURE);
    };
    const std::string indent(INDENT);
    figures_section rows(box);
    rows.add({"Figures, N = " + std::to_string(report.point_count), "simplex search",
              "least squares", true});
    rows.add({"mean deviation", figure_text(a.mean_deviation), other(b.mean_deviation)});
    rows.add({"rms difference", figure_text(a.rms_difference), other(b.rms_difference)});
    rows.add(
        {"largest difference", figure_text(a.largest_difference), other(b.largest_difference)});
    rows.add({indent + "at point", std::to_string(a.largest_point + 1),
              ok ? std::to_string(b.largest_point + 1) : std::string(NO_FIGURE)});
    rows.add({indent + "with X", figure_text(a.largest_x), other(b.largest_x)});
    rows.add({"R\u00b2 (centred)", figure_text(a.r_squared), other(b.r_squared)});
    if (ok && !fit.r_squared_centred) {
        rows.add({"R\u00b2 (uncentred, no X\u2070)", "", figure_text(fit.r_squared)});
    }
    if (ok) {
        rows.add(
            {residual_sd_name(fit), "",
             std::isnan(fit.residual_sd) ? std::string(NO_FIGURE) : figure_text(fit.residual_sd)});
    }
    return rows;
}

// Each coefficient of both fits, the reference's with its standard error where the section
// has room for it.
figures_section coefficients_of_both(const picture_box& box, const parsed_report& report,
                                     const report_analysis& analysis) {
    const least_squares_result& fit = analysis.reference;
    figures_section rows(box);
    rows.add({"Coefficients", "", "\u00b1 standard error", true});
    for (int j = 0; j < report.term_count; ++j) {
        std::string name(1, static_cast<char>('a' + j));
        name += " (" + power_name(report.min_index + j) + ")";
        rows.add({name, figure_text(report.coefficients[j]), ""});
    }
    const double room = rows.reference_room();
    for (int j = 0; j < report.term_count; ++j) {
        const std::string pair =
            coefficient_with_error_text(fit.coefficients[j], fit.standard_errors[j]);
        const bool fits = text_width(pair, FIGURES_FONT) <= room;
        rows.set_reference(static_cast<std::size_t>(j) + 1, !fit.ok ? std::string(NO_FIGURE)
                                                            : fits
                                                                ? pair
                                                                : figure_text(fit.coefficients[j]));
    }
    if (fit.ok && fit.rank < report.term_count) {
        rows.add({"rank of the powers", "", std::to_string(fit.rank)});
    }
    return rows;
}

}  // namespace

double write_figures_box(svg_writer& svg, const picture_box& side, const parsed_report& report,
                         const report_analysis& analysis, double top) {
    const picture_box column = {side.left, static_cast<int>(top), side.width, 0};
    const figures_section figures = figures_of_both(column, report, analysis);
    const figures_section coefficients = coefficients_of_both(column, report, analysis);
    const double height =
        FIGURES_FIRST_BASELINE +
        static_cast<double>(figures.size() + coefficients.size() - 1) * FIGURES_ROW_STEP +
        FIGURES_SECTION_GAP + FIGURES_LAST_DESCENT;
    const picture_box box = {side.left, static_cast<int>(top), side.width,
                             static_cast<int>(std::ceil(height))};
    svg.frame(box, FRAME_COLOUR);
    svg.text_group({.size = FIGURES_FONT, .fill = TEXT_COLOUR});
    const double next = figures.write(svg, top + FIGURES_FIRST_BASELINE);
    coefficients.write(svg, next + FIGURES_SECTION_GAP);
    svg.end_group();
    return box.top + box.height;
}

void write_notes(svg_writer& svg, const picture_box& side, const std::vector<std::string>& status,
                 const report_analysis& analysis, double top) {
    struct row {
        std::string text;
        bool status;
        bool continued;    // not the note's first row
        std::size_t note;  // which note, counting from 0
    };
    std::vector<row> rows;
    const double width = side.width - 2 * BOX_PADDING;
    std::size_t notes = 0;
    const auto add = [&](const std::string& note, bool is_status) {
        // Rows after the first are indented: every row keeps that much room.
        const std::vector<std::string> lines =
            wrapped_to_width(note, width - NOTES_CONTINUED_INDENT, WARNING_FONT, is_status);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            rows.push_back({lines[i], is_status, i > 0, notes});
        }
        ++notes;
    };
    for (const std::string& note : status) add(note, true);
    for (const std::string& note : reference_notes(analysis)) add(note, false);
    const double bottom = side.top + side.height;
    const auto room = static_cast<std::size_t>(
        std::fmax(0.0, std::floor((bottom - top - NOTES_FIRST_BASELINE) / NOTES_ROW_STEP) + 1));
    svg.text_group({.size = WARNING_FONT, .fill = TEXT_COLOUR});
    double baseline = top + NOTES_FIRST_BASELINE;
    for (std::size_t i = 0; i < rows.size() && i < room; ++i) {
        const bool more = i + 1 == room && rows.size() > i + 1;
        const double left =
            side.left + BOX_PADDING + (rows[i].continued && !more ? NOTES_CONTINUED_INDENT : 0);
        const svg_font font =
            rows[i].status && !more ? svg_font{.bold = true, .fill = STATUS_COLOUR} : svg_font{};
        // The notes before this row's are shown whole.
        svg.text({left, baseline}, font,
                 more ? more_notes_text(notes - rows[i].note) : rows[i].text);
        baseline += NOTES_ROW_STEP;
    }
    svg.end_group();
}

}  // namespace curvfit
