// SPDX-License-Identifier: MIT
// The fit workspace: the one record that holds everything a run knows.
#pragma once

#include <cstdint>

namespace curvfit {

// Points a data set can hold; a file with more accepted points is refused.
inline constexpr int MAX_POINTS = 100;
// Coefficients of one set: the powers X^-2 to X^5.
inline constexpr int MAX_TERMS = 8;
// Vertices of the simplex: one more than the coefficients it spans.
inline constexpr int MAX_VERTICES = MAX_TERMS + 1;

// The powers a model may use.
inline constexpr int LOWEST_INDEX = -2;
inline constexpr int HIGHEST_INDEX = 5;

struct data_points {
    double x[MAX_POINTS];  // X of each accepted point, in file order; never practically zero
    double y[MAX_POINTS];  // Y of each accepted point
};

// Created once by the driver, filled by the reader and the search, read by the report writer.
// Only the first point_count points, vertex_count vertices and term_count coefficients of
// each vertex take part in a run.
struct fit_workspace {
    data_points data_set;
    std::int16_t point_count;

    // Coefficient j multiplies X^(min_index + j); min_index <= max_index.
    std::int16_t min_index;
    std::int16_t max_index;
    std::int16_t term_count;    // max_index - min_index + 1, 1 to MAX_TERMS
    std::int16_t vertex_count;  // term_count + 1

    double simplex[MAX_VERTICES][MAX_TERMS];        // row v: the coefficient set of vertex v
    double deviation[MAX_VERTICES];                 // mean deviation of each vertex
    double fitted_table[MAX_POINTS][MAX_VERTICES];  // fitted Y of point p under vertex v
    std::int16_t vertex_order[MAX_VERTICES];        // vertices by ascending deviation; [0] the best
    double y_range;                                 // largest Y minus smallest Y
    std::uint32_t iteration_count;                  // completed iterations of the search
};

}  // namespace curvfit
