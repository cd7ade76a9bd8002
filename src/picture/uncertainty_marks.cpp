// SPDX-License-Identifier: MIT
// The band about the least-squares curve and the error bars.
#include "picture/uncertainty_marks.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "fit/exact_power.h"
#include "reference/intervals.h"

namespace curvfit {
namespace {

// A band's edge at one sample, in pixels.
struct band_edge {
    double x;
    double upper;
    double lower;
};

// The covariance of the kept powers, row-major, with zeros in the rows and columns of the
// powers left out (which take no part in the curve).
std::vector<double> kept_covariance(const least_squares_result& fit) {
    const auto n = static_cast<std::size_t>(fit.term_count);
    std::vector<double> covariance(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (fit.kept[i] && fit.kept[j]) covariance[i * n + j] = fit.covariance[i][j];
        }
    }
    return covariance;
}

// What a band is scaled by: the variance of one new measurement and the degrees of freedom of
// its Student-t quantile (band_data says which).
struct band_scale {
    double observation_variance;
    double freedom;
};

band_scale band_scale_of(const least_squares_result& fit, const double* sigma) {
    const double s_square = fit.residual_sd * fit.residual_sd;
    const double freedom = static_cast<double>(fit.point_count - fit.rank);
    if (!fit.weighted || sigma == nullptr) return {s_square, freedom};
    double sum = 0.0;
    for (std::int64_t p = 0; p < fit.point_count; ++p) sum += sigma[p] * sigma[p];
    const double mean_square = sum / static_cast<double>(fit.point_count);
    if (fit.absolute_sigma) return {mean_square, std::numeric_limits<double>::infinity()};
    return {s_square * mean_square, freedom};
}

// What the band's half-width at any X comes from, worked out once for all of them: the kind
// of band, the Student-t quantile of its level, the covariance of the kept powers and the
// scale.
struct band_basis {
    band_choice band;
    double quantile;
    int term_count;
    std::vector<double> covariance;
    band_scale scale;
};

// The basis of the band asked for; none when no band is asked for or the fit leaves none.
std::optional<band_basis> band_basis_of(const least_squares_result& fit, const double* sigma,
                                        band_choice band, double level) {
    if (band == band_choice::none || !band_possible(fit)) return std::nullopt;
    const band_scale scale = band_scale_of(fit, sigma);
    return band_basis{band, interval_quantile(level, scale.freedom), fit.term_count,
                      kept_covariance(fit), scale};
}

// The band's half-width at one X, row holding its powers X^min_index..X^max_index.
double half_width_at(const band_basis& basis, const double* row) {
    const interval_half_widths half =
        interval_half_widths_for(basis.covariance.data(), row, basis.term_count,
                                 basis.scale.observation_variance, basis.quantile);
    return basis.band == band_choice::confidence ? half.confidence : half.prediction;
}

void close_piece(svg_path& path, std::vector<band_edge>& piece) {
    if (piece.size() >= 2) {
        path.move_to({piece.front().x, piece.front().upper});
        for (std::size_t i = 1; i < piece.size(); ++i) path.line_to({piece[i].x, piece[i].upper});
        for (std::size_t i = piece.size(); i-- > 0;) path.line_to({piece[i].x, piece[i].lower});
        path.close();
    }
    piece.clear();
}

}  // namespace

bool band_possible(const least_squares_result& fit) {
    return fit.ok && fit.point_count > fit.rank && std::isfinite(fit.residual_sd);
}

bool band_half_widths(const least_squares_result& fit, const double* sigma, band_choice band,
                      double level, const double* x, int count, double* half_width) {
    const std::optional<band_basis> basis = band_basis_of(fit, sigma, band, level);
    if (!basis) return false;
    double row[MAX_TERMS];
    for (int p = 0; p < count; ++p) {
        for (int j = 0; j < fit.term_count; ++j) row[j] = exact_power(x[p], fit.min_index + j);
        half_width[p] = half_width_at(*basis, row);
    }
    return true;
}

svg_path band_data(const panel_axes& axes, const least_squares_result& fit, const double* sigma,
                   band_choice band, double level, const curve_samples& samples) {
    svg_path path;
    const std::optional<band_basis> basis = band_basis_of(fit, sigma, band, level);
    if (!basis) return path;
    std::vector<band_edge> piece;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples.lifted_before(i)) close_piece(path, piece);
        const double y = samples.model_value(fit.coefficients, i);
        const double width = half_width_at(*basis, samples.powers(i));
        if (!std::isfinite(y) || !std::isfinite(width)) {
            close_piece(path, piece);
            continue;
        }
        piece.push_back({axes.px(samples.x(i)), axes.py(y + width), axes.py(y - width)});
    }
    close_piece(path, piece);
    return path;
}

void write_error_bars(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                      const double* sigma, int count) {
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p]) || !std::isfinite(sigma[p])) continue;
        if (!(sigma[p] > 0.0)) continue;
        const double at = axes.px(x[p]);
        const double top = axes.py(y[p] + sigma[p]);
        const double bottom = axes.py(y[p] - sigma[p]);
        svg_path bar;
        bar.move_to({at, top});
        bar.line_to({at, bottom});
        bar.move_to({at - ERROR_BAR_CAP, top});
        bar.line_to({at + ERROR_BAR_CAP, top});
        bar.move_to({at - ERROR_BAR_CAP, bottom});
        bar.line_to({at + ERROR_BAR_CAP, bottom});
        svg.curve({}, bar);
    }
}

}  // namespace curvfit
