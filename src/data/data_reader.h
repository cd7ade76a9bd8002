// SPDX-License-Identifier: MIT
// The data file reader: X Y pairs of text into the workspace's data set.
#pragma once

#include <cstdint>
#include <istream>

#include "../fit/workspace.h"

namespace curvfit {

// The largest double below 1e-150: an X whose magnitude is not above it is practically zero,
// and its pair is dropped.
inline constexpr double PRACTICALLY_ZERO_X = 9.999999999999999e-151;

enum class read_outcome {
    complete,         // at least one point, every token paired
    too_many_points,  // a 101st point was met; reading stopped there
    lone_x_value,     // the data ended with an X that has no Y and would have been accepted
    no_points,        // nothing was accepted
    read_error,       // the stream failed before the end of its data
};

// Reads X Y pairs from the stream's current position to its end, or to a Ctrl-Z byte, into
// data_set and point_count. A UTF-8 byte order mark (EF BB BF) in the first three bytes read
// is skipped; those bytes anywhere else, or only some of them, are token characters like any
// other. Carriage returns are discarded wherever they stand; tokens are
// separated by blank, tab, line feed, vertical tab and form feed, and taken two at a time as
// X and Y. A pair whose X is practically zero is dropped. At most MAX_POINTS points are
// stored, whatever the outcome. The stream is left open.
read_outcome read_data_file(std::istream& stream, fit_workspace& workspace);

// The same, and sets left_out_count to the number of pairs dropped for an X practically zero
// among those read (reading stops at the point beyond MAX_POINTS). The count is 64-bit: a
// stream of any length, a pipe or a FIFO, can leave out more pairs than an int holds.
read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count);

// The pairing of the reader's converted tokens into points.
struct point_pairing {
    bool have_x;  // x holds a token that waits for its Y
    double x;
    std::int64_t left_out_count;  // pairs dropped for an X practically zero
};

// Takes one converted token: an X is held, a Y completes the pair, which is dropped (and
// counted in left_out_count) for an X practically zero and else stored as the next point.
// False, storing nothing, when the pair would be a point beyond MAX_POINTS.
bool pair_token(point_pairing& pending, double value, fit_workspace& workspace);

}  // namespace curvfit
