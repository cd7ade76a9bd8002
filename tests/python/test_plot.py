# SPDX-License-Identifier: MIT
# plot_svg() draws what curvfit-plot draws: the same SVG bytes for the same report, options
# and data file.
import shutil
import subprocess

import pytest

import curvfit

REPORTS = ["line.report", "quadratic.report", "inverse.report", "decay.report"]
# (plot_svg's keywords, curvfit-plot's options): the texts as a user gives them, markup and
# all, and the data file in place of the report's 7 digits.
OPTIONS = [
    ({}, []),
    ({"title": "Decay of <sample> & \"B\"", "xlabel": "time / s", "ylabel": "counts ≥ 0"},
     ["--title", "Decay of <sample> & \"B\"", "--xlabel", "time / s", "--ylabel", "counts ≥ 0"]),
    ({"data_file": "DATA"}, ["--data", "DATA"]),
    ({"data_file": "DATA", "ylabel": "Y'"}, ["--data", "DATA", "--ylabel", "Y'"]),
]


def curvfit_plot(plot_binary, folder, report, options):
    done = subprocess.run([str(plot_binary), *options, report, "picture.svg"], cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    assert done.returncode == 0, done.stderr
    return (folder / "picture.svg").read_bytes()


@pytest.mark.parametrize("name", REPORTS)
@pytest.mark.parametrize("keywords, options", OPTIONS)
def test_picture_equals_curvfit_plot(name, keywords, options, plot_binary, examples, tmp_path):
    data = name.replace(".report", ".xy")
    shutil.copy(examples / name, tmp_path)
    shutil.copy(examples / data, tmp_path)
    options = [data if o == "DATA" else o for o in options]
    keywords = {k: tmp_path / data if v == "DATA" else v for k, v in keywords.items()}
    expected = curvfit_plot(plot_binary, tmp_path, name, options)
    report = (tmp_path / name).read_bytes()
    svg = curvfit.plot_svg(report, report_name=name, **keywords)
    assert svg.encode() == expected


def test_picture_of_a_fit(examples):
    x, y, _ = curvfit.read_data(examples / "decay.xy")
    report = curvfit.fit(x, y, 0, 2).report("decay.xy")
    assert report == (examples / "decay.report").read_bytes()
    assert curvfit.plot_svg(report, report_name="decay.report").encode() == \
        (examples / "decay.svg").read_bytes()


def test_refusals_of_the_picture(examples, tmp_path):
    report = (examples / "line.report").read_bytes()
    with pytest.raises(curvfit.Refused, match=r"^r: line 1: expected the results line "):
        curvfit.plot_svg(b"not a report", report_name="r")
    with pytest.raises(curvfit.Refused, match=r"^Cannot open data file "):
        curvfit.plot_svg(report, data_file=tmp_path / "missing.xy")
    # Data that are not the report's.
    with pytest.raises(curvfit.Refused):
        curvfit.plot_svg(report, data_file=examples / "decay.xy")
    with pytest.raises(TypeError, match="^title must be a str or None$"):
        curvfit.plot_svg(report, title=b"bytes")
    with pytest.raises(TypeError, match="^report must be bytes or str, not int$"):
        curvfit.plot_svg(5)
    assert curvfit.plot_svg(bytearray(report)) == curvfit.plot_svg(report.decode())
