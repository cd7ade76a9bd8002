#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The fit of `curvfit 0 2 decay.xy decay.report` from Python: the search's coefficients beside
# the least-squares ones with their standard errors and, where matplotlib is installed, a
# picture of the points and both curves.
#
#   python3 python_fit.py [DATA [MIN MAX]]      (default: decay.xy beside this script, 0 2)
import sys
from pathlib import Path

import numpy

import curvfit


def model(powers, coefficients, x):
    """The model's values at x, for drawing (the fit itself uses curvfit's exact powers)."""
    return sum(c * x ** float(k) for k, c in zip(powers, coefficients))


def main(argv):
    data = Path(argv[1]) if len(argv) > 1 else Path(__file__).with_name("decay.xy")
    low, high = (int(argv[2]), int(argv[3])) if len(argv) > 3 else (0, 2)
    x, y, left_out = curvfit.read_data(data)
    fit = curvfit.fit(x, y, low, high, data_file_name=data.name)
    reference = curvfit.least_squares(x, y, low, high)

    print(f"{data.name}: {len(x)} points ({left_out} left out for X = 0), powers X^{low}..X^{high}")
    print(f"search: {fit.iterations} iterations, {fit.outcome}, "
          f"mean deviation {fit.mean_deviation:.7g} (1% of the Y range: {fit.y_range / 100:.7g})")
    print(f"{'power':8}{'search':>16}{'least squares':>26}{'standard error':>16}")
    for k, c, r, e in zip(fit.powers, fit.coefficients, reference.coefficients,
                          reference.standard_errors):
        print(f"X^{k:<6}{c:>16.7g}{r:>26.17g}{e:>16.4g}")
    rms = numpy.sqrt(numpy.mean((y - fit.fitted_values) ** 2))
    print(f"rms difference: search {rms:.7g}, least squares {reference.rms:.7g}; "
          f"least-squares R^2 ({reference.r_squared_kind}) {reference.r_squared:.7g}")
    for warning in reference.warnings:
        print(f"warning: {warning}")

    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as pyplot
    except ImportError:
        print("matplotlib is not installed: no picture")
        return 0
    curve_x = numpy.linspace(x.min(), x.max(), 400)
    if low < 0:
        curve_x = curve_x[numpy.abs(curve_x) > 1e-3 * numpy.abs(curve_x).max()]
    figure, axes = pyplot.subplots()
    axes.plot(x, y, "o", label="given")
    axes.plot(curve_x, model(fit.powers, fit.coefficients, curve_x), label="curvfit's search")
    axes.plot(curve_x, model(reference.powers, reference.coefficients, curve_x), "--",
              label="least squares")
    axes.set_xlabel("X")
    axes.set_ylabel("Y")
    axes.set_title(f"{data.name}, powers X^{low}..X^{high}")
    axes.legend()
    picture = Path(f"{data.stem}_fit.png")
    figure.savefig(picture)
    print(f"picture: {picture}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
