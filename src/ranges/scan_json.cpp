// SPDX-License-Identifier: MIT
// The scan as one JSON document.
#include "ranges/scan_json.h"

#include "ranges/best_range.h"
#include "ranges/scan_wording.h"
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
    if (was_searched(result)) {
        append_json_integer(out, result.iteration_count);
    } else {
        out += "null";
    }
    out += ", \"deviation_share\": ";
    append_json_number(out, result.deviation_share);
    out += ", \"rms_difference\": ";
    append_json_number(out, result.rms_difference);
    out += ", \"largest_difference\": ";
    append_json_number(out, result.largest_difference);
    out += ", \"least_squares\": ";
    append_least_squares_json(out, result.least_squares, &result.scores);
    out += '}';
}

void append_runs_test(std::string& out, const range_result& result) {
    const runs_test_result& runs = result.runs;
    out += "{\"runs\": ";
    append_json_integer(out, runs.runs);
    out += ", \"positives\": ";
    append_json_integer(out, runs.positives);
    out += ", \"negatives\": ";
    append_json_integer(out, runs.negatives);
    out += ", \"left_out\": ";
    append_json_integer(out, runs.left_out);
    out += ", \"p\": ";
    append_json_number(out, runs.p_too_few);
    out += ", \"misses_trend\": ";
    out += misses_a_trend(result) ? "true" : "false";
    out += '}';
}

void append_best(std::string& out, const std::vector<range_result>& results,
                 const scan_ranking& ranking) {
    const range_result* best =
        ranking.best < 0 ? nullptr : &results[static_cast<std::size_t>(ranking.best)];
    out += "{\"min_index\": ";
    if (best != nullptr) {
        append_json_integer(out, best->range.min_index);
    } else {
        out += "null";
    }
    out += ", \"max_index\": ";
    if (best != nullptr) {
        append_json_integer(out, best->range.max_index);
    } else {
        out += "null";
    }
    out += ", \"fits\": ";
    out += best != nullptr && best->verdict == range_verdict::fits ? "true" : "false";
    out += ", \"reason\": ";
    append_json_string(out, best_range_line(results, ranking));
    out += ", \"runs_test\": ";
    if (best != nullptr) {
        append_runs_test(out, *best);
    } else {
        out += "null";
    }
    out += '}';
}

}  // namespace

std::string table_json(std::string_view data_file_name, std::int64_t point_count,
                       std::int64_t left_out, const std::vector<range_result>& results,
                       const scan_ranking& ranking) {
    std::string out = "{\n  \"data_file\": ";
    append_json_string(out, data_file_name);
    out += ",\n  \"points\": ";
    append_json_integer(out, point_count);
    out += ",\n  \"points_left_out\": ";
    append_json_integer(out, left_out);
    out += ",\n  \"ranked_by\": ";
    append_json_string(out, criterion_word(ranking.criterion));
    out += ",\n  \"ranges\": [";
    for (std::size_t i = 0; i < ranking.order.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        append_range(out, results[static_cast<std::size_t>(ranking.order[i])]);
    }
    out += "\n  ],\n  \"best\": ";
    append_best(out, results, ranking);
    out += "\n}\n";
    return out;
}

}  // namespace curvfit
