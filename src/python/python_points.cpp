// SPDX-License-Identifier: MIT
// The numbers a Python caller hands the module, checked and read as float64, and the arrays it
// hands back.
#include "python/python_points.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "data/refusals.h"
#include "python/python_input.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// numpy.asarray, looked up once; never released, so that no reference outlives the
// interpreter's numpy in the wrong order at exit.
py::object& numpy_asarray() {
    static py::object* asarray = new py::object(py::module_::import("numpy").attr("asarray"));
    return *asarray;
}

std::string values_name(const char* name, py::ssize_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// The value at flat (row-major) position index of an array of this shape, as Python indexes
// it: "x" for a single value, "x[3]", "x[1, 2]".
std::string values_name(const char* name, py::ssize_t index,
                        const std::vector<py::ssize_t>& shape) {
    if (shape.empty()) return name;
    std::vector<py::ssize_t> position(shape.size());
    for (std::size_t axis = shape.size(); axis-- > 0;) {
        position[axis] = index % shape[axis];
        index /= shape[axis];
    }
    std::string text = std::string(name) + "[";
    for (std::size_t axis = 0; axis < position.size(); ++axis) {
        if (axis > 0) text += ", ";
        text += std::to_string(position[axis]);
    }
    return text + "]";
}

// Values of no numpy number type, each taken as Python's float() takes it (None and text are
// refused there), into a float64 array of the same shape.
py::array objects_as_float64(const py::array& objects, const char* name) {
    const std::vector<py::ssize_t> shape(objects.shape(), objects.shape() + objects.ndim());
    const py::array flat = objects.attr("ravel")();
    const py::ssize_t count = flat.shape(0);
    py::array_t<double> values(count);
    for (py::ssize_t i = 0; i < count; ++i) {
        const py::object item = flat[py::int_(i)];
        const double value = PyFloat_AsDouble(item.ptr());
        if (value == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            throw py::type_error(values_name(name, i, shape) + " is " +
                                 py::repr(item).cast<std::string>() + ", not a real number");
        }
        values.mutable_at(i) = value;
    }
    return values.reshape(shape);
}

// values as a numpy array: an array as it is, anything else through numpy.asarray.
py::array as_array(py::handle values) {
    if (py::isinstance<py::array>(values)) return py::reinterpret_borrow<py::array>(values);
    return numpy_asarray()(values);
}

// The array's values as float64, of the same shape: refused when they are no real numbers.
py::array float64_values(const py::array& array, const char* name) {
    const py::dtype float64 = py::dtype::of<double>();
    if (array.dtype().equal(float64)) return array;
    const char kind = array.dtype().kind();
    // Objects one by one, to name the one that is no number.
    if (kind == 'O') return objects_as_float64(array, name);
    if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') {
        throw py::type_error(std::string(name) + " holds values of type " +
                             py::str(array.dtype()).cast<std::string>() + ", not real numbers");
    }
    return numpy_asarray()(array, float64);
}

// values as a one-dimensional float64 array.
py::array as_float64(py::handle values, const char* name) {
    const py::array array = as_array(values);
    if (array.ndim() != 1) {
        throw py::value_error(std::string(name) + " must be one-dimensional, not of shape " +
                              py::str(py::getattr(array, "shape")).cast<std::string>());
    }
    return float64_values(array, name);
}

double value_at(const py::array& array, py::ssize_t index) {
    double value;
    std::memcpy(&value, static_cast<const char*>(array.data()) + index * array.strides(0),
                sizeof value);
    return value;
}

std::string shown(double value) {
    return py::repr(py::float_(value)).cast<std::string>();
}

// The number of points of x and y, one-dimensional float64 arrays: refused when they differ in
// length, hold more than most_points (none: no limit) or none at all.
py::ssize_t checked_count(const py::array& x_values, const py::array& y_values,
                          const std::string& data_file_name,
                          std::optional<py::ssize_t> most_points) {
    const py::ssize_t count = x_values.shape(0);
    if (y_values.shape(0) != count) {
        throw py::value_error("x holds " + std::to_string(count) + " values and y " +
                              std::to_string(y_values.shape(0)) + ": they must be as many");
    }
    if (most_points && count > *most_points) {
        throw py::value_error("x and y hold " + std::to_string(count) +
                              " points: curvfit fits at most " + std::to_string(*most_points));
    }
    if (count == 0)
        throw refused_error{read_refusal_message(read_outcome::no_points, data_file_name)};
    return count;
}

// Point p: refused when X or Y is no finite number or X is practically zero.
void check_point(double xp, double yp, py::ssize_t p) {
    if (!std::isfinite(xp)) {
        throw py::value_error(values_name("x", p) + " is " + shown(xp) +
                              ": curvfit fits finite numbers only");
    }
    if (!std::isfinite(yp)) {
        throw py::value_error(values_name("y", p) + " is " + shown(yp) +
                              ": curvfit fits finite numbers only");
    }
    if (!(std::fabs(xp) > PRACTICALLY_ZERO_X)) {
        throw py::value_error(values_name("x", p) + " is " + shown(xp) +
                              ", practically zero (at most 1e-150 in magnitude): curvfit "
                              "leaves such points out, as read_data does");
    }
}

}  // namespace

void take_points(py::handle x, py::handle y, const std::string& data_file_name,
                 fit_workspace& workspace) {
    const py::array x_values = as_float64(x, "x");
    const py::array y_values = as_float64(y, "y");
    const py::ssize_t count = checked_count(x_values, y_values, data_file_name, MAX_POINTS);
    for (py::ssize_t p = 0; p < count; ++p) {
        const double xp = value_at(x_values, p);
        const double yp = value_at(y_values, p);
        check_point(xp, yp, p);
        workspace.data_set.x[p] = xp;
        workspace.data_set.y[p] = yp;
    }
    workspace.point_count = static_cast<std::int16_t>(count);
}

void take_point_values(py::handle x, py::handle y, const std::string& data_file_name,
                       std::vector<double>& xs, std::vector<double>& ys) {
    const py::array x_values = as_float64(x, "x");
    const py::array y_values = as_float64(y, "y");
    const py::ssize_t count = checked_count(x_values, y_values, data_file_name, std::nullopt);
    xs.resize(static_cast<std::size_t>(count));
    ys.resize(static_cast<std::size_t>(count));
    for (py::ssize_t p = 0; p < count; ++p) {
        const double xp = value_at(x_values, p);
        const double yp = value_at(y_values, p);
        check_point(xp, yp, p);
        xs[static_cast<std::size_t>(p)] = xp;
        ys[static_cast<std::size_t>(p)] = yp;
    }
}

void take_sigma_values(py::handle sigma, py::ssize_t point_count, std::vector<double>& sigmas) {
    const py::array values = as_float64(sigma, "sigma");
    if (values.shape(0) != point_count) {
        throw py::value_error("sigma holds " + std::to_string(values.shape(0)) + " values and x " +
                              std::to_string(point_count) + ": they must be as many");
    }
    sigmas.resize(static_cast<std::size_t>(point_count));
    for (py::ssize_t p = 0; p < point_count; ++p) {
        const double value = value_at(values, p);
        if (!(value > 0.0 && std::isfinite(value))) {
            throw py::value_error(values_name("sigma", p) + " is " + shown(value) +
                                  ": a sigma is a standard deviation, a finite number above 0");
        }
        sigmas[static_cast<std::size_t>(p)] = value;
    }
}

point_weights take_weights(py::handle sigma, bool absolute_sigma, py::ssize_t point_count,
                           std::vector<double>& sigmas) {
    sigmas.clear();
    if (!sigma.is_none()) {
        take_sigma_values(sigma, point_count, sigmas);
    } else if (absolute_sigma) {
        sigmas.assign(static_cast<std::size_t>(point_count), 1.0);
    }
    return {sigmas.empty() ? nullptr : sigmas.data(), absolute_sigma};
}

py::array real_values(py::handle values, const char* argument_name) {
    return float64_values(as_array(values), argument_name);
}

py::array_t<double> float_array(const double* values, py::ssize_t count) {
    py::array_t<double> array(count);
    if (count > 0) {
        std::memcpy(array.mutable_data(), values, static_cast<std::size_t>(count) * sizeof(double));
    }
    return array;
}

}  // namespace curvfit
