#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What a fit costs from Python: one curvfit.fit() call on 100 points and 8 powers (X^-2..X^5)
# against the same search run in C++ alone (the module's overhead), against numpy.polyfit of
# degree 7 (8 coefficients) on the same data, fits from several threads at once, and the
# model's values at 1,000 X from predict() against numpy.polyval, and with a prediction
# interval. Run with the module on the path:
#   PYTHONPATH=build/release/python /usr/bin/python3 bench/python_bench.py [DATA]
import os
import statistics
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy

import curvfit
from curvfit import _curvfit

DATA = Path(__file__).resolve().parent.parent / "tests" / "data" / "hundred.xy"
REPEATS = 7  # timings per figure; the fastest is shown
PREDICTED = 1000  # X values of a curve, as a picture draws it


def per_call(function, calls):
    """Seconds per call of calls calls in a row."""
    start = time.perf_counter()
    for _ in range(calls):
        function()
    return (time.perf_counter() - start) / calls


def fastest(measures, calls):
    """The fastest of REPEATS rounds for each measure, the measures taking turns within a
    round, so that a busy machine slows them alike."""
    best = {name: float("inf") for name in measures}
    for _ in range(REPEATS):
        for name, measure in measures.items():
            best[name] = min(best[name], measure(calls))
    return best


def main():
    x, y, _ = curvfit.read_data(sys.argv[1] if len(sys.argv) > 1 else DATA)
    fit = curvfit.fit(x, y, -2, 5)
    print(f"{len(x)} points, powers X^-2..X^5: {fit.iterations} iterations, {fit.outcome}")
    calls = max(200, int(0.1 / max(_curvfit._search_seconds(x, y, -2, 5, 100), 1e-7)))
    x_list, y_list = x.tolist(), y.tolist()
    reference = curvfit.least_squares(x, y, -2, 5)
    polynomial = numpy.polyfit(x, y, 7)
    curve_x = numpy.linspace(x.min(), x.max(), PREDICTED)
    best = fastest({
        "search": lambda n: _curvfit._search_seconds(x, y, -2, 5, n),
        "arrays": lambda n: per_call(lambda: curvfit.fit(x, y, -2, 5), n),
        "lists": lambda n: per_call(lambda: curvfit.fit(x_list, y_list, -2, 5), n),
        "polyfit": lambda n: per_call(lambda: numpy.polyfit(x, y, 7), n),
        "least_squares": lambda n: per_call(lambda: curvfit.least_squares(x, y, -2, 5), n),
        "predict": lambda n: per_call(lambda: reference.predict(curve_x), n),
        "interval": lambda n: per_call(
            lambda: reference.predict(curve_x, interval="prediction"), n),
        "polyval": lambda n: per_call(lambda: numpy.polyval(polynomial, curve_x), n),
    }, calls)
    search = best["search"]

    def us(seconds):
        return f"{seconds * 1e6:8.2f} us"

    print(f"search in C++ alone            {us(search)}")
    for name, label in (("arrays", "curvfit.fit, numpy arrays"), ("lists", "curvfit.fit, lists")):
        print(f"{label:30} {us(best[name])}   overhead {us(best[name] - search)}   "
              f"fit / C++ {best[name] / search:.3f}")
    print(f"numpy.polyfit(x, y, 7)         {us(best['polyfit'])}   "
          f"fit / polyfit {best['arrays'] / best['polyfit']:.3f}")
    print(f"curvfit.least_squares          {us(best['least_squares'])}   "
          f"least_squares / polyfit {best['least_squares'] / best['polyfit']:.3f}")
    print(f"LeastSquares.predict, {PREDICTED} X  {us(best['predict'])}   "
          f"numpy.polyval {us(best['polyval'])}   predict / polyval "
          f"{best['predict'] / best['polyval']:.3f}")
    print(f"LeastSquares.predict, {PREDICTED} X, prediction interval  {us(best['interval'])}   "
          f"interval / predict {best['interval'] / best['predict']:.3f}")

    # The search runs without the interpreter's lock: fits from threads overlap. Short fits
    # spend much of their time handing the lock over; long ones run side by side.
    threads = min(8, os.cpu_count() or 1)
    long_x, long_y, _ = curvfit.read_data(DATA.parent / "iteration_cap.xy")
    for label, args, per_thread in (
            ("fits of 100 points, X^-2..X^5", (x, y, -2, 5), max(1, calls // 4)),
            ("fits of 1,000,000 iterations", (long_x, long_y, 4, 5), 2)):
        def fits(_):
            for _ in range(per_thread):
                curvfit.fit(*args)

        start = time.perf_counter()
        for t in range(threads):
            fits(t)
        alone = time.perf_counter() - start
        with ThreadPoolExecutor(max_workers=threads) as pool:
            start = time.perf_counter()
            list(pool.map(fits, range(threads)))
            together = time.perf_counter() - start
        print(f"{threads} x {per_thread} {label} on {threads} threads: {alone / together:.2f} "
              f"times as fast as on one")
    print(f"(load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors)")


if __name__ == "__main__":
    main()
