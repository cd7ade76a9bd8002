// SPDX-License-Identifier: MIT
// The SVG elements the picture is made of, written into one document: each element a function
// taking its geometry, paint and font as values, every number written by append_coordinate.
#pragma once

#include <string>
#include <string_view>

#include "picture/picture_layout.h"

namespace curvfit {

struct svg_point {
    double x;
    double y;
};

// How a shape or a group is painted. What is left empty (or a zero width) is not written, so
// that the element takes it from its group.
struct svg_paint {
    std::string_view fill = {};
    std::string_view stroke = {};
    double stroke_width = 0;
    std::string_view dashes = {};  // stroke-dasharray
    double fill_opacity = 0;       // 0: not written (opaque)
};

// How a text or a group of texts is set; what is left empty (or a zero size) is not written.
struct svg_font {
    double size = 0;
    std::string_view anchor = {};  // "middle" or "end"; empty for the start
    bool bold = false;
    std::string_view fill = {};
};

// Path data of straight pieces: absolute moves and lines ("M10 20L30 40Z"), or after a move a
// shape drawn by relative steps ("M10 20l-4 7h8z"); close() follows the case of the step
// before it.
class svg_path {
  public:
    void move_to(svg_point to);
    void line_to(svg_point to);
    void line_by(double dx, double dy);
    void across_by(double dx);
    void close();
    bool empty() const {
        return data_.empty();
    }
    const std::string& data() const {
        return data_;
    }

  private:
    void command(char letter, svg_point at);
    std::string data_;
    bool relative_ = false;
};

// One SVG document, UTF-8 with LF line ends, one element a line unless asked otherwise. Every
// text given as shown text (see shown_text) is escaped here.
class svg_writer {
  public:
    svg_writer();

    // The XML declaration and the image's start with its size, its fonts, and its <title> and
    // <desc>, which screen readers announce.
    void start(int width, int height, std::string_view title, std::string_view description);
    // The same for a picture of width by height units shown at another size ("85mm").
    void start(double width, double height, std::string_view shown_width,
               std::string_view shown_height, std::string_view title, std::string_view description);
    void end();

    // A <defs> holding a rectangular clip path for each box, named by its id.
    void start_definitions();
    void clip_path(std::string_view id, const picture_box& box);
    void end_definitions();

    // The whole image's ground.
    void background(std::string_view colour);

    // Groups whose paint or font their elements take; end_group closes the latest.
    void group(const svg_paint& paint);
    void clipped_group(std::string_view clip_id, const svg_paint& paint);
    void text_group(const svg_font& font);
    void end_group();

    void rect(svg_point corner, double width, double height, const svg_paint& paint = {});
    void frame(const picture_box& box, std::string_view colour);
    void circle(svg_point centre, double radius, const svg_paint& paint = {});
    void line(svg_point from, svg_point to, const svg_paint& paint = {});
    // A stroked curve, its paint written before its (long) path data.
    void curve(const svg_paint& paint, const svg_path& path);
    // A filled shape, its path data first.
    void shape(const svg_path& path, const svg_paint& paint = {});
    void text(svg_point baseline, const svg_font& font, std::string_view shown);
    // One text whose last part is set in its own font (a <tspan>), so that a word stands out
    // in the line it belongs to.
    void text_with_tail(svg_point baseline, const svg_font& font, std::string_view shown,
                        const svg_font& tail_font, std::string_view tail);
    // A text turned to run upwards, its baseline's start at the given point.
    void upward_text(svg_point baseline, const svg_font& font, std::string_view shown);

    // The elements between these two calls share one line of the document.
    void start_line();
    void end_line();

    const std::string& document() const {
        return out_;
    }

  private:
    void open(std::string_view element);
    void attribute(std::string_view name, double value);
    void attribute(std::string_view name, std::string_view value);
    void paint_attributes(const svg_paint& paint);
    void font_attributes(const svg_font& font);
    void close_empty();
    void content(std::string_view element, std::string_view shown);
    void line_end();

    std::string out_;
    double width_ = 0;
    double height_ = 0;
    bool joined_ = false;
};

}  // namespace curvfit
