// SPDX-License-Identifier: MIT
// The data file reader: X Y pairs of text into the workspace's data set.
#include "data/data_reader.h"

#include <cmath>

#include "data/number_syntax.h"

namespace curvfit {
namespace {

constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_DATA = '\x1a';  // Ctrl-Z, the MS-DOS end of a text file
constexpr std::streamsize CHUNK_SIZE = 4096;
// The UTF-8 byte order mark that many editors put at the start of a text file.
constexpr char BYTE_ORDER_MARK[] = {'\xef', '\xbb', '\xbf'};
constexpr std::streamsize BYTE_ORDER_MARK_SIZE = 3;

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

// Where the data begin in the stream's first chunk: after a byte order mark that fills its
// first three bytes, else at its start.
std::streamsize data_start(const char* chunk, std::streamsize length) {
    if (length < BYTE_ORDER_MARK_SIZE) return 0;
    for (std::streamsize i = 0; i < BYTE_ORDER_MARK_SIZE; ++i) {
        if (chunk[i] != BYTE_ORDER_MARK[i]) return 0;
    }
    return BYTE_ORDER_MARK_SIZE;
}

bool is_accepted_x(double x) {
    return std::fabs(x) > PRACTICALLY_ZERO_X;
}

// The pairing of converted tokens into points.
struct pairing {
    bool have_x;
    double x;
    int left_out_count;  // pairs dropped for an X practically zero
};

// Takes one converted token; false once a point beyond MAX_POINTS has been met.
bool take_token(pairing& pending, double value, fit_workspace& workspace) {
    if (!pending.have_x) {
        pending.have_x = true;
        pending.x = value;
        return true;
    }
    pending.have_x = false;
    if (!is_accepted_x(pending.x)) {
        ++pending.left_out_count;
        return true;
    }
    if (workspace.point_count == MAX_POINTS) return false;
    workspace.data_set.x[workspace.point_count] = pending.x;
    workspace.data_set.y[workspace.point_count] = value;
    ++workspace.point_count;
    return true;
}

}  // namespace

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace) {
    int left_out_count = 0;
    return read_data_file(stream, workspace, left_out_count);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace, int& left_out_count) {
    workspace.point_count = 0;
    pairing pending{false, 0.0, 0};
    number_scanner scanner;
    bool in_token = false;
    bool end_of_data = false;
    bool first_chunk = true;
    char chunk[CHUNK_SIZE];

    while (!end_of_data && stream) {
        stream.read(chunk, CHUNK_SIZE);
        const std::streamsize length = stream.gcount();
        const std::streamsize start = first_chunk ? data_start(chunk, length) : 0;
        first_chunk = false;
        for (std::streamsize i = start; i < length; ++i) {
            const char c = chunk[i];
            if (c == CARRIAGE_RETURN) continue;
            if (c == END_OF_DATA) {
                end_of_data = true;
                break;
            }
            if (is_separator(c)) {
                if (in_token) {
                    in_token = false;
                    if (!take_token(pending, finish_number(scanner), workspace)) {
                        left_out_count = pending.left_out_count;
                        return read_outcome::too_many_points;
                    }
                }
                continue;
            }
            if (!in_token) {
                in_token = true;
                start_number(scanner);
            }
            feed_number(scanner, c);
        }
    }
    const bool too_many = in_token && !take_token(pending, finish_number(scanner), workspace);
    left_out_count = pending.left_out_count;
    if (too_many) return read_outcome::too_many_points;

    if (stream.bad()) return read_outcome::read_error;
    if (pending.have_x && is_accepted_x(pending.x)) return read_outcome::lone_x_value;
    if (workspace.point_count == 0) return read_outcome::no_points;
    return read_outcome::complete;
}

}  // namespace curvfit
