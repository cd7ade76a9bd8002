// SPDX-License-Identifier: MIT
// What every panel of the picture is drawn with.
#include "picture/panel_marks.h"

#include <cmath>

#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// Least room between two Y tick labels one above the other.
constexpr double TICK_LABEL_CLEARANCE = 1;

// The minor ticks of a logarithmic axis: short marks inwards from the panel's bottom edge
// (X) or left edge (Y).
void write_minor_ticks(svg_writer& svg, const panel_axes& axes) {
    // Without minor ticks on either axis no group is opened, so none is left empty in the image.
    if (axes.x->minor_count + axes.y->minor_count == 0) return;
    svg.group({.stroke = FRAME_COLOUR});
    for (int i = 0; i < axes.x->minor_count; ++i) {
        const double x = axes.px(axes.x->minor[i]);
        svg.line({x, axes.bottom()}, {x, axes.bottom() - MINOR_TICK_LENGTH});
    }
    for (int i = 0; i < axes.y->minor_count; ++i) {
        const double y = axes.py(axes.y->minor[i]);
        svg.line({axes.left(), y}, {axes.left() + MINOR_TICK_LENGTH, y});
    }
    svg.end_group();
}

// Every how many Y ticks one is labelled, counted from the tick zero: 1 unless the labels
// would overlap, as in a low panel; never so many that fewer than two are labelled.
int label_stride(const panel_axes& axes, int zero) {
    const int count = axes.y->tick_count;
    if (count < 2) return 1;
    const double apart =
        std::fabs(axes.py(axes.y->ticks[1].value) - axes.py(axes.y->ticks[0].value));
    // Grows until the labelled ticks stand a label's height plus the clearance apart; the bound at
    // count ends the search even when the ticks share one pixel.
    int stride = 1;
    while (stride < count && apart * stride < TICK_LABEL_HEIGHT + TICK_LABEL_CLEARANCE) ++stride;
    // Labels left when every so many ticks are labelled: those below zero, those above it and zero
    // itself. With 7 ticks and zero at 3, a stride of 4 gives 0 + 0 + 1 = 1, too few, so the
    // stride falls back to 3, which gives 1 + 1 + 1 = 3.
    const auto labelled = [&](int every) { return zero / every + (count - 1 - zero) / every + 1; };
    while (stride > 1 && labelled(stride) < 2) --stride;
    return stride;
}

}  // namespace

void write_grid(svg_writer& svg, const panel_axes& axes, bool x_labels) {
    svg.group({.stroke = GRID_COLOUR});
    for (int i = 0; i < axes.x->tick_count; ++i) {
        const double x = axes.px(axes.x->ticks[i].value);
        svg.line({x, axes.top()}, {x, axes.bottom()});
    }
    for (int i = 0; i < axes.y->tick_count; ++i) {
        const double y = axes.py(axes.y->ticks[i].value);
        svg.line({axes.left(), y}, {axes.right(), y});
    }
    svg.end_group();
    write_minor_ticks(svg, axes);
    svg.text_group({.size = TICK_FONT, .anchor = "end", .fill = TEXT_COLOUR});
    // With no tick at 0, as on a logarithmic axis, the count starts from the first tick.
    int zero = 0;  // the tick the labelled ones count from: 0, where it is a tick
    for (int i = 0; i < axes.y->tick_count; ++i) {
        if (axes.y->ticks[i].value == 0.0) zero = i;
    }
    const int stride = label_stride(axes, zero);
    for (int i = 0; i < axes.y->tick_count; ++i) {
        // The difference is negative for ticks before zero, but a multiple of the stride still
        // leaves remainder 0: with zero at 3 and stride 2, ticks 1, 3 and 5 are labelled.
        if ((i - zero) % stride != 0) continue;
        const double y = axes.py(axes.y->ticks[i].value);
        svg.text({axes.left() - TEXT_GAP, y + CENTRING_DROP}, {}, axes.y->ticks[i].label);
    }
    svg.end_group();
    if (!x_labels) return;
    svg.text_group({.size = TICK_FONT, .anchor = "middle", .fill = TEXT_COLOUR});
    for (int i = 0; i < axes.x->tick_count; ++i) {
        svg.text({axes.px(axes.x->ticks[i].value), axes.bottom() + X_TICK_BASELINE_BELOW}, {},
                 axes.x->ticks[i].label);
    }
    svg.end_group();
}

void write_edge_marker(svg_writer& svg, const panel_axes& axes, double x, int side) {
    const double edge = side > 0 ? axes.top() : axes.bottom();
    // Pixel y grows downwards, so adding side times the depth moves into the panel from either
    // edge: down from the top for 1, up from the bottom for -1. The tip touches the edge and the
    // body stays inside. A side of 0 would give a flat triangle, so callers pass only 1 or -1.
    const double base = edge + side * MARKER_DEPTH;
    svg_path triangle;
    triangle.move_to({x, edge});
    triangle.line_to({x - MARKER_HALF_WIDTH, base});
    triangle.line_to({x + MARKER_HALF_WIDTH, base});
    triangle.close();
    svg.shape(triangle);
}

void write_values(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                  int count, double radius, edge_counts& beyond) {
    for (int p = 0; p < count; ++p) {
        // A pair with a NaN or an infinity is neither drawn nor counted, so the edge counts cover
        // finite values only.
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) continue;
        // A value exactly on the top or bottom edge gives 0 and is drawn as a dot. The counts in
        // beyond are added to, not reset, so the caller starts them at zero.
        const int side = axes.side(y[p]);
        if (side != 0) {
            (side > 0 ? beyond.above : beyond.below) += 1;
            write_edge_marker(svg, axes, axes.px(x[p]), side);
            continue;
        }
        svg.circle({axes.px(x[p]), axes.py(y[p])}, radius);
    }
}

void write_panel_notes(svg_writer& svg, const panel_axes& axes, const std::string& counts,
                       std::string_view part) {
    const double baseline = axes.top() - PANEL_NOTE_RISE;
    // Right end of what is written at the left, gap included. It stays at the panel's left edge
    // when there is no note, which leaves the counts the full width.
    double used = axes.left();
    std::string note(part);
    // The space goes in only when both texts are there, so neither stands with a stray blank.
    if (!note.empty() && !axes.y->note.empty()) note += ' ';
    note += axes.y->note;
    if (!note.empty()) {
        svg.text({axes.left(), baseline}, {.size = NOTE_FONT}, note);
        used += text_width(note, NOTE_FONT) + TEXT_GAP;
    }
    if (!counts.empty()) {
        svg.text({axes.right(), baseline}, {.size = NOTE_FONT, .anchor = "end"},
                 shortened_to_width(counts, axes.right() - used, NOTE_FONT));
    }
}

void write_vertical_title(svg_writer& svg, const picture_box& box, std::string_view shown) {
    // The text runs upwards, so the panel's height, not its width, is the room for its length.
    svg.upward_text({Y_TITLE_MIDDLE, static_cast<double>(box.top + box.height / 2)},
                    {.size = AXIS_TITLE_FONT, .anchor = "middle", .fill = TEXT_COLOUR},
                    shortened_to_width(shown, box.height, AXIS_TITLE_FONT));
}

}  // namespace curvfit
