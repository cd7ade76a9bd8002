# SPDX-License-Identifier: MIT
# 100,000 calls, answered and refused, leave the process no larger: nothing the module makes
# outlives its Python object. The resident size comes from /proc/self/statm.
import gc
import os
import sys

import pytest

import curvfit

CALLS = 100_000
# Growth allowed between the warm-up and the end: the allocator keeps some pages, but a leak
# of even 40 bytes a call would pass it.
ALLOWED_GROWTH = 4 << 20


def resident_bytes() -> int:
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def one_round(i, x, y, path):
    kind = i % 10
    if kind == 0:
        fit = curvfit.fit(x, y, 0, 1)
        fit.report("line.xy")
        fit.coefficients, fit.fitted_values, fit.powers, repr(fit)
        fit.predict(x), fit.predict(2.5)
    elif kind == 1:
        reference = curvfit.least_squares(x, y, -1, 2)
        reference.coefficients, repr(reference), reference.predict([[1.0, 2.0], [3.0, 4.0]])
        reference.covariance, reference.x, reference.predict(x, interval="prediction", level=0.9)
    elif kind == 2:
        curvfit.read_data(path)
    elif kind == 3:
        try:
            curvfit.fit(x, [1.0] * len(x))
        except curvfit.Refused:
            pass
    elif kind == 4:
        try:
            curvfit.fit(x, y[:-1])
        except ValueError:
            pass
    elif kind == 5:
        try:
            curvfit.read_data(path + ".missing")
        except curvfit.Refused:
            pass
    elif kind == 6:
        curvfit.fit(list(x), list(y), 1, 0).report()
    elif kind == 7:
        try:
            curvfit.fit(x, y, 2)
        except TypeError:
            pass
    elif kind == 8:
        try:
            curvfit.least_squares(x, y, 0, 1).predict([1.0, None])
        except TypeError:
            pass
        try:
            curvfit.least_squares(x, y, 0, 1).predict([1.0], interval="confidence", level=2)
        except ValueError:
            pass
    else:
        try:
            curvfit.fit(x, y, 0, 9)
        except curvfit.Refused:
            pass


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc/self/statm")
@pytest.mark.skipif("LD_PRELOAD" in os.environ, reason="the sanitizer's allocator keeps freed memory")
def test_no_growth_over_many_calls(examples):
    path = os.fspath(examples / "line.xy")
    x, y, _ = curvfit.read_data(path)
    for i in range(CALLS // 10):
        one_round(i, x, y, path)
    gc.collect()
    before = resident_bytes()
    for i in range(CALLS):
        one_round(i, x, y, path)
    gc.collect()
    grown = resident_bytes() - before
    print(f"resident size grew by {grown} bytes over {CALLS} calls", file=sys.stderr)
    assert grown < ALLOWED_GROWTH
