# SPDX-License-Identifier: MIT
# examples/python_fit.py prints the search's and the least-squares coefficients the module
# gives, the latter with standard errors and intervals, and draws its picture where it is told
# to and matplotlib is installed, never into the folder it runs in: installed, it runs from a
# folder no user may write in. Each test puts a stand-in for matplotlib first on the path,
# whether or not the machine has matplotlib: one that records the curves, so that the drawing
# code runs on every machine, or one that is not there.
import json
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import curvfit

FAKE_PYPLOT = textwrap.dedent("""\
    # SPDX-License-Identifier: MIT
    # A stand-in for matplotlib.pyplot that writes what would be drawn.
    import json
    drawn = []
    class Line:
        def get_color(self):
            return "C2"
    class Axes:
        def plot(self, x, y, *style, label):
            drawn.append([label, [float(v) for v in x], [float(v) for v in y]])
            return [Line()]
        def fill_between(self, x, lower, upper, *, color, alpha, label):
            drawn.append([label, [float(v) for v in x], [float(v) for v in lower],
                          [float(v) for v in upper]])
        def set_xlabel(self, text): pass
        def set_ylabel(self, text): pass
        def set_title(self, text): pass
        def legend(self): pass
    class Figure:
        def savefig(self, name):
            with open(name, "w") as file:
                json.dump(drawn, file)
    def subplots():
        return Figure(), Axes()
    """)


def run_example(examples, folder, matplotlib_folder, *arguments):
    """Runs the example with these arguments in folder, a folder no one may write in, the
    matplotlib in matplotlib_folder found before any other; checks that it wrote nothing there
    (the tests may run as root, whom the permissions do not stop)."""
    folder.mkdir(exist_ok=True)
    before = sorted(folder.iterdir())
    folder.chmod(0o555)
    env = {**os.environ, "PYTHONPATH": ":".join([matplotlib_folder, *filter(None, sys.path)])}
    try:
        done = subprocess.run([sys.executable, str(examples / "python_fit.py"), *arguments],
                              cwd=folder, env=env, stdout=subprocess.PIPE, timeout=60)
    finally:
        folder.chmod(0o755)
    assert sorted(folder.iterdir()) == before
    assert done.returncode == 0
    return done.stdout.decode()


def stand_in(folder, pyplot=None):
    """A matplotlib package in folder: one whose pyplot is the text given, or, without one, one
    whose import fails as it fails where matplotlib is not installed."""
    (folder / "matplotlib").mkdir(parents=True)
    if pyplot is None:
        (folder / "matplotlib" / "__init__.py").write_text(
            "raise ModuleNotFoundError(\"No module named 'matplotlib'\", name='matplotlib')\n")
        return str(folder)
    (folder / "matplotlib" / "__init__.py").write_text("def use(backend): pass\n")
    (folder / "matplotlib" / "pyplot.py").write_text(pyplot)
    return str(folder)


def test_example_prints_both_fits(examples, tmp_path):
    output = run_example(examples, tmp_path / "here", stand_in(tmp_path / "none"),
                         "--picture", str(tmp_path / "decay.png"))
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    reference = curvfit.least_squares(x, y, 0, 2)
    fit = curvfit.fit(x, y, 0, 2)
    assert output.startswith("decay.xy: 12 points (0 left out for X = 0), powers X^0..X^2\n")
    assert "search: 66 iterations, came_back, mean deviation 9.004259" in output
    assert f"rms difference: search {fit.rms_difference:.7g}, " in output
    for coefficient, error in zip(reference.coefficients, reference.standard_errors):
        assert f"{coefficient:.17g} ± {error:.4g}\n" in output
    middle = (x.min() + x.max()) / 2
    confidence = reference.predict(middle, interval="confidence")
    prediction = reference.predict(middle, interval="prediction")
    assert (f"least squares at X = {middle:.7g}: {confidence.value:.7g}, the curve within "
            f"{confidence.lower:.7g} to {confidence.upper:.7g} (95% confidence), a new point "
            f"within {prediction.lower:.7g} to {prediction.upper:.7g} (95% prediction)\n"
            in output)
    assert output.endswith("matplotlib is not installed: no picture\n")
    assert not (tmp_path / "decay.png").exists()


# (arguments, the data file and powers they name, the picture's name in the scratch folder or
# None): without --picture the example draws nothing; the data and powers as before.
PICTURES = [
    ([], "decay.xy", (0, 2), None),
    (["--picture", "{tmp}/out/decay.png"], "decay.xy", (0, 2), "out/decay.png"),
    (["{examples}/line.xy", "0", "1", "--picture", "{tmp}/line.svg"], "line.xy", (0, 1),
     "line.svg"),
    (["--picture", "{tmp}/inverse.pdf", "{examples}/inverse.xy", "-2", "0"], "inverse.xy",
     (-2, 0), "inverse.pdf"),
]


@pytest.mark.parametrize("arguments, name, powers, picture", PICTURES)
def test_example_draws_where_it_is_told(arguments, name, powers, picture, examples, tmp_path):
    (tmp_path / "out").mkdir()
    given = [a.format(tmp=tmp_path, examples=examples) for a in arguments]
    output = run_example(examples, tmp_path / "here", stand_in(tmp_path / "fake", FAKE_PYPLOT),
                         *given)
    x, y, _ = curvfit.read_data(examples / name)
    low, high = powers
    assert output.startswith(f"{name}: {len(x)} points (0 left out for X = 0), "
                             f"powers X^{low}..X^{high}\n")
    if picture is None:
        assert output.endswith("no picture: --picture FILE draws one\n")
        assert sorted(p.name for p in tmp_path.iterdir()) == ["fake", "here", "out"]
        assert not any((tmp_path / "out").iterdir())
        return
    assert output.endswith(f"picture: {tmp_path / picture}\n")
    drawn = json.loads((tmp_path / picture).read_text())
    assert [label for label, *_ in drawn] == ["given", "curvfit's search", "least squares",
                                              "least squares, 95% confidence band"]
    assert drawn[0][1:] == [x.tolist(), y.tolist()]
    # The curves and the band are the records' own predictions.
    assert drawn[1][2] == curvfit.fit(x, y, low, high).predict(drawn[1][1]).tolist()
    reference = curvfit.least_squares(x, y, low, high)
    assert drawn[2][2] == reference.predict(drawn[2][1]).tolist()
    band = reference.predict(drawn[3][1], interval="confidence")
    assert drawn[3][2:] == [band.lower.tolist(), band.upper.tolist()]
