// SPDX-License-Identifier: MIT
// The picture's legend: a sample of each mark and what it stands for.
#include "picture/picture_legend.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_layout.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// Builds the legend as a list of rows, each a mark and its words, then draws it in one of two
// forms. Both public functions take their rows from legend_rows, so the conditions for showing a
// mark stand in one place, and both draw the samples through write_legend_mark. The full legend is
// a framed box in the side column whose height follows its row count. The compact one is tried as
// an inset in a corner of the main panel and otherwise flows in lines below the residual panel.
// The order of the rows is the order drawn, and nothing is kept between calls.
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

struct legend_row {
    legend_mark mark;
    std::string label;
};

// The legend's rows, in the side column's words or in the compact legend's fewer ones (no
// differences there).
std::vector<legend_row> legend_rows(const legend_content& content, bool compact) {
    const bool coincide = content.curves_coincide;
    std::vector<legend_row> rows;
    // One of these two rows is pushed whatever the content, and so is a least-squares row further
    // down. The list is therefore never empty, which write_legend needs when it takes one from the
    // count.
    if (content.error_bars) {
        rows.push_back(
            {legend_mark::error_bar,
             compact ? "points \u00b1 SD" : "given points \u00b1 one standard deviation"});
    } else {
        rows.push_back(
            {legend_mark::point, compact ? "given points" : "given points (X-given, Y-given)"});
    }
    // With least squares alone, the rows tied to the search's fit go: these two, and the first
    // difference row below.
    if (!content.least_squares_only) {
        rows.push_back(
            {legend_mark::fitted, compact ? "fitted values" : "fitted values (Y-calculated)"});
        rows.push_back({legend_mark::model,
                        compact ? "model (report)" : "model from the report\u2019s coefficients"});
    }
    // A band takes the place of the plain least-squares row rather than adding to it, as its
    // sample already holds the dashed curve. In the compact form the band's label stands alone, so
    // it does not say that the curves coincide.
    if (!content.band_label.empty() && compact) {
        // The band's mark is the least-squares curve's too: its words alone keep to a row.
        rows.push_back({legend_mark::band, content.band_label});
    } else if (!content.band_label.empty()) {
        const std::string_view words =
            coincide ? "least squares (on the model), " : "least squares, ";
        rows.push_back({legend_mark::band, std::string(words) + content.band_label});
    } else if (compact) {
        rows.push_back(
            {legend_mark::reference, coincide ? "least squares: on the model" : "least squares"});
    } else {
        rows.push_back({legend_mark::reference, coincide
                                                    ? "least squares, same powers: on the model"
                                                    : "least squares, same powers"});
    }
    if (!compact) {
        if (!content.least_squares_only) {
            rows.push_back({legend_mark::difference, "difference Y-given \u2212 Y-calculated"});
        }
        rows.push_back({legend_mark::reference_difference, "difference from least squares"});
    }
    // Kept last: when the rows below the panels run out of room, the items at the end are the ones
    // left out.
    if (content.markers) {
        rows.push_back(
            {legend_mark::beyond,
             compact ? "beyond the edge" : "beyond the panel\u2019s edge (counted above it)"});
    }
    return rows;
}

// A point with its error bar, for the legend.
void write_error_bar_mark(svg_writer& svg, svg_point at) {
    const auto [x, y] = at;
    // Three strokes in one path: a stem 12 high and a cap 6 wide at each end. The dot is drawn
    // after it so that it lies on top.
    svg_path bar;
    bar.move_to({x, y - LEGEND_STEM_FOOT});
    bar.line_to({x, y + LEGEND_STEM_FOOT});
    bar.move_to({x - ERROR_BAR_CAP, y - LEGEND_STEM_FOOT});
    bar.line_to({x + ERROR_BAR_CAP, y - LEGEND_STEM_FOOT});
    bar.move_to({x - ERROR_BAR_CAP, y + LEGEND_STEM_FOOT});
    bar.line_to({x + ERROR_BAR_CAP, y + LEGEND_STEM_FOOT});
    svg.start_line();
    svg.curve({.stroke = POINT_COLOUR}, bar);
    svg.circle(at, POINT_RADIUS, {.fill = POINT_COLOUR});
    svg.end_line();
}

// The dashed least-squares curve over its band, for the legend.
void write_band_mark(svg_writer& svg, svg_point at) {
    const auto [x, y] = at;
    svg.start_line();
    // SVG paints in document order, so the band, 24 by 6, has to come before the line or it would
    // cover the dashes.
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
    // There is no default case: a new kind of mark needs its own case here, or its row shows words
    // without a sample. Samples made of several elements are put between start_line and end_line;
    // those of a single element are not.
    switch (mark) {
        case legend_mark::point:
            svg.circle(at, POINT_RADIUS, {.fill = POINT_COLOUR});
            return;
        case legend_mark::fitted:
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
            // The stem runs from 6 below the middle to 4 above, and the dot's radius of 2.5 takes
            // the top to 6.5 above, so the sample as a whole stands about centred on the row.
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
            // The sign flips both the place and the direction. For 1 the tip is 6 left and 4 above
            // the middle with its base 3 below, pointing up; for -1 it is 6 right and 4 below with
            // its base 3 above, pointing down.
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

// The compact legend in two rows below the X title, as many of its items as they hold.
void write_legend_below(svg_writer& svg, const picture_frame& frame,
                        const std::vector<legend_row>& rows) {
    const std::size_t count = rows.size();
    const double left = frame.residual.left;
    const double right = frame.width - BOX_PADDING;
    double x = left;
    int row = 0;
    for (std::size_t i = 0; i < count && row < COMPACT_LEGEND_ROWS; ++i) {
        const double width = COMPACT_LEGEND_TEXT + text_width(rows[i].label, NOTE_FONT);
        // An item moves to the next row only if something already stands on this one. An item
        // wider than a whole row is thus placed at the row's start instead of being pushed on from
        // row to row.
        if (x > left && x + width > right) {
            ++row;
            x = left;
            // The loop's own test runs only before an item, so without this break the item that
            // overflowed the last row would still be drawn on a row too many.
            if (row == COMPACT_LEGEND_ROWS) break;
        }
        // The middles stand 54 and 69 below the residual panel, within the 78 that a compact frame
        // keeps there.
        const double middle = frame.residual.top + frame.residual.height +
                              COMPACT_LEGEND_FIRST_ROW + row * COMPACT_LEGEND_ROW_STEP;
        write_legend_mark(svg, rows[i].mark, {x + LEGEND_LINE_HALF, middle});
        svg.text({x + COMPACT_LEGEND_TEXT, middle + CENTRING_DROP},
                 {.size = NOTE_FONT, .fill = TEXT_COLOUR}, rows[i].label);
        x += width + COMPACT_LEGEND_GAP;
    }
}

// The compact legend in a box at the first corner of the main panel where the box covers no
// mark; false, and nothing written, when there is none.
bool write_inset_legend(svg_writer& svg, const picture_box& panel,
                        const std::vector<legend_row>& rows, const panel_room& room) {
    double widest = 0;
    for (const legend_row& row : rows) {
        widest = std::fmax(widest, COMPACT_LEGEND_TEXT + text_width(row.label, NOTE_FONT));
    }
    const double width = widest + 2 * INSET_LEGEND_PADDING;
    // Four rows give 4 * 15 + 2 * 6 = 72.
    const double height =
        static_cast<double>(rows.size()) * COMPACT_LEGEND_ROW_STEP + 2 * INSET_LEGEND_PADDING;
    const double near_left = panel.left + INSET_LEGEND_MARGIN;
    const double far_left = panel.left + panel.width - INSET_LEGEND_MARGIN - width;
    const double near_top = panel.top + INSET_LEGEND_MARGIN;
    const double far_top = panel.top + panel.height - INSET_LEGEND_MARGIN - height;
    // The far corner falls before the near one when the box and its margins are larger than the
    // panel, so no corner could hold it.
    if (far_left < near_left || far_top < near_top) return false;
    // Tried in this order: top left, top right, bottom left, bottom right. Nothing is written
    // until a corner is found free, so the caller can still choose the other form after false.
    for (const svg_point corner : {svg_point{near_left, near_top}, svg_point{far_left, near_top},
                                   svg_point{near_left, far_top}, svg_point{far_left, far_top}}) {
        const pixel_span box{corner.x, corner.y, corner.x + width, corner.y + height};
        if (!room.free(box, INSET_LEGEND_CLEARANCE)) continue;
        svg.rect(corner, width, height,
                 {.fill = BACKGROUND_COLOUR,
                  .stroke = FRAME_COLOUR,
                  .fill_opacity = INSET_LEGEND_OPACITY});
        const double left = corner.x + INSET_LEGEND_PADDING;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The half step puts the middle in the centre of its row: the first is 6 + 7.5 = 13.5
            // below the box's top.
            const double middle = corner.y + INSET_LEGEND_PADDING +
                                  (static_cast<double>(i) + 0.5) * COMPACT_LEGEND_ROW_STEP;
            write_legend_mark(svg, rows[i].mark, {left + LEGEND_LINE_HALF, middle});
            svg.text({left + COMPACT_LEGEND_TEXT, middle + CENTRING_DROP},
                     {.size = NOTE_FONT, .fill = TEXT_COLOUR}, rows[i].label);
        }
        return true;
    }
    return false;
}

}  // namespace

// Returns the Y of the box's bottom edge, from which a caller can place what comes next in the
// column. The box starts at the top of the side column and takes its full width.
double write_legend(svg_writer& svg, const picture_box& side, const legend_content& content) {
    const std::vector<legend_row> rows = legend_rows(content, false);
    const std::size_t count = rows.size();
    // Half a row's room is not split off: the first and last middles each stand LEGEND_FIRST_ROW
    // from an edge, with the steps between them. Seven rows give 2 * 16 + 6 * 17 = 134.
    const picture_box box = {
        side.left, side.top, side.width,
        static_cast<int>(2 * LEGEND_FIRST_ROW + static_cast<double>(count - 1) * LEGEND_ROW_STEP)};
    svg.frame(box, FRAME_COLOUR);
    const double mark = box.left + LEGEND_MARK_COLUMN;
    const double first = box.top + LEGEND_FIRST_ROW;
    // The group carries the font size and colour, which is why the texts inside pass an empty
    // style.
    svg.text_group({.size = LEGEND_FONT, .fill = TEXT_COLOUR});
    for (std::size_t i = 0; i < count; ++i) {
        const double middle = first + static_cast<double>(i) * LEGEND_ROW_STEP;
        // The words are cut to what is left between their column and the right padding, 350 - 40 -
        // 10 = 300 in the default column, since a band's label can be of any length.
        svg.text({box.left + LEGEND_TEXT_COLUMN, middle + CENTRING_DROP}, {},
                 shortened_to_width(rows[i].label, box.width - LEGEND_TEXT_COLUMN - BOX_PADDING,
                                    LEGEND_FONT));
    }
    svg.end_group();
    // The samples follow in a second pass, outside the text group, so that they do not inherit its
    // fill. The middle must be computed as in the loop above, or marks and words drift apart.
    for (std::size_t i = 0; i < count; ++i) {
        write_legend_mark(svg, rows[i].mark,
                          {mark, first + static_cast<double>(i) * LEGEND_ROW_STEP});
    }
    return box.top + box.height;
}

// The inset is preferred; the rows below the panels are written only when it reports that no
// corner was free, so exactly one legend is drawn.
void write_compact_legend(svg_writer& svg, const picture_frame& frame,
                          const legend_content& content, const panel_room& room) {
    const std::vector<legend_row> rows = legend_rows(content, true);
    if (write_inset_legend(svg, frame.main, rows, room)) return;
    write_legend_below(svg, frame, rows);
}

}  // namespace curvfit
