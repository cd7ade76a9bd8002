# SPDX-License-Identifier: MIT
# scan() and least_squares() give the same bits as curvfit-scan --json: every row in its
# order, every figure of every range's least-squares fit, on the examples, the test data and
# generated data sets.
import json
import math
import random
import shutil
import subprocess

import pytest

import curvfit

FILES = ["examples/decay.xy", "examples/line.xy", "examples/inverse.xy", "data/hundred.xy",
         "data/huge_x.xy", "data/wide_x.xy", "data/zero_x_and_more.xy"]
LEAST_SQUARES_KEYS = ["coefficients", "standard_errors", "residual_sd", "rms", "r_squared",
                      "r_squared_kind", "rank", "condition", "warnings"]


SCORE_KEYS = ["aicc", "bic", "adjusted_r_squared", "loo_rms"]
RANKS = ["aicc", "bic", "loo", "search"]


def scan_json(scan_binary, folder, name, rank):
    done = subprocess.run([str(scan_binary), "--json", "--rank", rank, name], cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    assert done.returncode in (0, 2), done.stderr
    return json.loads(done.stdout)


def same_number(value, expected):
    """A JSON number is the same double (written shortest, so 1.0 reads back as 1); JSON's
    null stands for a figure that is NaN or infinite (or, in a row, for one that does not
    exist: None)."""
    if expected is None:
        return value is None or not math.isfinite(value)
    return isinstance(value, float) and value == float(expected)


def same_least_squares(fit, expected):
    assert expected is not None
    values = {key: getattr(fit, key) for key in LEAST_SQUARES_KEYS}
    # The covariance and the scan's scores follow these keys.
    assert list(expected)[:len(LEAST_SQUARES_KEYS)] == LEAST_SQUARES_KEYS
    for key in ("coefficients", "standard_errors"):
        assert len(values[key]) == len(expected[key])
        assert all(same_number(float(v), e) for v, e in zip(values[key], expected[key])), key
    for key in ("residual_sd", "rms", "r_squared", "condition"):
        assert same_number(values[key], expected[key]), key
    for key in ("r_squared_kind", "rank", "warnings"):
        assert values[key] == expected[key], key


def check_scan(x, y, left_out, document, rank):
    assert (document["points"], document["points_left_out"]) == (len(x), left_out)
    assert document["ranked_by"] == rank
    rows = curvfit.scan(x, y, rank=rank)
    assert len(rows) == len(document["ranges"])
    for row, expected in zip(rows, document["ranges"]):
        values = row._asdict()
        fit = values.pop("least_squares")
        # The JSON gives the least-squares RMS and the scores inside its record only.
        least_squares_rms = values.pop("least_squares_rms")
        scores = {key: values.pop(key) for key in SCORE_KEYS}
        assert list(values) == [k for k in expected if k != "least_squares"]
        for key, value in values.items():
            if isinstance(value, float) or value is None:
                assert same_number(value, expected[key]), key
            else:
                assert value == expected[key], key
        if expected["least_squares"] is None:
            assert fit is None and least_squares_rms is None
            assert scores == dict.fromkeys(SCORE_KEYS)
            continue
        same_least_squares(fit, expected["least_squares"])
        assert least_squares_rms == fit.rms
        for key in SCORE_KEYS:
            assert same_number(scores[key], expected["least_squares"][key]), key
        # The reference alone, for the same powers, is the same fit.
        same_least_squares(curvfit.least_squares(x, y, row.min_index, row.max_index),
                           expected["least_squares"])
    best = document["best"]
    if best["min_index"] is not None:
        assert (rows[0].min_index, rows[0].max_index) == (best["min_index"], best["max_index"])


# The search's order, and the default's, AICc.
@pytest.mark.parametrize("rank", ["search", "aicc"])
@pytest.mark.parametrize("name", FILES)
def test_scan_and_least_squares_equal_the_json(name, rank, scan_binary, examples, test_data,
                                               tmp_path):
    folder, file_name = name.split("/")
    if file_name == "zero_x_and_more.xy":
        (tmp_path / file_name).write_bytes(b"0 5\r\n1 2\r\n2 3.5\r\n0.0 1\r\n3 7\r\n4 7.5\r\n")
    else:
        shutil.copy((examples if folder == "examples" else test_data) / file_name, tmp_path)
    document = scan_json(scan_binary, tmp_path, file_name, rank)
    x, y, left_out = curvfit.read_data(tmp_path / file_name)
    check_scan(x, y, left_out, document, rank)


def test_generated_data_equal_the_json(scan_binary, tmp_path):
    rng = random.Random(1912)
    for case in range(40):
        count = rng.randint(2, 100)
        centre = rng.choice([0.0, 0.0, 1000.0, -50.0])
        points = [(centre + rng.uniform(-1, 1) * 10 ** rng.uniform(-2, 2), rng.gauss(0, 100))
                  for _ in range(count)]
        name = f"g{case}.xy"
        (tmp_path / name).write_text("".join(f"{x!r} {y!r}\n" for x, y in points))
        # Each ranking in turn.
        rank = RANKS[case % len(RANKS)]
        document = scan_json(scan_binary, tmp_path, name, rank)
        x, y, left_out = curvfit.read_data(tmp_path / name)
        check_scan(x, y, left_out, document, rank)
