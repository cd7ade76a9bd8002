// SPDX-License-Identifier: MIT
// The scan as one JSON document.
#include "ranges/scan_json.h"

#include "ranges/scan_table.h"
#include "reference/least_squares_json.h"
#include "text/json_text.h"

namespace curvfit {
namespace {

void append_range(std::string& out, const range_result& result) {
    out += "{\"min_index\": ";
    append_json_integer(out, result.range.min_index);
    out += ", \"max_index\": ";
    append_json_integer(out, result.range.max_index);
    out += ", \"terms\": ";
    append_json_integer(out, result.term_count);
    out += ", \"outcome\": ";
    append_json_string(out, outcome_text(result));
    out += ", \"iterations\": ";
    if (result.verdict == range_verdict::refused || result.verdict == range_verdict::not_searched) {
        out += "null";
    } else {
        append_json_integer(out, result.iteration_count);
    }
    out += ", \"deviation_share\": ";
    append_json_number(out, result.deviation_share);
    out += ", \"rms_difference\": ";
    append_json_number(out, result.rms_difference);
    out += ", \"largest_difference\": ";
    append_json_number(out, result.largest_difference);
    out += ", \"least_squares\": ";
    append_least_squares_json(out, result.least_squares);
    out += '}';
}

}  // namespace

std::string table_json(std::string_view data_file_name, std::int64_t point_count,
                       std::int64_t left_out, const std::vector<range_result>& results,
                       const std::vector<int>& ranked) {
    std::string out = "{\n  \"data_file\": ";
    append_json_string(out, data_file_name);
    out += ",\n  \"points\": ";
    append_json_integer(out, point_count);
    out += ",\n  \"points_left_out\": ";
    append_json_integer(out, left_out);
    out += ",\n  \"ranges\": [";
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        append_range(out, results[static_cast<std::size_t>(ranked[i])]);
    }
    out += "\n  ],\n  \"best\": {\"min_index\": ";
    const range_result& best = results[static_cast<std::size_t>(ranked.front())];
    append_json_integer(out, best.range.min_index);
    out += ", \"max_index\": ";
    append_json_integer(out, best.range.max_index);
    out += ", \"fits\": ";
    out += best.verdict == range_verdict::fits ? "true" : "false";
    out += ", \"reason\": ";
    append_json_string(out, best_range_line(results, ranked));
    out += "}\n}\n";
    return out;
}

}  // namespace curvfit
