// SPDX-License-Identifier: MIT
// Where the picture puts things and how it paints them: its size, the two panels and the side
// column, the lines of text around them, the sizes of the marks, and the colours, shared by
// the writer and the tests that look at the rendering. All lengths are in pixels.
#pragma once

#include <cstddef>
#include <string_view>

namespace curvfit {

struct picture_box {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int PICTURE_WIDTH = 1000;
inline constexpr int PICTURE_HEIGHT = 600;
// The given points, the fitted values and both curves.
inline constexpr picture_box MAIN_PANEL = {96, 84, 512, 294};
// The signed differences, on the same X axis.
inline constexpr picture_box RESIDUAL_PANEL = {96, 404, 512, 130};
// Right of the panels, the side column, its boxes one below the other, each as tall as its
// content: what each mark means (the legend), the figures of the fit and of the least-squares
// reference, and below them the notes: what the picture warns of, what the least-squares
// figures rest on.
inline constexpr picture_box SIDE_COLUMN = {636, 84, 350, 512};
// Between two boxes of the side column.
inline constexpr double SIDE_BOX_GAP = 14;

// The fonts asked for, DejaVu Sans first: text_width measures the picture's texts in it; a
// CJK font after the Latin ones, for titles and labels in Chinese, Japanese or Korean.
inline constexpr std::string_view FONT_FAMILY =
    "DejaVu Sans, Liberation Sans, Arial, Noto Sans CJK SC, sans-serif";
// Baselines of the title and the line below it.
inline constexpr int TITLE_BASELINE = 28;
inline constexpr int SUBTITLE_BASELINE = 54;
// A title of the user's broken over TITLE_LINES lines: its first baseline, the step between
// its lines, and the line below it.
inline constexpr std::size_t TITLE_LINES = 2;
inline constexpr double WRAPPED_TITLE_BASELINE = 20;
inline constexpr double TITLE_LINE_STEP = 22;
inline constexpr double WRAPPED_SUBTITLE_BASELINE = 62;
// A compact picture's title, on one line, and the line below it.
inline constexpr double COMPACT_TITLE_BASELINE = 20;
inline constexpr double COMPACT_SUBTITLE_BASELINE = 40;
// Font sizes.
inline constexpr double TITLE_FONT = 16;
inline constexpr double SUBTITLE_FONT = 13;
inline constexpr double AXIS_TITLE_FONT = 13;
inline constexpr double TICK_FONT = 11;
inline constexpr double NOTE_FONT = 11;     // above the panels
inline constexpr double WARNING_FONT = 12;  // the side column's notes
inline constexpr double LEGEND_FONT = 12;
inline constexpr double FIGURES_FONT = 11;
// Least room between two texts on one line.
inline constexpr double TEXT_GAP = 6;
// The height a tick label takes: the 11 px font's line, ascent to descent.
inline constexpr double TICK_LABEL_HEIGHT = 13;
// Least room between two Y tick labels one above the other.
inline constexpr double TICK_LABEL_CLEARANCE = 1;
// A baseline this far below a line or a mark's middle centres 11 or 12 px text on it.
inline constexpr double CENTRING_DROP = 4;

// Around the panels. The Y tick labels end TEXT_GAP left of the panel, level with their grid
// lines (CENTRING_DROP); the X tick labels stand below the residual panel, the X axis's title
// below them, and the Y axes' titles run upwards left of the tick labels.
inline constexpr double X_TICK_BASELINE_BELOW = 16;
inline constexpr double X_TITLE_BASELINE_BELOW = 38;
// A Y title's baseline stands at least this far from the picture's left edge, and its lines
// this far apart; its descent reaches this far right of its baseline.
inline constexpr double Y_TITLE_MIDDLE = 16;
inline constexpr std::size_t Y_TITLE_LINES = 2;
inline constexpr double Y_TITLE_LINE_STEP = 22;
inline constexpr double Y_TITLE_DESCENT = 4;
// An X title broken over lines: their step.
inline constexpr std::size_t X_TITLE_LINES = 2;
inline constexpr double X_TITLE_LINE_STEP = 19;
// The notes above a panel (its power of ten, its edge markers' counts) stand this far above
// it, clear of the frame.
inline constexpr double PANEL_NOTE_RISE = 7;

// The marks. Given points are larger than the differences, which crowd the low panel.
inline constexpr double POINT_RADIUS = 3.5;
inline constexpr double DIFFERENCE_RADIUS = 2.5;
// A fitted value is an open square, so that the point it belongs to shows through it.
inline constexpr double FITTED_HALF_SIDE = 3;
inline constexpr double FITTED_STROKE = 1.5;
inline constexpr double CURVE_STROKE = 2;
// The least-squares curve is dashed, so that the model's curve shows where the two coincide.
inline constexpr std::string_view REFERENCE_DASHES = "6 4";
// A value beyond its panel: a triangle at the edge pointing outwards, this deep and this wide
// each side of its X. A difference's stem ends at the triangle's base.
inline constexpr double MARKER_DEPTH = 7;
inline constexpr double MARKER_HALF_WIDTH = 4;
// An error bar's caps reach this far each side of its X.
inline constexpr double ERROR_BAR_CAP = 3;
// The residual panel split in two (the differences from the fit above, from least squares
// below) leaves this gap between its parts, room for the lower part's notes.
inline constexpr int RESIDUAL_SPLIT_GAP = 18;
// A minor tick of a logarithmic axis: a mark this long inwards from the panel's edge.
inline constexpr double MINOR_TICK_LENGTH = 4;

// The legend: one row per mark, its middle the first LEGEND_FIRST_ROW below the box's top,
// then every LEGEND_ROW_STEP; the marks centred in a column of their own, the words after
// them.
inline constexpr double LEGEND_FIRST_ROW = 16;
inline constexpr double LEGEND_ROW_STEP = 17;
inline constexpr double LEGEND_MARK_COLUMN = 18;  // from the box's left
inline constexpr double LEGEND_TEXT_COLUMN = 40;  // from the box's left
// A curve's sample: a piece of line this long each side of the mark column.
inline constexpr double LEGEND_LINE_HALF = 12;
// A difference's sample: a stem from this far below the row's middle to its dot this far
// above it.
inline constexpr double LEGEND_STEM_FOOT = 6;
inline constexpr double LEGEND_STEM_HEAD = 4;
// The edge markers' sample: one pointing up left of the mark column, one pointing down right
// of it, this far from it, their tips this far from the row's middle so that each stands
// about centred on the row.
inline constexpr double LEGEND_MARKER_APART = 6;
inline constexpr double LEGEND_MARKER_TIP = 4;

// A compact picture's legend: rows whose middles stand this far below the residual panel and
// this far apart, each mark's sample in a column LEGEND_LINE_HALF from its item's start, the
// words this far from it, the items this far apart.
inline constexpr int COMPACT_LEGEND_ROWS = 2;
inline constexpr double COMPACT_LEGEND_FIRST_ROW = 54;
inline constexpr double COMPACT_LEGEND_ROW_STEP = 15;
inline constexpr double COMPACT_LEGEND_TEXT = 30;
inline constexpr double COMPACT_LEGEND_GAP = 14;
// The compact legend inside the main panel: its box this far from the panel's edges, its rows
// this far within the box, the marks kept this far from the box, and the box's paint, opaque
// enough for the grid behind it to fade.
inline constexpr double INSET_LEGEND_MARGIN = 6;
inline constexpr double INSET_LEGEND_PADDING = 6;
inline constexpr double INSET_LEGEND_CLEARANCE = 3;
inline constexpr double INSET_LEGEND_OPACITY = 0.85;

// The texts of the figures and notes boxes start this far inside the box's left edge; the
// figures' last column ends this far inside its right edge.
inline constexpr double BOX_PADDING = 10;
// The figures: the first baseline, the rows' step, and a gap before the coefficients.
inline constexpr double FIGURES_FIRST_BASELINE = 18;
inline constexpr double FIGURES_ROW_STEP = 14;
inline constexpr double FIGURES_SECTION_GAP = 6;
// The least-squares column, right of the fit's: wide enough for a coefficient with its
// standard error in brackets ("−0.00025001(15)").
inline constexpr double FIGURES_COLUMN_WIDTH = 110;
// The figures box ends this far below its last baseline.
inline constexpr double FIGURES_LAST_DESCENT = 10;
// The notes: the first baseline and the rows' step; a note too long for the column goes on
// over the next rows, indented.
inline constexpr double NOTES_FIRST_BASELINE = 12;
inline constexpr double NOTES_ROW_STEP = 15;
inline constexpr double NOTES_CONTINUED_INDENT = 12;

inline constexpr std::string_view POINT_COLOUR = "#1f5fbf";       // given points, differences
inline constexpr std::string_view FITTED_COLOUR = "#e08000";      // fitted values
inline constexpr std::string_view CURVE_COLOUR = "#d62728";       // model of the report
inline constexpr std::string_view REFERENCE_COLOUR = "#2ca02c";   // least-squares reference
inline constexpr std::string_view TEXT_COLOUR = "#202020";        // every word and number
inline constexpr std::string_view FRAME_COLOUR = "#404040";       // the panels' and boxes' frames
inline constexpr std::string_view GRID_COLOUR = "#e4e4e4";        // faint: behind the marks
inline constexpr std::string_view ZERO_COLOUR = "#808080";        // the residual panel's zero
inline constexpr std::string_view BAND_COLOUR = "#cfe8cf";        // band about least squares
inline constexpr std::string_view BACKGROUND_COLOUR = "#ffffff";  // opaque in any viewer
// What the reader must not miss: a dark red, apart from every mark's colour.
inline constexpr std::string_view STATUS_COLOUR = "#9a0000";

}  // namespace curvfit
