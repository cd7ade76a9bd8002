# SPDX-License-Identifier: MIT
# examples/python_fit.py prints the search's and the least-squares coefficients the module
# gives, and draws its picture where matplotlib is installed (here a stand-in that records the
# curves, so that the drawing code runs on every machine).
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


def run_example(examples, folder, extra_path=None):
    env = {**os.environ, "PYTHONPATH": ":".join(filter(None, [extra_path, *sys.path]))}
    return subprocess.run([sys.executable, str(examples / "python_fit.py")], cwd=folder,
                          env=env, stdout=subprocess.PIPE, timeout=60).stdout.decode()


def test_example_prints_both_fits(examples, tmp_path):
    output = run_example(examples, tmp_path)
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    reference = curvfit.least_squares(x, y, 0, 2)
    assert output.startswith("decay.xy: 12 points (0 left out for X = 0), powers X^0..X^2\n")
    assert "search: 66 iterations, came_back, mean deviation 9.004259" in output
    for coefficient in reference.coefficients:
        assert f"{coefficient:.17g}" in output
    assert output.endswith("matplotlib is not installed: no picture\n")


def test_example_draws_points_and_both_curves(examples, tmp_path):
    fake = tmp_path / "fake"
    (fake / "matplotlib").mkdir(parents=True)
    (fake / "matplotlib" / "__init__.py").write_text("def use(backend): pass\n")
    (fake / "matplotlib" / "pyplot.py").write_text(FAKE_PYPLOT)
    output = run_example(examples, tmp_path, str(fake))
    assert output.endswith("picture: decay_fit.png\n")
    drawn = json.loads((tmp_path / "decay_fit.png").read_text())
    assert [label for label, _, _ in drawn] == ["given", "curvfit's search", "least squares"]
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    assert drawn[0][1:] == [x.tolist(), y.tolist()]
    fit = curvfit.fit(x, y, 0, 2)
    # The search's curve at X = 1 is its fitted value there.
    assert abs(drawn[1][2][0] - fit.fitted_values[0]) < 1e-9
