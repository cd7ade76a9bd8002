#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The exact answers the statistics tests compare with, written as C++ tables.

    statistics_cases.py > tests/statistics_cases.inc

Nothing here shares code or arithmetic with the program: least squares in rational arithmetic
(Python's fractions), leave-one-out errors by refitting without each point, the runs
distribution by counting every arrangement of signs (or, for counts too large to enumerate,
from the binomial formula with math.comb), logarithms and square roots in 40-digit decimals,
and the t quantiles of 1, 2 and 4 degrees of freedom from their closed forms.
"""
import itertools
import math
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 40
PI = Decimal("3.141592653589793238462643383279502884197")
LOG_TWO_PI = (2 * PI).ln()


def dec(q):
    return Decimal(q.numerator) / Decimal(q.denominator)


def c_double(value):
    """A C++ double literal that reads back as the double nearest to value (None: a NaN)."""
    if value is None:
        return "NOT_A_NUMBER"
    if isinstance(value, Fraction):
        value = dec(value)
    return repr(float(value))


# --- least squares in rationals ---------------------------------------------------------


def solve(matrix, vector):
    """The solution of a square nonsingular system, by exact Gauss elimination."""
    size = len(vector)
    rows = [list(matrix[i]) + [vector[i]] for i in range(size)]
    for col in range(size):
        pivot = next(r for r in range(col, size) if rows[r][col] != 0)
        rows[col], rows[pivot] = rows[pivot], rows[col]
        for r in range(size):
            if r != col and rows[r][col] != 0:
                factor = rows[r][col] / rows[col][col]
                rows[r] = [a - factor * b for a, b in zip(rows[r], rows[col])]
    return [rows[i][size] / rows[i][i] for i in range(size)]


def inverse(matrix):
    size = len(matrix)
    columns = [solve(matrix, [Fraction(int(i == j)) for i in range(size)]) for j in range(size)]
    return [[columns[j][i] for j in range(size)] for i in range(size)]


def design(xs, powers):
    return [[x ** k for k in powers] for x in xs]


def fit(xs, ys, powers, weights):
    """(coefficients, residuals, inverse of A^T W A) of the weighted least-squares fit."""
    a = design(xs, powers)
    k = len(powers)
    normal = [[sum(w * row[i] * row[j] for row, w in zip(a, weights)) for j in range(k)]
              for i in range(k)]
    right = [sum(w * row[i] * y for row, w, y in zip(a, weights, ys)) for i in range(k)]
    coefficients = solve(normal, right)
    residuals = [y - sum(c * v for c, v in zip(coefficients, row)) for row, y in zip(a, ys)]
    return coefficients, residuals, inverse(normal)


def leave_one_out_errors(xs, ys, powers, weights):
    """y_p minus the prediction at x_p of the fit to every other point: refitted, not by the
    hat matrix."""
    errors = []
    for p in range(len(xs)):
        others = [i for i in range(len(xs)) if i != p]
        coefficients, _, _ = fit([xs[i] for i in others], [ys[i] for i in others], powers,
                                 [weights[i] for i in others])
        predicted = sum(c * xs[p] ** k for c, k in zip(coefficients, powers))
        errors.append(ys[p] - predicted)
    return errors


# --- the model-selection scores ---------------------------------------------------------


def scores_case(name, xs, ys, powers, sigmas=None):
    n, k = len(xs), len(powers)
    weights = [Fraction(1)] * n if sigmas is None else [1 / (s * s) for s in sigmas]
    coefficients, residuals, inverse_normal = fit(xs, ys, powers, weights)
    a = design(xs, powers)
    leverages = [w * sum(row[i] * inverse_normal[i][j] * row[j] for i in range(k)
                         for j in range(k)) for row, w in zip(a, weights)]
    chi_square = sum(w * r * r for w, r in zip(weights, residuals))
    rms = (dec(chi_square) / n).sqrt()
    log_sigmas = Decimal(0) if sigmas is None else sum(2 * dec(abs(s)).ln() for s in sigmas)
    # -2 log L with the variance's scale estimated (K = k + 1) and with the sigmas absolute.
    estimated = n * (LOG_TWO_PI + 1 + (dec(chi_square) / n).ln()) + log_sigmas
    absolute = dec(chi_square) + n * LOG_TWO_PI + log_sigmas

    def criteria(m2ll, parameters):
        spare = n - parameters - 1
        aicc = None if spare <= 0 else (
            m2ll + 2 * parameters + Decimal(2 * parameters * (parameters + 1)) / spare)
        bic = m2ll + parameters * Decimal(n).ln()
        return aicc, bic

    aicc, bic = criteria(estimated, k + 1)
    absolute_aicc, absolute_bic = criteria(absolute, k)
    centred = 0 in powers
    mean = sum(w * y for w, y in zip(weights, ys)) / sum(weights) if centred else 0
    total = sum(w * (y - mean) ** 2 for w, y in zip(weights, ys))
    r_squared = 1 - chi_square / total
    adjusted = 1 - (1 - r_squared) * Fraction(n - int(centred), n - k)
    errors = leave_one_out_errors(xs, ys, powers, weights)
    loo = (dec(sum(w * e * e for w, e in zip(weights, errors)) / sum(weights))).sqrt()
    # The hat matrix's promise, checked here in rationals: the refitted errors are e / (1 - h).
    assert all(e == r / (1 - h) for e, r, h in zip(errors, residuals, leverages))
    return {"name": name, "n": n, "k": k, "residuals": residuals, "leverages": leverages,
            "sigmas": sigmas, "rms": rms, "log_sigmas": log_sigmas, "aicc": aicc, "bic": bic,
            "absolute_aicc": absolute_aicc, "absolute_bic": absolute_bic,
            "r_squared": r_squared, "centred": centred, "adjusted": adjusted, "loo": loo}


def fractions_of(texts):
    return [Fraction(t) for t in texts.split()]


# R's cars data set, on which R documents AIC(lm(dist ~ speed)) = 419.1569,
# BIC = 424.8929 and an adjusted R-squared of 0.6438.
CARS_SPEED = fractions_of(
    "4 4 7 7 8 9 10 10 10 11 11 12 12 12 12 13 13 13 13 14 14 14 14 15 15 15 16 16 17 17 17 "
    "18 18 18 18 19 19 19 20 20 20 20 20 22 23 24 24 24 24 25")
CARS_DIST = fractions_of(
    "2 10 4 22 16 10 18 26 34 17 28 14 20 24 28 26 34 34 46 26 36 60 80 20 26 54 32 40 32 40 "
    "50 42 56 76 84 36 46 68 32 48 52 56 64 66 54 70 92 93 120 85")

SCORE_CASES = [
    scores_case("line through four points", fractions_of("1 2 3 5"),
                fractions_of("1.2 1.9 3.2 4.8"), [0, 1]),
    scores_case("quadratic on seven points", fractions_of("-3 -2 -1 0 1 2 3"),
                fractions_of("9.5 3.8 1.2 0.1 0.9 4.3 8.7"), [0, 1, 2]),
    scores_case("no constant: uncentred", fractions_of("0.5 1 2 4 8"),
                fractions_of("2.1 1.2 0.4 0.35 0.1"), [-1, 1]),
    scores_case("a point of high leverage", fractions_of("1 1.1 1.2 1.3 10"),
                fractions_of("2 2.3 2.1 2.6 20"), [0, 1]),
    scores_case("weighted", fractions_of("1 2 3 4 5 6"), fractions_of("1.1 2.3 2.8 4.4 4.9 6.3"),
                [0, 1], sigmas=fractions_of("0.1 0.2 0.1 0.4 0.2 0.5")),
    scores_case("cars", CARS_SPEED, CARS_DIST, [0, 1]),
]

CARS = SCORE_CASES[-1]
R_CORRECTION = Decimal(2 * 3 * 4) / (50 - 3 - 1)
assert round(CARS["aicc"] - R_CORRECTION, 4) == Decimal("419.1569"), CARS["aicc"]
assert round(CARS["bic"], 4) == Decimal("424.8929"), CARS["bic"]
assert round(dec(CARS["adjusted"]), 4) == Decimal("0.6438")

# --- the runs distribution --------------------------------------------------------------


def count_runs(signs):
    return 1 + sum(a != b for a, b in zip(signs, signs[1:]))


def enumerated_distribution(positives, negatives):
    """The number of arrangements with each number of runs, by counting them all."""
    total = positives + negatives
    counts = {}
    for places in itertools.combinations(range(total), positives):
        signs = [1 if i in places else -1 for i in range(total)]
        runs = count_runs(signs)
        counts[runs] = counts.get(runs, 0) + 1
    return counts


def formula_distribution(positives, negatives):
    """The same from the binomial formula, for counts too many to enumerate."""
    comb = math.comb
    counts = {}
    for m in range(1, min(positives, negatives) + 1):
        counts[2 * m] = 2 * comb(positives - 1, m - 1) * comb(negatives - 1, m - 1)
        counts[2 * m + 1] = (comb(positives - 1, m) * comb(negatives - 1, m - 1) +
                             comb(positives - 1, m - 1) * comb(negatives - 1, m))
    return counts


def runs_rows(positives, negatives, counts, runs_list=None):
    total = sum(counts.values())
    assert total == math.comb(positives + negatives, positives)
    rows = []
    for runs in runs_list or range(1, positives + negatives + 1):
        below = sum(c for r, c in counts.items() if r <= runs)
        rows.append((runs, positives, negatives, Fraction(below, total)))
    return rows


RUNS_ROWS = []
for positives, negatives in [(5, 5), (3, 7), (7, 3), (6, 4), (1, 4), (2, 2), (4, 8), (1, 1),
                             (9, 2)]:
    RUNS_ROWS += runs_rows(positives, negatives, enumerated_distribution(positives, negatives))
for positives, negatives, runs_list in [(20, 20, [2, 3, 4, 5, 10, 15, 20, 21]),
                                        (35, 5, [2, 3, 4, 5, 8, 10]),
                                        (50, 50, [20, 30, 40, 45, 50, 51]),
                                        (300, 200, [180, 200, 230, 240, 250])]:
    RUNS_ROWS += runs_rows(positives, negatives, formula_distribution(positives, negatives),
                           runs_list)

# --- Student's t and the intervals ------------------------------------------------------


def cotangent(x):
    """cot x for 0 < x <= pi / 2, from the sine and cosine series in 40 digits."""
    sine, cosine, term, n = Decimal(0), Decimal(0), Decimal(1), 0
    while abs(term) > Decimal(10) ** -45:
        cosine += term  # x^n / n!, n even
        term = term * x / (n + 1)
        sine += term  # n + 1 odd
        term = -term * x / (n + 2)
        n += 2
    return cosine / sine


def t_closed_form(probability, freedom):
    """The t quantile where the distribution has a closed form: 1, 2 and 4 degrees of
    freedom (Cauchy: -cot(pi p); (2p - 1) / sqrt(2p(1 - p)); and for 4 Newton's method on the
    distribution function 1/2 + t (t^2 + 6) / (2 (t^2 + 4)^(3/2)))."""
    p = Decimal(probability)
    if freedom == 1:
        return cotangent(PI * (1 - p)) if p > Decimal("0.5") else -cotangent(PI * p)
    if freedom == 2:
        return (2 * p - 1) / (2 * p * (1 - p)).sqrt()
    t = Decimal(0)
    for _ in range(200):
        root = (t * t + 4).sqrt()
        step = (Decimal(1) / 2 + t * (t * t + 6) / (2 * (t * t + 4) * root) - p) / (
            Decimal(3) / (8 * (1 + t * t / 4) ** 2 * (1 + t * t / 4).sqrt()))
        t -= step
        if abs(step) < Decimal(10) ** -35:
            return t
    raise ArithmeticError("Newton's method did not settle")


QUANTILE_ROWS = [(p, df, t_closed_form(p, df)) for df in (1, 2, 4)
                 for p in (0.6, 0.75, 0.9, 0.975, 0.995, 0.9995, 0.3, 0.025)]


def interval_case(name, xs, ys, powers, at, level):
    n, k = len(xs), len(powers)
    _, residuals, inverse_normal = fit(xs, ys, powers, [Fraction(1)] * n)
    freedom = n - k
    s_square = sum(r * r for r in residuals) / freedom
    covariance = [[s_square * v for v in row] for row in inverse_normal]
    row = [at ** j for j in powers]
    variance = sum(row[i] * covariance[i][j] * row[j] for i in range(k) for j in range(k))
    t = t_closed_form(0.5 + level / 2, freedom)
    return {"name": name, "k": k, "covariance": covariance, "row": row, "s_square": s_square,
            "level": level, "freedom": freedom, "confidence": t * dec(variance).sqrt(),
            "prediction": t * dec(s_square + variance).sqrt()}


INTERVAL_CASES = [
    interval_case("line, inside the data", fractions_of("1 2 3 5"),
                  fractions_of("1.2 1.9 3.2 4.8"), [0, 1], Fraction(4), 0.95),
    interval_case("line, beyond the data", fractions_of("1 2 3 5"),
                  fractions_of("1.2 1.9 3.2 4.8"), [0, 1], Fraction(9), 0.5),
    interval_case("powers -1..1", fractions_of("0.5 1 2 4 8"),
                  fractions_of("2.1 1.2 0.4 0.35 0.1"), [-1, 0, 1], Fraction(3), 0.95),
    interval_case("quadratic, one freedom", fractions_of("0 1 2 3"),
                  fractions_of("0.1 0.9 4.2 8.8"), [0, 1, 2], Fraction(3, 2), 0.9),
    interval_case("four freedoms", fractions_of("1 2 3 4 5 6"),
                  fractions_of("1.1 2.3 2.8 4.4 4.9 6.3"), [0, 1], Fraction(7, 2), 0.99),
]

# --- the tables -------------------------------------------------------------------------


def array(values):
    return "{" + ", ".join(c_double(v) for v in values) + "}"


def main():
    print("// SPDX-License-Identifier: MIT")
    print("// Made by tests/tools/statistics_cases.py: exact answers for the statistics tests.")
    print("\ninline const score_case SCORE_CASES[] = {")
    for c in SCORE_CASES:
        sigmas = array(c["sigmas"]) if c["sigmas"] else "{}"
        print(f'    {{"{c["name"]}", {c["n"]}, {c["k"]},\n'
              f'     {array(c["residuals"])},\n     {array(c["leverages"])},\n'
              f'     {sigmas}, {"true" if c["sigmas"] else "false"},\n'
              f'     {c_double(c["rms"])}, {c_double(c["log_sigmas"])},\n'
              f'     {c_double(c["aicc"])}, {c_double(c["bic"])},'
              f' {c_double(c["absolute_aicc"])}, {c_double(c["absolute_bic"])},\n'
              f'     {c_double(c["r_squared"])}, {"true" if c["centred"] else "false"},'
              f' {c_double(c["adjusted"])}, {c_double(c["loo"])}}},')
    print("};\n\ninline const runs_case RUNS_CASES[] = {")
    for runs, positives, negatives, p in RUNS_ROWS:
        print(f"    {{{runs}, {positives}, {negatives}, {c_double(p)}}},")
    print("};\n\ninline const quantile_case QUANTILE_CASES[] = {")
    for p, df, t in QUANTILE_ROWS:
        print(f"    {{{c_double(p)}, {df}, {c_double(t)}}},")
    print("};\n\ninline const interval_case INTERVAL_CASES[] = {")
    for c in INTERVAL_CASES:
        flat = [v for row in c["covariance"] for v in row]
        print(f'    {{"{c["name"]}", {c["k"]}, {array(flat)},\n     {array(c["row"])},'
              f' {c_double(c["s_square"])}, {c["level"]}, {c["freedom"]},'
              f' {c_double(c["confidence"])}, {c_double(c["prediction"])}}},')
    print("};")


main()
