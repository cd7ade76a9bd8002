// SPDX-License-Identifier: MIT
// The Python module curvfit._curvfit: curvfit's reader, search, report, least-squares
// reference, scan and picture, each as the programs run them. The package curvfit gives them
// their public names, signatures and help texts.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "curvfit_version.h"
#include "fit/workspace.h"
#include "picture/report_picture.h"
#include "python/python_data.h"
#include "python/python_fit.h"
#include "python/python_input.h"
#include "python/python_reference.h"
#include "python/python_scan.h"
#include "ranges/scan_ranking.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// A text the picture shows in place of its own: str as UTF-8, or None for the picture's own.
std::string picture_text(py::handle text, const char* argument_name) {
    // None becomes an empty string, the value that stands for the picture's own words from here
    // on.
    if (text.is_none()) return {};
    // The type is checked before the conversion, so that a number or bytes is refused with a
    // TypeError naming the argument at fault.
    if (!PyUnicode_Check(text.ptr())) {
        throw py::type_error(std::string(argument_name) + " must be a str or None");
    }
    return utf8_text(text, argument_name);
}

// Turns every argument into C++ strings first, then has plot_report draw from them and returns the
// SVG. A bad argument therefore raises before the data file is opened or anything is drawn. The
// GIL is held throughout, except while read_data_file_named reads the file.
py::str plot_svg(py::handle report, py::handle report_name, py::handle title, py::handle xlabel,
                 py::handle ylabel, py::handle data_file) {
    std::string text;
    if (PyUnicode_Check(report.ptr())) {
        text = utf8_text(report, "report");
    } else if (PyObject_CheckBuffer(report.ptr()) != 0) {
        // PyBytes_FromObject copies any buffer, such as a bytearray or memoryview, into a new
        // bytes object and returns a new reference. Stealing it leaves one owner; borrowing it
        // would leak the object.
        const auto bytes = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(report.ptr()));
        // A null result means that Python has already set an exception, which this passes on
        // unchanged.
        if (!bytes) throw py::error_already_set();
        text = bytes.cast<std::string>();
    } else {
        throw py::type_error(
            "report must be bytes or str, not " +
            py::str(py::type::handle_of(report).attr("__name__")).cast<std::string>());
    }
    const std::string name = file_name_bytes(report_name);
    const std::string title_text = picture_text(title, "title");
    const std::string x_text = picture_text(xlabel, "xlabel");
    const std::string y_text = picture_text(ylabel, "ylabel");
    const picture_texts texts{title_text, x_text, y_text};

    // The data file, as curvfit-plot --data reads it, in place of the report's 7 digits.
    const auto data = std::make_unique<fit_workspace>();
    // Declared outside the branch, like data and values, so that the name lives until plot_report
    // has returned.
    std::string data_name;
    plot_data values{};
    if (!data_file.is_none()) {
        data_name = file_name_bytes(data_file);
        std::int64_t left_out = 0;
        read_data_file_named(data_name, *data, left_out);
        // X and Y here point into the workspace that data owns, so data must not be released
        // before the drawing is done. The weights and the reader's warning, which curvfit-plot
        // also fills in, stay at their defaults.
        values = {data->data_set.x, data->data_set.y, data->point_count, left_out, data_name};
    }
    std::ostringstream svg;
    std::ostringstream figures;
    std::vector<std::string> notes;
    std::string message;
    // A null pointer in place of values makes the picture use the report's own columns. The
    // figures and notes are required outputs of the call but are dropped here: only the SVG goes
    // back to Python.
    if (!plot_report(text, name, data_file.is_none() ? nullptr : &values, figures_form::text, texts,
                     svg, figures, notes, message)) {
        throw refused_error{message};
    }
    // The conversion decodes the SVG as UTF-8 and raises if its bytes are not valid UTF-8.
    return py::str(svg.str());
}

}  // namespace
}  // namespace curvfit

// The first argument must equal the extension's file name, since Python looks for an
// initialisation function of that name at import.
PYBIND11_MODULE(_curvfit, module) {
    namespace py = pybind11;
    using namespace curvfit;
    // The settings hold only while this object lives, so it must stand before the definitions and
    // last to the end of the block. They reach the define functions called below as well.
    py::options options;
    options.disable_function_signatures();
    module.doc() = "The compiled part of the package curvfit: use curvfit's own names.";
    module.attr("__version__") = CURVFIT_VERSION;
    register_refused(module);
    // run_fit returns a python_fit, which pybind11 can convert only once its class is registered;
    // otherwise the call ends in a TypeError.
    define_fit_class(module);
    define_least_squares_class(module);
    module.def("_read_data", &read_pairs, py::arg("path"),
               "curvfit.read_data()'s work: (x, y, left_out, warnings).");
    module.def("_read_columns", &read_columns, py::arg("path"), py::arg("columns"),
               py::arg("delimiter") = py::none(),
               "curvfit.read_data(columns=...)'s work: (x, y, sigma, left_out, warnings).");
    module.def("_fit", &run_fit, py::arg("x"), py::arg("y"), py::arg("min_index") = py::none(),
               py::arg("max_index") = py::none(), py::arg("data_file_name") = py::none(),
               "curvfit.fit()'s work.");
    module.def("_least_squares", &run_least_squares, py::arg("x"), py::arg("y"),
               py::arg("min_index") = py::none(), py::arg("max_index") = py::none(),
               py::arg("sigma") = py::none(), py::arg("absolute_sigma") = false,
               "curvfit.least_squares()'s work.");
    // The default rank is turned into a Python str once, at import, from DEFAULT_CRITERION, so it
    // follows that constant when it changes.
    module.def("_scan", &run_scan, py::arg("x"), py::arg("y"), py::arg("threads") = py::none(),
               py::arg("powers") = py::none(),
               py::arg("rank") = std::string(criterion_word(DEFAULT_CRITERION)),
               py::arg("data_file_name") = py::none(), py::arg("sigma") = py::none(),
               py::arg("absolute_sigma") = false,
               "curvfit.scan()'s work, its rows as plain tuples.");
    module.def("_plot_svg", &plot_svg, py::arg("report"), py::arg("report_name") = "report",
               py::arg("title") = py::none(), py::arg("xlabel") = py::none(),
               py::arg("ylabel") = py::none(), py::arg("data_file") = py::none(),
               "curvfit.plot_svg()'s work.");
    module.def("_search_seconds", &search_seconds, py::arg("x"), py::arg("y"), py::arg("min_index"),
               py::arg("max_index"), py::arg("repeats"),
               "_search_seconds(x, y, min_index, max_index, repeats) -> float\n\n"
               "Seconds per search of these points and powers run repeats times in C++ alone:\n"
               "the benchmark's yardstick for what fit() adds.");
}
