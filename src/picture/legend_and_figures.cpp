// SPDX-License-Identifier: MIT
// The picture's side column: legend, figures and notes.
#include "picture/legend_and_figures.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "picture/figure_text.h"
#include "picture/picture_layout.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"

namespace curvfit {
namespace {

// Stands for a least-squares figure when there is no least-squares fit.
constexpr std::string_view NO_FIGURE = "\u2014";
// Indents the rows that say more of the row above them.
constexpr std::string_view INDENT = "\u2003";

// Each value needs its own case in write_legend_mark: the switch there has no default, so a value
// without one would leave a label with no sample beside it. The order here does not matter;
// write_legend sets the order of the rows.
enum class legend_mark {
    point,
    fitted,
    model,
    reference,
    difference,
    reference_difference,
    beyond,
    band,
    error_bar,
};

// The label is only a view, so its text must live until write_legend has written the labels.
// Literals do; words put together at run time need a string that outlasts the rows.
struct legend_row {
    legend_mark mark;
    std::string_view label;
};

// A point with its error bar, for the legend.
void write_error_bar_mark(svg_writer& svg, svg_point at) {
    const auto [x, y] = at;
    // One path of three separate strokes, the stem and then a cap at each end. SVG's y grows
    // downwards, so the minus end is the upper one.
    svg_path bar;
    bar.move_to({x, y - LEGEND_STEM_FOOT});
    bar.line_to({x, y + LEGEND_STEM_FOOT});
    bar.move_to({x - ERROR_BAR_CAP, y - LEGEND_STEM_FOOT});
    bar.line_to({x + ERROR_BAR_CAP, y - LEGEND_STEM_FOOT});
    bar.move_to({x - ERROR_BAR_CAP, y + LEGEND_STEM_FOOT});
    bar.line_to({x + ERROR_BAR_CAP, y + LEGEND_STEM_FOOT});
    svg.start_line();
    svg.curve({.stroke = POINT_COLOUR}, bar);
    // Drawn after the bar, so that the point covers the middle of the stem.
    svg.circle(at, POINT_RADIUS, {.fill = POINT_COLOUR});
    svg.end_line();
}

// The dashed least-squares curve over its band, for the legend.
void write_band_mark(svg_writer& svg, svg_point at) {
    const auto [x, y] = at;
    svg.start_line();
    // The band goes first because SVG paints later elements over earlier ones; the dashed line
    // would otherwise be hidden under it. Both run LEGEND_LINE_HALF to either side of x, so they
    // end together.
    svg.rect({x - LEGEND_LINE_HALF, y - FITTED_HALF_SIDE}, 2 * LEGEND_LINE_HALF,
             2 * FITTED_HALF_SIDE, {.fill = BAND_COLOUR});
    svg.line(
        {x - LEGEND_LINE_HALF, y}, {x + LEGEND_LINE_HALF, y},
        {.stroke = REFERENCE_COLOUR, .stroke_width = CURVE_STROKE, .dashes = REFERENCE_DASHES});
    svg.end_line();
}

// The sample of a mark, centred on the legend's mark column at the row's middle.
void write_legend_mark(svg_writer& svg, legend_mark mark, svg_point at) {
    const auto [x, y] = at;
    switch (mark) {
        case legend_mark::point:
            svg.circle(at, POINT_RADIUS, {.fill = POINT_COLOUR});
            return;
        case legend_mark::fitted:
            // A rectangle is placed by its upper left corner, hence half a side is taken off both
            // coordinates to centre it on the mark.
            svg.rect({x - FITTED_HALF_SIDE, y - FITTED_HALF_SIDE}, 2 * FITTED_HALF_SIDE,
                     2 * FITTED_HALF_SIDE,
                     {.fill = "none", .stroke = FITTED_COLOUR, .stroke_width = FITTED_STROKE});
            return;
        case legend_mark::model:
            svg.line({x - LEGEND_LINE_HALF, y}, {x + LEGEND_LINE_HALF, y},
                     {.stroke = CURVE_COLOUR, .stroke_width = CURVE_STROKE});
            return;
        case legend_mark::reference:
            svg.line({x - LEGEND_LINE_HALF, y}, {x + LEGEND_LINE_HALF, y},
                     {.stroke = REFERENCE_COLOUR,
                      .stroke_width = CURVE_STROKE,
                      .dashes = REFERENCE_DASHES});
            return;
        case legend_mark::difference:
            svg.start_line();
            // The stem runs from its foot below the row's middle up to the head, where the dot
            // sits, as for a positive difference.
            svg.line({x, y + LEGEND_STEM_FOOT}, {x, y - LEGEND_STEM_HEAD},
                     {.stroke = POINT_COLOUR});
            svg.circle({x, y - LEGEND_STEM_HEAD}, DIFFERENCE_RADIUS, {.fill = POINT_COLOUR});
            svg.end_line();
            return;
        case legend_mark::error_bar:
            write_error_bar_mark(svg, at);
            return;
        case legend_mark::band:
            write_band_mark(svg, at);
            return;
        case legend_mark::reference_difference:
            svg.circle(at, DIFFERENCE_RADIUS, {.fill = "none", .stroke = REFERENCE_COLOUR});
            return;
        case legend_mark::beyond:
            svg.start_line();
            // Side 1 gives the left triangle, its tip up and its base MARKER_DEPTH below the tip;
            // side -1 mirrors both offsets and gives the right one, its tip down. One outline thus
            // serves both directions, and the colour follows the side too.
            for (const int side : {1, -1}) {
                svg_path triangle;
                triangle.move_to({x - side * LEGEND_MARKER_APART, y - side * LEGEND_MARKER_TIP});
                triangle.line_by(-MARKER_HALF_WIDTH, side * MARKER_DEPTH);
                triangle.across_by(2 * MARKER_HALF_WIDTH);
                triangle.close();
                svg.shape(triangle, {.fill = side > 0 ? FITTED_COLOUR : POINT_COLOUR});
            }
            svg.end_line();
            return;
    }
}

// The rows of the figures box: a name at the left, the fit's and the reference's values ending
// at their columns' right edges.
class figures_rows {
  public:
    // The columns are fixed here for all rows, whatever the width of their values. The text size
    // and colour are not set here, so the caller opens a text group before the first row.
    figures_rows(svg_writer& svg, const picture_box& box)
        : svg_(svg),
          name_column_(box.left + BOX_PADDING),
          reference_column_(box.left + box.width - BOX_PADDING),
          fit_column_(reference_column_ - FIGURES_COLUMN_WIDTH),
          baseline_(box.top + FIGURES_FIRST_BASELINE) {}

    // Writes at baseline_ and then moves it one step down, so rows appear in the order of the
    // calls. An empty value leaves its column blank, but the row still takes its full step.
    void row(std::string_view name, std::string_view fit, std::string_view reference,
             bool bold = false) {
        svg_.start_line();
        svg_.text({name_column_, baseline_}, {.bold = bold}, name);
        if (!fit.empty()) svg_.text({fit_column_, baseline_}, {.anchor = "end", .bold = bold}, fit);
        if (!reference.empty()) {
            svg_.text({reference_column_, baseline_}, {.anchor = "end", .bold = bold}, reference);
        }
        svg_.end_line();
        baseline_ += FIGURES_ROW_STEP;
    }

    // Comes on top of the step the last row has already made: the next baseline lies
    // FIGURES_ROW_STEP + FIGURES_SECTION_GAP below the last one.
    void gap() {
        baseline_ += FIGURES_SECTION_GAP;
    }

  private:
    svg_writer& svg_;
    double name_column_;
    // Must stay declared before fit_column_, which is computed from it: members are initialised in
    // the order of their declaration, not in that of the constructor's list.
    double reference_column_;
    double fit_column_;
    // The baseline of the next row to be written.
    double baseline_;
};

}  // namespace

// Gathers the rows first, then draws all labels and after them all marks. There are at most seven
// rows; least_squares_only drops the three that speak of the model, which leaves three, or four
// with markers.
void write_legend(svg_writer& svg, bool curves_coincide, bool markers, bool least_squares_only,
                  std::string_view band_label, bool error_bars) {
    const picture_box& box = LEGEND_BOX;
    // The error bars and the band share the rows of the marks they belong to, so that the
    // legend keeps its height.
    std::vector<legend_row> rows = {
        error_bars
            ? legend_row{legend_mark::error_bar, "given points \u00b1 one standard deviation"}
            : legend_row{legend_mark::point, "given points (X-given, Y-given)"}};
    if (!least_squares_only) {
        rows.push_back({legend_mark::fitted, "fitted values (Y-calculated)"});
        rows.push_back({legend_mark::model, "model from the report\u2019s coefficients"});
    }
    // Declared outside the branch that fills it because the band's row keeps a view of it until
    // the labels are written. It must not be changed after that row is added.
    std::string banded;  // the least-squares row's words with the band's
    if (!band_label.empty()) {
        banded =
            std::string(curves_coincide ? "least squares (on the model), " : "least squares, ") +
            std::string(band_label);
        // The band's sample includes the dashed curve, so this row replaces the plain
        // least-squares row.
        rows.push_back({legend_mark::band, banded});
    } else {
        rows.push_back({legend_mark::reference, curves_coincide
                                                    ? "least squares, same powers: on the model"
                                                    : "least squares, same powers"});
    }
    if (!least_squares_only) {
        rows.push_back({legend_mark::difference, "difference Y-given \u2212 Y-calculated"});
    }
    rows.push_back({legend_mark::reference_difference, "difference from least squares"});
    if (markers) {
        rows.push_back({legend_mark::beyond, "beyond the panel\u2019s edge (counted above it)"});
    }
    const std::size_t count = rows.size();
    svg.frame(box, FRAME_COLOUR);
    const double mark = box.left + LEGEND_MARK_COLUMN;
    const double first = box.top + LEGEND_FIRST_ROW;
    svg.text_group({.size = LEGEND_FONT, .fill = TEXT_COLOUR});
    for (std::size_t i = 0; i < count; ++i) {
        const double middle = first + static_cast<double>(i) * LEGEND_ROW_STEP;
        // Text is placed by its baseline, so it is lowered by CENTRING_DROP to look centred on its
        // mark. The label is cut to the width between the text column and the right padding.
        svg.text({box.left + LEGEND_TEXT_COLUMN, middle + CENTRING_DROP}, {},
                 shortened_to_width(rows[i].label, box.width - LEGEND_TEXT_COLUMN - BOX_PADDING,
                                    LEGEND_FONT));
    }
    svg.end_group();
    // The marks come after the text group is closed, so that its settings do not reach them. Their
    // rows use the same formula as the labels without the drop; change the two together.
    for (std::size_t i = 0; i < count; ++i) {
        write_legend_mark(svg, rows[i].mark,
                          {mark, first + static_cast<double>(i) * LEGEND_ROW_STEP});
    }
}

// The frame has the fixed size of FIGURES_BOX, however many rows follow: seven for the figures,
// one heading, one for each term and perhaps the rank. Three terms make 11 rows, or 12 with the
// rank.
void write_figures_box(svg_writer& svg, const parsed_report& report,
                       const report_analysis& analysis) {
    const picture_box& box = FIGURES_BOX;
    svg.frame(box, FRAME_COLOUR);
    const bool ok = analysis.reference.ok;
    const fit_figures& a = analysis.fit;
    const fit_figures& b = analysis.reference_figures;
    // Puts the dash in place of a number when the reference fit failed, so that its figures are
    // not shown as results.
    const auto other = [&](double value) {
        return ok ? figure_text(value) : std::string(NO_FIGURE);
    };
    const std::string indent(INDENT);

    svg.text_group({.size = FIGURES_FONT, .fill = TEXT_COLOUR});
    figures_rows rows(svg, box);
    rows.row("Figures", "this fit", "least squares", true);
    rows.row("mean deviation", figure_text(a.mean_deviation), other(b.mean_deviation));
    rows.row("rms difference", figure_text(a.rms_difference), other(b.rms_difference));
    rows.row("largest difference", figure_text(a.largest_difference), other(b.largest_difference));
    rows.row(indent + "at point", std::to_string(a.largest_point + 1),
             ok ? std::to_string(b.largest_point + 1) : std::string(NO_FIGURE));
    rows.row(indent + "with X", figure_text(a.largest_x), other(b.largest_x));
    rows.row("R\u00b2", figure_text(a.r_squared), other(b.r_squared));
    rows.gap();
    rows.row("Coefficients", "", "", true);
    for (int j = 0; j < report.term_count; ++j) {
        // Letters follow the position and powers start at min_index: with min_index -1 the third
        // term, j = 2, is c with power 1.
        std::string name(1, static_cast<char>('a' + j));
        name += " (" + power_name(report.min_index + j) + ")";
        rows.row(name, figure_text(report.coefficients[j]),
                 ok ? coefficient_with_error_text(analysis.reference.coefficients[j],
                                                  analysis.reference.standard_errors[j],
                                                  FIGURES_COLUMN_WIDTH - TEXT_GAP)
                    : std::string(NO_FIGURE));
    }
    // Shown only when the rank falls short of the number of powers. The fit's column stays blank,
    // as the rank belongs to the least-squares solution alone.
    if (ok && analysis.reference.rank < report.term_count) {
        rows.row("rank of the powers", "", std::to_string(analysis.reference.rank));
    }
    svg.end_group();
}

void write_reference_notes(svg_writer& svg, const report_analysis& analysis) {
    const std::vector<std::string> notes = reference_notes(analysis);
    const picture_box& box = NOTES_BOX;
    // The conversion drops the fraction, so only whole rows count: a height of 50 with a step of
    // 14 would give 3. With no room, nothing is written.
    const auto room = static_cast<std::size_t>(box.height / NOTES_ROW_STEP);
    svg.text_group({.size = NOTE_FONT, .fill = TEXT_COLOUR});
    double baseline = box.top + NOTES_FIRST_BASELINE;
    for (std::size_t i = 0; i < notes.size() && i < room; ++i) {
        // The last row that fits gives up its own note when others follow, and its count includes
        // that note. With 5 notes and room for 3, two are shown and the third row counts 5 - 2 = 3
        // more; with exactly 3 notes all are shown.
        const bool more = i + 1 == room && notes.size() > i + 1;
        svg.text({box.left + BOX_PADDING, baseline}, {},
                 more ? more_notes_text(notes.size() - i) : notes[i]);
        baseline += NOTES_ROW_STEP;
    }
    svg.end_group();
}

}  // namespace curvfit
