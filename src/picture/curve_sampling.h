// SPDX-License-Identifier: MIT
// The picture's curves: a model sampled densely across the X range, run towards a pole at
// X = 0 and broken there, and cut where it leaves its panel.
#pragma once

#include <cstddef>
#include <vector>

#include "picture/panel_axes.h"
#include "picture/svg_writer.h"

namespace curvfit {

// The powers of X at the samples of a panel's curves, each worked out once: every curve of
// the panel samples the same X in the same order. A sample that is not the one met at its
// place before has its powers worked out anew, so the values never depend on that order.
class sampled_powers {
  public:
    sampled_powers(int min_index, int term_count);
    // Starts a curve.
    void rewind();
    // The powers of the curve's next sample x, lowest first.
    const double* at(double x);
    // model_value at the sample whose powers these are: the same sum in the same order.
    double model_value(const double* coefficients, const double* of_x) const;
    bool with_pole() const {
        return min_index_ < 0;
    }

  private:
    int min_index_;
    int term_count_;
    std::vector<double> x_;       // the samples, in the order met
    std::vector<double> powers_;  // term_count powers of each sample, lowest first
    std::size_t next_ = 0;        // the place of the next sample of the curve being drawn
};

// The model curve of the coefficients (one for each of powers' terms) over low..high, in
// straight pieces within the panel and a little beyond it (for the clip path to cut), lifted
// wherever the curve leaves the panel, is not finite, or meets the pole at X = 0 (within a
// pixel or two of it).
svg_path curve_data(const panel_axes& axes, const double* coefficients, sampled_powers& powers,
                    double low, double high);

// Whether the two curves are drawn within a pixel of each other wherever either shows in the
// panel, so that the eye sees one curve.
bool same_curve(const panel_axes& axes, const double* a, const double* b, sampled_powers& powers,
                double low, double high);

}  // namespace curvfit
