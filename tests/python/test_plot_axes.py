# SPDX-License-Identifier: MIT
# Fit.plot() and LeastSquares.plot() on matplotlib's Agg backend: what is drawn is the fit's
# own numbers (the points, the curve at every data X, predict()'s band, the residuals), and a
# Python without matplotlib is told so. The drawing tests skip where matplotlib is missing.
import sys

import numpy
import pytest

import curvfit

POINTS = ([0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.5, 7.0],
          [4.1, 2.3, 1.9, 1.4, 1.45, 1.3, 1.0, 1.2])


@pytest.fixture
def pyplot():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot

    yield matplotlib.pyplot
    matplotlib.pyplot.close("all")


def artist(axes, gid):
    found = [a for a in axes.get_children() if a.get_gid() == gid]
    assert len(found) == 1, gid
    return found[0]


def same(values, expected):
    return numpy.array_equal(numpy.asarray(values, dtype=numpy.float64), expected, equal_nan=True)


def check_curve_and_points(fitted, data_axes, residual_axes, residuals):
    data = artist(data_axes, "data")
    assert same(data.get_xdata(), fitted.x) and same(data.get_ydata(), fitted.y)
    curve = artist(data_axes, "curve")
    samples = numpy.asarray(curve.get_xdata())
    assert same(curve.get_ydata(), fitted.predict(samples))
    # Every fitted value lies on the curve: the curve passes through each data X.
    assert set(fitted.x.tolist()) <= set(samples.tolist())
    assert len(samples) > 500 and numpy.all(numpy.diff(samples[~numpy.isnan(samples)]) > 0)
    shown = artist(residual_axes, "residuals")
    assert same(shown.get_xdata(), fitted.x) and same(shown.get_ydata(), residuals)
    assert residual_axes.get_shared_x_axes().joined(data_axes, residual_axes)
    return samples


def band_bounds(axes):
    """The lower and upper Y of the band's polygon at each X of its vertices."""
    polygon = artist(axes, "band").get_paths()[0].vertices
    bounds = {}
    for vx, vy in polygon:
        bounds.setdefault(vx, set()).add(vy)
    return bounds


@pytest.mark.parametrize("interval, level", [("confidence", 0.95), ("prediction", 0.9)])
def test_least_squares_draws_its_curve_band_and_residuals(pyplot, interval, level):
    fitted = curvfit.least_squares(*POINTS, -1, 1)
    data_axes, residual_axes = fitted.plot(interval=interval, level=level)
    samples = check_curve_and_points(fitted, data_axes, residual_axes, fitted.residuals)
    _, lower, upper = fitted.predict(samples, interval=interval, level=level)
    bounds = band_bounds(data_axes)
    for at, low, high in zip(samples, lower, upper):
        assert {low, high} <= bounds[at], at
    assert data_axes.get_legend() is not None
    assert f"{level * 100:g}% {interval} band" in [t.get_text() for t in
                                                    data_axes.get_legend().get_texts()]


def test_the_search_draws_its_curve_through_its_fitted_values(pyplot):
    fit = curvfit.fit(*POINTS, -1, 1)
    data_axes, residual_axes = fit.plot()
    check_curve_and_points(fit, data_axes, residual_axes, fit.y - fit.fitted_values)
    curve = artist(data_axes, "curve")
    at_points = [numpy.flatnonzero(curve.get_xdata() == v)[0] for v in fit.x]
    assert curve.get_ydata()[at_points].tobytes() == fit.fitted_values.tobytes()
    assert not [a for a in data_axes.get_children() if a.get_gid() == "band"]


def test_plot_draws_on_the_axes_given(pyplot):
    figure, axes = pyplot.subplots()
    fitted = curvfit.least_squares(*POINTS, 0, 2)
    data_axes, residual_axes = fitted.plot(axes, interval=None)
    assert data_axes is axes and residual_axes.figure is figure
    assert len(figure.axes) == 2 and pyplot.get_fignums() == [figure.number]
    assert not [a for a in axes.get_children() if a.get_gid() == "band"]
    # Below the data axes, as wide.
    figure.canvas.draw()
    data_box, residual_box = axes.get_position(), residual_axes.get_position()
    assert residual_box.y1 <= data_box.y0 and residual_box.x0 == pytest.approx(data_box.x0)


def test_a_logarithmic_axis_gets_samples_spaced_by_ratio(pyplot):
    figure, axes = pyplot.subplots()
    axes.set_xscale("log")
    x = [0.01, 0.1, 1.0, 10.0, 100.0]
    fitted = curvfit.least_squares(x, [5.0, 3.1, 1.0, -0.9, -3.2], -1, 1)
    fitted.plot(axes)
    samples = artist(axes, "curve").get_xdata()
    ratios = samples[1:] / samples[:-1]
    assert ratios.max() < 1.03  # evenly by ratio: 512 samples over 4 decades


def test_the_curve_breaks_at_a_pole(pyplot):
    x = [-2.0, -1.0, -0.5, 0.5, 1.0, 2.0, 3.0]
    y = [-0.4, -1.1, -2.2, 2.1, 0.9, 0.6, 0.2]
    for fitted in (curvfit.least_squares(x, y, -1, 0), curvfit.fit(x, y, -1, 0)):
        data_axes, _ = fitted.plot()
        samples = artist(data_axes, "curve").get_xdata()
        assert 0.0 not in samples.tolist()
        gaps = numpy.flatnonzero(numpy.isnan(samples))
        assert len(gaps) == 1 and samples[gaps[0] - 1] < 0 < samples[gaps[0] + 1]


@pytest.mark.parametrize("keywords, message", [
    ({"interval": "band"}, "interval must be 'confidence' or 'prediction', not 'band'"),
    ({"level": 2.0}, "level must lie strictly between 0 and 1 (0.95 for 95%), not 2.0"),
])
def test_a_band_asked_for_wrongly_draws_nothing(pyplot, keywords, message):
    with pytest.raises(ValueError) as raised:
        curvfit.least_squares(*POINTS, 0, 1).plot(**keywords)
    assert str(raised.value) == message
    assert pyplot.get_fignums() == []


def test_without_matplotlib_plot_says_what_is_missing(monkeypatch):
    monkeypatch.setitem(sys.modules, "matplotlib", None)
    for fitted in (curvfit.least_squares(*POINTS, 0, 1), curvfit.fit(*POINTS, 0, 1)):
        with pytest.raises(ImportError) as raised:
            fitted.plot()
        assert str(raised.value) == (
            "plot() draws with matplotlib, which this Python cannot import: install it "
            "(Debian's python3-matplotlib, or pip's matplotlib)")
        assert raised.value.name == "matplotlib"


def test_least_squares_keeps_the_points_it_fitted():
    x, y = POINTS
    assert curvfit.least_squares(x, y, 0, 1).x.tolist() == x
    assert curvfit.least_squares(x, y, 0, 1).y.tolist() == y
    for row in curvfit.scan(x, y, powers=(-1, 1)):
        assert row.least_squares.x.tolist() == x and row.least_squares.y.tolist() == y


def test_a_weighted_fit_draws_its_sigmas_as_error_bars(pyplot):
    x, y = POINTS
    sigma = [0.2, 0.1, 0.1, 0.15, 0.1, 0.3, 0.2, 0.4]
    fitted = curvfit.least_squares(x, y, -1, 1, sigma=sigma)
    assert fitted.sigma.tolist() == sigma
    data_axes, residual_axes = fitted.plot()
    check_curve_and_points(fitted, data_axes, residual_axes, fitted.residuals)
    for axes, gid, centres in [(data_axes, "data", fitted.y),
                               (residual_axes, "residuals", fitted.residuals)]:
        bars = artist(axes, gid + " sigma").get_segments()
        assert [[tuple(end) for end in bar] for bar in bars] == [
            [(v, c - s), (v, c + s)] for v, c, s in zip(x, centres, sigma)]
    assert curvfit.least_squares(x, y, -1, 1).sigma is None
