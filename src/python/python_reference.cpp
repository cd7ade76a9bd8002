// SPDX-License-Identifier: MIT
// The least-squares reference from Python: the figures the companions print for a power range.
#include "python/python_reference.h"

#include <limits>
#include <memory>

#include "python/python_input.h"
#include "reference/fit_figures.h"
#include "reference/least_squares.h"
#include "reference/power_model.h"

namespace curvfit {
namespace py = pybind11;
namespace {

struct reference_record {
    int min_index;
    int term_count;
    least_squares_fit fit;
    fit_figures figures;
};

}  // namespace

py::object run_least_squares(py::handle x, py::handle y, long long min_index, long long max_index) {
    const auto data = std::make_unique<fit_workspace>();
    take_power_range(min_index, max_index, *data);
    take_points(x, y, "data", *data);
    reference_record record{};
    record.min_index = data->min_index;
    record.term_count = data->term_count;
    record.fit = fit_least_squares(data->data_set.x, data->data_set.y, data->point_count,
                                   data->min_index, data->max_index);
    if (record.fit.ok) {
        double fitted[MAX_POINTS];
        model_values(record.fit.coefficients, data->min_index, data->term_count, data->data_set.x,
                     data->point_count, fitted);
        record.figures =
            compute_fit_figures(data->data_set.x, data->data_set.y, fitted, data->point_count);
    } else {
        record.figures.rms_difference = std::numeric_limits<double>::quiet_NaN();
        record.figures.r_squared = std::numeric_limits<double>::quiet_NaN();
    }
    return py::cast(record);
}

void define_least_squares_class(py::module_& module) {
    py::class_<reference_record>(module, "LeastSquares",
                                 "The least-squares fit of a power range, as curvfit-scan and\n"
                                 "curvfit-plot compute it.")
        .def_property_readonly(
            "coefficients",
            [](const reference_record& record) {
                return float_array(record.fit.coefficients, record.term_count);
            },
            "The coefficients, X^min_index first, a float64 array.")
        .def_property_readonly(
            "rank", [](const reference_record& record) { return record.fit.rank; },
            "The numerical rank of the column-scaled design.")
        .def_property_readonly(
            "rms", [](const reference_record& record) { return record.figures.rms_difference; },
            "sqrt(RSS / n).")
        .def_property_readonly(
            "r_squared", [](const reference_record& record) { return record.figures.r_squared; },
            "1 - RSS / (sum of squares about the mean Y).");
}

}  // namespace curvfit
