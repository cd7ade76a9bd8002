# SPDX-License-Identifier: MIT
"""Fit.plot() and LeastSquares.plot(): a fit drawn on matplotlib axes, as a notebook shows one:
the points, the curve through every fitted value, the least-squares band, and the residuals in
axes of their own beneath, sharing X."""
import numpy

# Samples of the curve between the lowest and the highest X, besides one at every data X: at a
# notebook's width a curve drawn through 512 samples shows no corners.
CURVE_SAMPLES = 512

_SUPERSCRIPTS = str.maketrans("-0123456789", "\u207b\u2070\u00b9\u00b2\u00b3\u2074\u2075"
                                             "\u2076\u2077\u2078\u2079")

_OUTCOMES = {"fits": "fits", "came_back": "no fit (came back)",
             "iteration_cap": "no fit (iteration cap)"}


def _require_matplotlib():
    """Imports matplotlib, which the package needs only to plot, with words that say how to get
    it when it is missing."""
    try:
        import matplotlib  # noqa: F401
    except ImportError as missing:
        raise ImportError("plot() draws with matplotlib, which this Python cannot import: "
                          "install it (Debian's python3-matplotlib, or pip's matplotlib)",
                          name="matplotlib") from missing


def powers_text(min_index, max_index):
    """The powers as the pictures write them: X⁰..X², or X³ for one."""
    low = "X" + str(min_index).translate(_SUPERSCRIPTS)
    if min_index == max_index:
        return low
    return low + ".." + "X" + str(max_index).translate(_SUPERSCRIPTS)


def curve_x(x, min_index, logarithmic):
    """The X the curve is drawn through: evenly spaced samples from the lowest to the highest
    data X (spaced by ratio on a logarithmic axis of positive X) and every data X, so that
    every fitted value lies on the curve. With a negative power the model has a pole at X = 0:
    X = 0 is left out and a NaN breaks the curve where X changes sign, rather than a line
    joining the pole's two sides."""
    low, high = float(numpy.min(x)), float(numpy.max(x))
    if logarithmic and low > 0:
        spread = numpy.geomspace(low, high, CURVE_SAMPLES)
    else:
        spread = numpy.linspace(low, high, CURVE_SAMPLES)
    samples = numpy.union1d(spread, x)
    if min_index < 0:
        samples = samples[samples != 0]
        crossings = numpy.nonzero(numpy.signbit(samples[:-1]) != numpy.signbit(samples[1:]))[0]
        samples = numpy.insert(samples, crossings + 1, numpy.nan)
    return samples


def drawable(values):
    """The values with every infinity as a NaN: a gap in the curve, which leaves matplotlib's
    scaling to the finite values."""
    values = numpy.array(values, dtype=numpy.float64)
    values[~numpy.isfinite(values)] = numpy.nan
    return values


def plot_axes(ax):
    """The data axes and the residual axes beneath them, sharing X: a new figure's when ax is
    None, else ax and axes split off its bottom."""
    if ax is None:
        import matplotlib.pyplot as pyplot
        _, (data_axes, residual_axes) = pyplot.subplots(
            2, 1, sharex=True, gridspec_kw={"height_ratios": (3, 1)}, constrained_layout=True)
        return data_axes, residual_axes
    from mpl_toolkits.axes_grid1 import make_axes_locatable
    residual_axes = make_axes_locatable(ax).append_axes("bottom", size="33%", pad=0.1, sharex=ax)
    ax.tick_params(labelbottom=False)
    return ax, residual_axes


def draw_points(axes, x, y, sigma, label, gid):
    """The points as markers, with error bars of their sigmas where they have them; the
    markers' gid is gid, the bars' gid + ' sigma'."""
    if sigma is None:
        axes.plot(x, y, "o", markersize=4, label=label, gid=gid, zorder=3)
        return
    drawn = axes.errorbar(x, y, yerr=sigma, fmt="o", markersize=4, zorder=3,
                          label=None if label is None else label + " \u00b1 sigma")
    drawn.lines[0].set_gid(gid)
    for bars in drawn.lines[2]:
        bars.set_gid(gid + " sigma")


def plot_fit(fitted, ax, name, residuals, band):
    """Draws fitted (a Fit or a LeastSquares) on ax (None: a new figure) and returns the data
    axes and the residual axes. name is the curve's legend entry, residuals y - model at each
    point, band None or (interval, level) for LeastSquares.predict(). Each artist's gid says
    what it is: 'data', 'curve', 'band', 'zero' and 'residuals'; the points and residuals of a
    weighted fit carry error bars of their sigmas, 'data sigma' and 'residuals sigma'."""
    _require_matplotlib()
    data_axes, residual_axes = plot_axes(ax)
    x, y = fitted.x, fitted.y
    samples = curve_x(x, fitted.min_index, data_axes.get_xscale() == "log")
    sigma = getattr(fitted, "sigma", None)
    draw_points(data_axes, x, y, sigma, "data", "data")
    if band is None:
        value = fitted.predict(samples)
    else:
        interval, level = band
        value, lower, upper = fitted.predict(samples, interval=interval, level=level)
    (curve,) = data_axes.plot(samples, drawable(value), "-", label=name, gid="curve", zorder=2)
    if band is not None:
        data_axes.fill_between(samples, drawable(lower), drawable(upper), color=curve.get_color(),
                               alpha=0.25, linewidth=0, label=f"{level * 100:g}% {interval} band",
                               gid="band", zorder=1)
    data_axes.set_ylabel("Y")
    data_axes.legend()
    residual_axes.axhline(0.0, color=curve.get_color(), linewidth=1, gid="zero")
    draw_points(residual_axes, x, residuals, sigma, None, "residuals")
    residual_axes.set_xlabel("X")
    residual_axes.set_ylabel("Y \u2212 fit")
    return data_axes, residual_axes


def plot_search(fit, ax):
    name = f"search, {powers_text(fit.min_index, fit.max_index)}: {_OUTCOMES[fit.outcome]}"
    return plot_fit(fit, ax, name, fit.y - fit.fitted_values, None)


def plot_least_squares(fitted, ax, interval, level):
    name = f"least squares, {powers_text(fitted.min_index, fitted.max_index)}"
    band = None if interval is None else (interval, level)
    if band is not None:
        # An interval asked for wrongly is refused before anything is drawn.
        fitted.predict(fitted.x[:1], interval=interval, level=level)
    return plot_fit(fitted, ax, name, fitted.residuals, band)
