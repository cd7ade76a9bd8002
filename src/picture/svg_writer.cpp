// SPDX-License-Identifier: MIT
// The SVG elements the picture is made of.
#include "picture/svg_writer.h"

#include "picture/svg_text.h"

namespace curvfit {
namespace {

// Room for the picture's document without growing: the largest pictures hold about 50 kB.
constexpr std::size_t DOCUMENT_ROOM = std::size_t{1} << 16;

}  // namespace

// Puts a space only between the two numbers: 'M' with (10, 20) appends "M10 20". The next
// command's letter ends the last number, so no separator follows.
void svg_path::command(char letter, svg_point at) {
    data_ += letter;
    append_coordinate(data_, at.x);
    data_ += ' ';
    append_coordinate(data_, at.y);
}

void svg_path::move_to(svg_point to) {
    command('M', to);
    relative_ = false;
}

void svg_path::line_to(svg_point to) {
    command('L', to);
    relative_ = false;
}

// Passes a step, not a position, through svg_point; the lowercase letter makes it count from the
// current point.
void svg_path::line_by(double dx, double dy) {
    command('l', {dx, dy});
    relative_ = true;
}

// Bypasses command() because 'h' takes a single number.
void svg_path::across_by(double dx) {
    data_ += 'h';
    append_coordinate(data_, dx);
    relative_ = true;
}

// Both letters close the subpath alike in SVG, so relative_ affects only the spelling.
void svg_path::close() {
    data_ += relative_ ? 'z' : 'Z';
}

svg_writer::svg_writer() {
    out_.reserve(DOCUMENT_ROOM);
}

// Leaves the start tag unfinished so that attributes can follow; the caller must then finish it
// with close_empty(), content() or its own '>'.
void svg_writer::open(std::string_view element) {
    out_ += '<';
    out_ += element;
}

// Numbers keep at most 2 decimals, ties going to the even digit: 0.125 is written as 0.12.
void svg_writer::attribute(std::string_view name, double value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    append_coordinate(out_, value);
    out_ += '"';
}

// Writes the value as given, so it must already be valid inside double quotes; only element text
// passes through xml_text.
void svg_writer::attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += value;
    out_ += '"';
}

// Zero and empty mean "inherit", so a group's fill is switched off by passing "none", not an empty
// string. The zero test comes before rounding: a stroke width of 0.004 is written, as 0.
void svg_writer::paint_attributes(const svg_paint& paint) {
    if (!paint.fill.empty()) attribute("fill", paint.fill);
    if (!paint.stroke.empty()) attribute("stroke", paint.stroke);
    if (paint.stroke_width != 0) attribute("stroke-width", paint.stroke_width);
    if (!paint.dashes.empty()) attribute("stroke-dasharray", paint.dashes);
    if (paint.fill_opacity != 0) attribute("fill-opacity", paint.fill_opacity);
}

void svg_writer::font_attributes(const svg_font& font) {
    if (font.size != 0) attribute("font-size", font.size);
    if (!font.anchor.empty()) attribute("text-anchor", font.anchor);
    if (font.bold) attribute("font-weight", "bold");
    if (!font.fill.empty()) attribute("fill", font.fill);
}

void svg_writer::line_end() {
    if (!joined_) out_ += '\n';
}

void svg_writer::close_empty() {
    out_ += "/>";
    line_end();
}

// The element's start tag is open: closes it, writes the escaped text and the end tag.
void svg_writer::content(std::string_view element, std::string_view shown) {
    out_ += '>';
    // Escapes without shortening, as no longest length is given; fitting the text to a width is up
    // to the caller.
    out_ += xml_text(shown);
    out_ += "</";
    out_ += element;
    out_ += '>';
    line_end();
}

// A flag, not a depth: start_line() calls do not nest, and the first end_line() ends the joining.
void svg_writer::start_line() {
    joined_ = true;
}

void svg_writer::end_line() {
    // Cleared first, because line_end() writes nothing while joined_ is set.
    joined_ = false;
    line_end();
}

// Shows the picture at its own size: a width of 800 gives both width="800" and a viewBox 800 wide,
// so one unit is one pixel.
void svg_writer::start(int width, int height, std::string_view title,
                       std::string_view description) {
    std::string shown_width;
    std::string shown_height;
    append_coordinate(shown_width, width);
    append_coordinate(shown_height, height);
    start(width, height, shown_width, shown_height, title, description);
}

void svg_writer::start(double width, double height, std::string_view shown_width,
                       std::string_view shown_height, std::string_view title,
                       std::string_view description) {
    // Kept for background(), which would otherwise draw a rectangle of size 0; start() therefore
    // has to come first.
    width_ = width;
    height_ = height;
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    open("svg");
    attribute("xmlns", "http://www.w3.org/2000/svg");
    attribute("width", shown_width);
    attribute("height", shown_height);
    // The viewBox holds the drawing's units and the shown size scales them: a width of 340 shown
    // as "85mm" makes each unit 0.25 mm.
    std::string view_box = "0 0 ";
    append_coordinate(view_box, width);
    view_box += ' ';
    append_coordinate(view_box, height);
    attribute("viewBox", view_box);
    attribute("role", "img");
    // Refers to the ids given to the title and desc elements below; they must change together.
    attribute("aria-labelledby", "title desc");
    attribute("font-family", FONT_FAMILY);
    out_ += ">\n";
    open("title");
    attribute("id", "title");
    content("title", title);
    open("desc");
    attribute("id", "desc");
    content("desc", description);
}

void svg_writer::end() {
    out_ += "</svg>\n";
}

void svg_writer::start_definitions() {
    out_ += "<defs>\n";
}

// Joins the lines because rect() ends with a line end of its own, which would split the clipPath
// element. The id is what clipped_group() later refers to.
void svg_writer::clip_path(std::string_view id, const picture_box& box) {
    start_line();
    open("clipPath");
    attribute("id", id);
    out_ += '>';
    rect({static_cast<double>(box.left), static_cast<double>(box.top)}, box.width, box.height);
    out_ += "</clipPath>";
    end_line();
}

void svg_writer::end_definitions() {
    out_ += "</defs>\n";
}

// Leaves out x and y, which default to 0. SVG paints in document order, so this has to be written
// before whatever should show on top of it.
void svg_writer::background(std::string_view colour) {
    open("rect");
    attribute("width", width_);
    attribute("height", height_);
    attribute("fill", colour);
    close_empty();
}

void svg_writer::group(const svg_paint& paint) {
    clipped_group({}, paint);
}

void svg_writer::clipped_group(std::string_view clip_id, const svg_paint& paint) {
    open("g");
    // An empty id leaves the attribute out, which is how group() makes a plain group.
    if (!clip_id.empty()) attribute("clip-path", "url(#" + std::string(clip_id) + ")");
    paint_attributes(paint);
    out_ += ">\n";
}

void svg_writer::text_group(const svg_font& font) {
    open("g");
    if (font.size != 0) attribute("font-size", font.size);
    if (!font.fill.empty()) attribute("fill", font.fill);
    if (!font.anchor.empty()) attribute("text-anchor", font.anchor);
    out_ += ">\n";
}

void svg_writer::end_group() {
    out_ += "</g>\n";
}

void svg_writer::rect(svg_point corner, double width, double height, const svg_paint& paint) {
    open("rect");
    attribute("x", corner.x);
    attribute("y", corner.y);
    attribute("width", width);
    attribute("height", height);
    paint_attributes(paint);
    close_empty();
}

// The explicit "none" keeps the box hollow; without it the rectangle would take its group's fill,
// or SVG's default black, and cover what was drawn before.
void svg_writer::frame(const picture_box& box, std::string_view colour) {
    rect({static_cast<double>(box.left), static_cast<double>(box.top)}, box.width, box.height,
         {.fill = "none", .stroke = colour});
}

void svg_writer::circle(svg_point centre, double radius, const svg_paint& paint) {
    open("circle");
    attribute("cx", centre.x);
    attribute("cy", centre.y);
    attribute("r", radius);
    paint_attributes(paint);
    close_empty();
}

void svg_writer::line(svg_point from, svg_point to, const svg_paint& paint) {
    open("line");
    attribute("x1", from.x);
    attribute("y1", from.y);
    attribute("x2", to.x);
    attribute("y2", to.y);
    paint_attributes(paint);
    close_empty();
}

// SVG fills even an open path, so the paint or the surrounding group has to set fill to "none" for
// a bare stroke.
void svg_writer::curve(const svg_paint& paint, const svg_path& path) {
    open("path");
    paint_attributes(paint);
    attribute("d", path.data());
    close_empty();
}

void svg_writer::shape(const svg_path& path, const svg_paint& paint) {
    open("path");
    attribute("d", path.data());
    paint_attributes(paint);
    close_empty();
}

void svg_writer::text(svg_point baseline, const svg_font& font, std::string_view shown) {
    open("text");
    attribute("x", baseline.x);
    attribute("y", baseline.y);
    font_attributes(font);
    content("text", shown);
}

// Writes no space between the two parts, so one that is wanted must be in the texts. What
// tail_font leaves unset is inherited from the text element, so it need name only the differences.
void svg_writer::text_with_tail(svg_point baseline, const svg_font& font, std::string_view shown,
                                const svg_font& tail_font, std::string_view tail) {
    open("text");
    attribute("x", baseline.x);
    attribute("y", baseline.y);
    font_attributes(font);
    out_ += '>';
    out_ += xml_text(shown);
    out_ += "<tspan";
    font_attributes(tail_font);
    out_ += '>';
    out_ += xml_text(tail);
    out_ += "</tspan></text>";
    line_end();
}

// Transforms apply from right to left: the text is laid out from the origin, turned to run
// upwards, then moved to the baseline point. With the baseline at (12, 200), a point 50 along the
// text goes to (0, -50) and lands at (12, 150). Swapping the two steps would turn the offset as
// well.
void svg_writer::upward_text(svg_point baseline, const svg_font& font, std::string_view shown) {
    open("text");
    std::string turn = "translate(";
    append_coordinate(turn, baseline.x);
    turn += ' ';
    append_coordinate(turn, baseline.y);
    turn += ") rotate(-90)";
    attribute("transform", turn);
    font_attributes(font);
    content("text", shown);
}

}  // namespace curvfit
