# SPDX-License-Identifier: MIT
# predict(x) on a search's fit and on a least-squares fit: the model evaluated as the programs
# evaluate it (each power exactly rounded, the terms added from the highest power down), with
# numbers, sequences and arrays of any shape in and numpy's kind of result out.
import math
import random
from fractions import Fraction

import numpy
import pytest

import curvfit


def exact_power(x, k):
    """x^k as the programs compute it: the exact rational power rounded once to the nearest
    double (float() of a Fraction rounds correctly), an infinity beyond the doubles; for 0,
    infinities and NaN what IEEE arithmetic gives (x^0 is 1 for every x)."""
    if x == 0 or not math.isfinite(x):
        with numpy.errstate(all="ignore"):
            return float(numpy.float64(x) ** k)
    try:
        return float(Fraction(x) ** k)
    except OverflowError:
        return math.copysign(math.inf, x) if k % 2 else math.inf


def exact_model(powers, coefficients, x):
    """The model at x as the programs define it: 0.0 plus each coefficient times its exactly
    rounded power, from the highest power down, in Python's own double arithmetic."""
    total = 0.0
    for k, c in reversed(list(zip(powers, coefficients))):
        total += float(c) * exact_power(float(x), k)
    return total


def generated_fits(rng, count):
    """Fits of both kinds on data of a few decades and either sign, every power range."""
    for _ in range(count):
        low = rng.randint(-2, 5)
        high = rng.randint(low, 5)
        scale = 10.0 ** rng.randint(-3, 3)
        x = [rng.choice([1, -1]) * rng.uniform(0.05, 10) * scale for _ in range(rng.randint(2, 40))]
        y = [rng.gauss(0, 1) + v * rng.uniform(-3, 3) for v in x]
        yield curvfit.fit(x, y, low, high), x
        yield curvfit.least_squares(x, y, low, high), x


def test_the_search_predicts_its_own_fitted_values(examples):
    for name in ["decay.xy", "line.xy", "inverse.xy", "quadratic.xy"]:
        x, y, _ = curvfit.read_data(examples / name)
        for low, high in [(-2, 5), (0, 2), (-2, -1), (3, 3)]:
            fit = curvfit.fit(x, y, low, high)
            predicted = fit.predict(fit.x)
            assert predicted.tobytes() == fit.fitted_values.tobytes(), (name, low, high)


def test_predictions_are_the_exact_power_model_bit_for_bit():
    rng = random.Random(20261226)
    compared = 0
    for fit, x in generated_fits(rng, 150):
        # At the points and between and beyond them, where numpy's own x ** k may round
        # differently.
        at = x + [rng.uniform(-1e3, 1e3) for _ in range(10)] + [rng.uniform(0.9, 1.1) * v for v in x]
        expected = [exact_model(fit.powers, fit.coefficients, v) for v in at]
        assert fit.predict(at).tolist() == expected, (fit.powers, fit.coefficients.tolist())
        compared += len(at)
    assert compared > 10000


def test_least_squares_predicts_close_to_its_double_double_residuals(examples):
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    reference = curvfit.least_squares(x, y, 0, 2)
    assert numpy.allclose(reference.predict(x), y - reference.residuals, rtol=1e-13, atol=0)


# (x as given, the shape of the result): every form numpy users pass.
SHAPES = [
    ([1.5, 2.0, 3.0], (3,)),
    ((1.5, 2.0), (2,)),
    ([[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]], (3, 2)),
    (numpy.arange(1.0, 25.0).reshape(2, 3, 4), (2, 3, 4)),
    (numpy.array([2.0]), (1,)),
    (numpy.empty(0), (0,)),
    (numpy.empty((0, 3)), (0, 3)),
    (numpy.array([1, 2, 3], dtype=numpy.int8), (3,)),
    (numpy.array([True, False]), (2,)),
    (numpy.array([1.5, 2.5], dtype=numpy.float32), (2,)),
    (numpy.array([1.5, 2.5], dtype=">f8"), (2,)),
    (numpy.arange(1.0, 13.0).reshape(3, 4)[:, ::2], (3, 2)),  # not contiguous
    (numpy.array([1.5, 2, 7], dtype=object), (3,)),
    (numpy.array([[1.5, 2], [3, 4]], dtype=object), (2, 2)),
    (range(1, 5), (4,)),
]


@pytest.mark.parametrize("x, shape", SHAPES)
def test_arrays_in_arrays_out(x, shape, examples):
    data_x, data_y, _ = curvfit.read_data(examples / "decay.xy")
    for fitted in (curvfit.fit(data_x, data_y, -1, 2), curvfit.least_squares(data_x, data_y, -1, 2)):
        predicted = fitted.predict(x)
        assert type(predicted) is numpy.ndarray and predicted.dtype == numpy.float64
        assert predicted.shape == shape
        as_doubles = numpy.asarray(x, dtype=numpy.float64)
        expected = [exact_model(fitted.powers, fitted.coefficients, v) for v in as_doubles.ravel()]
        assert predicted.ravel().tolist() == expected


# Single numbers of every kind: a numpy.float64 back, as numpy's functions give one.
SINGLE_VALUES = [2, 2.5, numpy.float64(2.5), numpy.float32(2.5), numpy.int64(2), True,
                 numpy.array(2.5), numpy.array(3, dtype=object), Fraction(5, 2)]


@pytest.mark.parametrize("x", SINGLE_VALUES, ids=[repr(v) for v in SINGLE_VALUES])
def test_a_number_in_a_number_out(x, examples):
    data_x, data_y, _ = curvfit.read_data(examples / "decay.xy")
    for fitted in (curvfit.fit(data_x, data_y, 0, 2), curvfit.least_squares(data_x, data_y, 0, 2)):
        predicted = fitted.predict(x)
        assert type(predicted) is numpy.float64 and isinstance(predicted, float)
        assert predicted == exact_model(fitted.powers, fitted.coefficients, float(x))


@pytest.mark.parametrize("x", [0.0, -0.0, math.nan, math.inf, -math.inf, 1e-320, 1e200])
def test_any_x_has_a_value(x, examples):
    data_x, data_y, _ = curvfit.read_data(examples / "decay.xy")
    for low, high in [(-2, 2), (-1, 0), (0, 2), (1, 5)]:
        for fitted in (curvfit.fit(data_x, data_y, low, high),
                       curvfit.least_squares(data_x, data_y, low, high)):
            expected = exact_model(fitted.powers, fitted.coefficients, x)
            assert numpy.array_equal(fitted.predict([x]), [expected], equal_nan=True)


# (x, the message of the TypeError): values that are no real numbers, named where they are.
REFUSED_VALUES = [
    ("2.5", r"^x holds values of type <U3, not real numbers$"),
    ([1.0, 2j], r"^x holds values of type complex128, not real numbers$"),
    (numpy.array(["2020-01-01"], dtype="M8[D]"), r"^x holds values of type datetime64\[D\]"),
    ([1.0, None], r"^x\[1\] is None, not a real number$"),
    ([[1.0, 2.0], [3.0, "4"]], r"^x holds values of type <U32, not real numbers$"),
    (numpy.array([[1.0, 2.0], [3.0, None]], dtype=object), r"^x\[1, 1\] is None, not a real number$"),
    (None, r"^x is None, not a real number$"),
    (object(), r"^x is <object object at .*>, not a real number$"),
]


@pytest.mark.parametrize("x, message", REFUSED_VALUES)
def test_values_that_are_no_numbers_are_refused(x, message):
    for fitted in (curvfit.fit([1.0, 2.0], [1.0, 3.0], 0, 1),
                   curvfit.least_squares([1.0, 2.0], [1.0, 3.0], 0, 1)):
        with pytest.raises(TypeError, match=message):
            fitted.predict(x)


def test_odd_values_never_crash():
    """Every value either has a prediction or raises an ordinary exception."""
    odd_values = [None, "", b"12", {}, {1: 2}, set(), object(), [[]], [None], [[1.0], [1.0, 2.0]],
                  (v for v in [1.0, 2.0]), numpy.zeros((0, 2)), numpy.array([1, 2], dtype="M8[s]"),
                  [10**400, 2], [1e308, -1e308], [5e-324], numpy.arange(1.0, 10001.0),
                  numpy.array([1, 2**70], dtype=object), numpy.zeros((2, 0, 3))]
    fitted = curvfit.least_squares([1.0, 2.0, 3.0], [1.0, 3.0, 2.0], -2, 0)
    answered = 0
    for x in odd_values:
        try:
            fitted.predict(x)
            answered += 1
        except (ValueError, TypeError, OverflowError):
            pass
    assert answered > 0


def test_the_values_given_stay_as_they_were():
    x = numpy.array([1.0, 2.0, 3.0])
    fit = curvfit.fit([1.0, 2.0], [1.0, 3.0], 0, 1)
    predicted = fit.predict(x)
    expected = predicted.tolist()
    predicted[:] = 0
    assert x.tolist() == [1.0, 2.0, 3.0]
    assert fit.predict(x).tolist() == expected
