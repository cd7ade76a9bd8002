// SPDX-License-Identifier: MIT
// Helpers shared by the unit tests: workspaces built from point lists, exact double checks.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "fit/power_range.h"
#include "fit/workspace.h"

namespace curvfit::testing {

// A workspace with the given term range (min_index <= max_index) and points.
inline fit_workspace make_workspace(int min_index, int max_index, std::initializer_list<double> xs,
                                    std::initializer_list<double> ys) {
    fit_workspace workspace{};
    set_power_range(workspace, min_index, max_index);
    int p = 0;
    for (double x : xs) workspace.data_set.x[p++] = x;
    p = 0;
    for (double y : ys) workspace.data_set.y[p++] = y;
    workspace.point_count = static_cast<std::int16_t>(p);
    return workspace;
}

inline std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

}  // namespace curvfit::testing
