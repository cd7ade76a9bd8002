// SPDX-License-Identifier: MIT
// The least-squares fit as a JSON object.
#include "reference/least_squares_json.h"

#include "reference/least_squares_warnings.h"
#include "text/json_text.h"

namespace curvfit {

void append_least_squares_json(std::string& out, const least_squares_result& fit,
                               const model_scores* scores) {
    if (!fit.ok) {
        out += "null";
        return;
    }
    out += "{\"coefficients\": ";
    append_json_numbers(out, fit.coefficients, fit.term_count);
    out += ", \"standard_errors\": ";
    append_json_numbers(out, fit.standard_errors, fit.term_count);
    out += ", \"residual_sd\": ";
    append_json_number(out, fit.residual_sd);
    out += ", \"rms\": ";
    append_json_number(out, fit.rms);
    out += ", \"r_squared\": ";
    append_json_number(out, fit.r_squared);
    out += ", \"r_squared_kind\": ";
    out += fit.r_squared_centred ? "\"centred\"" : "\"uncentred\"";
    out += ", \"rank\": ";
    append_json_integer(out, fit.rank);
    out += ", \"condition\": ";
    append_json_number(out, fit.condition);
    out += ", \"warnings\": [";
    bool first = true;
    for (const std::string& warning : least_squares_warnings(fit)) {
        if (!first) out += ", ";
        first = false;
        append_json_string(out, warning);
    }
    out += "], \"covariance\": [";
    for (int j = 0; j < fit.term_count; ++j) {
        if (j > 0) out += ", ";
        append_json_numbers(out, fit.covariance[j], fit.term_count);
    }
    out += ']';
    if (fit.weighted) {
        out += ", \"weighted\": true, \"absolute_sigma\": ";
        out += fit.absolute_sigma ? "true" : "false";
    }
    if (scores != nullptr) {
        out += ", \"aicc\": ";
        append_json_number(out, scores->aicc);
        out += ", \"bic\": ";
        append_json_number(out, scores->bic);
        out += ", \"adjusted_r_squared\": ";
        append_json_number(out, scores->adjusted_r_squared);
        out += ", \"loo_rms\": ";
        append_json_number(out, scores->loo_rms);
    }
    out += '}';
}

}  // namespace curvfit
