// SPDX-License-Identifier: MIT
// The least-squares fit as a JSON object.
#include "reference/least_squares_json.h"

#include "reference/least_squares_warnings.h"
#include "text/json_text.h"

namespace curvfit {

// Writes a fit as one JSON object, or null when it was refused and has no figures to show. The
// fixed keys come first, then the sigma keys if the fit was weighted, then the scores if the
// caller passed them, so a reader must treat those two groups as optional.
void append_least_squares_json(std::string& out, const least_squares_result& fit,
                               const model_scores* scores) {
    if (!fit.ok) {
        out += "null";
        return;
    }
    json_object object(out, json_layout::one_line);
    object.numbers("coefficients", fit.coefficients, fit.term_count);
    object.numbers("standard_errors", fit.standard_errors, fit.term_count);
    object.number("residual_sd", fit.residual_sd);
    object.number("rms", fit.rms);
    object.number("r_squared", fit.r_squared);
    object.string("r_squared_kind", fit.r_squared_centred ? "centred" : "uncentred");
    object.integer("rank", fit.rank);
    object.number("condition", fit.condition);
    append_json_strings(object.key("warnings"), least_squares_warnings(fit));
    // The matrix is nested by hand: its brackets and row separators go straight into the string
    // that key returns.
    std::string& covariance = object.key("covariance");
    covariance += '[';
    for (int j = 0; j < fit.term_count; ++j) {
        if (j > 0) covariance += ", ";
        // Rows are stored MAX_TERMS wide, so each is cut to its first term_count entries; the rest
        // are padding.
        append_json_numbers(covariance, fit.covariance[j], fit.term_count);
    }
    covariance += ']';
    if (fit.weighted) {
        object.boolean("weighted", true);
        object.boolean("absolute_sigma", fit.absolute_sigma);
    }
    if (scores != nullptr) {
        object.number("aicc", scores->aicc);
        object.number("bic", scores->bic);
        object.number("adjusted_r_squared", scores->adjusted_r_squared);
        object.number("loo_rms", scores->loo_rms);
    }
    object.close();
}

}  // namespace curvfit
