# SPDX-License-Identifier: MIT
# examples/python_fit.py prints the search's and the least-squares coefficients the module
# gives, and draws its picture where matplotlib is installed. Each test puts a stand-in for
# matplotlib first on the path, whether or not the machine has matplotlib: one that records the
# curves, so that the drawing code runs on every machine, or one that is not there.
import json
import os
import subprocess
import sys
import textwrap

import curvfit

FAKE_PYPLOT = textwrap.dedent("""\
    # SPDX-License-Identifier: MIT
    # A stand-in for matplotlib.pyplot that writes what would be drawn.
    import json
    drawn = []
    class Axes:
        def plot(self, x, y, *style, label):
            drawn.append([label, [float(v) for v in x], [float(v) for v in y]])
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


def run_example(examples, folder, matplotlib_folder):
    """Runs the example in folder, the matplotlib in matplotlib_folder found before any other."""
    env = {**os.environ, "PYTHONPATH": ":".join([matplotlib_folder, *filter(None, sys.path)])}
    return subprocess.run([sys.executable, str(examples / "python_fit.py")], cwd=folder,
                          env=env, stdout=subprocess.PIPE, timeout=60).stdout.decode()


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
    output = run_example(examples, tmp_path, stand_in(tmp_path / "none"))
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    reference = curvfit.least_squares(x, y, 0, 2)
    assert output.startswith("decay.xy: 12 points (0 left out for X = 0), powers X^0..X^2\n")
    assert "search: 66 iterations, came_back, mean deviation 9.004259" in output
    for coefficient in reference.coefficients:
        assert f"{coefficient:.17g}" in output
    assert output.endswith("matplotlib is not installed: no picture\n")


def test_example_draws_points_and_both_curves(examples, tmp_path):
    output = run_example(examples, tmp_path, stand_in(tmp_path / "fake", FAKE_PYPLOT))
    assert output.endswith("picture: decay_fit.png\n")
    drawn = json.loads((tmp_path / "decay_fit.png").read_text())
    assert [label for label, _, _ in drawn] == ["given", "curvfit's search", "least squares"]
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    assert drawn[0][1:] == [x.tolist(), y.tolist()]
    fit = curvfit.fit(x, y, 0, 2)
    # The search's curve at X = 1 is its fitted value there.
    assert abs(drawn[1][2][0] - fit.fitted_values[0]) < 1e-9
