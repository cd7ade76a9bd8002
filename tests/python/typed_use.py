# SPDX-License-Identifier: MIT
# A small script as a user writes it: test_types.py has mypy --strict check it against the
# package's type stub, and runs it.
import sys

import numpy
import numpy.typing

import curvfit


def main(data_file: str) -> int:
    x, y, left_out = curvfit.read_data(data_file)
    column_x, column_y, sigma, rows_left_out = curvfit.read_data(data_file, columns="1,2",
                                                                  delimiter=" ")
    no_sigma: bool = sigma is None
    warning_class: type = curvfit.DataWarning
    fit = curvfit.fit(x, y, 0, 2, data_file_name=data_file)
    coefficients: numpy.typing.NDArray[numpy.float64] = fit.coefficients
    report: bytes = fit.report()
    reference = curvfit.least_squares(x, y, 0, 2)
    curve: numpy.typing.NDArray[numpy.float64] = reference.predict(numpy.linspace(1.0, 2.0, 5))
    at_two: float = fit.predict(2.0)
    band: curvfit.Interval = reference.predict(numpy.linspace(1.0, 2.0, 5), interval="confidence",
                                               level=0.9)
    covariance: numpy.typing.NDArray[numpy.float64] = reference.covariance
    everything = curvfit.least_squares(x, y)
    rows = curvfit.scan(list(x), y.tolist(), threads=2, powers=(0, 3))
    best: curvfit.ScanRow = rows[0]
    svg: str = curvfit.plot_svg(report, report_name="fit.report")
    try:
        curvfit.fit([1.0, 2.0], [3, 3])
    except curvfit.Refused as refused:
        print(refused)
    print(left_out, fit.outcome, fit.iterations, coefficients, reference.coefficients,
          best.min_index, best.rms_difference, len(svg) > 0, curve, at_two,
          fit.rms_difference, everything.rank, len(column_x) == len(column_y), no_sigma,
          rows_left_out, issubclass(warning_class, UserWarning), band.upper - band.lower,
          covariance.shape)
    return 0 if fit.outcome == "fits" else 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
