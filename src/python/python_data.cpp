// SPDX-License-Identifier: MIT
// The data files a Python caller names, read as the programs read them.
#include "python/python_data.h"

#include <pybind11/numpy.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "data/column_list.h"
#include "data/data_reader.h"
#include "data/data_warnings.h"
#include "data/delimited_reader.h"
#include "data/delimited_refusals.h"
#include "data/point_table.h"
#include "data/refusals.h"
#include "platform/file_names.h"
#include "python/python_input.h"
#include "reference/least_squares_warnings.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// The reader of columns as read_data() is asked for it, in the comma's warning.
constexpr std::string_view PYTHON_COLUMNS_OPTION = "columns=\"1,2\"";

// Copies the values into a new one-dimensional float64 array with memory of its own, so the vector
// may be freed afterwards.
py::array_t<double> values_array(const std::vector<double>& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!values.empty()) {
        std::memcpy(array.mutable_data(), values.data(), values.size() * sizeof(double));
    }
    return array;
}

// Gives at most two texts, the reader's warning before the count of pairs left out. With no
// warning and left_out 3 the list holds one text; with left_out 0 it is empty, not None.
py::list warning_texts(const data_warning& warning, std::int64_t left_out,
                       const std::string& name) {
    py::list texts;
    if (warning.kind != data_warning_kind::none) {
        texts.append(file_system_text(data_warning_message(warning, name, PYTHON_COLUMNS_OPTION)));
    }
    if (left_out > 0) texts.append(file_system_text(left_out_text(left_out)));
    return texts;
}

// Matches the whole string, so two characters such as ", " or an empty str are a ValueError, while
// a value that is no str is a TypeError. Both messages list the choices.
field_delimiter delimiter_named(py::handle delimiter) {
    if (delimiter.is_none()) return field_delimiter::detected;
    const char* choices =
        "delimiter must be None (found from the file), ',', ';', '\\t' or ' ' "
        "(blanks)";
    if (!PyUnicode_Check(delimiter.ptr())) throw py::type_error(choices);
    const std::string text = utf8_text(delimiter, "delimiter");
    if (text == ",") return field_delimiter::comma;
    if (text == ";") return field_delimiter::semicolon;
    // This is the tab character itself; a backslash followed by the letter t is two characters and
    // is refused below.
    if (text == "\t") return field_delimiter::tab;
    if (text == " ") return field_delimiter::blanks;
    throw py::value_error(std::string(choices) + ", not " +
                          py::repr(delimiter).cast<std::string>());
}

column_list columns_named(py::handle columns) {
    if (!PyUnicode_Check(columns.ptr())) {
        throw py::type_error(
            "columns must be a str such as \"1,2\", \"time,signal\" or "
            "\"1,2,3\" (X,Y,SIGMA), not " +
            py::repr(columns).cast<std::string>());
    }
    column_list columns_chosen{};
    // parse_column_list reports a problem as text, and an empty text means that columns_chosen can
    // be used.
    const std::string problem = parse_column_list(utf8_text(columns, "columns"), columns_chosen);
    if (!problem.empty()) throw py::value_error(problem);
    return columns_chosen;
}

}  // namespace

void read_data_file_named(const std::string& name, fit_workspace& data, std::int64_t& left_out) {
    bool opened = false;
    // This starting value stays in place when the file does not open, so opened has to be tested
    // before read.
    read_outcome read = read_outcome::read_error;
    {
        // Other Python threads run while the file is read, so nothing in this block may touch a
        // Python object. The lock is taken again at the closing brace, before either refusal is
        // thrown.
        const py::gil_scoped_release unlocked;
        // Binary mode keeps the line ends as they are in the file, on Windows too.
        std::ifstream file(file_path(name), std::ios::binary);
        opened = file.is_open();
        if (opened) read = read_data_file(file, data, left_out);
    }
    if (!opened) throw refused_error{open_refusal_message(name)};
    if (read != read_outcome::complete) throw refused_error{read_refusal_message(read, name)};
}

// Works like read_data_file_named but fills growing vectors instead of a fixed workspace, and also
// collects the reader's warning.
py::tuple read_pairs(py::handle path) {
    const std::string name = file_name_bytes(path);
    // Every point, however many: the least-squares fit takes them all, as the companions do.
    point_table points;
    std::int64_t left_out = 0;
    // What curvfit reads without a word, read_data says, as the companions do.
    data_warning warning{data_warning_kind::none, 0, {}, 0, 0.0, 0};
    bool opened = false;
    read_outcome read = read_outcome::read_error;
    {
        const py::gil_scoped_release unlocked;
        std::ifstream file(file_path(name), std::ios::binary);
        opened = file.is_open();
        if (opened) read = read_point_table(file, points, left_out, warning);
    }
    // Tested first: read still says read_error for a file that never opened, which would give the
    // wrong message.
    if (!opened) throw refused_error{open_refusal_message(name)};
    if (read != read_outcome::complete) throw refused_error{read_refusal_message(read, name)};
    return py::make_tuple(values_array(points.x), values_array(points.y), left_out,
                          warning_texts(warning, left_out, name));
}

// The name, columns and delimiter are all converted before the file is opened, while the GIL is
// held. A wrong argument is thus reported even when the file does not exist.
py::tuple read_columns(py::handle path, py::handle columns, py::handle delimiter) {
    const std::string name = file_name_bytes(path);
    const column_list columns_chosen = columns_named(columns);
    const field_delimiter split_by = delimiter_named(delimiter);
    delimited_data data;
    bool opened = false;
    // This starts as "no problem", so the test of opened below must come first; without it a file
    // that did not open would come back as empty arrays.
    delimited_refusal refusal{delimited_problem::none, 0, 0, 0, {}, 0};
    {
        const py::gil_scoped_release unlocked;
        std::ifstream file(file_path(name), std::ios::binary);
        opened = file.is_open();
        if (opened) refusal = read_delimited(file, columns_chosen, split_by, data);
    }
    if (!opened) throw refused_error{open_refusal_message(name)};
    if (refusal.problem != delimited_problem::none) {
        throw refused_error{delimited_refusal_message(refusal, name)};
    }
    // read_delimited hands back no data warning, so the list can hold only the text on rows left
    // out.
    const data_warning none{data_warning_kind::none, 0, {}, 0, 0.0, 0};
    // Both branches are wrapped as py::object because the conditional operator needs one common
    // type for an array and None.
    const py::object sigma =
        columns_chosen.has_sigma ? py::object(values_array(data.sigma)) : py::object(py::none());
    return py::make_tuple(values_array(data.x), values_array(data.y), sigma, data.left_out_count,
                          warning_texts(none, data.left_out_count, name));
}

}  // namespace curvfit
