#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The fit of `curvfit 0 2 decay.xy decay.report` from Python: the search's coefficients beside
# the least-squares ones with their standard errors, the least-squares curve's 95% confidence
# and prediction intervals in the middle of the data and, with --picture and matplotlib
# installed, a picture of the points, both curves and the confidence band in the file named.
#
#   python3 python_fit.py [DATA [MIN MAX]] [--picture FILE]
#
# DATA defaults to decay.xy beside this script, MIN MAX to 0 2. FILE may end in .png, .svg,
# .pdf or any other ending matplotlib writes; without --picture nothing is written.
import argparse
import sys
from pathlib import Path

import numpy

import curvfit


def arguments(argv):
    parser = argparse.ArgumentParser(description="Fit a data file as curvfit does, beside "
                                                 "the least-squares fit of the same powers.")
    parser.add_argument("data", nargs="?", type=Path,
                        default=Path(__file__).with_name("decay.xy"),
                        help="the data file (default: decay.xy beside this script)")
    parser.add_argument("powers", nargs="*", type=int, metavar="MIN MAX",
                        help="the lowest and highest power (default: 0 2)")
    parser.add_argument("--picture", type=Path, metavar="FILE",
                        help="draw the points and both curves into FILE (needs matplotlib)")
    given = parser.parse_args(argv[1:])
    if len(given.powers) not in (0, 2):
        parser.error("give both MIN and MAX, or neither")
    given.powers = tuple(given.powers) or (0, 2)
    return given


def draw(picture, data, x, y, fit, reference):
    """The points and both curves, into the file picture; False when matplotlib is missing."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as pyplot
    except ImportError:
        return False
    curve_x = numpy.linspace(x.min(), x.max(), 400)
    if min(fit.powers) < 0:
        curve_x = curve_x[numpy.abs(curve_x) > 1e-3 * numpy.abs(curve_x).max()]
    band = reference.predict(curve_x, interval="confidence", level=0.95)
    figure, axes = pyplot.subplots()
    axes.plot(x, y, "o", label="given")
    axes.plot(curve_x, fit.predict(curve_x), label="curvfit's search")
    (curve,) = axes.plot(curve_x, band.value, "--", label="least squares")
    axes.fill_between(curve_x, band.lower, band.upper, color=curve.get_color(), alpha=0.25,
                      label="least squares, 95% confidence band")
    axes.set_xlabel("X")
    axes.set_ylabel("Y")
    axes.set_title(f"{data.name}, powers X^{fit.min_index}..X^{fit.max_index}")
    axes.legend()
    figure.savefig(picture)
    return True


def main(argv):
    given = arguments(argv)
    data = given.data
    low, high = given.powers
    x, y, left_out = curvfit.read_data(data)
    fit = curvfit.fit(x, y, low, high, data_file_name=data.name)
    reference = curvfit.least_squares(x, y, low, high)

    print(f"{data.name}: {len(x)} points ({left_out} left out for X = 0), powers X^{low}..X^{high}")
    print(f"search: {fit.iterations} iterations, {fit.outcome}, "
          f"mean deviation {fit.mean_deviation:.7g} (1% of the Y range: {fit.y_range / 100:.7g})")
    print(f"{'power':8}{'search':>16}{'least squares ± standard error':>42}")
    for k, c, r, e in zip(fit.powers, fit.coefficients, reference.coefficients,
                          reference.standard_errors):
        print(f"X^{k:<6}{c:>16.7g}{r:>26.17g} ± {e:<.4g}")
    print(f"rms difference: search {fit.rms_difference:.7g}, least squares {reference.rms:.7g}; "
          f"least-squares R^2 ({reference.r_squared_kind}) {reference.r_squared:.7g}")
    middle = (x.min() + x.max()) / 2
    confidence = reference.predict(middle, interval="confidence")
    prediction = reference.predict(middle, interval="prediction")
    print(f"least squares at X = {middle:.7g}: {confidence.value:.7g}, the curve within "
          f"{confidence.lower:.7g} to {confidence.upper:.7g} (95% confidence), a new point "
          f"within {prediction.lower:.7g} to {prediction.upper:.7g} (95% prediction)")
    for warning in reference.warnings:
        print(f"warning: {warning}")

    if given.picture is None:
        print("no picture: --picture FILE draws one")
    elif draw(given.picture, data, x, y, fit, reference):
        print(f"picture: {given.picture}")
    else:
        print("matplotlib is not installed: no picture")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
