// SPDX-License-Identifier: MIT
// Whether a power of the design depends on the powers before it, to within the precision of
// the data.
#pragma once

#include "reference/scaled_design.h"

namespace curvfit {

// The first working column k (1 <= k < rank) of the factorised design d (put in pivot order)
// that depends on columns 0..k-1 to within the precision of the data, or -1 when none does. A
// column depends on them when what is left of it after its least-squares fit by them, worked
// out in double-double from its double-double powers, is at most DEPENDENCE_SHARE of its own
// length: no more than rounding each of its entries to a double could leave. Only columns
// whose remainder in the QR's own double arithmetic is small enough to be doubted are worked
// out again; the others are independent by a wide margin.
int first_dependent_column(scaled_design& d);

}  // namespace curvfit
