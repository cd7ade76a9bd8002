# SPDX-License-Identifier: MIT
# least_squares() with sigma and absolute_sigma against exact weighted least squares in
# rational arithmetic on the doubles given (exact_least_squares); the leverages against the
# exact hat matrix; any number of points; and the sigmas it refuses.
import math
from fractions import Fraction

import numpy
import pytest

import curvfit
from exact_least_squares import exact_weighted_fit


# (x, y, sigma, low, high): measurements with standard deviations of unlike sizes.
CASES = [
    ([1, 2, 3, 4, 5], [3.1, 3.9, 8.2, 9.1, 11.8], [0.1, 0.2, 0.1, 0.3, 0.1], 0, 1),
    ([0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5], [1.2, 0.9, 1.6, 2.9, 4.1, 6.3, 8.8],
     [0.05, 0.05, 0.1, 0.1, 0.2, 0.4, 0.4], 0, 2),
    ([1, 2, 4, 8, 16, 32], [10.1, 5.2, 2.4, 1.4, 0.62, 0.33], [1, 0.5, 0.25, 0.1, 0.05, 0.04], -1, 0),
    ([2, 3, 5, 7, 11, 13, 17], [4.1, 9.3, 24.8, 49.5, 121.9, 168.2, 290.0],
     [1, 1, 2, 2, 3, 3, 5], 1, 2),
]


def close(value, exact, share):
    return abs(Fraction(value) - exact) <= share * abs(exact)


@pytest.mark.parametrize("x, y, sigma, low, high", CASES)
@pytest.mark.parametrize("absolute", [False, True])
def test_weighted_fit_is_exact_weighted_least_squares(x, y, sigma, low, high, absolute):
    fit = curvfit.least_squares(x, y, low, high, sigma=sigma, absolute_sigma=absolute)
    coefficients, inverse, chi_square, residuals, leverages = exact_weighted_fit(
        x, y, sigma, range(low, high + 1))
    freedom = len(x) - (high - low + 1)
    scale = Fraction(1) if absolute else chi_square / freedom
    assert fit.weighted and fit.absolute_sigma == absolute
    for j, exact in enumerate(coefficients):
        assert close(fit.coefficients[j], exact, 1e-14)
        assert close(fit.standard_errors[j] ** 2, scale * inverse[j][j], 1e-13)
    assert close(fit.residual_sd ** 2, chi_square / freedom, 1e-13)
    assert close(fit.rms ** 2, chi_square / len(x), 1e-13)
    for p in range(len(x)):
        assert abs(Fraction(fit.residuals[p]) - residuals[p]) <= 1e-13 * max(map(abs, y))
        assert abs(Fraction(fit.leverages[p]) - leverages[p]) <= 1e-14
    assert math.isclose(sum(fit.leverages), high - low + 1, rel_tol=1e-14)


def test_equal_sigmas_give_the_unweighted_fit():
    x, y = CASES[1][0], CASES[1][1]
    plain = curvfit.least_squares(x, y, 0, 2)
    for sigma in ([1.0] * len(x), numpy.full(len(x), 1.0)):
        weighted = curvfit.least_squares(x, y, 0, 2, sigma=sigma)
        assert weighted.coefficients.tolist() == plain.coefficients.tolist()
        assert weighted.standard_errors.tolist() == plain.standard_errors.tolist()
        assert weighted.leverages.tolist() == plain.leverages.tolist()
        assert weighted.residual_sd == plain.residual_sd and not plain.weighted


def test_absolute_sigma_alone_takes_every_sigma_as_one():
    x, y = CASES[0][0], CASES[0][1]
    alone = curvfit.least_squares(x, y, 0, 1, absolute_sigma=True)
    ones = curvfit.least_squares(x, y, 0, 1, sigma=[1.0] * len(x), absolute_sigma=True)
    assert alone.standard_errors.tolist() == ones.standard_errors.tolist()
    _, inverse, _, _, _ = exact_weighted_fit(x, y, [1] * len(x), range(0, 2))
    assert close(alone.standard_errors[1] ** 2, inverse[1][1], 1e-13)


def test_any_number_of_points():
    for count in (150, 10_000):
        x = numpy.arange(count, dtype=numpy.float64) / 8 + 1
        y = 2.0 - 0.5 * x + 0.25 * x * x  # exact in doubles
        fit = curvfit.least_squares(x, y, 0, 2)
        assert fit.coefficients.tolist() == [2.0, -0.5, 0.25]
        assert fit.rms == 0.0
        assert len(fit.residuals) == count and len(fit.leverages) == count
        assert math.isclose(sum(fit.leverages), 3.0, rel_tol=1e-12)


# (sigma, error, message pattern): sigmas that are no standard deviations of these 3 points.
SIGMA_REFUSALS = [
    ([1, 2], ValueError, r"^sigma holds 2 values and x 3: they must be as many$"),
    ([1, 0, 2], ValueError, r"^sigma\[1\] is 0.0: a sigma is a standard deviation, a finite "
                            r"number above 0$"),
    ([1, 1, -2], ValueError, r"^sigma\[2\] is -2.0: "),
    ([math.nan, 1, 1], ValueError, r"^sigma\[0\] is nan: "),
    ([1, math.inf, 1], ValueError, r"^sigma\[1\] is inf: "),
    ([[1, 1, 1]], ValueError, r"^sigma must be one-dimensional"),
    (["1", "1", "1"], TypeError, r"^sigma holds values of type <U1, not real numbers$"),
    ([1, None, 1], TypeError, r"^sigma\[1\] is None, not a real number$"),
]


@pytest.mark.parametrize("sigma, error, pattern", SIGMA_REFUSALS)
def test_sigmas_that_are_no_standard_deviations(sigma, error, pattern):
    with pytest.raises(error, match=pattern) as raised:
        curvfit.least_squares([1, 2, 3], [1, 2, 4], 0, 1, sigma=sigma)
    assert not isinstance(raised.value, curvfit.Refused)
