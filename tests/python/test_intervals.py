# SPDX-License-Identifier: MIT
# The least-squares covariance and the confidence and prediction intervals of its curve,
# against exact rational least squares on the doubles given (exact_least_squares), and the
# refusals of an interval that does not exist or is asked for wrongly.
import math
from fractions import Fraction

import numpy
import pytest

import curvfit
from exact_least_squares import exact_weighted_fit


class ExactFit:
    """Least squares of full rank in exact rational arithmetic on the doubles given: the
    normal equations solved exactly, s^2 = RSS / (n - p), C = s^2 (A^T A)^-1. With sigmas the
    weighted fit: W = diag(1 / sigma^2), C = s^2 (A^T W A)^-1 with s^2 = chi^2 / (n - p), or
    s^2 = 1 for absolute sigmas."""

    def __init__(self, x, y, powers, sigma=None, absolute_sigma=False):
        self.powers = powers
        self.absolute_sigma = absolute_sigma
        self.coefficients, inverse, chi_square, _, _ = exact_weighted_fit(x, y, sigma, powers)
        self.freedom = len(x) - len(powers)
        self.variance = Fraction(1) if absolute_sigma else chi_square / self.freedom
        self.covariance = [[self.variance * entry for entry in row] for row in inverse]

    def curve_variance(self, x):
        row = [Fraction(x) ** k for k in self.powers]
        return sum(row[i] * self.covariance[i][j] * row[j]
                   for i in range(len(row)) for j in range(len(row)))

    def half_width(self, x, interval, t, new_sigma=1.0):
        """t sqrt(r C r^T), and for a prediction plus s^2 times a new measurement's sigma^2."""
        variance = self.curve_variance(x)
        if interval == "prediction":
            variance += self.variance * Fraction(new_sigma) ** 2
        return t * math.sqrt(variance)


# Student's t quantiles at (1 + level) / 2: closed forms for 1 and 2 degrees of freedom,
# t(0.975, 3) and t(0.95, 3) as tables give them.
def t_one(p):
    return math.tan(math.pi * (p - 0.5))


def t_two(p):
    a = 2 * p - 1
    return a * math.sqrt(2 / (1 - a * a))


# (x, y, powers, level, t for n - p degrees of freedom): lines, a curve with a pole, a cubic.
CASES = [
    ([1.0, 2.0, 3.0, 4.0, 5.0], [1.1, 1.9, 3.2, 3.9, 5.1], (0, 1), 0.95, 3.182446305284263),
    ([0.5, 1.5, 2.25, 4.0, 6.5], [2.0, 0.5, 0.75, 1.25, 3.0], (0, 1), 0.90, 2.353363434801823),
    ([0.1, 0.2, 0.4, 0.8], [10.5, 5.25, 2.0, 1.75], (-1, 0), 0.95, t_two(0.975)),
    ([1.0, 2.0, 3.0, 4.0, 5.0], [0.3, -1.2, 0.8, 5.5, 14.0], (0, 3), 0.99, t_one(0.995)),
    ([-3.0, -1.0, 0.25, 2.0, 7.0], [1e6 + 1, 1e6 - 2, 1e6 + 3, 1e6 + 1, 1e6 - 4], (0, 2), 0.5,
     t_two(0.75)),
]


def close(a, b, tolerance=1e-12):
    return abs(a - b) <= tolerance * abs(b)


@pytest.mark.parametrize("x, y, powers, level, t", CASES)
def test_covariance_is_that_of_exact_least_squares(x, y, powers, level, t):
    fitted = curvfit.least_squares(x, y, *powers)
    exact = ExactFit(x, y, list(range(powers[0], powers[1] + 1)))
    p = len(exact.powers)
    assert fitted.covariance.shape == (p, p) and fitted.covariance.dtype == numpy.float64
    for i in range(p):
        for j in range(p):
            assert close(fitted.covariance[i, j], float(exact.covariance[i][j])), (i, j)
        assert close(fitted.covariance[i, i], fitted.standard_errors[i] ** 2, 1e-14)
    assert numpy.array_equal(fitted.covariance, fitted.covariance.T)


@pytest.mark.parametrize("x, y, powers, level, t", CASES)
@pytest.mark.parametrize("interval", ["confidence", "prediction"])
def test_intervals_are_those_of_exact_least_squares(x, y, powers, level, t, interval):
    fitted = curvfit.least_squares(x, y, *powers)
    exact = ExactFit(x, y, list(range(powers[0], powers[1] + 1)))
    # At the points, between them and beyond them.
    at = x + [(a + b) / 2 for a, b in zip(x, x[1:])] + [2 * x[-1] - x[0], x[0] / 3]
    value, lower, upper = fitted.predict(at, interval=interval, level=level)
    assert value.tobytes() == fitted.predict(at).tobytes()
    for v, centre, low, high in zip(at, value, lower, upper):
        half = exact.half_width(v, interval, t)
        # The bounds are doubles beside the value: their distance from it carries its rounding.
        slack = 1e-12 * half + 2 * numpy.spacing(abs(centre))
        assert abs(high - centre - half) <= slack and abs(centre - low - half) <= slack, v


def test_the_prediction_interval_holds_the_confidence_interval():
    x = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]
    fitted = curvfit.least_squares(x, [1.0, 4.5, 8.0, 17.0, 24.5, 37.0], 0, 2)
    grid = numpy.linspace(0.5, 7.0, 40)
    confidence = fitted.predict(grid, interval="confidence")
    prediction = fitted.predict(grid, interval="prediction")
    assert numpy.all(prediction.lower < confidence.lower)
    assert numpy.all(confidence.upper < prediction.upper)
    wider = fitted.predict(grid, interval="confidence", level=0.99)
    assert numpy.all(wider.upper - wider.value > confidence.upper - confidence.value)


def test_a_power_left_out_adds_no_uncertainty():
    # Three distinct X: X^0..X^4 span what X^0..X^2 span, so the curve at the points, and its
    # intervals there, are those of the fit of X^0..X^2.
    x = [1.0, 2.0, 4.0, 1.0, 2.0, 4.0, 2.0]
    y = [1.0, 2.5, 3.0, 1.5, 2.0, 3.5, 2.25]
    fitted = curvfit.least_squares(x, y, 0, 4)
    assert fitted.rank == 3
    left_out = [j for j in range(5) if numpy.isnan(fitted.standard_errors[j])]
    assert len(left_out) == 2
    for j in left_out:
        assert numpy.isnan(fitted.covariance[j]).all() and numpy.isnan(fitted.covariance[:, j]).all()
    exact = ExactFit(x, y, [0, 1, 2])
    t = 2.7764451051977987  # t(0.975, 4): seven points, rank 3
    for interval in ["confidence", "prediction"]:
        value, lower, upper = fitted.predict([1.0, 2.0, 4.0], interval=interval)
        for v, centre, high in zip([1.0, 2.0, 4.0], value, upper):
            assert close(high - centre, exact.half_width(v, interval, t), 1e-9)


def test_no_freedom_left_gives_no_bounds():
    fitted = curvfit.least_squares([1.0, 2.0, 3.0], [2.0, 1.0, 5.0], 0, 2)
    value, lower, upper = fitted.predict([1.5, 2.5], interval="prediction")
    assert value.tolist() == fitted.predict([1.5, 2.5]).tolist()
    assert numpy.isnan(lower).all() and numpy.isnan(upper).all()
    assert numpy.isnan(fitted.covariance).all()


def test_an_interval_has_the_shape_of_x():
    fitted = curvfit.least_squares([1.0, 2.0, 3.0, 4.0], [1.0, 3.0, 2.0, 5.0], 0, 1)
    single = fitted.predict(2.5, interval="confidence")
    assert isinstance(single, curvfit.Interval) and single._fields == ("value", "lower", "upper")
    assert all(type(v) is numpy.float64 for v in single)
    grid = numpy.arange(1.0, 7.0).reshape(2, 3)
    table = fitted.predict(grid, interval="prediction", level=0.8)
    assert all(v.shape == (2, 3) and v.dtype == numpy.float64 for v in table)
    flat = fitted.predict(grid.ravel(), interval="prediction", level=0.8)
    assert all(a.ravel().tobytes() == b.tobytes() for a, b in zip(table, flat))


# (keywords of predict, the exception, its whole message).
REFUSED = [
    ({"interval": "conf"}, ValueError,
     "interval must be 'confidence' or 'prediction', not 'conf'"),
    ({"interval": "Confidence"}, ValueError,
     "interval must be 'confidence' or 'prediction', not 'Confidence'"),
    ({"interval": 1}, ValueError, "interval must be 'confidence' or 'prediction', not 1"),
    ({"interval": "confidence\udcff"}, ValueError,
     "interval must be 'confidence' or 'prediction', not 'confidence\\udcff'"),
    ({"interval": b"confidence"}, ValueError,
     "interval must be 'confidence' or 'prediction', not b'confidence'"),
    ({"interval": "confidence", "level": 0}, ValueError,
     "level must lie strictly between 0 and 1 (0.95 for 95%), not 0"),
    ({"interval": "confidence", "level": 1.0}, ValueError,
     "level must lie strictly between 0 and 1 (0.95 for 95%), not 1.0"),
    ({"interval": "prediction", "level": 95}, ValueError,
     "level must lie strictly between 0 and 1 (0.95 for 95%), not 95"),
    ({"interval": "prediction", "level": -0.5}, ValueError,
     "level must lie strictly between 0 and 1 (0.95 for 95%), not -0.5"),
    ({"interval": "prediction", "level": math.nan}, ValueError,
     "level must lie strictly between 0 and 1 (0.95 for 95%), not nan"),
    ({"interval": "confidence", "level": "0.9"}, TypeError,
     "level must be a real number, not '0.9'"),
    ({"interval": "confidence", "level": None}, TypeError,
     "level must be a real number, not None"),
    ({"level": 0.9}, TypeError, "level is given without interval: the values alone have none"),
    ({"sigma": 0.5}, TypeError, "sigma is given without interval: the values alone need none"),
    ({"interval": "prediction", "sigma": 0.5}, TypeError,
     "sigma is for a weighted fit's prediction interval: this fit has no sigmas, and its "
     "residuals give the scatter"),
]


@pytest.mark.parametrize("keywords, error, message", REFUSED)
def test_an_interval_asked_for_wrongly_is_refused(keywords, error, message):
    fitted = curvfit.least_squares([1.0, 2.0, 3.0, 4.0], [1.0, 3.0, 2.0, 5.0], 0, 1)
    with pytest.raises(error) as raised:
        fitted.predict([1.0, 2.0], **keywords)
    assert str(raised.value) == message


@pytest.mark.parametrize("interval", ["confidence", "prediction"])
def test_the_search_has_no_intervals(interval):
    fit = curvfit.fit([1.0, 2.0, 3.0, 4.0], [1.0, 3.0, 2.0, 5.0], 0, 1)
    with pytest.raises(TypeError) as raised:
        fit.predict([1.0, 2.0], interval=interval)
    assert str(raised.value) == (
        "a search's fit has no intervals: its coefficients have no covariance; least_squares() "
        "of the same powers gives them, as "
        "curvfit.least_squares(x, y, min_index, max_index).predict(x, interval=...)")


WEIGHTED_X = [0.5, 1.0, 2.0, 3.0, 4.5, 6.0]
WEIGHTED_Y = [2.9, 3.6, 5.2, 6.8, 9.9, 11.7]
WEIGHTED_SIGMA = [0.1, 0.2, 0.2, 0.4, 0.5, 1.0]
NORMAL_975 = 1.959963984540054  # the normal distribution's quantile at 0.975


@pytest.mark.parametrize("absolute_sigma, t", [(False, 2.7764451051977987), (True, NORMAL_975)])
@pytest.mark.parametrize("interval", ["confidence", "prediction"])
def test_weighted_intervals_are_those_of_exact_weighted_least_squares(absolute_sigma, t,
                                                                      interval):
    fitted = curvfit.least_squares(WEIGHTED_X, WEIGHTED_Y, 0, 1, sigma=WEIGHTED_SIGMA,
                                   absolute_sigma=absolute_sigma)
    exact = ExactFit(WEIGHTED_X, WEIGHTED_Y, [0, 1], WEIGHTED_SIGMA, absolute_sigma)
    for i in range(2):
        for j in range(2):
            assert close(fitted.covariance[i, j], float(exact.covariance[i][j])), (i, j)
    at = [0.25, 1.5, 3.0, 8.0]
    new_sigma = [0.3, 0.3, 0.6, 2.0]
    sigma = new_sigma if interval == "prediction" else None
    value, lower, upper = fitted.predict(at, interval=interval, sigma=sigma)
    for v, centre, high, s in zip(at, value, upper, new_sigma):
        assert close(high - centre, exact.half_width(v, interval, t, s), 1e-11), v
    if interval == "prediction":
        # One sigma for every X is that sigma at each.
        same = fitted.predict(at, interval=interval, sigma=0.3)
        assert same.upper[:2].tobytes() == upper[:2].tobytes()


# (keywords of a weighted fit's predict, the exception, its whole message).
WEIGHTED_REFUSED = [
    ({"interval": "prediction"}, ValueError,
     "a weighted fit's prediction interval needs sigma: the standard deviation of a new "
     "measurement at each X, in Y's units"),
    ({"interval": "confidence", "sigma": 0.5}, TypeError,
     "sigma is for a prediction interval: the curve's confidence interval needs none"),
    ({"interval": "prediction", "sigma": [0.5, 0.5, 0.5]}, ValueError,
     "sigma must be a number or an array of x's shape (2,), not of shape (3,)"),
    ({"interval": "prediction", "sigma": [0.5, 0.0]}, ValueError,
     "sigma holds 0.0: a standard deviation is a finite number above 0"),
    ({"interval": "prediction", "sigma": math.nan}, ValueError,
     "sigma holds nan: a standard deviation is a finite number above 0"),
    ({"interval": "prediction", "sigma": -1}, ValueError,
     "sigma holds -1.0: a standard deviation is a finite number above 0"),
]


@pytest.mark.parametrize("keywords, error, message", WEIGHTED_REFUSED)
def test_a_weighted_interval_asked_for_wrongly_is_refused(keywords, error, message):
    fitted = curvfit.least_squares(WEIGHTED_X, WEIGHTED_Y, 0, 1, sigma=WEIGHTED_SIGMA)
    with pytest.raises(error) as raised:
        fitted.predict([1.0, 2.0], **keywords)
    assert str(raised.value) == message


def test_absolute_sigma_alone_takes_every_sigma_as_1_for_a_new_point_too():
    fitted = curvfit.least_squares(WEIGHTED_X, WEIGHTED_Y, 0, 1, absolute_sigma=True)
    assert fitted.sigma is None
    exact = ExactFit(WEIGHTED_X, WEIGHTED_Y, [0, 1], [1.0] * len(WEIGHTED_X), True)
    value, _, upper = fitted.predict([1.5, 8.0], interval="prediction")
    for v, centre, high in zip([1.5, 8.0], value, upper):
        assert close(high - centre, exact.half_width(v, "prediction", NORMAL_975), 1e-11)
    wider = fitted.predict([1.5, 8.0], interval="prediction", sigma=2.0)
    for v, centre, high in zip([1.5, 8.0], wider.value, wider.upper):
        assert close(high - centre, exact.half_width(v, "prediction", NORMAL_975, 2.0), 1e-11)
