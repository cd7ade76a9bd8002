# SPDX-License-Identifier: MIT
# The package as a notebook shows it: the powers given as both indices or neither, signatures
# that inspect and help() read, only the package's own names, and reprs that show the numbers.
import ast
import inspect
import pydoc
from pathlib import Path

import numpy
import pytest

import curvfit

PACKAGE = Path(curvfit.__file__).parent
POINTS = ([1.0, 2.0, 3.0, 4.0, 5.0], [2.0, 3.5, 7.0, 13.0, 21.5])

# (call, the TypeError's message): one index alone could be either end of the powers, or the
# only power, so it is refused, however it is given.
LONE_INDICES = [
    (lambda: curvfit.fit(*POINTS, 2),
     "fit() takes both min_index and max_index, or neither for every power X^-2..X^5: "
     "min_index alone could be the lowest power or the only one (for X^2..X^5 write "
     "fit(x, y, 2, 5), for X^2 alone fit(x, y, 2, 2))"),
    (lambda: curvfit.fit(*POINTS, min_index=-2),
     "fit() takes both min_index and max_index, or neither for every power X^-2..X^5: "
     "min_index alone could be the lowest power or the only one (for X^-2..X^5 write "
     "fit(x, y, -2, 5), for X^-2 alone fit(x, y, -2, -2))"),
    (lambda: curvfit.fit(*POINTS, max_index=3, data_file_name="d.xy"),
     "fit() takes both min_index and max_index, or neither for every power X^-2..X^5: "
     "max_index alone could be the highest power or the only one (for X^-2..X^3 write "
     "fit(x, y, -2, 3), for X^3 alone fit(x, y, 3, 3))"),
    (lambda: curvfit.fit(*POINTS, None, numpy.int64(1)),
     "fit() takes both min_index and max_index, or neither for every power X^-2..X^5: "
     "max_index alone could be the highest power or the only one (for X^-2..X^1 write "
     "fit(x, y, -2, 1), for X^1 alone fit(x, y, 1, 1))"),
    (lambda: curvfit.least_squares(*POINTS, 0),
     "least_squares() takes both min_index and max_index, or neither for every power "
     "X^-2..X^5: min_index alone could be the lowest power or the only one (for X^0..X^5 "
     "write least_squares(x, y, 0, 5), for X^0 alone least_squares(x, y, 0, 0))"),
    (lambda: curvfit.least_squares(*POINTS, max_index=5),
     "least_squares() takes both min_index and max_index, or neither for every power "
     "X^-2..X^5: max_index alone could be the highest power or the only one (for X^-2..X^5 "
     "write least_squares(x, y, -2, 5), for X^5 alone least_squares(x, y, 5, 5))"),
    # No example where the one index is no power.
    (lambda: curvfit.fit(*POINTS, 9),
     "fit() takes both min_index and max_index, or neither for every power X^-2..X^5: "
     "min_index alone could be the lowest power or the only one"),
    (lambda: curvfit.least_squares(*POINTS, max_index=0.5),
     "least_squares() takes both min_index and max_index, or neither for every power "
     "X^-2..X^5: max_index alone could be the highest power or the only one"),
]


@pytest.mark.parametrize("call, message", LONE_INDICES)
def test_one_index_alone_is_refused_with_the_reason(call, message):
    with pytest.raises(TypeError) as refusal:
        call()
    assert str(refusal.value) == message
    assert not isinstance(refusal.value, curvfit.Refused)


# Calls that give both indices, each with the call it must equal: positional, by keyword,
# mixed, in either order, as numpy integers; and none for every power.
BOTH_INDICES = [
    (lambda f: f(*POINTS, 0, 2), lambda f: f(*POINTS, min_index=0, max_index=2)),
    (lambda f: f(*POINTS, 0, 2), lambda f: f(*POINTS, max_index=2, min_index=0)),
    (lambda f: f(*POINTS, 0, 2), lambda f: f(*POINTS, 0, max_index=2)),
    (lambda f: f(*POINTS, 0, 2), lambda f: f(*POINTS, 2, 0)),
    (lambda f: f(*POINTS, 0, 2), lambda f: f(*POINTS, numpy.int8(0), numpy.uint64(2))),
    (lambda f: f(*POINTS, -2, 5), lambda f: f(*POINTS)),
    (lambda f: f(*POINTS, -2, 5), lambda f: f(*POINTS, None, None)),
    (lambda f: f(*POINTS, 3, 3), lambda f: f(*POINTS, min_index=3, max_index=3)),
]


def fingerprint(fitted):
    """What tells two fits apart: the powers and the coefficients' bits."""
    return fitted.powers, fitted.coefficients.tobytes()


@pytest.mark.parametrize("call, same_as", BOTH_INDICES)
def test_both_indices_or_none_fit_as_they_always_have(call, same_as):
    for function in (curvfit.fit, curvfit.least_squares):
        assert fingerprint(call(function)) == fingerprint(same_as(function))
    assert call(curvfit.fit).report("d") == same_as(curvfit.fit).report("d")


# The signature of every public function and method, as inspect and help() show it.
SIGNATURES = {
    "read_data": "(path, *, columns=None, delimiter=None)",
    "fit": "(x, y, min_index=None, max_index=None, *, data_file_name=None)",
    "least_squares": "(x, y, min_index=None, max_index=None, *, sigma=None, absolute_sigma=False)",
    "scan": "(x, y, threads=None, *, powers=None, rank='aicc', data_file_name=None, sigma=None, "
             "absolute_sigma=False)",
    "plot_svg": "(report, *, report_name='report', title=None, xlabel=None, ylabel=None, "
                "data_file=None)",
    "Fit.report": "(self, data_file_name=None)",
    "Fit.predict": "(self, x, *, interval=None)",
    "Fit.plot": "(self, ax=None)",
    "LeastSquares.plot": "(self, ax=None, *, interval='confidence', level=0.95)",
    "LeastSquares.predict": "(self, x, *, interval=None, level=0.95, sigma=None)",
}


def defined_by_the_package(record, attribute):
    """Whether the attribute comes from the package's class, not from Python's tuple or
    exception it builds on."""
    owner = next(c for c in record.__mro__ if attribute in vars(c))
    return owner.__module__ != "builtins"


def public_callables():
    """Every public function of the package and every public method of its classes, by its
    name as help() gives it; attributes that are data (properties, fields) are left out."""
    for name in curvfit.__all__:
        item = getattr(curvfit, name)
        if not isinstance(item, type):
            yield name, item
            continue
        for attribute in dir(item):
            if attribute.startswith("_") or not defined_by_the_package(item, attribute):
                continue
            if callable(inspect.getattr_static(item, attribute)):
                yield f"{name}.{attribute}", getattr(item, attribute)


def test_every_public_function_and_method_has_a_signature():
    shown = {name: str(inspect.signature(function)) for name, function in public_callables()}
    assert shown == SIGNATURES
    fit = curvfit.fit(*POINTS, 0, 1)
    assert str(inspect.signature(fit.predict)) == "(x, *, interval=None)"
    assert "fit(x, y, min_index=None, max_index=None, *, data_file_name=None)" in pydoc.plain(
        pydoc.render_doc(curvfit.fit))
    assert "predict(self, x, *, interval=None, level=0.95, sigma=None)" in pydoc.plain(pydoc.render_doc(curvfit.LeastSquares))


def stub_parameters(tree):
    """The parameter names of each function and method in the stub, over all its overloads."""
    names = {}

    def add(name, function):
        arguments = function.args
        every = [*arguments.posonlyargs, *arguments.args, *arguments.kwonlyargs]
        names.setdefault(name, set()).update(a.arg for a in every)

    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            add(node.name, node)
        elif isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    add(f"{node.name}.{item.name}", item)
    return names


def test_the_stub_gives_the_parameters_the_functions_take():
    stub = stub_parameters(ast.parse((PACKAGE / "__init__.pyi").read_text()))
    for name in SIGNATURES:
        function = dict(public_callables())[name]
        assert set(inspect.signature(function).parameters) == stub[name], name


def test_the_package_shows_only_its_own_names():
    assert sorted(n for n in dir(curvfit) if not n.startswith("_")) == sorted(curvfit.__all__)
    for name in curvfit.__all__:
        assert getattr(curvfit, name).__module__ == "curvfit", name
    assert curvfit.Fit.predict.__qualname__ == "Fit.predict"
    assert curvfit.LeastSquares.predict.__qualname__ == "LeastSquares.predict"


# (data file, powers, the search's repr, the least-squares repr): the numbers with their
# powers, short enough for a notebook. The least-squares figures are well conditioned here, so
# that their 7 digits are the data's.
REPRS = [
    ("line.xy", (0, 1),
     "<curvfit.Fit X^0..X^1: fits after 5 iterations, mean deviation 0.0084375, "
     "RMS difference 0.4915365\n"
     "  X^0     1.875\n"
     "  X^1  1.359375>",
     None),
    ("decay.xy", (0, 2),
     "<curvfit.Fit X^0..X^2: came_back after 66 iterations, mean deviation 9.004259, "
     "RMS difference 31.7508\n"
     "  X^0  0.9583333\n"
     "  X^1  0.7638889\n"
     "  X^2  0.1527778>",
     "<curvfit.LeastSquares X^0..X^2: RMS 2.384025, R^2 0.9881348 (centred), rank 3 of 3\n"
     "  X^0   84.89955 \u00b1 2.8\n"
     "  X^1  -16.03377 \u00b1 1.0\n"
     "  X^2   0.785045 \u00b1 0.075>"),
    ("inverse.xy", (-2, 0),
     "<curvfit.Fit X^-2..X^0: fits after 1 iteration, mean deviation 0.04939926, "
     "RMS difference 0.2770293\n"
     "  X^-2  1\n"
     "  X^-1  1\n"
     "  X^0   1>",
     "<curvfit.LeastSquares X^-2..X^0: RMS 0.0131113, R^2 0.9999321 (centred), rank 3 of 3\n"
     "  X^-2  -0.01124161 \u00b1 0.019\n"
     "  X^-1     3.048402 \u00b1 0.042\n"
     "  X^0     0.4763342 \u00b1 0.014>"),
]


@pytest.mark.parametrize("name, powers, search, reference", REPRS)
def test_repr_shows_the_numbers(name, powers, search, reference, examples):
    x, y, _ = curvfit.read_data(examples / name)
    assert repr(curvfit.fit(x, y, *powers)) == search
    if reference is not None:
        assert repr(curvfit.least_squares(x, y, *powers)) == reference


def test_repr_gives_each_standard_error_two_significant_digits():
    rng = numpy.random.default_rng(20261226)
    shown = 0
    for scale in [1e-9, 1e-5, 1e-3, 0.1, 1.0, 10.0, 1e3, 1e6, 1e9]:
        x = numpy.linspace(0.5, 4.0, 9)
        fitted = curvfit.least_squares(x, scale * (x + rng.normal(size=9)), 0, 2)
        lines = repr(fitted).split("\n")[1:]
        for line, error in zip(lines, fitted.standard_errors):
            text = line.rstrip(">").split(" \u00b1 ")[1]
            assert float(text) == float(f"{error:.2g}"), (line, error)
            mantissa = text.split("e")[0].replace(".", "").lstrip("0")
            assert len(mantissa) == 2 or (len(mantissa) > 2 and mantissa[2:] == "0" * (
                len(mantissa) - 2) and "." not in text), line
            shown += 1
    assert shown == 27


def test_repr_says_how_the_points_weighed():
    x, y, sigma = [1.0, 2.0, 3.0, 4.0], [1.0, 3.0, 2.0, 5.0], [0.5, 0.5, 1.0, 1.0]
    first_lines = [repr(curvfit.least_squares(x, y, 0, 1, **keywords)).split(":")[0]
                   for keywords in [{}, {"sigma": sigma},
                                    {"sigma": sigma, "absolute_sigma": True},
                                    {"absolute_sigma": True}]]
    assert first_lines == ["<curvfit.LeastSquares X^0..X^1",
                           "<curvfit.LeastSquares X^0..X^1, weighted by sigmas",
                           "<curvfit.LeastSquares X^0..X^1, weighted by absolute sigmas",
                           "<curvfit.LeastSquares X^0..X^1, weighted by absolute sigmas"]


def test_repr_says_which_powers_are_left_out_and_how_many_warnings():
    reference = curvfit.least_squares([1.0, 2.0, 3.0], [1.0, 2.0, 3.0], 0, 4)
    lines = repr(reference).split("\n")
    assert lines[0].endswith(f", rank {reference.rank} of 5, {len(reference.warnings)} warnings")
    left_out = [line for line in lines[1:] if line.endswith("  (left out: dependent)")]
    assert len(left_out) == 5 - reference.rank > 0
    assert all(" \u00b1 " not in line for line in lines[1:])  # no standard errors: no freedom


def test_the_search_names_its_rms_difference_as_the_scan_does(examples):
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    for row in curvfit.scan(x, y, powers=(-1, 2)):
        fit = curvfit.fit(x, y, row.min_index, row.max_index)
        assert fit.rms_difference == row.rms_difference
        assert fit.rms_difference == pytest.approx(
            numpy.sqrt(numpy.mean((y - fit.fitted_values) ** 2)), rel=1e-14)
