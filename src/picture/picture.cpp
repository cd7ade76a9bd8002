// SPDX-License-Identifier: MIT
// The picture of a report as an SVG image: its parts put together.
#include "picture/picture.h"

#include <string>

#include "picture/curve_sampling.h"
#include "picture/legend_and_figures.h"
#include "picture/picture_layout.h"
#include "picture/picture_panels.h"
#include "picture/picture_scales.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// The title and the line below it, each on one line that ends inside the picture: the data
// file's name shortened to the room left (its own name kept whole), in the title, or in the
// line below after the user's own title.
void write_heading(svg_writer& svg, const std::string& name, const std::string& own_title,
                   const parsed_report& report, const report_analysis& analysis) {
    const double left = MAIN_PANEL.left;
    const double room = LEGEND_BOX.left + LEGEND_BOX.width - left;
    const svg_font title_font{.size = TITLE_FONT, .bold = true, .fill = TEXT_COLOUR};
    std::string subtitle = subtitle_text(report, analysis);
    if (own_title.empty()) {
        const double name_room = room - text_width(TITLE_START, TITLE_FONT, true);
        svg.text({left, TITLE_BASELINE}, title_font,
                 std::string(TITLE_START) + fitted_file_name(name, name_room, TITLE_FONT, true));
    } else {
        svg.text({left, TITLE_BASELINE}, title_font,
                 shortened_to_width(own_title, room, TITLE_FONT, true));
        const std::string rest = std::string(SUBTITLE_SEPARATOR) + subtitle;
        const double name_room = room - text_width(rest, SUBTITLE_FONT);
        subtitle = fitted_file_name(name, name_room, SUBTITLE_FONT) + rest;
    }
    svg.text({left, SUBTITLE_BASELINE}, {.size = SUBTITLE_FONT, .fill = TEXT_COLOUR},
             shortened_to_width(subtitle, room, SUBTITLE_FONT));
}

// The user's text as shown text, or the picture's own when the user gave none.
std::string shown_or(std::string_view given, std::string_view own) {
    return given.empty() ? std::string(own) : shown_text(given);
}

}  // namespace

void write_picture(std::ostream& stream, const parsed_report& report,
                   const report_analysis& analysis, const picture_texts& texts,
                   const picture_view& view) {
    const point_differences differences = differences_of(report, analysis);
    const picture_scales scales = scales_for(report, analysis, differences, view);
    const panel_axes main{MAIN_PANEL, &scales.x, &scales.y};
    const curve_samples samples(main, report.min_index, report.term_count, scales.x_low,
                                scales.x_high, report.x, report.point_count);
    const bool coincide =
        analysis.reference.ok && !view.least_squares_only &&
        same_curve(main, report.coefficients, analysis.reference.coefficients, samples);
    const std::string y_title = shown_or(texts.y_label, "Y");

    const std::string name = shown_text(report.data_file_name);
    const std::string own_title = shown_text(texts.title);
    svg_writer svg;
    svg.start(PICTURE_WIDTH, PICTURE_HEIGHT, accessible_title(name, own_title),
              description(name, report, analysis));
    svg.start_definitions();
    write_panel_clips(svg, scales.split);
    svg.end_definitions();
    svg.background(BACKGROUND_COLOUR);
    write_heading(svg, name, own_title, report, analysis);
    const edge_counts fitted =
        write_main_panel(svg, main, report, analysis, view, samples, y_title);
    const residual_marks differences_beyond = write_residual_panels(
        svg, report, analysis, view, scales, differences, residual_title(y_title));
    write_x_title(svg, scales.x, shown_or(texts.x_label, "X"));
    write_legend(
        svg, coincide,
        fitted.total() + differences_beyond.fit.total() + differences_beyond.reference.total() > 0,
        view.least_squares_only, band_text(view, analysis.reference), analysis.has_sigma);
    write_figures_box(svg, report, analysis);
    write_reference_notes(svg, analysis);
    svg.end();
    stream << svg.document();
}

}  // namespace curvfit
