// SPDX-License-Identifier: MIT
// The data file reader: X Y pairs of text into the workspace's data set, or into a point table.
#include "data/data_reader.h"

#include <cmath>

#include "data/data_warnings.h"
#include "data/number_syntax.h"
#include "data/point_table.h"
#include "data/token_splitter.h"

namespace curvfit {
namespace {

bool is_accepted_x(double x) {
    return std::fabs(x) > PRACTICALLY_ZERO_X;
}

// Takes one converted token into pending: an X is held, a Y completes the pair, which is
// dropped (and counted) for an X practically zero and else handed to store. False when store
// would not take it.
template <typename point_store>
bool pair_value(point_pairing& pending, double value, point_store& store) {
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
    return store(pending.x, value);
}

// The one read of every form, into whatever store keeps the points: watch, when given, sees
// every token read.
template <typename point_store>
read_outcome read_tokens(std::istream& stream, point_store& store, std::int64_t& left_out_count,
                         warning_watch* watch) {
    point_pairing pending{false, 0.0, 0};
    token_splitter splitter;
    start_splitting(splitter, stream);
    data_token token;
    bool too_many = false;
    while (!too_many && next_token(splitter, token)) {
        if (watch != nullptr) watch_token(*watch, token);
        too_many = !pair_value(pending, finish_number(token.number), store);
    }
    left_out_count = pending.left_out_count;
    if (too_many) return read_outcome::too_many_points;

    if (stream.bad()) return read_outcome::read_error;
    if (pending.have_x && is_accepted_x(pending.x)) return read_outcome::lone_x_value;
    if (store.count() == 0) return read_outcome::no_points;
    return read_outcome::complete;
}

// Keeps points in the workspace's data set, the first MAX_POINTS of them.
struct workspace_store {
    fit_workspace& workspace;
    bool operator()(double x, double y) {
        if (workspace.point_count == MAX_POINTS) return false;
        workspace.data_set.x[workspace.point_count] = x;
        workspace.data_set.y[workspace.point_count] = y;
        ++workspace.point_count;
        return true;
    }
    std::int64_t count() const {
        return workspace.point_count;
    }
};

// Keeps every point in a point table.
struct table_store {
    point_table& table;
    bool operator()(double x, double y) {
        table.x.push_back(x);
        table.y.push_back(y);
        return true;
    }
    std::int64_t count() const {
        return point_count_of(table);
    }
};

read_outcome read_into_workspace(std::istream& stream, fit_workspace& workspace,
                                 std::int64_t& left_out_count, warning_watch* watch) {
    workspace.point_count = 0;
    workspace_store store{workspace};
    return read_tokens(stream, store, left_out_count, watch);
}

}  // namespace

bool pair_token(point_pairing& pending, double value, fit_workspace& workspace) {
    workspace_store store{workspace};
    return pair_value(pending, value, store);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace) {
    std::int64_t left_out_count = 0;
    return read_data_file(stream, workspace, left_out_count);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count) {
    return read_into_workspace(stream, workspace, left_out_count, nullptr);
}

read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count, data_warning& warning) {
    warning_watch watch;
    const read_outcome read = read_into_workspace(stream, workspace, left_out_count, &watch);
    warning = watched_warning(watch);
    return read;
}

read_outcome read_point_table(std::istream& stream, point_table& table,
                              std::int64_t& left_out_count, data_warning& warning) {
    table = point_table{};
    warning_watch watch;
    table_store store{table};
    const read_outcome read = read_tokens(stream, store, left_out_count, &watch);
    warning = watched_warning(watch);
    return read;
}

}  // namespace curvfit
