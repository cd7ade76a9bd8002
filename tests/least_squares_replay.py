#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Replays random scans against exact rational least squares.

    least_squares_replay.py CURVFIT_SCAN SCRATCH_FOLDER [SCANS] [EMULATOR WORDS...]

The data files go to a new folder of the run's own inside SCRATCH_FOLDER, removed when
every check passed.

Writes random small data sets (2 to 8 points, X and Y over many decades, now and then an X of 0
or a Y near 1e305), runs curvfit-scan --json on each, and checks every range the search ran:
its least-squares RMS is the exact minimum of the data's doubles (rational arithmetic, the
dependent powers left out exactly) to within rounding, never above the search's own RMS beyond
rounding, and its coefficients, the other figures and the count of points left out are those
of the document's own schema. The seed is fixed: the same scans on every run.
"""
import json
from decimal import Decimal, localcontext
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "tools"))
from exact_least_squares import minimum, sensitivity  # noqa: E402

PRACTICALLY_ZERO_X = 9.999999999999999e-151
# Relative and absolute (against the largest |Y|) room for rounding in an RMS.
RELATIVE = 1e-9
ABSOLUTE = 1e-14
# How the warning begins that says the figures are limited by rounding, and the one that says
# the refinement did not settle.
LIMITED = ("on these X values the terms of", "the least-squares refinement did not settle")
# Part of the warning that powers are dependent to within the precision of the arithmetic.
DEPENDENT = "exactly or to within the precision of the arithmetic"
# The magnitudes of the doubles with a full 53-bit significand.
NORMAL_LOW = Fraction(2) ** -1022
NORMAL_HIGH = Fraction(sys.float_info.max)
LEAST_SQUARES_KEYS = ["coefficients", "standard_errors", "residual_sd", "rms", "r_squared",
                      "r_squared_kind", "rank", "condition", "warnings"]
# What the scan's least-squares objects hold after them: the covariance and the scores.
SCAN_KEYS = ["covariance", "aicc", "bic", "adjusted_r_squared", "loo_rms"]


def reject_constant(name):
    raise ValueError(f"not JSON: {name}")


def random_value(rng):
    magnitude = 10.0 ** rng.uniform(-7.0, 7.0)
    return rng.choice([-1.0, 1.0]) * rng.uniform(0.1, 1.0) * magnitude


def smooth(rng, xs):
    """Y near a random curve through the X, with noise of a few per cent."""
    a, b, c = (rng.uniform(-2.0, 2.0) for _ in range(3))
    return [a + b * x + c * x * x + rng.gauss(0.0, 0.03) * (abs(a) + 1.0) for x in xs]


def wild(rng, count):
    xs = [random_value(rng) for _ in range(count)]
    ys = [random_value(rng) for _ in range(count)]
    if rng.random() < 0.15:
        xs[rng.randrange(count)] = 0.0
    if rng.random() < 0.2:
        xs = [float(rng.randint(1, 4)) for _ in range(count)]  # repeated X: dependent powers
    return xs, ys


def offset(rng, count):
    """X like 1e6 +- 1: every power nearly the same column."""
    centre = rng.choice([1e3, 1e6])
    xs = [centre + rng.uniform(-1.0, 1.0) for _ in range(count)]
    return xs, smooth(rng, [x - centre for x in xs])


def decades(rng, count):
    xs = [10.0 ** rng.uniform(-3.0, 3.0) for _ in range(count)]
    return xs, [rng.uniform(0.5, 2.0) * x ** rng.choice([-1, 0.5, 1]) for x in xs]


def near_zero(rng, count):
    """X near 0.001, for the negative powers."""
    xs = [0.001 * rng.uniform(0.5, 2.0) for _ in range(count)]
    return xs, [rng.uniform(1.0, 2.0) / x for x in xs]


def near_dependent(rng, count):
    """Evenly spaced X far from 0: scaled conditions from 1e8 to beyond 1e16."""
    start = float(rng.randint(100, 5000))
    step = 2.0 ** -rng.randint(4, 12)
    xs = [start + i * step for i in range(count)]
    return xs, smooth(rng, [i * step for i in range(count)])


def exact_polynomial(rng, count):
    """Small integers X and an integer polynomial Y: the exact coefficients are doubles."""
    xs = [float(x) for x in rng.sample(range(-9, 10), count)]
    powers = range(rng.randint(0, 2), rng.randint(2, 5) + 1)
    coefficients = [rng.randint(-9, 9) for _ in powers]
    ys = [float(sum(c * int(x) ** k for c, k in zip(coefficients, powers))) for x in xs]
    return xs, ys, (powers[0], powers[-1])


FAMILIES = [wild, offset, decades, near_zero, near_dependent, exact_polynomial]


def random_set(rng):
    count = rng.randint(2, 9)
    family = rng.choice(FAMILIES)
    made = family(rng, count)
    xs, ys = made[0], made[1]
    exact_fit = made[2] if len(made) > 2 else None  # an exact polynomial's lowest, highest power
    if family is not exact_polynomial and rng.random() < 0.15:
        scale = rng.choice([1e298, 1e-298])  # Y near 1e+-300
        ys = [y * scale for y in ys]
    lo = rng.randint(-2, 5)
    hi = rng.randint(lo, 5)
    return xs, ys, lo, hi, exact_fit


def exact_minimum(xs, ys, lo, hi):
    """The exact minimum's RMS, the exact rank of the powers over these X and the exact
    coefficients (None for a power left out)."""
    fx = [Fraction(x) for x in xs]
    fy = [Fraction(y) for y in ys]
    coefficients, _, rss, rank = minimum(fx, fy, lo, hi)
    mean = rss / len(xs)
    with localcontext() as context:
        context.prec = 30
        rms = float((Decimal(mean.numerator) / Decimal(mean.denominator)).sqrt())
    return rms, rank, coefficients


def coefficient_rounding(xs, coefficients, lo):
    """sqrt(mean over the points of (sum_j 2^-53 |c_j x^k|)^2): what rounding every coefficient
    by half a unit can move the RMS by."""
    total = Fraction(0)
    for x in xs:
        terms = sum(abs(Fraction(c) * Fraction(x) ** (lo + j))
                    for j, c in enumerate(coefficients) if c is not None)
        total += (Fraction(terms) / 2**53) ** 2
    mean = total / len(xs)
    with localcontext() as context:
        context.prec = 30
        return float((Decimal(mean.numerator) / Decimal(mean.denominator)).sqrt())


def shown(q):
    with localcontext() as context:
        context.prec = 17
        return Decimal(q.numerator) / Decimal(q.denominator)


def terms_of(row):
    return row["max_index"] - row["min_index"] + 1


def claimed_digits(warnings):
    """The digits the condition warning claims for the coefficients, or None without one."""
    for warning in warnings:
        if "not reliable to any digit" in warning:
            return 0
        found = re.search(r"not reliable to more than about (\d+) digit", warning)
        if found:
            return int(found.group(1))
    return None


def sensitivity_digits(xs, ys, lo, hi):
    """The whole digits the exact componentwise sensitivity to half a unit in the last place
    of each X and Y leaves the least precise coefficient (0 to 16)."""
    shares = sensitivity([Fraction(x) for x in xs], [Fraction(y) for y in ys], lo, hi)
    worst = max((share for share in shares.values() if share is not None), default=0)
    digits = 0
    while digits < 16 and worst * 10 ** (digits + 1) <= 1:
        digits += 1
    return digits


def check_document(document, kept, left_out, failures, label):
    if document["points"] != len(kept[0]) or document["points_left_out"] != left_out:
        failures.append(f"{label}: points {document['points']}, left out "
                        f"{document['points_left_out']}")
    best = document["best"]
    assert set(best) == {"min_index", "max_index", "fits", "reason", "runs_test"}, best
    for row in document["ranges"]:
        ls = row["least_squares"]
        if row["iterations"] is None:
            if ls is not None:
                failures.append(f"{label}: a refused range has a least-squares fit")
            continue
        if ls is None or list(ls) != LEAST_SQUARES_KEYS + SCAN_KEYS:
            failures.append(f"{label}: range {row['min_index']}..{row['max_index']} "
                            f"has no least-squares object of the documented keys")
            continue
        terms = row["max_index"] - row["min_index"] + 1
        if len(ls["coefficients"]) != terms or len(ls["standard_errors"]) != terms:
            failures.append(f"{label}: wrong number of coefficients")
        yield row, ls


def main():
    scan, scratch = sys.argv[1], sys.argv[2]
    scans = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    emulator = sys.argv[4:]
    os.makedirs(scratch, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="run", dir=scratch)  # a folder of this run's own
    rng = random.Random(19)
    failures = []
    checked = 0
    limited = 0
    near_dependent = 0  # fits that left out a power the exact arithmetic keeps
    digits_checked = 0
    coefficients_checked = 0
    for number in range(scans):
        xs, ys, lo, hi, exact_fit = random_set(rng)
        name = os.path.join(scratch, f"replay{number}.xy")
        with open(name, "w") as file:
            for x, y in zip(xs, ys):
                file.write(f"{x!r} {y!r}\n")
        done = subprocess.run([*emulator, scan, "--json", f"--powers={lo}..{hi}",
                               "--threads=2", name], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        kept = ([x for x in xs if abs(x) > PRACTICALLY_ZERO_X],
                [y for x, y in zip(xs, ys) if abs(x) > PRACTICALLY_ZERO_X])
        left_out = len(xs) - len(kept[0])
        if done.returncode == 1:
            continue  # every range refused (all Y equal, values too large): nothing to check
        label = f"scan {number} ({name})"
        failures_before = len(failures)
        if done.returncode not in (0, 2):
            failures.append(f"{label}: status {done.returncode}: {done.stderr.decode()}")
            continue
        document = json.loads(done.stdout, parse_constant=reject_constant)
        largest_y = max(abs(y) for y in kept[1])
        for row, ls in check_document(document, kept, left_out, failures, label):
            checked += 1
            truth, exact_rank, exact_coefficients = exact_minimum(*kept, row["min_index"],
                                                                  row["max_index"])
            rms = ls["rms"]
            room = RELATIVE * truth + ABSOLUTE * largest_y
            where = f"{label}: powers {row['min_index']}..{row['max_index']}"
            if ls["rank"] > exact_rank or ls["rank"] < 1 or (
                    ls["r_squared_kind"] != ("centred" if row["min_index"] <= 0 <= row["max_index"]
                                             else "uncentred")):
                failures.append(f"{where}: rank {ls['rank']} of exactly {exact_rank}, "
                                f"R^2 {ls['r_squared_kind']}")
            if rms is None or rms < truth - room:
                failures.append(f"{where}: LSq RMS {rms} below the exact minimum {truth}")
                continue
            # A power is left out only where the design is dependent to within the precision
            # of the data: never while the condition number is below 1e14.
            if ls["rank"] < exact_rank:
                near_dependent += 1
                if ls["condition"] is not None and ls["condition"] < 1e14:
                    failures.append(f"{where}: rank {ls['rank']} of exactly {exact_rank} at "
                                    f"condition {ls['condition']}")
            dropped = ls["rank"] < exact_rank and any(DEPENDENT in w for w in ls["warnings"])
            if dropped or any(w.startswith(LIMITED) for w in ls["warnings"]):
                # The warning says the figures are limited by rounding; the search's own RMS,
                # computed in doubles, may then hide differences its rounding cannot see.
                limited += 1
                continue
            # The RMS is that of the coefficients returned: above the exact minimum by at most
            # what rounding each coefficient by a unit in the last place can add.
            rounding = coefficient_rounding(kept[0], ls["coefficients"], row["min_index"])
            if rms > truth + 2.0 * rounding + room:
                failures.append(f"{where}: LSq RMS {rms}, exact minimum {truth}, "
                                f"coefficients' rounding {rounding}")
            # Every power kept and the refinement settled: the coefficients are the exact ones
            # rounded, to a unit in the last place, up to a condition number of 1e15, wherever
            # they are normal doubles.
            if ls["rank"] == exact_rank == terms_of(row) and ls["condition"] < 1e15:
                coefficients_checked += 1
                for j, (c, exact) in enumerate(zip(ls["coefficients"], exact_coefficients)):
                    if not NORMAL_LOW <= abs(exact) <= NORMAL_HIGH:
                        continue  # beyond the doubles (infinite) or below their full precision
                    if c is None or abs(Fraction(c) - exact) > Fraction(2) ** -52 * abs(exact):
                        failures.append(f"{where}: coefficient {j} {c}, exactly {shown(exact)}")
            # Exact data that the powers fit exactly, on a design far from dependence: the
            # coefficients come back exact and the RMS is 0.
            if (exact_fit and exact_fit[0] >= row["min_index"] and exact_fit[1] <= row["max_index"]
                    and ls["condition"] < 1e8 and ls["rank"] == terms_of(row) and rms != 0):
                failures.append(f"{where}: LSq RMS {rms} of an exact fit")
            claimed = claimed_digits(ls["warnings"])
            if claimed is not None and ls["rank"] == exact_rank == terms_of(row):
                digits_checked += 1
                exact = sensitivity_digits(*kept, row["min_index"], row["max_index"])
                if abs(claimed - exact) > 2:
                    failures.append(f"{where}: the warning claims {claimed} digits, the "
                                    f"componentwise sensitivity leaves {exact}")

        if len(failures) == failures_before:
            os.remove(name)  # the files of failed scans stay for a look
    if not failures:
        shutil.rmtree(scratch)
    for failure in failures[:40]:
        print(failure)
    print(f"{scans} scans, {checked} ranges checked ({limited} of them limited by rounding, "
          f"as their warning says; {near_dependent} left out a power dependent to within the "
          f"precision of the data; {digits_checked} digits warnings checked; "
          f"{coefficients_checked} fits' coefficients checked), "
          f"{len(failures)} failures")
    return 1 if failures or checked < scans else 0


if __name__ == "__main__":
    sys.exit(main())
