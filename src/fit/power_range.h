// SPDX-License-Identifier: MIT
// The power range of a fit: the two indices, in either order, and the counts they give.
#pragma once

#include "workspace.h"

namespace curvfit {

// Whether index is a power a model may use: LOWEST_INDEX to HIGHEST_INDEX.
bool is_power_index(int index);

// Sets the workspace's power range from two indices given in either order: min_index the
// smaller, max_index the larger, term_count max_index - min_index + 1 and vertex_count one
// more. Returns false, leaving the workspace as it was, when either index is not a power a
// model may use.
bool set_power_range(fit_workspace& workspace, int first, int second);

}  // namespace curvfit
