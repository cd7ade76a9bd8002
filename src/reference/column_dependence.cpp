// SPDX-License-Identifier: MIT
// The dependence of a power on the powers before it, judged in double-double.
#include "reference/column_dependence.h"

#include <cmath>
#include <cstdint>

#include "reference/magnitudes.h"
#include "reference/refinement.h"

namespace curvfit {
namespace {

// A column depends on the ones before it when its remainder after them is at most this share
// of its length: 4 units of a double's rounding, while rounding each entry to a double moves
// the column by at most half a unit of its length. A design with this little left of a power
// has a condition number of about 1e15 or more.
constexpr double DEPENDENCE_SHARE = 4.0 * DOUBLE_EPSILON;
// The QR in doubles works out a remainder to within a few units of a double's rounding of the
// column's length (about 1 after scaling, at least 1/2), so a remainder it finds above this
// share is the column's own; only smaller ones are worked out again.
constexpr double DOUBTFUL_SHARE = 0x1p-36;
// The fit of the column by the earlier ones is wanted beyond a double's precision, as the
// solution is.
constexpr double SETTLED_SHARE = 0x1p-100;

// Whether working column k depends on columns 0..k-1, from the least-squares fit of its
// double-double powers by theirs. A fit that does not settle counts as dependence: the
// arithmetic cannot tell the column from a combination of the others.
bool depends_on_earlier(scaled_design& d, int k) {
    const int rank = d.rank;
    d.rank = k;
    point_array<dd_number> column(d.rows);
    for (std::int64_t r = 0; r < d.rows; ++r) column[r] = d.power[r][k];
    dd_number fit[MAX_TERMS];
    const bool settled = refine(d, column.data(), -1, SETTLED_SHARE, fit);
    point_array<double> remainder(d.rows);
    point_array<double> entries(d.rows);
    for (std::int64_t r = 0; r < d.rows; ++r) {
        dd_number value = column[r];
        for (int c = 0; c < k; ++c)
            value = dd_add(value, dd_negated(dd_multiply(d.power[r][c], fit[c])));
        remainder[r] = dd_value(value);
        entries[r] = dd_value(column[r]);
    }
    d.rank = rank;
    return !settled || length_of(remainder.data(), 0, d.rows) <=
                           DEPENDENCE_SHARE * length_of(entries.data(), 0, d.rows);
}

}  // namespace

int first_dependent_column(scaled_design& d) {
    for (int k = 1; k < d.rank; ++k) {
        if (std::fabs(d.alpha[k]) <= DOUBTFUL_SHARE && depends_on_earlier(d, k)) return k;
    }
    return -1;
}

}  // namespace curvfit
