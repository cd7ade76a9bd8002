# SPDX-License-Identifier: MIT
# read_data's warnings of what curvfit reads without a word, each the companions' text, and its
# reader of the columns of delimited lab files.
import math
import subprocess
import warnings

import numpy
import pytest

import curvfit

COMMA_FIX = 'which ends a number for curvfit (it reads it as {}): read comma-separated ' \
            'columns with columns="1,2"'

# (file bytes, the warnings' texts for d.xy in order): one warning of the data, then the pairs
# left out.
PAIR_WARNINGS = [
    (b"1 2\n3 4\n", []),
    (b"x y\n1 2\n3 4\n", ['d.xy, line 1: "x" is not a number (curvfit reads it as 0)',
                         "1 point with X = 0 left out, as curvfit leaves it out"]),
    (b"1,2\n3,4\n", ['d.xy, line 1: "1,2" holds a comma, ' + COMMA_FIX.format(1)]),
    (b"time,signal\r\n1,2\r\n3,4\r\n5,6\r\n", ['d.xy, line 1: "time,signal" holds a comma, ' +
                                       COMMA_FIX.format(0),
                                       "1 point with X = 0 left out, as curvfit leaves it out"]),
    (b"1,5 2,7\n", ['d.xy, line 1: "1,5" holds a comma, ' + COMMA_FIX.format(1)]),
    (b"1 2 3\n4 5 6\n", ["d.xy, line 1 holds 3 numbers: an odd count, so X and Y pair across "
                         "the lines after it"]),
    (b"0 1\n1 2\n", ["1 point with X = 0 left out, as curvfit leaves it out"]),
    (b"x y\n0 1\n-0 1\n1 2\n", ['d.xy, line 1: "x" is not a number (curvfit reads it as 0)',
                                "3 points with X = 0 left out, as curvfit leaves them out"]),
]


@pytest.mark.parametrize("data, texts", PAIR_WARNINGS)
def test_pairs_warn_as_the_companions_do(tmp_path, data, texts):
    (tmp_path / "d.xy").write_bytes(data)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        curvfit.read_data(tmp_path / "d.xy")
    assert [str(w.message).replace(str(tmp_path / "d.xy"), "d.xy") for w in caught] == texts
    assert all(w.category is curvfit.DataWarning for w in caught)
    # The warning points at the caller, not into the package.
    assert all(w.filename == __file__ for w in caught)


def test_data_warning_is_a_user_warning(tmp_path):
    assert issubclass(curvfit.DataWarning, UserWarning)
    assert curvfit.DataWarning.__module__ == "curvfit"
    (tmp_path / "d.csv").write_bytes(b"1,2\n3,4\n")
    with pytest.warns(curvfit.DataWarning, match=r'"1,2" holds a comma'):
        x, y, left_out = curvfit.read_data(tmp_path / "d.csv")
    # The pairs are read as curvfit reads them, whatever the warning.
    assert (x.tolist(), y.tolist(), left_out) == ([1.0], [3.0], 0)


def test_the_scan_warns_with_the_same_words(scan_binary, tmp_path):
    (tmp_path / "d.xy").write_bytes(b"X Y\n1 2\n2 3.9\n3 6.2\n4 8.1\n")
    run = subprocess.run([str(scan_binary), "--powers", "0..1", "d.xy"], cwd=tmp_path,
                         capture_output=True, check=False)
    with pytest.warns(curvfit.DataWarning) as caught:
        curvfit.read_data(tmp_path / "d.xy")
    said = str(caught[0].message).replace(str(tmp_path / "d.xy"), "d.xy")
    assert run.stderr.decode().splitlines()[0] == "curvfit-scan: warning: " + said


def read(tmp_path, data, columns, delimiter=None):
    (tmp_path / "lab.csv").write_bytes(data)
    return curvfit.read_data(tmp_path / "lab.csv", columns=columns, delimiter=delimiter)


# (file bytes, columns, delimiter, x, y, sigma or None)
COLUMNS = [
    (b"time,signal\r\n1,2\r\n3,4\r\n", "1,2", None, [1, 3], [2, 4], None),
    (b"time,signal,error\n1,2,0.5\n3,4,0.25\n", "time,signal,error", None, [1, 3], [2, 4],
     [0.5, 0.25]),
    (b"\xef\xbb\xbft;U;dU\n1;2;0,1\n", "t,U", None, [1], [2], None),
    (b"# lab\n\n1\t2\t3\n4\t5\t6\n", "3,1", None, [3, 6], [1, 4], None),
    (b"1 2\n3 4\n", "2,1", None, [2, 4], [1, 3], None),
    (b"1, 2\n3, 4\n", "1,2", ",", [1, 3], [2, 4], None),
    (b"\"a b\",c\n1,2\n", "a b,c", None, [1], [2], None),
    (b"\"a, b\",\"c\"\n1,2\n", "2,1", None, [2], [1], None),
    (b"1,2\n0,5\n3,4\n", "1,2", None, [1, 3], [2, 4], None),
]


@pytest.mark.parametrize("data, columns, delimiter, x, y, sigma", COLUMNS)
def test_columns(tmp_path, data, columns, delimiter, x, y, sigma):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", curvfit.DataWarning)
        got_x, got_y, got_sigma, _ = read(tmp_path, data, columns, delimiter)
    assert got_x.dtype == numpy.float64 and got_y.dtype == numpy.float64
    assert (got_x.tolist(), got_y.tolist()) == (x, y)
    if sigma is None:
        assert got_sigma is None
    else:
        assert got_sigma.dtype == numpy.float64 and got_sigma.tolist() == sigma


def test_rows_left_out_are_warned_of(tmp_path):
    with pytest.warns(curvfit.DataWarning,
                      match=r"^1 point with X = 0 left out, as curvfit leaves it out$"):
        x, _, _, left_out = read(tmp_path, b"x,y\n0,1\n2,3\n", "1,2")
    assert (x.tolist(), left_out) == ([2.0], 1)


def test_columns_read_any_number_of_rows_with_the_pair_readers_numbers(tmp_path):
    texts = [f"{k}.{k:03d}e-{k % 7}" for k in range(1, 1001)]
    data = "".join(f"{t};{t}\n" for t in texts).encode()
    x, y, _, _ = read(tmp_path, data, "1,2")
    assert len(x) == 1000
    (tmp_path / "pairs.xy").write_text("".join(f"{t} {t}\n" for t in texts[:100]))
    pair_x, _, _ = curvfit.read_data(tmp_path / "pairs.xy")
    assert [math.copysign(1, v) for v in x[:100]] == [1.0] * 100
    assert x[:100].tobytes() == pair_x.tobytes()
    assert x.tobytes() == numpy.array([float(t) for t in texts]).tobytes()


def test_pairs_read_any_number_of_points(tmp_path):
    texts = [f"{k}.{k:03d}e-{k % 7}" for k in range(1, 1001)]
    (tmp_path / "many.xy").write_text("".join(f"{t} -{t}\r\n" for t in texts) + "0 5\n")
    with pytest.warns(curvfit.DataWarning, match=r"^1 point with X = 0 left out"):
        x, y, left_out = curvfit.read_data(tmp_path / "many.xy")
    assert (len(x), len(y), left_out) == (1000, 1000, 1)
    assert x.tobytes() == numpy.array([float(t) for t in texts]).tobytes()
    assert y.tobytes() == (-x).tobytes()
    # Every point goes to least squares; the search keeps its hundred.
    with pytest.raises(ValueError, match=r"^x and y hold 1000 points: curvfit fits at most 100$"):
        curvfit.fit(x, y, 0, 1)


# (file bytes, columns, the refusal's message for NAME)
REFUSALS = [
    (b"1,2\n3\n", "1,2", "NAME, line 2 holds 1 column: there is no column 2"),
    (b"t,U\n1,2\n", "t,V", 'NAME, line 1: the header names no column "V"'),
    (b"1,2\n3,4.5.6\n", "1,2", 'NAME, line 2, column 2: "4.5.6" is not a number'),
    (b"1,2\n3,\n", "1,2", "NAME, line 2, column 2 is empty"),
    (b"1,2,0\n", "1,2,3",
     'NAME, line 1, column 3: "0" is no SIGMA: a standard deviation is positive'),
    (b"# nothing\n", "1,2", "No data points in data file NAME"),
]


@pytest.mark.parametrize("data, columns, message", REFUSALS)
def test_columns_refused(tmp_path, data, columns, message):
    with pytest.raises(curvfit.Refused) as refused:
        read(tmp_path, data, columns)
    assert str(refused.value) == message.replace("NAME", str(tmp_path / "lab.csv"))


def test_columns_of_a_file_that_is_not_there(tmp_path):
    with pytest.raises(curvfit.Refused, match="^Cannot open data file .*gone.csv$"):
        curvfit.read_data(tmp_path / "gone.csv", columns="1,2")


# (keywords, exception, message pattern)
ARGUMENT_ERRORS = [
    ({"columns": "1"}, ValueError,
     r'^columns "1": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name$'),
    ({"columns": "0,1"}, ValueError, r'^columns "0,1": give X,Y'),
    ({"columns": 12}, TypeError, r"^columns must be a str"),
    ({"columns": "\udcff,1"}, ValueError, r"^columns holds a character UTF-8 cannot encode"),
    ({"columns": "1,2", "delimiter": "|"}, ValueError, r"^delimiter must be None"),
    ({"columns": "1,2", "delimiter": 44}, TypeError, r"^delimiter must be None"),
    ({"delimiter": ","}, TypeError, r"^delimiter is given with columns"),
]


@pytest.mark.parametrize("keywords, error, pattern", ARGUMENT_ERRORS)
def test_argument_errors(tmp_path, keywords, error, pattern):
    (tmp_path / "lab.csv").write_bytes(b"1,2\n")
    with pytest.raises(error, match=pattern):
        curvfit.read_data(tmp_path / "lab.csv", **keywords)
