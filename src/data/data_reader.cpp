// SPDX-License-Identifier: MIT
// The data file reader: X Y pairs of text into the workspace's data set.
#include "data/data_reader.h"

#include <cmath>

#include "data/data_warnings.h"
#include "data/number_syntax.h"
#include "data/token_splitter.h"

namespace curvfit {
namespace {

bool is_accepted_x(double x) {
    return std::fabs(x) > PRACTICALLY_ZERO_X;
}

// The one read of every form: watch, when given, sees every token read.
read_outcome read_tokens(std::istream& stream, fit_workspace& workspace,
                         std::int64_t& left_out_count, warning_watch* watch) {
    workspace.point_count = 0;
    point_pairing pending{false, 0.0, 0};
    token_splitter splitter;
    start_splitting(splitter, stream);
    data_token token;
    bool too_many = false;
    while (!too_many && next_token(splitter, token)) {
        if (watch != nullptr) watch_token(*watch, token);
        too_many = !pair_token(pending, finish_number(token.number), workspace);
    }
    left_out_count = pending.left_out_count;
    if (too_many) return read_outcome::too_many_points;

    if (stream.bad()) return read_outcome::read_error;
    if (pending.have_x && is_accepted_x(pending.x)) return read_outcome::lone_x_value;
    if (workspace.point_count == 0) return read_outcome::no_points;
    return read_outcome::complete;
}

}  // namespace

bool pair_token(point_pairing& pending, double value, fit_workspace& workspace) {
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

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace) {
    std::int64_t left_out_count = 0;
    return read_data_file(stream, workspace, left_out_count);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count) {
    return read_tokens(stream, workspace, left_out_count, nullptr);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count, data_warning& warning) {
    warning_watch watch;
    const read_outcome read = read_tokens(stream, workspace, left_out_count, &watch);
    warning = watched_warning(watch);
    return read;
}

}  // namespace curvfit
