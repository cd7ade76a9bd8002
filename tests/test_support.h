// SPDX-License-Identifier: MIT
// Helpers shared by the unit tests: workspaces built from point lists, exact double checks.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "fit/workspace.h"

namespace curvfit::testing {

// A workspace with the given term range (min_index <= max_index) and points.
inline fit_workspace make_workspace(int min_index, int max_index, std::initializer_list<double> xs,
                                    std::initializer_list<double> ys) {
    fit_workspace workspace{};
    workspace.min_index = static_cast<std::int16_t>(min_index);
    workspace.max_index = static_cast<std::int16_t>(max_index);
    workspace.term_count = static_cast<std::int16_t>(max_index - min_index + 1);
    workspace.vertex_count = static_cast<std::int16_t>(workspace.term_count + 1);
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
