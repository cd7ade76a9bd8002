# SPDX-License-Identifier: MIT
# The curvfit package: the extension module's functions and records under their public names.
from typing import NamedTuple, Optional

from curvfit import _curvfit
from curvfit._curvfit import (
    Fit,
    LeastSquares,
    Refused,
    __doc__,
    __version__,
    fit,
    least_squares,
    plot_svg,
    read_data,
)

__all__ = [
    "Fit",
    "LeastSquares",
    "Refused",
    "ScanRow",
    "fit",
    "least_squares",
    "plot_svg",
    "read_data",
    "scan",
]


class ScanRow(NamedTuple):
    """One power range of curvfit.scan(): a row of curvfit-scan's table, its fields in the
    order of 'curvfit-scan --csv', None where a figure does not exist, and the range's
    least-squares fit (None for a refused range)."""

    min_index: int
    max_index: int
    terms: int
    outcome: str
    iterations: Optional[int]
    deviation_share: Optional[float]
    rms_difference: Optional[float]
    largest_difference: Optional[float]
    least_squares_rms: Optional[float]
    least_squares: Optional[LeastSquares]


def scan(x, y, threads=None, *, powers=None, data_file_name=None):
    return [ScanRow._make(row) for row in
            _curvfit._scan(x, y, threads, powers=powers, data_file_name=data_file_name)]


scan.__doc__ = _curvfit._scan.__doc__

# The public names belong to the package, as help() and tracebacks show them.
for _name in __all__:
    try:
        globals()[_name].__module__ = "curvfit"
    except (AttributeError, TypeError):
        pass
del _name
