// SPDX-License-Identifier: MIT
// The data file a companion reads, with its refusals and its warning.
#include "companion/companion_data.h"

#include <fstream>

#include "companion/companion_messages.h"
#include "data/data_reader.h"
#include "data/data_warnings.h"
#include "data/delimited_reader.h"
#include "data/delimited_refusals.h"
#include "data/refusals.h"
#include "platform/input_file.h"

namespace curvfit {
namespace {

// Opens the data file named into file; false with the refusal in result when it cannot be.
bool open_companion_data(std::string_view data_name, std::ifstream& file, companion_data& result) {
    std::string reason;
    if (open_input_file(data_name, file, reason) == input_opening::opened) return true;
    result.refusal = companion_open_refusal_message(data_name, reason);
    return false;
}

}  // namespace

companion_data read_companion_data(std::string_view data_name, fit_workspace& data) {
    companion_data result{false, {}, {}, 0};
    std::ifstream file;
    if (!open_companion_data(data_name, file, result)) return result;
    data_warning warning{};
    const read_outcome read = read_data_file(file, data, result.left_out, warning);
    if (read != read_outcome::complete) {
        result.refusal = companion_refusal_message(read_refusal_message(read, data_name));
        return result;
    }
    result.read = true;
    if (warning.kind != data_warning_kind::none) {
        result.warning = companion_messages::warning(data_warning_message(warning, data_name));
    }
    return result;
}

companion_data read_companion_data(std::string_view data_name, const column_list& columns,
                                   fit_workspace& data) {
    companion_data result{false, {}, {}, 0};
    std::ifstream file;
    if (!open_companion_data(data_name, file, result)) return result;
    delimited_data rows;
    const delimited_refusal refusal =
        read_delimited(file, columns, field_delimiter::detected, rows);
    if (refusal.problem != delimited_problem::none) {
        result.refusal = companion_refusal_message(delimited_refusal_message(refusal, data_name));
        return result;
    }
    if (rows.x.size() > static_cast<std::size_t>(MAX_POINTS)) {
        result.refusal = companion_refusal_message(
            read_refusal_message(read_outcome::too_many_points, data_name));
        return result;
    }
    for (std::size_t i = 0; i < rows.x.size(); ++i) {
        data.data_set.x[i] = rows.x[i];
        data.data_set.y[i] = rows.y[i];
    }
    data.point_count = static_cast<std::int16_t>(rows.x.size());
    result.left_out = rows.left_out_count;
    result.read = true;
    return result;
}

std::string read_columns_option(std::string_view text, column_list& columns) {
    std::string problem = parse_column_list(text, columns);
    if (!problem.empty()) return problem;
    return columns.has_sigma ? companion_messages::sigma_not_taken(text) : std::string();
}

}  // namespace curvfit
