// SPDX-License-Identifier: MIT
// The uncertainty the main panel shows: the band about the least-squares curve and the error
// bars of points that carry their standard deviations.
#pragma once

#include "picture/curve_sampling.h"
#include "picture/picture_view.h"
#include "reference/least_squares.h"

namespace curvfit {

// Whether the fit leaves what a band needs: degrees of freedom and a residual standard
// deviation.
bool band_possible(const least_squares_result& fit);

// The band of the kind asked for at level about the least-squares curve, through the same
// samples as the curves: one closed shape per unbroken piece, its upper edge forwards and its
// lower edge back, from the fit's covariance (the half-widths interval_half_widths_at gives); empty
// when the fit leaves no degree of freedom or no band is asked for. sigma holds the standard
// deviations that weighed a weighted fit (fit.point_count of them; unread when the fit is
// unweighted). A new X has no sigma of its own, so a weighted fit's prediction band is that of a
// new measurement as uncertain as the data's own in the mean (the mean of sigma^2), scaled by s^2
// for relative sigmas; for absolute ones the scale is known and the quantile the normal one.
svg_path band_data(const panel_axes& axes, const least_squares_result& fit, const double* sigma,
                   band_choice band, double level, const curve_samples& samples);

// The band's half-width at each of the count X (as band_data draws it there) into half_width;
// false, and nothing written, when band_data would draw no band.
bool band_half_widths(const least_squares_result& fit, const double* sigma, band_choice band,
                      double level, const double* x, int count, double* half_width);

// An error bar from y - sigma to y + sigma at each point whose X, Y and sigma are finite (and
// sigma above 0), with short caps at both ends, painted as its group is. The clip path cuts
// what lies beyond the panel.
void write_error_bars(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                      const double* sigma, int count);

}  // namespace curvfit
