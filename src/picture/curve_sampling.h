// SPDX-License-Identifier: MIT
// The picture's curves: a model sampled densely across the X range, run towards a pole at
// X = 0 and broken there, and cut where it leaves its panel.
#pragma once

#include <cstddef>
#include <vector>

#include "picture/panel_axes.h"
#include "picture/svg_writer.h"

namespace curvfit {

// The X at which a panel's curves are sampled, each with its powers of X worked out once, so
// that every curve of the panel has the same samples: one per pixel column or so, evenly along
// the X axis (by their logarithms on a logarithmic axis), from low to high, and every data X
// within low..high, so that a fitted value lies on its curve. With a negative power and a range
// on both sides of X = 0 the samples run towards the pole by halvings on each side and leave a
// gap of a pixel or two about it (on a side with a data X nearer the pole, up to that X); the
// pen is lifted across it. With a negative power and a range on one side only, the samples run from
// the first one by halvings towards the end nearest the pole, where the curve is steepest.
class curve_samples {
  public:
    curve_samples(const panel_axes& axes, int min_index, int term_count, double low, double high,
                  const double* data_x, int data_count);
    std::size_t size() const {
        return x_.size();
    }
    double x(std::size_t i) const {
        return x_[i];
    }
    // Whether the pen is lifted before sample i: the curve is broken at a pole between them.
    bool lifted_before(std::size_t i) const {
        return lifted_[i];
    }
    // model_value at sample i: the sum from the highest power down, as the fit's own.
    double model_value(const double* coefficients, std::size_t i) const;
    // The powers of X at sample i, lowest first.
    const double* powers(std::size_t i) const {
        return &powers_[i * static_cast<std::size_t>(term_count_)];
    }
    int term_count() const {
        return term_count_;
    }

  private:
    void add(double x, bool lifted);
    int min_index_;
    int term_count_;
    std::vector<double> x_;
    std::vector<bool> lifted_;
    std::vector<double> powers_;  // term_count powers of each sample, lowest first
};

// A path of straight pieces within a panel and a little beyond it (for the clip path to cut),
// lifted wherever it leaves the panel, is broken or is not finite.
class clipped_path {
  public:
    explicit clipped_path(const panel_axes& axes);
    void lift();
    // Adds the next point; a y that is not finite lifts the pen.
    void add(svg_point next);
    svg_path path;

  private:
    void draw_piece(svg_point next);
    svg_point along(svg_point next, double share) const;
    double top_;
    double bottom_;
    bool have_previous_ = false;
    svg_point previous_{0.0, 0.0};
    bool pen_at_previous_ = false;
};

// The model curve of the coefficients (one for each of the samples' terms) through the
// samples, in straight pieces, lifted where it leaves the panel, is not finite or meets a pole.
svg_path curve_data(const panel_axes& axes, const double* coefficients,
                    const curve_samples& samples);

// Whether the two curves are drawn within a pixel of each other at every sample where either
// shows in the panel, so that the eye sees one curve.
bool same_curve(const panel_axes& axes, const double* a, const double* b,
                const curve_samples& samples);

// Whether the curve shows in the panel at some sample: false when it lies wholly beyond the
// panel's top or bottom (or is nowhere finite), which the picture must say in words.
bool curve_shows(const panel_axes& axes, const double* coefficients, const curve_samples& samples);

}  // namespace curvfit
