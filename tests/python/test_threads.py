# SPDX-License-Identifier: MIT
# Fits from several threads at once give the same results as one after another: the search,
# the least squares and the intervals run without the interpreter's lock, on data of their own
# per call.
import random
from concurrent.futures import ThreadPoolExecutor

import curvfit

THREADS = 8


def cases():
    rng = random.Random(7)
    made = []
    for _ in range(48):
        count = rng.randint(2, 100)
        x = [rng.uniform(0.1, 20) * rng.choice([1, -1]) for _ in range(count)]
        y = [rng.uniform(-50, 50) for _ in range(count)]
        low = rng.randint(-2, 5)
        made.append((x, y, low, rng.randint(low, 5)))
    return made


def fit_all_figures(case):
    x, y, low, high = case
    fit = curvfit.fit(x, y, low, high)
    reference = curvfit.least_squares(x, y, low, high)
    interval = reference.predict(x, interval="prediction", level=0.9)
    return (fit.report("t.xy"), fit.coefficients.tobytes(), fit.mean_deviation,
            reference.coefficients.tobytes(), reference.covariance.tobytes(),
            b"".join(v.tobytes() for v in interval))


def test_threads_at_once_equal_one_after_another():
    work = cases() * 3
    alone = [fit_all_figures(case) for case in work]
    with ThreadPoolExecutor(max_workers=THREADS) as pool:
        together = list(pool.map(fit_all_figures, work))
    assert together == alone


def scan_figures(x, y, threads):
    """The rows of a scan with every least-squares figure as bytes, to compare bit for bit."""
    figures = []
    for row in curvfit.scan(x, y, threads=threads):
        fit = row.least_squares
        # repr: a NaN equals a NaN, as its bits do.
        figures.append((repr(row[:-1]), None if fit is None else (
            fit.coefficients.tobytes(), fit.standard_errors.tobytes(), repr(fit.residual_sd),
            repr(fit.rms), repr(fit.r_squared), repr(fit.condition), fit.rank, fit.warnings)))
    return figures


def test_scans_from_threads_equal_one_scan_thread():
    x, y, _, _ = cases()[0]
    alone = scan_figures(x, y, 1)
    with ThreadPoolExecutor(max_workers=4) as pool:
        together = list(pool.map(lambda threads: scan_figures(x, y, threads),
                                 [None, 2, 3, 36, 100, 1, 7, 5]))
    assert all(rows == alone for rows in together)
