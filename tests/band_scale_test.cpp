// SPDX-License-Identifier: MIT
// The least-squares band's widths: unweighted, and weighted by relative or absolute sigmas,
// against the interval formula worked out here from the fit's own covariance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/uncertainty_marks.h"
#include "reference/least_squares.h"
#include "reference/student_t.h"

namespace curvfit {
namespace {

// Fits a straight line to the same six points under three weightings and compares the half width
// from band_half_widths at X = 2.5 with one built here from the fit's covariance and residual
// spread.
struct band_case {
    const char* name;
    bool weighted;
    bool absolute;
};

TEST(BandScale, PredictionWidthsFollowTheWeights) {
    const std::vector<double> x{1, 2, 3, 4, 5, 6};
    const std::vector<double> y{1.1, 1.9, 3.2, 3.9, 5.1, 5.8};
    const std::vector<double> sigma{0.5, 0.5, 1.0, 1.0, 2.0, 2.0};
    // Mean squared sigma, (0.5 + 2 + 8) / 6 = 1.75: the factor for a new observation, which has no
    // sigma of its own.
    const double mean_square = (0.25 * 2 + 1.0 * 2 + 4.0 * 2) / 6.0;
    for (const band_case c :
         {band_case{"unweighted", false, false}, band_case{"relative", true, false},
          band_case{"absolute", true, true}}) {
        SCOPED_TRACE(c.name);
        // A null sigma pointer makes the fit unweighted.
        const point_weights weights{c.weighted ? sigma.data() : nullptr, c.absolute};
        const least_squares_result fit = fit_least_squares(x.data(), y.data(), 6, 0, 1, weights);
        ASSERT_TRUE(fit.ok);
        const double at[1] = {2.5};
        double half[1];
        ASSERT_TRUE(
            band_half_widths(fit, sigma.data(), band_choice::prediction, 0.95, at, 1, half));
        // The powers of X at 2.5, so the curve's variance is C00 + 5 C01 + 6.25 C11.
        const double r0 = 1.0;
        const double r1 = 2.5;
        const double curve = r0 * r0 * fit.covariance[0][0] + 2 * r0 * r1 * fit.covariance[0][1] +
                             r1 * r1 * fit.covariance[1][1];
        const double s2 = fit.residual_sd * fit.residual_sd;
        const double observation = !c.weighted ? s2 : c.absolute ? mean_square : s2 * mean_square;
        // Absolute sigmas take the normal quantile; otherwise the spread is estimated, with 6 - 2
        // = 4 degrees of freedom.
        const double t = c.absolute ? 1.959963984540054 : student_t_quantile(0.975, 4.0);
        EXPECT_NEAR(half[0], t * std::sqrt(observation + curve), 1e-12 * half[0]);
    }
}

}  // namespace
}  // namespace curvfit
