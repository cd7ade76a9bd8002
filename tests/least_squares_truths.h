// SPDX-License-Identifier: MIT
// What the least-squares tests share: the exact figures of the committed truth files, read
// line by line, and the most that rounding the coefficients returned can move the residuals.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "fit/workspace.h"
#include "reference/least_squares.h"

namespace curvfit::testing {

// A truth file's key: the data file's name and the power range.
using truth_key = std::tuple<std::string, int, int>;

// Hands each line of a truth file, "NAME LO HI WHAT INDEX VALUE" (blank lines and lines
// starting with # left out), to take(key, what, index, value).
template <typename Take>
void read_truth_lines(const std::string& path, Take take) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        std::string what;
        std::string index;
        std::string value;
        int lo = 0;
        int hi = 0;
        fields >> name >> lo >> hi >> what >> index >> value;
        take(truth_key{name, lo, hi}, what, index, value);
    }
}

// The sum over the points of (sum_j 2^-53 |c_j x^k|)^2: the most, squared, that rounding each
// coefficient by half a unit can move the residuals.
inline double coefficient_rounding_squares(const fit_workspace& data,
                                           const least_squares_result& fit) {
    double sum = 0.0;
    for (int p = 0; p < data.point_count; ++p) {
        double terms = 0.0;
        for (int j = 0; j < fit.term_count; ++j) {
            terms +=
                std::fabs(fit.coefficients[j] * std::pow(data.data_set.x[p], fit.min_index + j));
        }
        sum += std::pow(terms * 0x1p-53, 2);
    }
    return sum;
}

}  // namespace curvfit::testing
