// SPDX-License-Identifier: MIT
// The power range of a fit: the two indices, in either order, and the counts they give.
#include "fit/power_range.h"

#include <cstdint>

namespace curvfit {

bool is_power_index(int index) {
    return index >= LOWEST_INDEX && index <= HIGHEST_INDEX;
}

bool set_power_range(fit_workspace& workspace, int first, int second) {
    if (!is_power_index(first) || !is_power_index(second)) return false;
    // The powers always run upward from the smaller index, whichever was given first.
    const int low = first < second ? first : second;
    const int high = first < second ? second : first;
    workspace.min_index = static_cast<std::int16_t>(low);
    workspace.max_index = static_cast<std::int16_t>(high);
    workspace.term_count = static_cast<std::int16_t>(high - low + 1);
    workspace.vertex_count = static_cast<std::int16_t>(high - low + 2);
    return true;
}

}  // namespace curvfit
