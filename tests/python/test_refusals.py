# SPDX-License-Identifier: MIT
# What curvfit refuses, the module refuses with curvfit.Refused and the program's own words;
# what no file can hold (NaN, infinity, unequal lengths, too many points, no numbers) is a
# ValueError or TypeError that says what is wrong; and no input brings the interpreter down.
import math
import os
import shutil

import numpy
import pytest

import curvfit
from conftest import console_message, run_curvfit

# (data file, indices): curvfit refuses each with status 1 and one line on the console.
FILE_REFUSALS = [
    ("no_such_file.xy", (0, 1)),
    ("empty.xy", (0, 1)),
    ("zero_x.xy", (0, 1)),
    ("lone_x.xy", (0, 1)),
    ("single_token.xy", (0, 1)),
    ("bom_only.xy", (0, 1)),
    ("all_equal.xy", (0, 1)),
    ("huge_y.xy", (0, 1)),
    ("huge_x.xy", ()),
    ("line.xy", (-3, 2)),
    ("line.xy", (0, 6)),
    ("line.xy", (6, 0)),
    ("line.xy", (0, -3)),
    ("données.xy", (7, 0)),
]


@pytest.mark.parametrize("name, indices", FILE_REFUSALS)
def test_refusals_are_curvfits(name, indices, curvfit_binary, test_data, tmp_path):
    if (test_data / name).exists():
        shutil.copy(test_data / name, tmp_path / name)
    run = run_curvfit(curvfit_binary, tmp_path, name, *indices)
    assert run.status == 1 and run.report is None
    with pytest.raises(curvfit.Refused) as refused:
        # The program checks the indices first, then reads, then searches: so does this.
        if indices:
            first, second = indices
            if not (-2 <= first <= 5 and -2 <= second <= 5):
                curvfit.fit([1.0], [2.0], first, second)
        x, y, _ = curvfit.read_data(tmp_path / name)
        curvfit.fit(x, y, *indices, data_file_name=name)
    message = console_message(run.console)
    # read_data names the file by the path it was given, curvfit by its name in its folder.
    assert str(refused.value).replace(os.fspath(tmp_path / name), name) == message
    assert isinstance(refused.value, ValueError)


def test_data_file_that_is_a_folder(tmp_path):
    with pytest.raises(curvfit.Refused, match=f"^Cannot read data file {tmp_path}$"):
        curvfit.read_data(tmp_path)


def test_name_bytes_survive_in_messages(tmp_path):
    name = os.fsencode(tmp_path) + b"/caf\xe9.xy"  # Latin-1, not UTF-8
    with pytest.raises(curvfit.Refused) as refused:
        curvfit.read_data(name)
    assert os.fsencode(str(refused.value)) == b"Cannot open data file " + name


def test_left_out_count(tmp_path):
    (tmp_path / "d.xy").write_bytes(b"0 1\r\n1 2\r\n1e-151 5\r\n2 3\r\n-0 4\r\n1e-150 6\r\n")
    x, y, left_out = curvfit.read_data(tmp_path / "d.xy")
    assert (x.tolist(), y.tolist(), left_out) == ([1.0, 2.0, 1e-150], [2.0, 3.0, 6.0], 3)
    assert x.dtype == numpy.float64 and y.dtype == numpy.float64


# (x, y, exception, message pattern): inputs no data file can hold.
VALUE_ERRORS = [
    ([1, 2, math.nan], [1, 2, 3], ValueError, r"^x\[2\] is nan: curvfit fits finite numbers only$"),
    ([1, 2, 3], [1, math.inf, 3], ValueError, r"^y\[1\] is inf: "),
    ([1, 2, 3], [1, 2, -math.inf], ValueError, r"^y\[2\] is -inf: "),
    ([1, 2, 3], [1, 2], ValueError, r"^x holds 3 values and y 2: they must be as many$"),
    ([1, 0.0, 3], [1, 2, 3], ValueError, r"^x\[1\] is 0.0, practically zero"),
    ([1, 1e-151], [1, 2], ValueError, r"^x\[1\] is 1e-151, practically zero"),
    ([[1, 2], [3, 4]], [1, 2], ValueError, r"^x must be one-dimensional, not of shape \(2, 2\)$"),
    (5.0, [1], ValueError, r"^x must be one-dimensional"),
    (["1", "2"], [1, 2], TypeError, r"^x holds values of type <U1, not real numbers$"),
    ([1j, 2], [1, 2], TypeError, r"^x holds values of type complex128"),
    ([1, 2], [None, 2], TypeError, r"^y\[0\] is None, not a real number$"),
    ([1, "2"], [1, 2], TypeError, r"^x holds values of type <U21, not real numbers$"),
    ([1, Exception()], [1, 2], TypeError, r"^x\[1\] is Exception\(\), not a real number$"),
    (None, [1], ValueError, r"^x must be one-dimensional"),
]


@pytest.mark.parametrize("x, y, error, pattern", VALUE_ERRORS)
def test_inputs_no_file_can_hold(x, y, error, pattern):
    for function in (curvfit.fit, curvfit.least_squares, curvfit.scan):
        with pytest.raises(error, match=pattern) as raised:
            function(x, y)
        assert not isinstance(raised.value, curvfit.Refused)


# More points than the search takes: refused by fit() and scan(), fitted by least_squares().
TOO_MANY = [
    (range(1, 102), range(101), r"^x and y hold 101 points: curvfit fits at most 100$"),
    (numpy.array(range(1, 102), dtype=object), [1.0] * 101, r"^x and y hold 101 points"),
]


@pytest.mark.parametrize("x, y, pattern", TOO_MANY)
def test_more_points_than_the_search_takes(x, y, pattern):
    for function in (curvfit.fit, curvfit.scan):
        with pytest.raises(ValueError, match=pattern) as raised:
            function(x, y)
        assert not isinstance(raised.value, curvfit.Refused)
    fit = curvfit.least_squares(x, y, 0, 1)
    assert len(fit.residuals) == 101 and len(fit.leverages) == 101


def test_no_points_is_curvfits_refusal():
    with pytest.raises(curvfit.Refused, match="^No data points in data file data$"):
        curvfit.fit([], [])
    with pytest.raises(curvfit.Refused, match="^No data points in data file d.xy$"):
        curvfit.fit(numpy.empty(0), [], data_file_name="d.xy")


def test_arguments_of_the_wrong_kind():
    with pytest.raises(TypeError, match=r"^min_index must be a whole number, not 0.5$"):
        curvfit.fit([1, 2], [1, 2], 0.5, 1)
    with pytest.raises(TypeError, match=r"^max_index must be a whole number, not '1'$"):
        curvfit.least_squares([1, 2], [1, 2], 0, "1")
    with pytest.raises(curvfit.Refused, match=r"^X\^I limits are  5 >= I >= -2  I must be an integer$"):
        curvfit.fit([1, 2], [1, 2], 10**30, 1)
    with pytest.raises(TypeError, match=r"^threads must be a whole number, not '3'$"):
        curvfit.scan([1, 2], [1, 2], threads="3")
    with pytest.raises(TypeError, match=r"^lo of powers must be a whole number, not 1.5$"):
        curvfit.scan([1, 2], [1, 2], powers=(1.5, 2))
    with pytest.raises(TypeError):
        curvfit.read_data(3)
    with pytest.raises(ValueError, match="^threads must be at least 1"):
        curvfit.scan([1, 2], [1, 2], threads=0)
    with pytest.raises(ValueError, match=r"^powers must be \(lo, hi\)"):
        curvfit.scan([1, 2], [1, 2], powers=(3, 1))
    with pytest.raises(curvfit.Refused, match=r"^report: line 1: expected"):
        curvfit.plot_svg(b"not a report")


def test_odd_inputs_never_crash():
    """Every call either answers or raises an ordinary exception, never brings Python down."""
    odd_values = [None, "", "12", b"12", {}, {1: 2}, set(), object(), [[]], [None],
                  (v for v in [1.0, 2.0]), numpy.array(3.0), numpy.zeros((0, 2)),
                  numpy.array([1, 2], dtype="M8[s]"), numpy.array([True, False]),
                  numpy.array([1, 2], dtype=numpy.float32), [10**400, 2], [1e308, -1e308],
                  [5e-324, 1.0], numpy.arange(1.0, 101.0), list(range(1, 200)),
                  numpy.array([1, 2], dtype=object)]
    answered = 0
    for x in odd_values:
        for y in odd_values:
            for function in (curvfit.fit, curvfit.least_squares, curvfit.scan):
                try:
                    function(x, y)
                    answered += 1
                except (ValueError, TypeError, OverflowError):
                    pass
    assert answered > 0


class _PathWithNul:
    def __fspath__(self):
        return "decay.xy\0zzz"


# Every argument that names a file, each given a name that holds a NUL after the name of a file
# that exists: a call that cut the name there would read or name decay.xy.
NUL_NAMES = [
    ("read_data str", lambda report: curvfit.read_data("decay.xy\0/etc/passwd")),
    ("read_data bytes", lambda report: curvfit.read_data(b"decay.xy\0/etc/passwd")),
    ("read_data os.PathLike", lambda report: curvfit.read_data(_PathWithNul())),
    ("plot_svg data_file", lambda report: curvfit.plot_svg(report, data_file="decay.xy\0zzz")),
    ("plot_svg report_name", lambda report: curvfit.plot_svg(report, report_name="d.report\0z")),
    ("fit data_file_name",
     lambda report: curvfit.fit([1, 2], [1, 3], 0, 1, data_file_name="decay.xy\0z")),
    ("Fit.report data_file_name",
     lambda report: curvfit.fit([1, 2], [1, 3], 0, 1).report(b"decay.xy\0z")),
    ("scan data_file_name",
     lambda report: curvfit.scan([1, 2], [1, 3], powers=(0, 1), data_file_name="decay.xy\0z")),
]


@pytest.mark.parametrize("call", [call for _, call in NUL_NAMES],
                         ids=[name for name, _ in NUL_NAMES])
def test_a_nul_in_a_file_name_is_refused_as_open_refuses_it(call, examples, monkeypatch):
    monkeypatch.chdir(examples)
    with pytest.raises(ValueError) as python_refusal:
        open("decay.xy\0zzz", "rb")
    with pytest.raises(ValueError) as refusal:
        call((examples / "decay.report").read_bytes())
    assert type(refusal.value) is ValueError
    assert str(refusal.value) == str(python_refusal.value) == "embedded null byte"


@pytest.mark.parametrize("argument", ["title", "xlabel", "ylabel"])
def test_a_text_utf8_cannot_encode_is_refused_by_its_name(argument, examples):
    report = (examples / "line.report").read_bytes()
    for text in ["\udcff", "lab \ud800 notes"]:
        with pytest.raises(ValueError, match=f"^{argument} holds a character UTF-8 cannot "
                                             r"encode: 'utf-8' codec can't encode") as refusal:
            curvfit.plot_svg(report, **{argument: text})
        assert isinstance(refusal.value.__cause__, UnicodeEncodeError)
    with pytest.raises(ValueError, match="^report holds a character UTF-8 cannot encode: "):
        curvfit.plot_svg(report.decode() + "\udcff")


def test_a_name_holding_a_byte_no_utf8_is_still_a_name(examples, tmp_path):
    """A file name is bytes, not text: a str from os.fsdecode of any bytes names its file."""
    name = os.fsdecode(os.fsencode(tmp_path) + b"/caf\xe9.xy")
    shutil.copy(examples / "line.xy", name)
    x, y, _ = curvfit.read_data(name)
    report = curvfit.fit(x, y, 0, 1).report(os.fsdecode(b"caf\xe9.xy"))
    assert b"caf\xe9.xy" in report
    assert curvfit.plot_svg(report, report_name=os.fsdecode(b"r\xe9"), data_file=name)
