# SPDX-License-Identifier: MIT
# fit(...).report(name) is byte for byte the report curvfit writes, and the fit's figures are
# the report's: on the examples, on the test data and on generated data sets.
import random
import shutil
from pathlib import Path

import numpy
import pytest

import curvfit
from conftest import run_curvfit

# (data file, power ranges): every example and the data files that reach the search's edges.
RANGES = [(0, 1), (0, 2), (-1, 1), (-2, 2), (0, 5), (-2, 5), (3, 3), (5, -2)]
FILES = [
    "examples/line.xy",
    "examples/quadratic.xy",
    "examples/inverse.xy",
    "examples/decay.xy",
    "data/hundred.xy",
    "data/noisy_quadratic.xy",
    "data/hard_square.xy",
    "data/wide_x.xy",
    "data/dos.xy",
    "data/bom.xy",
    "data/ties_best.xy",
    "data/zero_start_vertex.xy",
    "data/one_percent.xy",
    "data/step.xy",
    "data/half.xy",
]

OUTCOME_OF_STATUS = {0: "fits", 2: "came_back"}


def source_file(examples: Path, test_data: Path, name: str) -> Path:
    folder, file_name = name.split("/")
    return (examples if folder == "examples" else test_data) / file_name


def check_same_as_curvfit(binary: Path, folder: Path, data_name: str, first: int,
                          second: int) -> None:
    run = run_curvfit(binary, folder, data_name, first, second)
    x, y, _ = curvfit.read_data(folder / data_name)
    try:
        fit = curvfit.fit(x, y, first, second, data_file_name=data_name)
    except curvfit.Refused as refused:
        assert (run.status, run.console) == (1, f"{refused}\r\n".encode())
        return
    assert run.status in OUTCOME_OF_STATUS, run.console
    assert fit.outcome == OUTCOME_OF_STATUS[run.status]
    assert fit.report(data_name) == run.report
    # The first line names the iterations; the coefficients and deviation are the report's.
    assert f" after {fit.iterations} iterations\r\n".encode() in run.report
    assert fit.powers == tuple(range(min(first, second), max(first, second) + 1))
    assert len(fit.coefficients) == len(fit.powers)
    assert fit.fitted_values.shape == x.shape


@pytest.mark.parametrize("name", FILES)
def test_report_equals_curvfit_on_files(name, curvfit_binary, examples, test_data, tmp_path):
    shutil.copy(source_file(examples, test_data, name), tmp_path / Path(name).name)
    for first, second in RANGES:
        check_same_as_curvfit(curvfit_binary, tmp_path, Path(name).name, first, second)


def test_full_range_by_default(examples, curvfit_binary, tmp_path):
    shutil.copy(examples / "decay.xy", tmp_path / "decay.xy")
    done = run_curvfit(curvfit_binary, tmp_path, "decay.xy")
    x, y, _ = curvfit.read_data(tmp_path / "decay.xy")
    assert curvfit.fit(x, y).report("decay.xy") == done.report


def test_iteration_cap(test_data, curvfit_binary, tmp_path):
    shutil.copy(test_data / "iteration_cap.xy", tmp_path / "iteration_cap.xy")
    expected = (test_data / "expected" / "iteration_cap.stdout").read_bytes()
    run = run_curvfit(curvfit_binary, tmp_path, "iteration_cap.xy", 4, 5)
    x, y, _ = curvfit.read_data(tmp_path / "iteration_cap.xy")
    fit = curvfit.fit(x, y, 4, 5)
    assert run.status == 2 and run.console == expected
    assert (fit.outcome, fit.iterations) == ("iteration_cap", 1000000)
    assert fit.report("iteration_cap.xy") == run.report


def test_names_stand_in_the_report_as_given(test_data, tmp_path):
    x, y, _ = curvfit.read_data(test_data / "line.xy")
    fit = curvfit.fit(x, y, 0, 1, data_file_name="données.xy")
    assert fit.report().startswith("Results of analysis of data file : données.xy".encode())
    assert fit.report(b"a\nb").startswith(b"Results of analysis of data file : a\r\nb after")
    assert fit.report(Path("sub") / "d.xy").startswith(b"Results of analysis of data file : sub/d.xy")


def test_arrays_of_any_kind_fit_alike(examples):
    x, y, _ = curvfit.read_data(examples / "quadratic.xy")
    expected = curvfit.fit(x, y, 0, 2).report("q")
    for xs, ys in [
        (list(x), list(y)),
        (tuple(x), tuple(y)),
        (x[::-1][::-1].copy(), y.astype(numpy.float64)),
        (numpy.repeat(x, 2)[::2], y),  # not contiguous
        (x.astype(">f8"), y),  # another byte order
        (numpy.asarray(x, dtype=object), y.tolist()),
    ]:
        assert curvfit.fit(xs, ys, 0, 2).report("q") == expected


def generated_data(rng: random.Random) -> tuple[bytes, int, int]:
    """A data file's text and a power range, of the kinds users give: a model of a few powers
    with noise, of 1 to 100 points, X of either sign and of a few decades, with the odd zero."""
    count = rng.randint(1, 100)
    low = rng.randint(-2, 5)
    high = rng.randint(low, 5)
    scale = 10.0 ** rng.randint(-3, 3)
    true_powers = {k: rng.uniform(-3, 3) for k in range(rng.randint(-2, 2), rng.randint(0, 4))}
    lines = []
    for _ in range(count):
        x = rng.choice([1, -1]) * rng.uniform(0.05, 10) * scale if rng.random() > 0.02 else 0.0
        y = sum(c * x ** k for k, c in true_powers.items() if x != 0 or k >= 0)
        y += rng.gauss(0, 0.1 + abs(y) * 0.05)
        lines.append(f"{x!r} {y:.6g}\r\n" if rng.random() < 0.5 else f"{x:.4f}\t{y!r}\n")
    return "".join(lines).encode(), low, high


def test_report_equals_curvfit_on_generated_data(curvfit_binary, tmp_path):
    rng = random.Random(20261224)
    compared = 0
    for case in range(300):
        text, low, high = generated_data(rng)
        name = f"g{case}.xy"
        (tmp_path / name).write_bytes(text)
        run = run_curvfit(curvfit_binary, tmp_path, name, low, high)
        try:
            x, y, left_out = curvfit.read_data(tmp_path / name)
            fit = curvfit.fit(x, y, low, high, data_file_name=name)
        except curvfit.Refused as refused:
            assert run.status == 1 and run.console == f"{refused}\r\n".encode()
            continue
        assert fit.report(name) == run.report, name
        assert fit.outcome == OUTCOME_OF_STATUS[run.status]
        # The numbers as Python reads the text are the numbers curvfit's reader keeps.
        tokens = [float(t) for t in text.split()]
        kept = [(a, b) for a, b in zip(tokens[::2], tokens[1::2]) if abs(a) > 1e-150]
        assert (x.tolist(), y.tolist()) == ([a for a, _ in kept], [b for _, b in kept])
        assert left_out == len(tokens) // 2 - len(kept)
        assert curvfit.fit([a for a, _ in kept], [b for _, b in kept], low, high).report(name) == run.report
        compared += 1
    assert compared > 250
