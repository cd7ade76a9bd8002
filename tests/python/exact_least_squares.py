# SPDX-License-Identifier: MIT
# Least squares of full rank in exact rational arithmetic on the doubles given, the yardstick
# the module's tests hold its fits and intervals to.
from fractions import Fraction


def solve(matrix, vector):
    """The exact solution of matrix @ s = vector (Fractions), by Gauss-Jordan elimination."""
    size = len(vector)
    rows = [list(matrix[i]) + [vector[i]] for i in range(size)]
    for k in range(size):
        pivot = next(i for i in range(k, size) if rows[i][k] != 0)
        rows[k], rows[pivot] = rows[pivot], rows[k]
        for i in range(size):
            if i != k and rows[i][k] != 0:
                factor = rows[i][k] / rows[k][k]
                rows[i] = [a - factor * b for a, b in zip(rows[i], rows[k])]
    return [rows[i][size] / rows[i][i] for i in range(size)]


def exact_weighted_fit(x, y, sigma, powers):
    """Coefficients, (A^T W A)^-1, chi^2, residuals and leverages of the fit of the powers to
    the doubles given, weighted by W = diag(1 / sigma^2) (sigma None: every weight 1), every
    one exact."""
    x = [Fraction(v) for v in x]
    y = [Fraction(v) for v in y]
    weight = [1 / Fraction(s) ** 2 for s in sigma] if sigma else [Fraction(1)] * len(x)
    rows = [[xi ** k for k in powers] for xi in x]
    terms = len(powers)
    gram = [[sum(w * r[i] * r[j] for w, r in zip(weight, rows)) for j in range(terms)]
            for i in range(terms)]
    moments = [sum(w * r[i] * yi for w, r, yi in zip(weight, rows, y)) for i in range(terms)]
    coefficients = solve(gram, moments)
    inverse_columns = [solve(gram, [Fraction(int(i == j)) for i in range(terms)])
                       for j in range(terms)]
    inverse = [[inverse_columns[j][i] for j in range(terms)] for i in range(terms)]
    residuals = [yi - sum(c * a for c, a in zip(coefficients, r)) for yi, r in zip(y, rows)]
    chi_square = sum(w * e * e for w, e in zip(weight, residuals))
    leverages = [w * sum(r[i] * inverse[i][j] * r[j] for i in range(terms) for j in range(terms))
                 for w, r in zip(weight, rows)]
    return coefficients, inverse, chi_square, residuals, leverages
