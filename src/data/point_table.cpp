// SPDX-License-Identifier: MIT
// The points of a data file, any number of them, and their way into the search's workspace.
#include "data/point_table.h"

#include <cassert>

namespace curvfit {

std::int64_t point_count_of(const point_table& table) {
    return static_cast<std::int64_t>(table.x.size());
}

bool fits_workspace(const point_table& table) {
    const std::int64_t count = point_count_of(table);
    return count >= 1 && count <= MAX_POINTS;
}

void fill_workspace(const point_table& table, fit_workspace& workspace) {
    assert(fits_workspace(table) && table.y.size() == table.x.size());
    for (std::size_t p = 0; p < table.x.size(); ++p) {
        workspace.data_set.x[p] = table.x[p];
        workspace.data_set.y[p] = table.y[p];
    }
    workspace.point_count = static_cast<std::int16_t>(table.x.size());
}

}  // namespace curvfit
