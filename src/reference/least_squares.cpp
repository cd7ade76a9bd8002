// SPDX-License-Identifier: MIT
// The least-squares reference fit of a power model: scaled Householder QR with row and column
// pivoting, refined in double-double, and the statistics of the result.
#include "reference/least_squares.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "reference/double_double.h"

namespace curvfit {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double EPSILON = std::numeric_limits<double>::epsilon();  // 2^-52

// What is left of a column after the kept ones counts as dependent when its length is at most
// this share of the length of the magnitudes that went into it. Those magnitudes bound the
// rounding from above, so a remainder of exactly dependent powers stays below 8 units of it,
// while powers independent to within double precision keep remainders above it.
constexpr double DEPENDENCE_SHARE = 8.0 * EPSILON;

// Refinement steps before the refinement is judged not to settle. Each step gains about
// 16 - log10(condition) digits, so a design the warnings still call solvable settles in a few.
constexpr int MAX_REFINEMENTS = 40;
// A step below this share of the largest coefficient changes nothing a double can show; one
// below the second share that stops shrinking has reached the rounding of the residuals.
constexpr double SETTLED_SHARE = 0x1p-100;
constexpr double STALLED_SHARE = 0x1p-53;
// The rounding of a residual computed in double-double: a few units of 2^-104 of the largest
// term, for the dozen operations each term goes through.
constexpr double RESIDUAL_ROUNDING = 0x1p-99;
// A sum of squares is resolved when rounding moves it by less than this share.
constexpr double RESOLVED_SHARE = 0x1p-40;
// Up to this condition number the standard errors come from R^-1 alone, to 12 digits or more.
constexpr double PLAIN_ERRORS_CONDITION = 1e3;
// A standard error is wanted to a double's precision, not beyond.
constexpr double ERROR_SETTLED_SHARE = 0x1p-56;

// A rotation of the condition estimate is skipped when the two columns are orthogonal to
// within this share of their lengths' product.
constexpr double ORTHOGONAL_SHARE = EPSILON;
constexpr int MAX_SWEEPS = 60;

// The working record of one fit: the scaled design in double (for the factorisation) and in
// double-double (for the residuals), rows in pivot order.
struct design {
    int rows;
    int columns;
    int row_of[MAX_POINTS];                   // the point held in working row i
    double a[MAX_POINTS][MAX_TERMS];          // QR in place: R above, reflector vectors below
    dd_number power[MAX_POINTS][MAX_TERMS];   // the scaled powers, never changed
    double b[MAX_POINTS];                     // the scaled Y
    double magnitude[MAX_POINTS][MAX_TERMS];  // the sum of |terms| that went into each entry
    int column_of[MAX_TERMS];                 // the power index j of working column c
    double alpha[MAX_TERMS];                  // R's diagonal
    double tau[MAX_TERMS];                    // the reflectors' factors
    int rank;
};

// std::fmax(largest, magnitude) for a largest that is never NaN, without a library call: a
// NaN magnitude leaves largest, as fmax does.
inline double larger(double largest, double magnitude) {
    return magnitude > largest ? magnitude : largest;
}

// std::ldexp(value, exponent). Where 2^exponent is a normal double, the product by it: IEEE
// arithmetic rounds that product exactly as ldexp rounds, and it costs no library call.
inline double scaled_by(double value, int exponent) {
    if (exponent < -1022 || exponent > 1023) return std::ldexp(value, exponent);
    const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
    double power = 0.0;
    std::memcpy(&power, &bits, sizeof power);
    return value * power;
}

// The 2-norm of values[first..last) with no square overflowing or underflowing needlessly.
double length_of(const double* values, int first, int last, int stride) {
    double largest = 0.0;
    for (int i = first; i < last; ++i) largest = larger(largest, std::fabs(values[i * stride]));
    if (largest == 0.0 || !std::isfinite(largest)) return largest;
    double sum = 0.0;
    for (int i = first; i < last; ++i) {
        const double ratio = values[i * stride] / largest;
        sum += ratio * ratio;
    }
    return largest * std::sqrt(sum);
}

// The exponent e with |value| in [2^(e-1), 2^e), 0 for 0.
int binary_exponent(double value) {
    int exponent = 0;
    if (value != 0.0) std::frexp(value, &exponent);
    return exponent;
}

// x^k in double-double for a scaled x, so that the residuals see the exact power to about
// 2^-100 rather than its rounding.
dd_number power_dd(double x, int k) {
    switch (k) {
        case 0:
            return {1.0, 0.0};
        case 1:
            return {x, 0.0};
        case -1:
            return dd_reciprocal(x);
        case -2: {
            const dd_number inverse = dd_reciprocal(x);
            return dd_multiply(inverse, inverse);
        }
        default:
            break;
    }
    const dd_number square = dd_two_product(x, x);
    if (k == 2) return square;
    if (k == 3) return dd_multiply(square, x);
    const dd_number fourth = dd_multiply(square, square);
    if (k == 4) return fourth;
    return dd_multiply(fourth, x);
}

void swap_rows(design& d, int i, int j) {
    if (i == j) return;
    for (int c = 0; c < d.columns; ++c) {
        std::swap(d.a[i][c], d.a[j][c]);
        std::swap(d.magnitude[i][c], d.magnitude[j][c]);
    }
    std::swap(d.row_of[i], d.row_of[j]);
}

void swap_columns(design& d, int i, int j) {
    if (i == j) return;
    for (int r = 0; r < d.rows; ++r) {
        std::swap(d.a[r][i], d.a[r][j]);
        std::swap(d.magnitude[r][i], d.magnitude[r][j]);
    }
    std::swap(d.column_of[i], d.column_of[j]);
}

// How the QR picks its next column.
enum class pivot_rule {
    longest,       // the longest remainder: the usual choice
    concentrated,  // the remainder most concentrated in one row: keeps rows of very different
                   // sizes apart when each power is large on other rows
};

// Householder QR with column pivoting (by the rule) and row pivoting
// (the row with the largest entry of the pivot column first), which keeps rows of very
// different magnitude accurate each to its own scale. A column whose remainder is no longer
// than DEPENDENCE_SHARE of the magnitudes that went into it (its rounding level, tracked entry
// by entry) is dependent on the kept ones and takes no further part; the QR stops when only
// such columns are left, at the rank. A column that is merely small where the others are
// large stays: its remainder is measured against its own magnitudes, not theirs.
void factorise(design& d, pivot_rule rule) {
    const int steps = d.rows < d.columns ? d.rows : d.columns;
    d.rank = steps;
    double column[MAX_POINTS];
    for (int k = 0; k < steps; ++k) {
        int pivot = -1;
        double pivot_length = 0.0;
        double pivot_score = 0.0;
        for (int c = k; c < d.columns; ++c) {
            double largest = 0.0;
            for (int r = k; r < d.rows; ++r) {
                column[r] = d.a[r][c];
                largest = larger(largest, std::fabs(column[r]));
            }
            const double length = length_of(column, k, d.rows, 1);
            for (int r = k; r < d.rows; ++r) column[r] = d.magnitude[r][c];
            const double rounding = DEPENDENCE_SHARE * length_of(column, k, d.rows, 1);
            if (!(length > rounding)) continue;
            const double score = rule == pivot_rule::longest ? length : largest / length;
            if (score > pivot_score) {
                pivot_score = score;
                pivot_length = length;
                pivot = c;
            }
        }
        if (pivot < 0) {
            d.rank = k;
            return;
        }
        swap_columns(d, k, pivot);
        int pivot_row = k;
        for (int r = k + 1; r < d.rows; ++r) {
            if (std::fabs(d.a[r][k]) > std::fabs(d.a[pivot_row][k])) pivot_row = r;
        }
        swap_rows(d, k, pivot_row);

        // H = I - tau v v^T with v_k = 1 maps the column onto alpha e_k. With v scaled to a
        // first entry of 1 no product of two small entries can underflow.
        const double first = d.a[k][k];
        const double alpha = first < 0.0 ? pivot_length : -pivot_length;
        const double v_first = first - alpha;
        for (int r = k + 1; r < d.rows; ++r) d.a[r][k] /= v_first;
        d.alpha[k] = alpha;
        d.tau[k] = -v_first / alpha;
        for (int c = k + 1; c < d.columns; ++c) {
            double t = d.a[k][c];
            double t_magnitude = d.magnitude[k][c];
            for (int r = k + 1; r < d.rows; ++r) {
                t += d.a[r][k] * d.a[r][c];
                t_magnitude += std::fabs(d.a[r][k]) * d.magnitude[r][c];
            }
            t *= d.tau[k];
            t_magnitude *= d.tau[k];
            d.a[k][c] -= t;
            d.magnitude[k][c] += t_magnitude;
            for (int r = k + 1; r < d.rows; ++r) {
                d.a[r][c] -= t * d.a[r][k];
                d.magnitude[r][c] += t_magnitude * std::fabs(d.a[r][k]);
            }
        }
    }
}

// Applies reflector k to values (in working row order).
void reflect(const design& d, int k, double* values) {
    double t = values[k];
    for (int r = k + 1; r < d.rows; ++r) t += d.a[r][k] * values[r];
    t *= d.tau[k];
    values[k] -= t;
    for (int r = k + 1; r < d.rows; ++r) values[r] -= t * d.a[r][k];
}

// R's entry (i, j) for i <= j < rank.
double r_entry(const design& d, int i, int j) {
    return i == j ? d.alpha[i] : d.a[i][j];
}

// values[0..rank) := R^-1 values.
void solve_upper(const design& d, double* values) {
    for (int i = d.rank - 1; i >= 0; --i) {
        double sum = values[i];
        for (int j = i + 1; j < d.rank; ++j) sum -= r_entry(d, i, j) * values[j];
        values[i] = sum / d.alpha[i];
    }
}

// values[0..rank) := R^-T values.
void solve_upper_transposed(const design& d, double* values) {
    for (int i = 0; i < d.rank; ++i) {
        double sum = values[i];
        for (int j = 0; j < i; ++j) sum -= r_entry(d, j, i) * values[j];
        values[i] = sum / d.alpha[i];
    }
}

// Iterative refinement of the augmented system r + A x = b, A^T r = c over the kept columns,
// c = 0, or c = -e_unit_column for unit_column >= 0 (then x = (A^T A)^-1 e_unit_column),
// with the residuals of both equations, the residual r and the solution x all in
// double-double, each correction from the QR. The solution is kept to twice a double's
// precision because some designs (rows of very different sizes) reach their minimum only
// through coefficients whose large terms cancel beyond a double's digits. Returns whether the
// solution settled.
bool refine(const design& d, const double* b, int unit_column, double settled_share,
            dd_number* solution) {
    dd_number residual[MAX_POINTS];
    for (int r = 0; r < d.rows; ++r) residual[r] = {0.0, 0.0};
    for (int c = 0; c < d.rank; ++c) solution[c] = {0.0, 0.0};
    double previous_step = std::numeric_limits<double>::infinity();
    for (int step = 0; step < MAX_REFINEMENTS; ++step) {
        double f[MAX_POINTS];
        for (int r = 0; r < d.rows; ++r) {
            dd_number sum = dd_add(dd_number{b[r], 0.0}, dd_negated(residual[r]));
            for (int c = 0; c < d.rank; ++c) {
                sum = dd_add(sum, dd_negated(dd_multiply(d.power[r][c], solution[c])));
            }
            f[r] = dd_value(sum);
        }
        double g[MAX_TERMS];
        for (int c = 0; c < d.rank; ++c) {
            dd_number sum{c == unit_column ? -1.0 : 0.0, 0.0};
            for (int r = 0; r < d.rows; ++r) {
                sum = dd_add(sum, dd_negated(dd_multiply(d.power[r][c], residual[r])));
            }
            g[c] = dd_value(sum);
        }
        for (int k = 0; k < d.rank; ++k) reflect(d, k, f);
        solve_upper_transposed(d, g);  // g is now h
        double correction[MAX_TERMS];
        for (int c = 0; c < d.rank; ++c) correction[c] = f[c] - g[c];
        solve_upper(d, correction);
        for (int c = 0; c < d.rank; ++c) f[c] = g[c];
        for (int k = d.rank - 1; k >= 0; --k) reflect(d, k, f);  // f is now the residual's step

        bool changed = false;
        double largest_step = 0.0;
        double largest_value = 0.0;
        for (int c = 0; c < d.rank; ++c) {
            const dd_number updated = dd_add(solution[c], correction[c]);
            changed = changed || updated.high != solution[c].high || updated.low != solution[c].low;
            largest_step = larger(largest_step, std::fabs(correction[c]));
            largest_value = larger(largest_value, std::fabs(updated.high));
            solution[c] = updated;
        }
        for (int r = 0; r < d.rows; ++r) residual[r] = dd_add(residual[r], f[r]);
        if (!changed || largest_step <= settled_share * largest_value) return true;
        if (!std::isfinite(largest_step)) return false;
        // Steps far below a double's precision that no longer shrink are the rounding of the
        // double-double residuals: settled.
        if (largest_step <= STALLED_SHARE * largest_value && largest_step > 0.5 * previous_step) {
            return true;
        }
        previous_step = largest_step;
    }
    return false;
}

// How well double-double resolves the residuals of a solution.
struct residual_check {
    bool resolved;  // rounding moves the sum of squares by less than it matters
    double upper;   // the sum of squares plus what rounding can add to it (scaled units)
};

// The residuals b - A x of the solution into residual (in the points' own order), computed in
// double-double from the scaled powers, and whether they are resolved: whether the rounding of
// that arithmetic, at most RESIDUAL_ROUNDING of the terms' magnitudes at each point, moves
// their sum of squares by less than RESOLVED_SHARE of it or than a double's rounding of the
// data does.
residual_check check_residuals(const design& d, const dd_number* solution, double* residual) {
    double change = 0.0;
    double sum = 0.0;
    double largest_b = 0.0;
    for (int r = 0; r < d.rows; ++r) {
        dd_number value{d.b[r], 0.0};
        double magnitude = std::fabs(d.b[r]);
        for (int c = 0; c < d.rank; ++c) {
            const dd_number term = dd_multiply(d.power[r][c], solution[c]);
            value = dd_add(value, dd_negated(term));
            magnitude += std::fabs(term.high);
        }
        const double e = dd_value(value);
        residual[d.row_of[r]] = e;
        const double bound = RESIDUAL_ROUNDING * magnitude;
        change += (2.0 * std::fabs(e) + bound) * bound;
        sum += e * e;
        largest_b = larger(largest_b, std::fabs(d.b[r]));
    }
    const double data_rounding = EPSILON * largest_b;
    const bool resolved = change <= RESOLVED_SHARE * sum + d.rows * data_rounding * data_rounding;
    return {resolved, sum + change};
}

// The 2-norm condition number of R with each column scaled to length 1, by one-sided Jacobi
// rotations of its columns until they are orthogonal: their lengths are then the singular
// values.
double condition_of(const design& d) {
    const int n = d.rank;
    double b[MAX_TERMS][MAX_TERMS];  // b[c][i]: column c, row i
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < n; ++i) b[c][i] = i <= c ? r_entry(d, i, c) : 0.0;
        const double length = length_of(b[c], 0, n, 1);
        for (int i = 0; i < n; ++i) b[c][i] /= length;
    }
    for (int sweep = 0; sweep < MAX_SWEEPS; ++sweep) {
        bool rotated = false;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                double alpha = 0.0;
                double beta = 0.0;
                double gamma = 0.0;
                for (int r = 0; r < n; ++r) {
                    alpha += b[i][r] * b[i][r];
                    beta += b[j][r] * b[j][r];
                    gamma += b[i][r] * b[j][r];
                }
                if (std::fabs(gamma) <= ORTHOGONAL_SHARE * std::sqrt(alpha) * std::sqrt(beta)) {
                    continue;
                }
                rotated = true;
                const double zeta = (beta - alpha) / (2.0 * gamma);
                const double t = std::fabs(zeta) > 1e150
                                     ? 0.5 / zeta
                                     : (zeta < 0.0 ? -1.0 : 1.0) /
                                           (std::fabs(zeta) + std::sqrt(1.0 + zeta * zeta));
                const double cosine = 1.0 / std::sqrt(1.0 + t * t);
                const double sine = cosine * t;
                for (int r = 0; r < n; ++r) {
                    const double u = b[i][r];
                    const double v = b[j][r];
                    b[i][r] = cosine * u - sine * v;
                    b[j][r] = sine * u + cosine * v;
                }
            }
        }
        if (!rotated) break;
    }
    double largest = 0.0;
    double smallest = std::numeric_limits<double>::infinity();
    for (int c = 0; c < n; ++c) {
        const double sigma = length_of(b[c], 0, n, 1);
        largest = std::fmax(largest, sigma);
        smallest = std::fmin(smallest, sigma);
    }
    return smallest == 0.0 ? std::numeric_limits<double>::infinity() : largest / smallest;
}

// 16 - log10(condition) rounded down, at least 0.
int reliable_digits_of(double condition) {
    int digits = 0;  // the smallest d with 10^d >= condition
    double limit = 1.0;
    while (limit < condition && digits < 400) {
        limit *= 10.0;
        ++digits;
    }
    return digits >= 16 ? 0 : 16 - digits;
}

// sum (values[p] / scale)^2 with scale the largest |values[p]|, which is returned in scale.
double scaled_squares(const double* values, int count, double& scale) {
    scale = 0.0;
    for (int p = 0; p < count; ++p) scale = larger(scale, std::fabs(values[p]));
    if (scale == 0.0) return 0.0;
    double sum = 0.0;
    for (int p = 0; p < count; ++p) {
        const double ratio = values[p] / scale;
        sum += ratio * ratio;
    }
    return sum;
}

// 1 - (a_scale^2 a_sum) / (b_scale^2 b_sum), NaN when the denominator is 0.
double one_minus_ratio(double a_scale, double a_sum, double b_scale, double b_sum) {
    if (b_scale == 0.0) return NOT_A_NUMBER;
    const double q = a_scale / b_scale;
    return 1.0 - q * q * (a_sum / b_sum);
}

least_squares_result refused(least_squares_result result, least_squares_refusal why) {
    result.refusal = why;
    return result;
}

// What one factorisation and refinement reached.
struct solve_outcome {
    bool converged;  // the refinement settled
    bool resolved;   // double-double resolves the residuals (check_residuals)
    bool dropped;    // powers were left out because their residuals were not resolved
    double upper;    // the sum of squares with all its rounding, scaled units
};

// Factorises d (the scaled design, in the points' and powers' order) by the rule, puts its
// powers and Y in the QR's row and column order, and refines the solution of the kept powers
// into solution, their residuals into residual (in the points' own order).
solve_outcome solve_design(design& d, const double* y, int y_exponent, pivot_rule rule,
                           dd_number* solution, double* residual) {
    factorise(d, rule);
    const int n = d.rows;
    const int terms = d.columns;
    // The powers and Y in the QR's row and column order.
    {
        dd_number power[MAX_POINTS][MAX_TERMS];
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < terms; ++c) power[r][c] = d.power[d.row_of[r]][d.column_of[c]];
        }
        double b[MAX_POINTS];
        for (int r = 0; r < n; ++r) b[r] = scaled_by(y[d.row_of[r]], -y_exponent);
        for (int r = 0; r < n; ++r) {
            d.b[r] = b[r];
            for (int c = 0; c < terms; ++c) d.power[r][c] = power[r][c];
        }
    }
    // A solution whose residuals double-double cannot resolve (its terms cancel beyond 32
    // digits) may be worse than one without the last kept power: then the powers are
    // dependent to within the arithmetic's precision, and of the solutions with fewer powers
    // the one whose sum of squares is smallest even with all its rounding is kept.
    solve_outcome outcome{};
    {
        const int full_rank = d.rank;
        int best_rank = full_rank;
        double best_upper = std::numeric_limits<double>::infinity();
        bool best_resolved = false;
        bool best_converged = false;
        dd_number best_solution[MAX_TERMS] = {};
        double best_residual[MAX_POINTS] = {};
        for (int rank = full_rank; rank >= 1; --rank) {
            d.rank = rank;
            const bool converged = refine(d, d.b, -1, SETTLED_SHARE, solution);
            const residual_check check = check_residuals(d, solution, residual);
            if (check.upper < best_upper || rank == full_rank) {
                best_rank = rank;
                best_upper = check.upper;
                best_resolved = check.resolved;
                best_converged = converged;
                for (int c = 0; c < rank; ++c) best_solution[c] = solution[c];
                for (int p = 0; p < n; ++p) best_residual[p] = residual[p];
            }
            if (check.resolved) break;
        }
        d.rank = best_rank;
        for (int c = 0; c < best_rank; ++c) solution[c] = best_solution[c];
        for (int p = 0; p < n; ++p) residual[p] = best_residual[p];
        outcome = {best_converged, best_resolved, best_rank < full_rank, best_upper};
    }
    return outcome;
}

}  // namespace

least_squares_result fit_least_squares(const double* x, const double* y, int point_count,
                                       int min_index, int max_index) {
    assert(point_count >= 0 && point_count <= MAX_POINTS);
    assert(LOWEST_INDEX <= min_index && min_index <= max_index && max_index <= HIGHEST_INDEX);
    least_squares_result result{};
    result.min_index = min_index;
    result.max_index = max_index;
    result.term_count = max_index - min_index + 1;
    result.point_count = point_count;
    result.residual_sd = NOT_A_NUMBER;
    result.rms = NOT_A_NUMBER;
    result.r_squared = NOT_A_NUMBER;
    result.condition = NOT_A_NUMBER;
    result.r_squared_centred = min_index <= 0 && 0 <= max_index;
    if (point_count == 0) return refused(result, least_squares_refusal::no_points);
    const int n = point_count;
    const int terms = result.term_count;

    double largest_x = 0.0;
    double smallest_x = std::numeric_limits<double>::infinity();
    double largest_y = 0.0;
    for (int p = 0; p < n; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(y[p])) {
            return refused(result, least_squares_refusal::not_finite);
        }
        largest_x = std::fmax(largest_x, std::fabs(x[p]));
        smallest_x = std::fmin(smallest_x, std::fabs(x[p]));
        largest_y = std::fmax(largest_y, std::fabs(y[p]));
    }
    if (smallest_x == 0.0 && min_index < 0) {
        return refused(result, least_squares_refusal::zero_x_negative_power);
    }

    // Scaling by powers of two is exact and so is undoing it: X by 2^e with 2^e just above
    // the largest |X| for positive powers and the smallest for negative ones, so that each
    // power column's largest magnitude lies within 1/32 to 4; then each column by a power of
    // two near its length, and Y by one just above its largest magnitude.
    const int large_exponent = binary_exponent(largest_x);
    const int small_exponent = binary_exponent(smallest_x);
    const int y_exponent = binary_exponent(largest_y);
    design d{};
    d.rows = n;
    d.columns = terms;
    int column_exponent[MAX_TERMS];
    for (int j = 0; j < terms; ++j) {
        const int k = min_index + j;
        const int e = k > 0 ? large_exponent : small_exponent;
        double column[MAX_POINTS];
        for (int p = 0; p < n; ++p) {
            d.power[p][j] = power_dd(scaled_by(x[p], -e), k);
            column[p] = dd_value(d.power[p][j]);
        }
        const int c = binary_exponent(length_of(column, 0, n, 1));
        column_exponent[j] = e * k + c;
        for (int p = 0; p < n; ++p) {
            d.power[p][j] = {scaled_by(d.power[p][j].high, -c), scaled_by(d.power[p][j].low, -c)};
            d.a[p][j] = dd_value(d.power[p][j]);
        }
        d.column_of[j] = j;
    }
    for (int p = 0; p < n; ++p) {
        d.row_of[p] = p;
        d.b[p] = scaled_by(y[p], -y_exponent);
        for (int j = 0; j < terms; ++j) d.magnitude[p][j] = std::fabs(d.a[p][j]);
    }

    // The usual pivoting first; when it leaves powers out or cannot resolve its residuals,
    // the other rule too, and the solution whose sum of squares is smallest even with all its
    // rounding is kept.
    const auto start = std::make_unique<design>(d);
    dd_number solution[MAX_TERMS];
    double residual[MAX_POINTS];
    solve_outcome outcome = solve_design(d, y, y_exponent, pivot_rule::longest, solution, residual);
    if (d.rank < terms || !outcome.resolved || !outcome.converged) {
        const auto other = std::make_unique<design>(*start);
        dd_number other_solution[MAX_TERMS];
        double other_residual[MAX_POINTS];
        const solve_outcome second = solve_design(*other, y, y_exponent, pivot_rule::concentrated,
                                                  other_solution, other_residual);
        if (second.upper < outcome.upper) {
            d = *other;
            outcome = second;
            for (int c = 0; c < d.rank; ++c) solution[c] = other_solution[c];
            for (int p = 0; p < n; ++p) residual[p] = other_residual[p];
        }
    }
    result.not_converged = !outcome.converged;
    result.limited_by_rounding = !outcome.resolved || outcome.dropped;
    result.rank = d.rank;
    result.condition = condition_of(d);

    // The coefficients, and the scaled ones in the powers' own order.
    double scaled[MAX_TERMS] = {};
    for (int c = 0; c < d.rank; ++c) {
        const int j = d.column_of[c];
        scaled[j] = dd_value(solution[c]);
        result.kept[j] = true;
    }
    for (int j = 0; j < terms; ++j) {
        result.coefficients[j] = scaled_by(scaled[j], y_exponent - column_exponent[j]);
        result.overflow = result.overflow || !std::isfinite(result.coefficients[j]);
    }

    double residual_scale = 0.0;
    const double residual_sum = scaled_squares(residual, n, residual_scale);
    const double count = static_cast<double>(n);
    result.rms = scaled_by(residual_scale * std::sqrt(residual_sum / count), y_exponent);
    const int freedom = n - d.rank;
    if (freedom > 0) {
        const double s = residual_scale * std::sqrt(residual_sum / freedom);
        result.residual_sd = scaled_by(s, y_exponent);
        // ((A^T A)^-1)_jj: the squared length of row j of R^-1 where that carries 12 digits
        // and more (R's error is about the condition number times a double's rounding), else
        // from the same refinement as the solution with b = 0 and c = -e_j.
        const bool refined_errors = !(result.condition <= PLAIN_ERRORS_CONDITION);
        double inverse[MAX_TERMS][MAX_TERMS] = {};
        for (int c = 0; c < d.rank && !refined_errors; ++c) {
            double unit[MAX_TERMS] = {};
            unit[c] = 1.0;
            solve_upper(d, unit);
            for (int i = 0; i < d.rank; ++i) inverse[i][c] = unit[i];
        }
        const double zero[MAX_POINTS] = {};
        for (int c = 0; c < d.rank; ++c) {
            double diagonal_root = 0.0;
            if (refined_errors) {
                dd_number column[MAX_TERMS];
                result.not_converged =
                    !refine(d, zero, c, ERROR_SETTLED_SHARE, column) || result.not_converged;
                diagonal_root = std::sqrt(std::fabs(dd_value(column[c])));
            } else {
                diagonal_root = length_of(inverse[c], 0, d.rank, 1);
            }
            const int j = d.column_of[c];
            result.standard_errors[j] =
                scaled_by(s * diagonal_root, y_exponent - column_exponent[j]);
        }
    }
    for (int j = 0; j < terms; ++j) {
        if (freedom <= 0 || !result.kept[j]) result.standard_errors[j] = NOT_A_NUMBER;
    }

    // R^2 about the mean Y and about 0, from Y scaled as above.
    double scaled_y[MAX_POINTS];
    dd_number total{0.0, 0.0};
    for (int p = 0; p < n; ++p) {
        scaled_y[p] = scaled_by(y[p], -y_exponent);
        total = dd_add(total, scaled_y[p]);
    }
    const dd_number mean = dd_multiply(total, dd_reciprocal(count));
    double spread[MAX_POINTS];
    for (int p = 0; p < n; ++p)
        spread[p] = dd_value(dd_add(dd_number{-mean.high, -mean.low}, scaled_y[p]));
    double spread_scale = 0.0;
    const double spread_sum = scaled_squares(spread, n, spread_scale);
    double y_scale = 0.0;
    const double y_sum = scaled_squares(scaled_y, n, y_scale);
    const double centred = one_minus_ratio(residual_scale, residual_sum, spread_scale, spread_sum);
    result.r_squared = result.r_squared_centred
                           ? centred
                           : one_minus_ratio(residual_scale, residual_sum, y_scale, y_sum);

    // The search's figures, from the same residuals.
    double signed_total = 0.0;
    for (int p = 0; p < n; ++p) signed_total -= residual[p];
    result.figures.mean_deviation = scaled_by(std::fabs(signed_total / count), y_exponent);
    double largest = -1.0;
    for (int p = 0; p < n; ++p) {
        if (std::fabs(residual[p]) > largest) {
            largest = std::fabs(residual[p]);
            result.figures.largest_point = p;
        }
        result.residuals[p] = scaled_by(residual[p], y_exponent);
    }
    result.figures.largest_difference = scaled_by(largest, y_exponent);
    result.figures.largest_x = x[result.figures.largest_point];
    result.figures.rms_difference = result.rms;
    result.figures.r_squared = centred;

    result.ok = true;
    result.rank_deficient = d.rank < terms;
    result.no_freedom = n <= terms;
    result.ill_conditioned = !(result.condition <= ILL_CONDITIONED);
    result.reliable_digits = reliable_digits_of(result.condition);
    return result;
}

}  // namespace curvfit
