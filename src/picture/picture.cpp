// SPDX-License-Identifier: MIT
// The picture of a report as an SVG image: its parts put together.
#include "picture/picture.h"

#include <string>
#include <vector>

#include "picture/curve_sampling.h"
#include "picture/figures_and_notes.h"
#include "picture/picture_layout.h"
#include "picture/picture_legend.h"
#include "picture/picture_panels.h"
#include "picture/picture_scales.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// The title and the line below it, each ending inside the picture: the data file's name
// shortened to the room left (its own name kept whole), in the title, or in the line below
// after the user's own title, which is broken at spaces over two lines when one is too short
// for it. A verdict of "not within" stands out in STATUS_COLOUR.
void write_heading(svg_writer& svg, const picture_frame& frame, const std::string& name,
                   const std::string& own_title, const parsed_report& report,
                   const report_analysis& analysis) {
    const double left = frame.main.left;
    const double room =
        (frame.compact ? frame.main.left + frame.main.width : frame.side.left + frame.side.width) -
        left;
    const double title_baseline = frame.compact ? COMPACT_TITLE_BASELINE : TITLE_BASELINE;
    const svg_font title_font{.size = TITLE_FONT, .bold = true, .fill = TEXT_COLOUR};
    std::string subtitle = subtitle_text(report, analysis, frame.compact);
    double subtitle_baseline = frame.compact ? COMPACT_SUBTITLE_BASELINE : SUBTITLE_BASELINE;
    if (own_title.empty()) {
        const double name_room = room - text_width(TITLE_START, TITLE_FONT, true);
        svg.text({left, title_baseline}, title_font,
                 std::string(TITLE_START) + fitted_file_name(name, name_room, TITLE_FONT, true));
    } else {
        const std::vector<std::string> lines =
            wrapped_to_width(own_title, room, TITLE_FONT, true, frame.compact ? 1 : TITLE_LINES);
        const bool two = lines.size() > 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            svg.text({left, (two ? WRAPPED_TITLE_BASELINE : title_baseline) +
                                static_cast<double>(i) * TITLE_LINE_STEP},
                     title_font, lines[i]);
        }
        if (two) subtitle_baseline = WRAPPED_SUBTITLE_BASELINE;
        const std::string rest = std::string(SUBTITLE_SEPARATOR) + subtitle;
        const double name_room = room - text_width(rest, SUBTITLE_FONT);
        subtitle = fitted_file_name(name, name_room, SUBTITLE_FONT) + rest;
    }
    const svg_font subtitle_font{.size = SUBTITLE_FONT, .fill = TEXT_COLOUR};
    if (analysis.within_one_percent) {
        svg.text({left, subtitle_baseline}, subtitle_font,
                 shortened_to_width(subtitle, room, SUBTITLE_FONT));
        return;
    }
    const std::string_view verdict = NOT_WITHIN;
    const svg_font verdict_font{.bold = true, .fill = STATUS_COLOUR};
    const std::string head = subtitle.substr(0, subtitle.size() - verdict.size());
    svg.text_with_tail(
        {left, subtitle_baseline}, subtitle_font,
        shortened_to_width(head, room - text_width(verdict, SUBTITLE_FONT, true), SUBTITLE_FONT),
        verdict_font, verdict);
}

// The side column: the legend, the figures box and the notes; in a compact picture only the
// legend, inside the main panel or below the panels, the figures and notes being the run's standard
// output.
void write_legend_and_figures(svg_writer& svg, const picture_frame& frame,
                              const legend_content& legend, const parsed_report& report,
                              const report_analysis& analysis, const panel_room& room,
                              bool model_outside) {
    if (frame.compact) {
        write_compact_legend(svg, frame, legend, room);
        return;
    }
    const double legend_bottom = write_legend(svg, frame.side, legend);
    const double figures_bottom =
        write_figures_box(svg, frame.side, report, analysis, legend_bottom + SIDE_BOX_GAP);
    write_notes(svg, frame.side, status_notes(analysis, model_outside), analysis,
                figures_bottom + SIDE_BOX_GAP);
}

// The user's text as shown text, or the picture's own when the user gave none.
std::string shown_or(std::string_view given, std::string_view own) {
    return given.empty() ? std::string(own) : shown_text(given);
}

}  // namespace

void write_picture(std::ostream& stream, const parsed_report& report,
                   const report_analysis& analysis, const picture_texts& texts,
                   const picture_view& view, const picture_frame& frame) {
    const point_differences differences = differences_of(report, analysis);
    const picture_scales scales = scales_for(report, analysis, differences, view, frame);
    const panel_axes main{frame.main, &scales.x, &scales.y};
    const curve_samples samples(main, report.min_index, report.term_count, scales.x_low,
                                scales.x_high, report.x, report.point_count);
    const bool coincide =
        analysis.reference.ok && !view.least_squares_only &&
        same_curve(main, report.coefficients, analysis.reference.coefficients, samples);
    const std::string y_title = shown_or(texts.y_label, "Y");

    // The model is not drawn in the least-squares view: nothing of it to miss there.
    const bool model_outside =
        !view.least_squares_only && !curve_shows(main, report.coefficients, samples);

    const std::string name = shown_text(report.data_file_name);
    const std::string own_title = shown_text(texts.title);
    svg_writer svg;
    svg.start(frame.width, frame.height, frame.shown_width, frame.shown_height,
              accessible_title(name, own_title),
              description(name, report, analysis, model_outside));
    svg.start_definitions();
    write_panel_clips(svg, frame, scales.split);
    svg.end_definitions();
    svg.background(BACKGROUND_COLOUR);
    write_heading(svg, frame, name, own_title, report, analysis);
    const edge_counts fitted =
        write_main_panel(svg, main, report, analysis, view, samples, y_title);
    const residual_marks differences_beyond = write_residual_panels(
        svg, frame, report, analysis, view, scales, differences, residual_title(y_title));
    write_x_title(svg, frame, scales.x, shown_or(texts.x_label, "X"));
    legend_content legend;
    legend.curves_coincide = coincide;
    legend.markers =
        fitted.total() + differences_beyond.fit.total() + differences_beyond.reference.total() > 0;
    legend.least_squares_only = view.least_squares_only;
    legend.band_label = band_text(view, analysis.reference);
    legend.error_bars = analysis.has_sigma;
    const panel_room room(main, report, analysis, view, samples);
    write_legend_and_figures(svg, frame, legend, report, analysis, room, model_outside);
    svg.end();
    stream << svg.document();
}

}  // namespace curvfit
