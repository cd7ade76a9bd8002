// SPDX-License-Identifier: MIT
// What a Python caller hands the module beside its numbers, checked and turned into curvfit's
// own terms.
#include "python/python_input.h"

#include <climits>
#include <string>

#include "data/refusals.h"
#include "fit/power_range.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// Why one index alone is refused, and the two calls it could have meant, with the index given
// where it is a power.
std::string lone_index_message(const char* function_name, bool lowest_given, py::handle index) {
    const std::string function = function_name;
    std::string message =
        function + "() takes both min_index and max_index, or neither for every power X^" +
        std::to_string(LOWEST_INDEX) + "..X^" + std::to_string(HIGHEST_INDEX) + ": " +
        (lowest_given ? "min_index" : "max_index") + " alone could be the " +
        (lowest_given ? "lowest" : "highest") + " power or the only one";
    // An object without __index__ has no power to quote, and whole_number would throw its own
    // TypeError in place of this explanation.
    if (PyIndex_Check(index.ptr()) == 0) return message;
    const long long power = whole_number(index, lowest_given ? "min_index" : "max_index");
    // whole_number clamps a huge int instead of failing, so this test catches it too, and no
    // suggested call holds a power that would be refused.
    if (power < LOWEST_INDEX || power > HIGHEST_INDEX) return message;
    const std::string k = std::to_string(power);
    // The missing end is filled with the limit on its side: with a highest power of 5, min_index 2
    // alone gives "2, 5" and "X^2..X^5", while a lone max_index goes second, after the lowest
    // power.
    const std::string end = std::to_string(lowest_given ? HIGHEST_INDEX : LOWEST_INDEX);
    const std::string range = lowest_given ? k + ", " + end : end + ", " + k;
    const std::string shown_range =
        lowest_given ? "X^" + k + "..X^" + end : "X^" + end + "..X^" + k;
    return message + " (for " + shown_range + " write " + function + "(x, y, " + range +
           "), for X^" + k + " alone " + function + "(x, y, " + k + ", " + k + "))";
}

}  // namespace

py::str file_system_text(const std::string& bytes) {
    // The call returns a new reference, which the steal takes over, or null with the Python error
    // set, which the check below throws on.
    const py::str text = py::reinterpret_steal<py::str>(
        PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<py::ssize_t>(bytes.size())));
    if (!text) throw py::error_already_set();
    return text;
}

void register_refused(py::module_& module) {
    // Static because the translator below captures nothing, yet needs the class whenever a refusal
    // is thrown later.
    static py::exception<refused_error> refused(module, "Refused", PyExc_ValueError);
    refused.doc() =
        "Raised where curvfit itself would refuse the data or the powers: the message is the\n"
        "program's own text, such as 'All Y values in data file decay.xy are equal'. A subclass\n"
        "of ValueError.";
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            // Only refused_error is caught here: another exception leaves the lambda, and pybind11
            // offers it to its other translators.
            if (thrown) std::rethrow_exception(thrown);
        } catch (const refused_error& error) {
            // Set as a str object, not as a C string, because the message may hold file name bytes
            // that are not UTF-8.
            PyErr_SetObject(refused.ptr(), file_system_text(error.message).ptr());
        }
    });
}

void take_power_range(long long first_index, long long second_index, fit_workspace& workspace) {
    // An index beyond an int is outside the powers too: it must not wrap into them.
    const auto as_index = [](long long index) {
        // A plain cast would usually turn 4294967298 (2^32 + 2) into 2, a valid looking power;
        // LOWEST_INDEX - 1 stands for every outside index, so set_power_range refuses it.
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
        // Exactly one index is None here, so the other is the one passed on to be quoted.
        throw py::type_error(lone_index_message(function_name, !min_index.is_none(),
                                                min_index.is_none() ? max_index : min_index));
    }
    take_power_range(whole_number(min_index, "min_index"), whole_number(max_index, "max_index"),
                     workspace);
}

long long whole_number(py::handle value, const char* argument_name) {
    // __index__ keeps floats out, even 2.0, while True passes as 1 because bool is an int.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) {
        // The pending error must go before repr runs Python code again.
        PyErr_Clear();
        throw py::type_error(std::string(argument_name) + " must be a whole number, not " +
                             py::repr(value).cast<std::string>());
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    // On overflow the call returns -1, also a valid number, so the sign in overflow decides: 2**70
    // becomes LLONG_MAX.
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
        // PyOS_FSPath yields only str or bytes, so this is bytes; path keeps its own reference,
        // hence borrow.
        bytes = py::reinterpret_borrow<py::bytes>(path);
    }
    std::string named = bytes.cast<std::string>();
    // The string was built with its full length, so a NUL inside it is still there to find.
    if (named.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
    return named;
}

std::string utf8_text(py::handle text, const char* argument_name) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (bytes == nullptr) {
        // Taking the codec's error clears it from the interpreter, so its text can be read and it
        // can then be chained as the cause.
        py::error_already_set cause;
        const std::string reason = py::str(cause.value()).cast<std::string>();
        py::raise_from(
            cause, PyExc_ValueError,
            (std::string(argument_name) + " holds a character UTF-8 cannot encode: " + reason)
                .c_str());
        // raise_from only sets the Python error; this throw carries it out through C++.
        throw py::error_already_set();
    }
    // The buffer belongs to the str object, so it is copied, by size so that a NUL inside doesn't
    // cut it short.
    return std::string(bytes, static_cast<std::size_t>(size));
}

}  // namespace curvfit
