// SPDX-License-Identifier: MIT
// How wide the picture's texts are, from DejaVu Sans's advance widths.
#include "picture/text_width.h"

#include "text/utf8.h"

namespace curvfit {
namespace {

// The widths below are in thousandths of an em, the font size.
constexpr double UNITS_PER_EM = 1000.0;

// Advance widths of the printable ASCII characters, space to tilde, in thousandths of an em,
// as Chromium lays out DejaVu Sans Book and Bold.
constexpr short REGULAR[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 712, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  593, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 337,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 394, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr short BOLD[95] = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 675, 705, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  375, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};

// Code points the picture writes itself, outside ASCII.
struct known_width {
    char32_t point;
    short regular;
    short bold;
};
constexpr known_width KNOWN[] = {
    {0x00B2, 401, 438},   {0x00B3, 401, 438},   {0x00B7, 318, 380},   {0x00B9, 401, 438},
    {0x00D7, 838, 838},   {0x2003, 1000, 1000}, {0x2014, 1000, 1000}, {0x2019, 318, 380},
    {0x2026, 1000, 1000}, {0x2070, 401, 438},   {0x2074, 401, 438},   {0x2075, 401, 438},
    {0x2076, 401, 438},   {0x2077, 401, 438},   {0x2078, 401, 438},   {0x2079, 401, 438},
    {0x207B, 528, 528},   {0x2212, 838, 838},   {0xFFFD, 1025, 1113}};
// Any other code point: wider than a full em, the widest glyph of most fonts.
constexpr int OTHER_REGULAR = 1030;
constexpr int OTHER_BOLD = 1120;

int width_of(char32_t point, bool bold) {
    if (point >= 0x20 && point < 0x7F) return (bold ? BOLD : REGULAR)[point - 0x20];
    for (const known_width& known : KNOWN) {
        if (known.point == point) return bold ? known.bold : known.regular;
    }
    return bold ? OTHER_BOLD : OTHER_REGULAR;
}

}  // namespace

double text_width(std::string_view utf8, double font_size, bool bold) {
    long total = 0;
    for (std::size_t at = 0; at < utf8.size();) total += width_of(next_code_point(utf8, at), bold);
    return static_cast<double>(total) * font_size / UNITS_PER_EM;
}

}  // namespace curvfit
