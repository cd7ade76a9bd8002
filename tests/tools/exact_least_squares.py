#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Exact least squares of decimal data, in rational arithmetic (Python's fractions).

Used offline to make tests/data/strd/truths.txt and by the random replay test. The data are
read as their decimal text says, over the points curvfit keeps (|X| > 1e-150); the model is
the sum of c_k X^k for the powers asked. Dependent powers are left out exactly (Gram-Schmidt
in rationals), so the minimum is exact for any design.

    exact_least_squares.py truths FILE MIN MAX ...   (print the truth lines for the sets)

Besides the minimum, it gives the covariance matrix, the 2-norm condition number of the
design with its columns scaled to length 1 (from the exact Gram matrix, its eigenvalues by
Jacobi rotations in 90-digit decimals) and the componentwise sensitivity of the coefficients
to half a unit in the last place of each X and Y.
"""
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

PRACTICALLY_ZERO_X = Fraction(1, 10**150)
DIGITS = 20


def read_points(path):
    tokens = open(path).read().split()
    points = []
    for x_text, y_text in zip(tokens[0::2], tokens[1::2]):
        x = Fraction(x_text)
        if abs(x) <= PRACTICALLY_ZERO_X:
            continue
        points.append((x, Fraction(y_text)))
    return points


def minimum(xs, ys, min_index, max_index):
    """(coefficients or None per power, inverse diagonal of the kept normal matrix, RSS)."""
    powers = list(range(min_index, max_index + 1))
    columns = [[x ** k for x in xs] for k in powers]
    # Exact Gram-Schmidt: a column whose remainder is zero is dependent and left out.
    basis, kept = [], []
    for j, column in enumerate(columns):
        remainder = column[:]
        for q, qq in basis:
            t = sum(a * b for a, b in zip(q, column)) / qq
            remainder = [a - t * b for a, b in zip(remainder, q)]
        qq = sum(a * a for a in remainder)
        if qq != 0:
            basis.append((remainder, qq))
            kept.append(j)
    # Normal equations over the kept columns, solved exactly.
    a = [columns[j] for j in kept]
    p = len(a)
    normal = [[sum(u * v for u, v in zip(a[i], a[k])) for k in range(p)] for i in range(p)]
    right = [sum(u * y for u, y in zip(a[i], ys)) for i in range(p)]
    inverse = invert(normal)
    solution = [sum(inverse[i][k] * right[k] for k in range(p)) for i in range(p)]
    coefficients = [None] * len(powers)
    for i, j in enumerate(kept):
        coefficients[j] = solution[i]
    residuals = [y - sum(solution[i] * a[i][r] for i in range(p)) for r, y in enumerate(ys)]
    rss = sum(e * e for e in residuals)
    diagonal = [None] * len(powers)
    for i, j in enumerate(kept):
        diagonal[j] = inverse[i][i]
    return coefficients, diagonal, rss, len(kept)


def covariance(xs, ys, min_index, max_index):
    """s^2 (A^T A)^-1 over the kept powers, exactly, as a dict {(j, l): value}; None when
    there is no degree of freedom."""
    coefficients, _, rss, rank = minimum(xs, ys, min_index, max_index)
    if len(xs) <= rank:
        return None
    kept = [j for j, c in enumerate(coefficients) if c is not None]
    a = [[x ** (min_index + j) for x in xs] for j in kept]
    normal = [[sum(u * v for u, v in zip(p, q)) for q in a] for p in a]
    inverse = invert(normal)
    s2 = rss / (len(xs) - rank)
    return {(j, l): s2 * inverse[i][k] for i, j in enumerate(kept) for k, l in enumerate(kept)}


def jacobi_eigenvalues(matrix):
    """The eigenvalues of a symmetric matrix of Decimals, by cyclic Jacobi rotations."""
    n = len(matrix)
    a = [row[:] for row in matrix]
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        if off <= Decimal(10) ** (-2 * getcontext().prec + 10):
            break
        for p in range(n):
            for q in range(p + 1, n):
                if a[p][q] == 0:
                    continue
                theta = (a[q][q] - a[p][p]) / (2 * a[p][q])
                t = (1 if theta >= 0 else -1) / (abs(theta) + (theta * theta + 1).sqrt())
                c = 1 / (t * t + 1).sqrt()
                s = t * c
                for k in range(n):
                    a[k][p], a[k][q] = c * a[k][p] - s * a[k][q], s * a[k][p] + c * a[k][q]
                for k in range(n):
                    a[p][k], a[q][k] = c * a[p][k] - s * a[q][k], s * a[p][k] + c * a[q][k]
    return [a[i][i] for i in range(n)]


def condition(xs, min_index, max_index):
    """The 2-norm condition number of the design, columns scaled to length 1 (None: singular)."""
    getcontext().prec = 90
    columns = [[x ** k for x in xs] for k in range(min_index, max_index + 1)]
    gram = [[sum(u * v for u, v in zip(p, q)) for q in columns] for p in columns]
    length = [(Decimal(g.numerator) / Decimal(g.denominator)).sqrt()
              for g in (gram[i][i] for i in range(len(gram)))]
    scaled = [[Decimal(g.numerator) / Decimal(g.denominator) / (length[i] * length[k])
               for k, g in enumerate(row)] for i, row in enumerate(gram)]
    values = jacobi_eigenvalues(scaled)
    smallest = min(values)
    result = None if smallest <= 0 else (max(values) / smallest).sqrt()
    getcontext().prec = DIGITS
    return result


def sensitivity(xs, ys, min_index, max_index):
    """For each kept power, the first-order componentwise bound of the change of its exact
    coefficient that half a unit in the last place of each X and Y can make, over the
    coefficient's size: |A+| (|b| + |dA| |x|) + |(A^T A)^-1| |dA|^T |r|, |dA| = |k| u |A|."""
    coefficients, _, _, _ = minimum(xs, ys, min_index, max_index)
    kept = [j for j, c in enumerate(coefficients) if c is not None]
    x = [coefficients[j] for j in kept]
    weight = [abs(min_index + j) for j in kept]
    a = [[p ** (min_index + j) for j in kept] for p in xs]  # rows
    normal = [[sum(row[i] * row[k] for row in a) for k in range(len(kept))]
              for i in range(len(kept))]
    inverse = invert(normal)
    residual = [y - sum(c * v for c, v in zip(x, row)) for y, row in zip(ys, a)]
    u = Fraction(1, 2 ** 53)
    shares = {}
    for i, j in enumerate(kept):
        total = Fraction(0)
        for row, y in zip(a, ys):
            pseudo_inverse = sum(inverse[i][k] * row[k] for k in range(len(kept)))
            change = abs(y) + sum(w * abs(v * c) for w, v, c in zip(weight, row, x))
            total += abs(pseudo_inverse) * change
        for k in range(len(kept)):
            total += abs(inverse[i][k]) * weight[k] * sum(
                abs(row[k]) * abs(r) for row, r in zip(a, residual))
        shares[j] = None if x[i] == 0 else u * total / abs(x[i])
    return shares


def invert(matrix):
    n = len(matrix)
    m = [row[:] + [Fraction(int(i == k)) for k in range(n)] for i, row in enumerate(matrix)]
    for c in range(n):
        pivot = next(r for r in range(c, n) if m[r][c] != 0)
        m[c], m[pivot] = m[pivot], m[c]
        lead = m[c][c]
        m[c] = [v / lead for v in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [u - f * v for u, v in zip(m[r], m[c])]
    return [row[n:] for row in m]


def decimal(q):
    getcontext().prec = DIGITS
    return Decimal(q.numerator) / Decimal(q.denominator)


def square_root(q):
    getcontext().prec = DIGITS + 10
    value = (Decimal(q.numerator) / Decimal(q.denominator)).sqrt()
    getcontext().prec = DIGITS
    return +value


def truths(path, min_index, max_index):
    points = read_points(path)
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    coefficients, diagonal, rss, rank = minimum(xs, ys, min_index, max_index)
    n = len(points)
    s2 = rss / (n - rank)
    if min_index <= 0 <= max_index:
        mean = sum(ys) / n
        total = sum((y - mean) ** 2 for y in ys)
    else:
        total = sum(y * y for y in ys)
    name = path.rsplit("/", 1)[-1]
    lines = []
    for j, (c, d) in enumerate(zip(coefficients, diagonal)):
        lines.append(f"{name} {min_index} {max_index} coefficient {j} {decimal(c)}")
        lines.append(f"{name} {min_index} {max_index} standard_error {j} {square_root(s2 * d)}")
    lines.append(f"{name} {min_index} {max_index} residual_sd - {square_root(s2)}")
    lines.append(f"{name} {min_index} {max_index} r_squared - {decimal(1 - rss / total)}")
    return lines


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] != "truths" or (len(sys.argv) - 2) % 3:
        sys.exit(__doc__)
    arguments = sys.argv[2:]
    for i in range(0, len(arguments), 3):
        for line in truths(arguments[i], int(arguments[i + 1]), int(arguments[i + 2])):
            print(line)
