// SPDX-License-Identifier: MIT
// The data file a companion reads: as curvfit reads it, refused in the companions' words, and
// warned of for what curvfit reads without a word; every point of it, for the least-squares
// fit, however many the search could take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/column_list.h"
#include "data/point_table.h"

namespace curvfit {

struct companion_data {
    bool read;              // the points are in the table; else refusal says why
    std::string refusal;    // not read: the refusal, without the program's name
    std::string warning;    // read: a warning line (companion_messages::warning), or empty
    std::int64_t left_out;  // read: the pairs dropped for an X practically zero
};

// Opens the data file named (UTF-8) and reads it into points with curvfit's reader, every
// point however many, in one pass that also finds its first warning (data/data_warnings.h),
// so that a FIFO is warned of as a file is. A file that cannot be opened is refused with the
// system's reason.
companion_data read_companion_data(std::string_view data_name, point_table& points);

// The same for a delimited lab file, read by the columns chosen (data/delimited_reader.h) with
// their delimiter detected: its points go into points as curvfit's reader puts them, those
// with an X practically zero left out and counted, and with a SIGMA column chosen its standard
// deviations beside them. The file's problems are refused in the words of
// data/delimited_refusals.h. It is never warned of.
companion_data read_companion_data(std::string_view data_name, const column_list& columns,
                                   point_table& points);

// Reads the text of --columns into columns: the empty string, or the problem in words.
std::string read_columns_option(std::string_view text, column_list& columns);

}  // namespace curvfit
