# SPDX-License-Identifier: MIT
# plot_svg() draws what curvfit-plot draws: the same SVG bytes for the same report.
import shutil
import subprocess

import pytest

import curvfit

REPORTS = ["line.report", "quadratic.report", "inverse.report", "decay.report"]


@pytest.mark.parametrize("name", REPORTS)
def test_picture_equals_curvfit_plot(name, plot_binary, examples, tmp_path):
    shutil.copy(examples / name, tmp_path)
    done = subprocess.run([str(plot_binary), name, "picture.svg"], cwd=tmp_path,
                          stdout=subprocess.PIPE, timeout=60)
    assert done.returncode == 0
    report = (tmp_path / name).read_bytes()
    svg = curvfit.plot_svg(report, report_name=name)
    assert svg.encode() == (tmp_path / "picture.svg").read_bytes()


def test_picture_of_a_fit(examples):
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    report = curvfit.fit(x, y, 0, 2).report("decay.xy")
    assert report == (examples / "decay.report").read_bytes()
    assert curvfit.plot_svg(report, report_name="decay.report").encode() == \
        (examples / "decay.svg").read_bytes()
