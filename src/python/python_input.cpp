// SPDX-License-Identifier: MIT
// What a Python caller hands the module, checked and turned into curvfit's own terms.
#include "python/python_input.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "data/refusals.h"
#include "fit/power_range.h"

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

// Why one index alone is refused, and the two calls it could have meant, with the index given
// where it is a power.
std::string lone_index_message(const char* function_name, bool lowest_given, py::handle index) {
    const std::string function = function_name;
    std::string message =
        function + "() takes both min_index and max_index, or neither for every power X^" +
        std::to_string(LOWEST_INDEX) + "..X^" + std::to_string(HIGHEST_INDEX) + ": " +
        (lowest_given ? "min_index" : "max_index") + " alone could be the " +
        (lowest_given ? "lowest" : "highest") + " power or the only one";
    if (PyIndex_Check(index.ptr()) == 0) return message;
    const long long power = whole_number(index, lowest_given ? "min_index" : "max_index");
    if (power < LOWEST_INDEX || power > HIGHEST_INDEX) return message;
    const std::string k = std::to_string(power);
    const std::string end = std::to_string(lowest_given ? HIGHEST_INDEX : LOWEST_INDEX);
    const std::string range = lowest_given ? k + ", " + end : end + ", " + k;
    const std::string shown_range =
        lowest_given ? "X^" + k + "..X^" + end : "X^" + end + "..X^" + k;
    return message + " (for " + shown_range + " write " + function + "(x, y, " + range +
           "), for X^" + k + " alone " + function + "(x, y, " + k + ", " + k + "))";
}

}  // namespace

py::str file_system_text(const std::string& bytes) {
    const py::str text = py::reinterpret_steal<py::str>(
        PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<py::ssize_t>(bytes.size())));
    if (!text) throw py::error_already_set();
    return text;
}

void register_refused(py::module_& module) {
    static py::exception<refused_error> refused(module, "Refused", PyExc_ValueError);
    refused.doc() =
        "Raised where curvfit itself would refuse the data or the powers: the message is the\n"
        "program's own text, such as 'All Y values in data file decay.xy are equal'. A subclass\n"
        "of ValueError.";
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const refused_error& error) {
            PyErr_SetObject(refused.ptr(), file_system_text(error.message).ptr());
        }
    });
}

namespace {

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

py::array real_values(py::handle values, const char* argument_name) {
    return float64_values(as_array(values), argument_name);
}

void take_power_range(long long first_index, long long second_index, fit_workspace& workspace) {
    // An index beyond an int is outside the powers too: it must not wrap into them.
    const auto as_index = [](long long index) {
        return index < LOWEST_INDEX || index > HIGHEST_INDEX ? LOWEST_INDEX - 1
                                                             : static_cast<int>(index);
    };
    if (!set_power_range(workspace, as_index(first_index), as_index(second_index))) {
        throw refused_error{std::string(LIMIT_MESSAGE)};
    }
}

void take_power_indices(py::handle min_index, py::handle max_index, const char* function_name,
                        fit_workspace& workspace) {
    if (min_index.is_none() && max_index.is_none()) {
        take_power_range(LOWEST_INDEX, HIGHEST_INDEX, workspace);
        return;
    }
    if (min_index.is_none() || max_index.is_none()) {
        throw py::type_error(lone_index_message(function_name, !min_index.is_none(),
                                                min_index.is_none() ? max_index : min_index));
    }
    take_power_range(whole_number(min_index, "min_index"), whole_number(max_index, "max_index"),
                     workspace);
}

long long whole_number(py::handle value, const char* argument_name) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) {
        PyErr_Clear();
        throw py::type_error(std::string(argument_name) + " must be a whole number, not " +
                             py::repr(value).cast<std::string>());
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0) return overflow > 0 ? LLONG_MAX : LLONG_MIN;
    return number;
}

std::string file_name_bytes(py::handle name) {
    const py::object path = py::reinterpret_steal<py::object>(PyOS_FSPath(name.ptr()));
    if (!path) throw py::error_already_set();
    py::bytes bytes;
    if (PyUnicode_Check(path.ptr())) {
        bytes = py::reinterpret_steal<py::bytes>(PyUnicode_EncodeFSDefault(path.ptr()));
        if (!bytes) throw py::error_already_set();
    } else {
        bytes = py::reinterpret_borrow<py::bytes>(path);
    }
    std::string named = bytes.cast<std::string>();
    if (named.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
    return named;
}

std::string utf8_text(py::handle text, const char* argument_name) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (bytes == nullptr) {
        py::error_already_set cause;
        const std::string reason = py::str(cause.value()).cast<std::string>();
        py::raise_from(
            cause, PyExc_ValueError,
            (std::string(argument_name) + " holds a character UTF-8 cannot encode: " + reason)
                .c_str());
        throw py::error_already_set();
    }
    return std::string(bytes, static_cast<std::size_t>(size));
}

py::array_t<double> float_array(const double* values, py::ssize_t count) {
    py::array_t<double> array(count);
    if (count > 0) {
        std::memcpy(array.mutable_data(), values, static_cast<std::size_t>(count) * sizeof(double));
    }
    return array;
}

}  // namespace curvfit
