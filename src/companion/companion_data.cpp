// SPDX-License-Identifier: MIT
// The data file a companion reads, with its refusals and its warning.
#include "companion/companion_data.h"

#include <fstream>
#include <utility>

#include "companion/companion_messages.h"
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
    // A failed open leaves the system's reason in reason, which goes into the refusal. result.read
    // isn't touched here: the callers start it as false, so they can return result as it stands.
    if (open_input_file(data_name, file, reason) == input_opening::opened) return true;
    result.refusal = companion_open_refusal_message(data_name, reason);
    return false;
}

}  // namespace

companion_data read_companion_data(std::string_view data_name, point_table& points) {
    // Starts as not read with empty texts and a zero count, so an early return needs only the
    // refusal filled in.
    companion_data result{false, {}, {}, 0};
    std::ifstream file;
    if (!open_companion_data(data_name, file, result)) return result;
    data_warning warning{};
    // The reader gets the caller's table and result.left_out directly, so after a refusal neither
    // is reset here; they count only when read is true.
    const read_outcome read = read_point_table(file, points, result.left_out, warning);
    if (read != read_outcome::complete) {
        result.refusal = companion_refusal_message(read_refusal_message(read, data_name));
        return result;
    }
    // Set only once the reader has reported complete; a warning goes along with a successful read
    // and doesn't undo it.
    result.read = true;
    if (warning.kind != data_warning_kind::none) {
        result.warning = companion_messages::warning(data_warning_message(warning, data_name));
    }
    return result;
}

companion_data read_companion_data(std::string_view data_name, const column_list& columns,
                                   point_table& points) {
    companion_data result{false, {}, {}, 0};
    std::ifstream file;
    if (!open_companion_data(data_name, file, result)) return result;
    // The rows are gathered in a local record first, so a refusal returns before points is
    // touched.
    delimited_data rows;
    const delimited_refusal refusal =
        read_delimited(file, columns, field_delimiter::detected, rows);
    if (refusal.problem != delimited_problem::none) {
        result.refusal = companion_refusal_message(delimited_refusal_message(refusal, data_name));
        return result;
    }
    // The three columns are moved together and replace whatever the table held, so no x, y or
    // sigma of an earlier read stays beside the new ones.
    points.x = std::move(rows.x);
    points.y = std::move(rows.y);
    points.sigma = std::move(rows.sigma);
    result.left_out = rows.left_out_count;
    result.read = true;
    return result;
}

std::string read_columns_option(std::string_view text, column_list& columns) {
    // The parser's problem text is passed on unchanged; an empty string means the columns were
    // read.
    return parse_column_list(text, columns);
}

}  // namespace curvfit
