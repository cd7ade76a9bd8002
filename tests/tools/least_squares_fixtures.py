#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the least-squares fixtures of tests/data/dependence/ and their exact truths.

    least_squares_fixtures.py FOLDER

Every X and Y is exact in binary, so the exact solution of the text is that of the doubles
read. The sets: a design of full rank whose scaled condition number is 5.0e14 (26 points,
X = 1031 + i/256, powers 0..3), designs exactly dependent (three distinct X under up to six
powers), Y = -8 X^2 exactly, and a noisy set for the covariance. truths.txt holds, for each
set and range, lines `NAME MIN MAX WHAT INDEX VALUE`: the exact rank, condition number, RMS,
coefficients (`-` for a power the exact Gram-Schmidt leaves out), the covariance entries
(INDEX `j:l`) and the decimal digits the componentwise sensitivity to half a unit in the last
place of each X and Y leaves the least precise coefficient (`digits`).
"""
import os
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

from exact_least_squares import condition, covariance, minimum, sensitivity

DIGITS = 20


def sets():
    yield ("near_dependent.xy", [(1031 + Fraction(i, 256), Fraction(i, 2) + Fraction(i % 5, 64))
                                 for i in range(26)], [(0, 3)])
    yield ("three_x.xy", [(Fraction([1, 2, 3][i % 3]), Fraction(i % 7, 4)) for i in range(30)],
           [(1, 4), (0, 5)])
    yield ("exact_square.xy", [(Fraction(i, 2), -8 * Fraction(i, 2) ** 2) for i in range(1, 9)],
           [(2, 2), (2, 3)])
    yield ("noisy.xy", [(Fraction(i, 4), 3 + Fraction(i, 2) - Fraction(i * i, 32) +
                         Fraction((i * 37) % 11 - 5, 64)) for i in range(2, 16)],
           [(0, 2), (-1, 2)])


def text(q):
    getcontext().prec = DIGITS
    return str(Decimal(q.numerator) / Decimal(q.denominator))


def digits(share):
    """The whole decimal digits d with share <= 10^-d, 0 to 16."""
    d = 0
    while d < 16 and share * 10 ** (d + 1) <= 1:
        d += 1
    return d


def truths(name, points, lo, hi):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    coefficients, _, rss, rank = minimum(xs, ys, lo, hi)
    cond = condition(xs, lo, hi) if rank == hi - lo + 1 else None
    mean = rss / len(xs)
    getcontext().prec = DIGITS + 10
    rms = (Decimal(mean.numerator) / Decimal(mean.denominator)).sqrt()
    lines = [f"{name} {lo} {hi} rank - {rank}",
             f"{name} {lo} {hi} condition - {'infinite' if cond is None else f'{cond:.6e}'}",
             f"{name} {lo} {hi} rms - {+rms:.{DIGITS}e}"]
    for j, c in enumerate(coefficients):
        lines.append(f"{name} {lo} {hi} coefficient {j} {'-' if c is None else text(c)}")
    matrix = covariance(xs, ys, lo, hi)
    for (j, l), value in sorted((matrix or {}).items()):
        lines.append(f"{name} {lo} {hi} covariance {j}:{l} {text(value)}")
    shares = [s for s in sensitivity(xs, ys, lo, hi).values() if s is not None]
    if rank == hi - lo + 1 and shares:
        lines.append(f"{name} {lo} {hi} digits - {digits(max(shares))}")
    return lines


def main():
    folder = sys.argv[1]
    lines = ["# Exact least squares of the sets beside this file, made by",
             "# tests/tools/least_squares_fixtures.py (rational arithmetic)."]
    for name, points, ranges in sets():
        with open(os.path.join(folder, name), "w") as file:
            for x, y in points:
                file.write(f"{text(x)} {text(y)}\n")
        for lo, hi in ranges:
            lines += truths(name, points, lo, hi)
    with open(os.path.join(folder, "truths.txt"), "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
