// SPDX-License-Identifier: MIT
// The Python module curvfit._curvfit: curvfit's reader, search, report, least-squares
// reference, scan and picture, each as the programs run them, with the manual's words.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "curvfit_version.h"
#include "data/data_reader.h"
#include "data/refusals.h"
#include "picture/report_picture.h"
#include "platform/file_names.h"
#include "python/python_fit.h"
#include "python/python_input.h"
#include "python/python_reference.h"
#include "python/python_scan.h"

namespace curvfit {
namespace py = pybind11;
namespace {

constexpr const char* MODULE_DOC =
    R"(curvfit: fit a sum of integer powers of X, from X^-2 to X^5, to (X, Y) pairs

The same search, the same report bytes and the same figures as the programs curvfit,
curvfit-scan and curvfit-plot, from Python:

    x, y, left_out = curvfit.read_data("decay.xy")   # curvfit's own reader
    fit = curvfit.fit(x, y, 0, 2)                    # curvfit 0 2 decay.xy decay.report
    fit.coefficients, fit.mean_deviation, fit.outcome
    open("decay.report", "wb").write(fit.report("decay.xy"))

Anything curvfit would refuse raises curvfit.Refused (a ValueError) with the program's
message. The search and the scan release the interpreter's lock, so threads fit in parallel.)";

constexpr const char* READ_DATA_DOC = R"(read_data(path) -> (x, y, left_out)

Reads a data file as curvfit reads it: X Y pairs separated by blanks, tabs or line ends,
carriage returns ignored, a Ctrl-Z ending the data, a UTF-8 byte order mark skipped, a
token that is no number read as 0. Pairs whose X is practically zero (at most 1e-150 in
magnitude) are left out, because X^-1 and X^-2 would divide by them.

path: str, bytes or os.PathLike, named in messages as given.

Returns x and y, float64 arrays of the points kept, in file order, and left_out, the number
of pairs left out for X practically zero.

Raises curvfit.Refused with curvfit's message: 'Cannot open data file NAME', 'Cannot read
data file NAME', 'Data file NAME holds more than 100 points', 'Data file NAME ends with an
X value that has no Y value', 'No data points in data file NAME'; ValueError 'embedded null
byte' for a path holding a NUL, as open() raises.)";

constexpr const char* FIT_DOC =
    R"(fit(x, y, min_index=-2, max_index=5, *, data_file_name=None) -> curvfit.Fit

Fits y = a*X^m + b*X^(m+1) + ... with the powers m = min(min_index, max_index) up to
n = max(min_index, max_index), exactly as 'curvfit min_index max_index DATA REPORT' does:
the same derivative-free simplex search from the vertices (0, 0, ...), (1, 0, ...),
(1, 1, 0, ...), ..., the same stop test (the best vertex's mean deviation, the absolute
value of the mean signed difference between fitted and given Y, below 1% of the Y range),
the same limits (1,000,000 iterations, or a return to an earlier simplex), the same bits.

x, y: sequences or one-dimensional numpy arrays of real numbers (read as float64), as many
X as Y, 1 to 100 points, every one finite, no X practically zero (read_data leaves those
out). min_index, max_index: whole numbers from -2 to 5; without them all eight powers.
data_file_name: the name curvfit.Refused messages and Fit.report() give (default 'data').

Returns a curvfit.Fit: powers, coefficients (X^m first), mean_deviation, iterations,
outcome ('fits', 'came_back' or 'iteration_cap'), fitted_values and report().

Because signed differences cancel, a fit can pass the test while single points are far
off: look at fitted_values - y, or compare with least_squares().

Raises curvfit.Refused with curvfit's message: 'X^I limits are  5 >= I >= -2  I must be
an integer', 'No data points in data file NAME', 'All Y values in data file NAME are
equal', 'Values in data file NAME are too large to fit'; ValueError for a NaN or an
infinity, x and y of different lengths, more than 100 points, an X practically zero or
a data_file_name holding a NUL ('embedded null byte');
TypeError for values that are no real numbers.)";

constexpr const char* LEAST_SQUARES_DOC =
    R"(least_squares(x, y, min_index=-2, max_index=5) -> curvfit.LeastSquares

The least-squares fit of the powers min_index..max_index (in either order) to the points,
as curvfit-scan and curvfit-plot compute it, the yardstick for the search's own fit:
Householder QR with column pivoting on the powers scaled by powers of two, refined with
residuals in double-double to the true minimum, the same bits on every platform.

x, y, min_index, max_index: as for fit(), with the same checks.

Returns a curvfit.LeastSquares: coefficients (X^m first), standard_errors, residual_sd,
rms, r_squared and r_squared_kind ('centred' with X^0 among the powers, else
'uncentred'), rank, condition and warnings, the figures of 'curvfit-scan --json'.)";

constexpr const char* SCAN_DOC =
    R"(scan(x, y, threads=None, *, powers=None, data_file_name=None) -> list[curvfit.ScanRow]

Searches every power range MIN..MAX (-2 <= MIN <= MAX <= 5) exactly as
'curvfit MIN MAX DATA REPORT' would, as curvfit-scan does, and returns its table's rows,
best first: ranges that fit within 1% of the Y range, then those that do not, then the
refused ones; within each by the RMS difference, then fewer terms, then the lower MIN.

x, y: as for fit(). threads: at most this many searches at a time (None: one per
processor); the rows are the same for every count. powers: (lo, hi) to scan only the
ranges within lo..hi. data_file_name: the name a refusal gives (default 'data').

Each row is a curvfit.ScanRow, a named tuple of the scan's fields in the order of
'curvfit-scan --csv': min_index, max_index, terms, outcome (the table's words),
iterations, deviation_share (the mean deviation / the Y range: below 0.01 it fits),
rms_difference and largest_difference (of given Y - fitted Y), least_squares_rms (of the
least-squares fit of the same powers), then least_squares, that fit's
curvfit.LeastSquares; None where a figure does not exist (a refused range has neither
iterations nor figures).

Raises curvfit.Refused with curvfit's message when every range is refused (all Y equal,
values too large), and the errors of fit() for the points.)";

constexpr const char* PLOT_SVG_DOC =
    R"(plot_svg(report, *, report_name='report', title=None, xlabel=None, ylabel=None, data_file=None) -> str

Draws a report as curvfit-plot draws it: the given points, the fitted values, the model
curve from the report's coefficients, the least-squares curve for the same powers, a panel
of the differences and the figures of both fits, as one self-contained SVG document; the
same text as 'curvfit-plot [--title T] [--xlabel X] [--ylabel Y] [--data DATA] REPORT'.

report: the report's bytes (Fit.report() or a file curvfit wrote); str is taken as UTF-8.
report_name: the name messages give for it. title, xlabel, ylabel: texts in place of the
picture's own ('curvfit fit of NAME', 'X', 'Y'), escaped as the file name is. data_file:
the data file the report was made from (str, bytes or os.PathLike), read with curvfit's
reader: every figure then comes from its full-precision values instead of the report's 7
digits, and it must match the report.

Raises curvfit.Refused with curvfit-plot's message ('NAME:LINE: ...') when the text is not a
report in curvfit's layout, with curvfit's reader's message when the data file is refused,
and with curvfit-plot's message when the data do not match the report; ValueError 'embedded
null byte' for a report_name or data_file holding a NUL, as open() raises, and ValueError
naming the argument for a report, title, xlabel or ylabel str that UTF-8 cannot encode (one
holding a lone surrogate).)";

// Reads the data file named as curvfit reads it, into data; throws refused_error with curvfit's
// message when curvfit would refuse it.
void read_data_file_named(const std::string& name, fit_workspace& data, std::int64_t& left_out) {
    bool opened = false;
    read_outcome read = read_outcome::read_error;
    {
        const py::gil_scoped_release unlocked;
        std::ifstream file(file_path(name), std::ios::binary);
        opened = file.is_open();
        if (opened) read = read_data_file(file, data, left_out);
    }
    if (!opened) throw refused_error{open_refusal_message(name)};
    if (read != read_outcome::complete) throw refused_error{read_refusal_message(read, name)};
}

py::tuple read_data(py::handle path) {
    const std::string name = file_name_bytes(path);
    const auto workspace = std::make_unique<fit_workspace>();
    std::int64_t left_out = 0;
    read_data_file_named(name, *workspace, left_out);
    return py::make_tuple(float_array(workspace->data_set.x, workspace->point_count),
                          float_array(workspace->data_set.y, workspace->point_count), left_out);
}

// A text the picture shows in place of its own: str as UTF-8, or None for the picture's own.
std::string picture_text(py::handle text, const char* argument_name) {
    if (text.is_none()) return {};
    if (!PyUnicode_Check(text.ptr())) {
        throw py::type_error(std::string(argument_name) + " must be a str or None");
    }
    return utf8_text(text, argument_name);
}

py::str plot_svg(py::handle report, py::handle report_name, py::handle title, py::handle xlabel,
                 py::handle ylabel, py::handle data_file) {
    std::string text;
    if (PyUnicode_Check(report.ptr())) {
        text = utf8_text(report, "report");
    } else if (PyObject_CheckBuffer(report.ptr()) != 0) {
        const auto bytes = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(report.ptr()));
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
    std::string data_name;
    plot_data values{};
    if (!data_file.is_none()) {
        data_name = file_name_bytes(data_file);
        std::int64_t left_out = 0;
        read_data_file_named(data_name, *data, left_out);
        values = {data->data_set.x, data->data_set.y, data->point_count, left_out, data_name};
    }
    std::ostringstream svg;
    std::ostringstream figures;
    std::vector<std::string> notes;
    std::string message;
    if (!plot_report(text, name, data_file.is_none() ? nullptr : &values, figures_form::text, texts,
                     svg, figures, notes, message)) {
        throw refused_error{message};
    }
    return py::str(svg.str());
}

}  // namespace
}  // namespace curvfit

PYBIND11_MODULE(_curvfit, module) {
    namespace py = pybind11;
    using namespace curvfit;
    py::options options;
    options.disable_function_signatures();
    module.doc() = MODULE_DOC;
    module.attr("__version__") = CURVFIT_VERSION;
    register_refused(module);
    define_fit_class(module);
    define_least_squares_class(module);
    module.def("read_data", &read_data, py::arg("path"), READ_DATA_DOC);
    module.def("fit", &run_fit, py::arg("x"), py::arg("y"), py::arg("min_index") = LOWEST_INDEX,
               py::arg("max_index") = HIGHEST_INDEX, py::kw_only(),
               py::arg("data_file_name") = py::none(), FIT_DOC);
    module.def("least_squares", &run_least_squares, py::arg("x"), py::arg("y"),
               py::arg("min_index") = LOWEST_INDEX, py::arg("max_index") = HIGHEST_INDEX,
               LEAST_SQUARES_DOC);
    module.def("_scan", &run_scan, py::arg("x"), py::arg("y"), py::arg("threads") = py::none(),
               py::kw_only(), py::arg("powers") = py::none(),
               py::arg("data_file_name") = py::none(), SCAN_DOC);
    module.def("plot_svg", &plot_svg, py::arg("report"), py::kw_only(),
               py::arg("report_name") = "report", py::arg("title") = py::none(),
               py::arg("xlabel") = py::none(), py::arg("ylabel") = py::none(),
               py::arg("data_file") = py::none(), PLOT_SVG_DOC);
    module.def("_search_seconds", &search_seconds, py::arg("x"), py::arg("y"), py::arg("min_index"),
               py::arg("max_index"), py::arg("repeats"),
               "_search_seconds(x, y, min_index, max_index, repeats) -> float\n\n"
               "Seconds per search of these points and powers run repeats times in C++ alone:\n"
               "the benchmark's yardstick for what fit() adds.");
}
