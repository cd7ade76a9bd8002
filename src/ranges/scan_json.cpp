// SPDX-License-Identifier: MIT
// The scan as one JSON document.
#include "ranges/scan_json.h"

#include <optional>

#include "ranges/best_range.h"
#include "ranges/scan_wording.h"
#include "reference/least_squares_json.h"
#include "text/json_text.h"

namespace curvfit {
namespace {

// Writes the scan as one JSON document: table_json opens the outer object, and the ranges, the
// best range and its runs test are appended to the strings that key() returns. The order of the
// calls is the order of the text, and each nested object is closed before its parent gets another
// member. The ranges follow ranking.order, while the best one is looked up through ranking.best.
void append_range(std::string& out, const range_result& result) {
    json_object range(out, json_layout::one_line);
    range.integer("min_index", result.range.min_index);
    range.integer("max_index", result.range.max_index);
    range.integer("terms", result.term_count);
    range.string("outcome", outcome_text(result));
    // An empty optional keeps a range that was not searched apart from a search that took 0
    // iterations.
    range.integer_or_null("iterations", was_searched(result)
                                            ? std::optional<long long>(result.iteration_count)
                                            : std::nullopt);
    range.number("deviation_share", result.deviation_share);
    range.number("rms_difference", result.rms_difference);
    range.number("largest_difference", result.largest_difference);
    append_least_squares_json(range.key("least_squares"), result.least_squares, &result.scores);
    range.close();
}

void append_runs_test(std::string& out, const range_result& result) {
    const runs_test_result& runs = result.runs;
    json_object test(out, json_layout::one_line);
    test.integer("runs", runs.runs);
    test.integer("positives", runs.positives);
    test.integer("negatives", runs.negatives);
    test.integer("left_out", runs.left_out);
    test.number("p", runs.p_too_few);
    test.boolean("misses_trend", misses_a_trend(result));
    test.close();
}

void append_best(std::string& out, const std::vector<range_result>& results,
                 const scan_ranking& ranking) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge subscript. A null
    // pointer then stands for "no best range" in the rest of the function.
    const range_result* best =
        ranking.best < 0 ? nullptr : &results[static_cast<std::size_t>(ranking.best)];
    std::optional<long long> min_index;
    std::optional<long long> max_index;
    if (best != nullptr) {
        min_index = best->range.min_index;
        max_index = best->range.max_index;
    }
    json_object object(out, json_layout::one_line);
    object.integer_or_null("min_index", min_index);
    object.integer_or_null("max_index", max_index);
    // This asks for the search's verdict alone, so a range ranked best by its least-squares scores
    // can have its indices here and still say false.
    object.boolean("fits", best != nullptr && best->verdict == range_verdict::fits);
    object.string("reason", best_range_line(results, ranking));
    if (best != nullptr) {
        append_runs_test(object.key("runs_test"), *best);
    } else {
        // The key is written in both cases, so a reader finds the same members whether or not
        // there is a best range.
        object.null("runs_test");
    }
    object.close();
}

}  // namespace

std::string table_json(std::string_view data_file_name, std::int64_t point_count,
                       std::int64_t left_out, const std::vector<range_result>& results,
                       const scan_ranking& ranking) {
    std::string out;
    json_object document(out, json_layout::member_a_line);
    document.string("data_file", data_file_name);
    document.integer("points", point_count);
    document.integer("points_left_out", left_out);
    document.string("ranked_by", criterion_word(ranking.criterion));
    std::string& ranges = document.key("ranges");
    ranges += '[';
    for (std::size_t i = 0; i < ranking.order.size(); ++i) {
        // The separator goes before each element, which leaves no comma after the last: two ranges
        // give a line break, the first object, a comma with a line break, and the second object.
        ranges += i == 0 ? "\n    " : ",\n    ";
        append_range(ranges, results[static_cast<std::size_t>(ranking.order[i])]);
    }
    ranges += "\n  ]";
    append_best(document.key("best"), results, ranking);
    document.close();
    out += '\n';
    return out;
}

}  // namespace curvfit
