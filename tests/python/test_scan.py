# SPDX-License-Identifier: MIT
# scan() gives curvfit-scan's rows, in its order, with the same bits.
import csv
import io
import shutil
import subprocess

import pytest

import curvfit

FILES = ["examples/decay.xy", "examples/line.xy", "data/hundred.xy", "data/huge_x.xy",
         "data/noisy_quadratic.xy", "data/wide_x.xy"]


SCORE_COLUMNS = ["least_squares_aicc", "least_squares_bic", "least_squares_adjusted_r_squared",
                 "least_squares_loo_rms"]


def csv_rows(scan_binary, folder, name, *options):
    done = subprocess.run([str(scan_binary), "--csv", *options, name],
                          cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    assert done.returncode in (0, 2), done.stderr
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def read_field(row, key, text):
    """A CSV field as the row's value: None for an empty field, a float read back exactly."""
    if text == "":
        return None
    return type(getattr(row, key))(text)


def same_rows(rows, expected):
    assert len(rows) == len(expected)
    for row, fields in zip(rows, expected):
        # The CSV's columns of figures, then the least-squares record, whose coefficients are
        # the CSV's last columns, one per power.
        coefficients = {int(k[len("least_squares_x"):]): v for k, v in fields.items()
                        if k.startswith("least_squares_x")}
        # The standard errors in the columns after them are the record's own; the scores are
        # the row's last fields.
        figures = {k: v for k, v in fields.items() if not k.startswith("least_squares_x")
                   and not k.startswith("least_squares_se_x") and k not in SCORE_COLUMNS}
        scores = {k[len("least_squares_"):]: fields[k] for k in SCORE_COLUMNS}
        assert list(row._fields) == [*figures.keys(), "least_squares", *scores.keys()]
        values = row._asdict()
        fit = values.pop("least_squares")
        assert values == {k: read_field(row, k, v) for k, v in {**figures, **scores}.items()}
        for power, text in coefficients.items():
            if fit is None or power not in fit.powers:
                assert text == ""
            else:
                assert float(text) == fit.coefficients[fit.powers.index(power)]


# The search's order, as curvfit-scan --rank search gives it.
@pytest.mark.parametrize("name", FILES)
def test_scan_equals_curvfit_scan(name, scan_binary, examples, test_data, tmp_path):
    folder, file_name = name.split("/")
    shutil.copy((examples if folder == "examples" else test_data) / file_name, tmp_path)
    expected = csv_rows(scan_binary, tmp_path, file_name, "--rank", "search")
    x, y, _ = curvfit.read_data(tmp_path / file_name)
    rows = curvfit.scan(x, y, rank="search")
    same_rows(rows, expected)


# Without rank, the program's default order, by AICc; with it, each order the program gives.
@pytest.mark.parametrize("name", FILES)
def test_each_ranking_equals_curvfit_scan(name, scan_binary, examples, test_data, tmp_path):
    folder, file_name = name.split("/")
    shutil.copy((examples if folder == "examples" else test_data) / file_name, tmp_path)
    x, y, _ = curvfit.read_data(tmp_path / file_name)
    same_rows(curvfit.scan(x, y), csv_rows(scan_binary, tmp_path, file_name))
    for rank in ("aicc", "bic", "loo"):
        expected = csv_rows(scan_binary, tmp_path, file_name, "--rank", rank)
        same_rows(curvfit.scan(x, y, rank=rank), expected)


def test_powers_limit_the_ranges(scan_binary, examples, tmp_path):
    shutil.copy(examples / "decay.xy", tmp_path)
    expected = csv_rows(scan_binary, tmp_path, "decay.xy", "--powers", "-1..2")
    x, y, _ = curvfit.read_data(tmp_path / "decay.xy")
    rows = curvfit.scan(x, y, powers=(-1, 2))
    same_rows(rows, expected)


def test_an_unknown_rank_is_refused():
    for rank in ("AICC", "", "fast"):
        with pytest.raises(ValueError, match="^rank must be 'aicc', 'bic', 'loo' or 'search'$"):
            curvfit.scan([1, 2, 3], [1, 2, 4], rank=rank)


def test_every_range_refused(test_data):
    x, y, _ = curvfit.read_data(test_data / "all_equal.xy")
    with pytest.raises(curvfit.Refused, match="^All Y values in data file all_equal.xy are equal$"):
        curvfit.scan(x, y, data_file_name="all_equal.xy")


# Weighted, the rows of curvfit-scan --columns X,Y,SIGMA, relative and absolute sigmas; each
# range's least-squares record is least_squares() with the same sigma.
def test_sigma_weighs_the_least_squares_as_curvfit_scan_does(scan_binary, tmp_path):
    x = [0.5 + 0.25 * p for p in range(16)]
    y = [1.0 + 2.0 * v - 0.5 * v * v + (0.03 if p % 3 == 0 else -0.02) for p, v in enumerate(x)]
    sigma = [0.01 * (1 + p % 4) for p in range(16)]
    (tmp_path / "lab.csv").write_text(
        "x,y,sigma\n" + "".join(f"{a!r},{b!r},{c!r}\n" for a, b, c in zip(x, y, sigma)))
    for absolute, options in ((False, ()), (True, ("--absolute-sigma",))):
        expected = csv_rows(scan_binary, tmp_path, "lab.csv", "--columns", "x,y,sigma", *options)
        rows = curvfit.scan(x, y, sigma=sigma, absolute_sigma=absolute)
        same_rows(rows, expected)
        for row in rows:
            fit = curvfit.least_squares(x, y, row.min_index, row.max_index, sigma=sigma,
                                        absolute_sigma=absolute)
            assert row.least_squares.weighted and row.least_squares.absolute_sigma == absolute
            assert list(row.least_squares.coefficients) == list(fit.coefficients)
            assert list(row.least_squares.standard_errors) == list(fit.standard_errors)
            assert list(row.least_squares.sigma) == sigma
    with pytest.raises(ValueError):
        curvfit.scan(x, y, sigma=sigma[:-1])
