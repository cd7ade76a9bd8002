# SPDX-License-Identifier: MIT
"""curvfit: fit a sum of integer powers of X, from X^-2 to X^5, to (X, Y) pairs

The same search, the same report bytes and the same figures as the programs curvfit,
curvfit-scan and curvfit-plot, from Python:

    x, y, left_out = curvfit.read_data("decay.xy")   # curvfit's own reader
    x, y, sigma, left_out = curvfit.read_data("lab.csv", columns="time,signal,error")
    fit = curvfit.fit(x, y, 0, 2)                    # curvfit 0 2 decay.xy decay.report
    fit.coefficients, fit.mean_deviation, fit.outcome
    open("decay.report", "wb").write(fit.report("decay.xy"))
    reference = curvfit.least_squares(x, y, 0, 2)    # the yardstick, with standard errors
    reference.predict([1.5, 2.5])                    # the model at new X
    reference.predict([1.5, 2.5], interval="confidence")  # (value, lower, upper), 95%

Anything curvfit would refuse raises curvfit.Refused (a ValueError) with the program's
message; what curvfit reads without a word, read_data warns of with a curvfit.DataWarning.
The search and the scan release the interpreter's lock, so threads fit in parallel.
"""
# The extension module _curvfit does the work; this file gives its functions their public
# names, signatures a notebook shows, and their help texts.
import typing as _typing
import warnings as _warnings

from curvfit import _curvfit, _plot
from curvfit._curvfit import Fit, LeastSquares, Refused, __version__

__all__ = [
    "DataWarning",
    "Fit",
    "Interval",
    "LeastSquares",
    "Refused",
    "ScanRow",
    "fit",
    "least_squares",
    "plot_svg",
    "read_data",
    "scan",
]


class DataWarning(UserWarning):
    """What read_data() reads without refusing it but warns of, as curvfit-scan and
    curvfit-plot warn of it: a token that is no number (a header), one that holds a comma (a
    CSV read as pairs), a line of an odd count of numbers, and the points left out for an X
    practically zero. The message is the companions' text, such as 'data.csv, line 1: "x,y"
    holds a comma, ...'."""


def _warn(texts):
    for text in texts:
        # The caller of read_data() is where the warning points.
        _warnings.warn(text, DataWarning, stacklevel=3)


def read_data(path, *, columns=None, delimiter=None):
    """Reads a data file as curvfit reads it, and returns (x, y, left_out).

    X Y pairs separated by blanks, tabs or line ends, carriage returns ignored, a Ctrl-Z ending
    the data, a UTF-8 byte order mark skipped, a token that is no number read as 0. Pairs whose
    X is practically zero (at most 1e-150 in magnitude) are left out, because X^-1 and X^-2
    would divide by them. Every point is read, however many: least_squares takes them all,
    fit (the search) at most 100. What curvfit reads without a word is warned of with a
    curvfit.DataWarning, as curvfit-scan and curvfit-plot warn of it: the first token that is
    no number (one holding a comma names the fix, columns="1,2"), or else the first line of an
    odd count of numbers; and the pairs left out.

    With columns, a delimited lab file is read instead, and (x, y, sigma, left_out) returned:
    columns is "X,Y" or "X,Y,SIGMA", each a column number counting from 1 or a name its header
    line gives ("1,2", "time,signal", "1,2,4"). Fields are separated by the delimiter the first
    line with data shows (a tab, else a semicolon, else a comma, else blanks), or by the one
    given: delimiter ',', ';', '\t' or ' ' (runs of blanks and tabs). A # outside double quotes
    starts a comment; blank lines and lines of empty fields are skipped; a field in double
    quotes may hold the delimiter ("" is one quote). The first line with data is a header when
    a column is chosen by name or when a chosen field of it is no number. Numbers have the same
    syntax and conversion as curvfit's pairs; any number of rows is read. sigma is a float64
    array of the standard deviations, each positive, or None when SIGMA is not chosen.

    path: str, bytes or os.PathLike, named in messages as given.

    Returns x and y, float64 arrays of the points kept, in file order, and left_out, the number
    of pairs (or rows) left out for X practically zero.

    Raises curvfit.Refused with curvfit's message: 'Cannot open data file NAME', 'Cannot read
    data file NAME', 'Data file NAME ends with an X value that has no Y value', 'No data
    points in data file NAME'; with columns also
    'NAME, line 4 holds 2 columns: there is no column 3', 'NAME, line 1: the header names no
    column "signal"', 'NAME, line 5, column 2: "1.2.3" is not a number', 'NAME, line 5,
    column 2 is empty', 'NAME, line 7, column 3: "0" is no SIGMA: a standard deviation is
    positive'. ValueError 'embedded null byte' for a path holding a NUL, as open() raises, and
    ValueError or TypeError for columns or a delimiter not of these forms.
    """
    if columns is None:
        if delimiter is not None:
            raise TypeError("delimiter is given with columns: curvfit's pairs have their own")
        x, y, left_out, texts = _curvfit._read_data(path)
        _warn(texts)
        return x, y, left_out
    x, y, sigma, left_out, texts = _curvfit._read_columns(path, columns, delimiter)
    _warn(texts)
    return x, y, sigma, left_out


def fit(x, y, min_index=None, max_index=None, *, data_file_name=None):
    """Fits y = a*X^m + b*X^(m+1) + ... by curvfit's search, and returns a curvfit.Fit.

    The powers run from m = min(min_index, max_index) up to n = max(min_index, max_index),
    exactly as 'curvfit min_index max_index DATA REPORT' does: the same derivative-free simplex
    search from the vertices (0, 0, ...), (1, 0, ...), (1, 1, 0, ...), ..., the same stop test
    (the best vertex's mean deviation, the absolute value of the mean signed difference between
    fitted and given Y, below 1% of the Y range), the same limits (1,000,000 iterations, or a
    return to an earlier simplex), the same bits.

    x, y: sequences or one-dimensional numpy arrays of real numbers (read as float64), as many
    X as Y, 1 to 100 points, every one finite, no X practically zero (read_data leaves those
    out). min_index, max_index: whole numbers from -2 to 5, both of them, or neither for all
    eight powers X^-2..X^5. One alone is a TypeError: fit(x, y, 2) could mean X^2..X^5 or X^2
    alone, so write fit(x, y, 2, 5) or fit(x, y, 2, 2). data_file_name: the name
    curvfit.Refused messages and Fit.report() give (default 'data').

    The Fit holds powers, coefficients (X^m first), mean_deviation, rms_difference,
    iterations, outcome ('fits', 'came_back' or 'iteration_cap'), fitted_values, predict(x)
    and report().

    Because signed differences cancel, a fit can pass the test while single points are far
    off: look at rms_difference or fitted_values - y, or compare with least_squares().

    Raises curvfit.Refused with curvfit's message: 'X^I limits are  5 >= I >= -2  I must be
    an integer', 'No data points in data file NAME', 'All Y values in data file NAME are
    equal', 'Values in data file NAME are too large to fit'; ValueError for a NaN or an
    infinity, x and y of different lengths, more than 100 points, an X practically zero or
    a data_file_name holding a NUL ('embedded null byte'); TypeError for values that are no
    real numbers and for one index without the other.
    """
    return _curvfit._fit(x, y, min_index, max_index, data_file_name)


def least_squares(x, y, min_index=None, max_index=None, *, sigma=None, absolute_sigma=False):
    """The least-squares fit of the powers min_index..max_index, a curvfit.LeastSquares.

    The powers in either order, as curvfit-scan and curvfit-plot compute the fit, the yardstick
    for the search's own: Householder QR with column pivoting on the powers scaled by powers of
    two, refined with residuals in double-double to the true minimum, the same bits on every
    platform.

    x, y, min_index, max_index: as for fit(), with the same checks: both indices or neither
    (all eight powers); any number of points, not only the search's 100.

    sigma: the standard deviation of each Y (as many as the points, each finite and above 0):
    the fit then minimises sum(((y - model) / sigma)**2), and rms, residual_sd and r_squared
    are the weighted figures. The covariance and standard errors are scaled by the reduced
    chi-square, so that only the sigmas' ratios matter, unless absolute_sigma=True says they
    are the standard deviations as they stand (scipy.optimize.curve_fit's convention; without
    sigma, absolute_sigma=True takes every sigma as 1).

    The LeastSquares holds coefficients (X^m first), standard_errors, covariance, residual_sd,
    rms, r_squared and r_squared_kind ('centred' with X^0 among the powers, else 'uncentred'),
    rank, condition and warnings, the figures of 'curvfit-scan --json', leverages (the hat
    matrix's diagonal), weighted and absolute_sigma, the points x, y and sigma, and predict(x),
    with interval='confidence' or 'prediction' the bounds about the curve.
    """
    return _curvfit._least_squares(x, y, min_index, max_index, sigma, bool(absolute_sigma))


class Interval(_typing.NamedTuple):
    """What LeastSquares.predict(x, interval=...) returns: the model's value at each X and the
    lower and upper bounds of the interval about it, each a float64 array of x's shape (a
    numpy.float64 for a single number)."""

    value: _typing.Any
    lower: _typing.Any
    upper: _typing.Any


class ScanRow(_typing.NamedTuple):
    """One power range of curvfit.scan(): a row of curvfit-scan's table, its fields in the
    order of 'curvfit-scan --csv', None where a figure does not exist, and the range's
    least-squares fit (None for a refused range)."""

    min_index: int
    max_index: int
    terms: int
    outcome: str
    iterations: _typing.Optional[int]
    deviation_share: _typing.Optional[float]
    rms_difference: _typing.Optional[float]
    largest_difference: _typing.Optional[float]
    least_squares_rms: _typing.Optional[float]
    least_squares: _typing.Optional[LeastSquares]
    aicc: _typing.Optional[float]
    bic: _typing.Optional[float]
    adjusted_r_squared: _typing.Optional[float]
    loo_rms: _typing.Optional[float]


def scan(x, y, threads=None, *, powers=None, rank="aicc", data_file_name=None, sigma=None,
         absolute_sigma=False):
    """Searches every power range as curvfit-scan does, and returns its rows, best first.

    Every range MIN..MAX (-2 <= MIN <= MAX <= 5) is searched exactly as
    'curvfit MIN MAX DATA REPORT' would search it, and fitted by least squares. The rows come
    best first as 'curvfit-scan --rank RANK' ranks them: by default (rank='aicc') by the AICc
    of each range's least-squares fit, lowest first, 'bic' by its BIC, 'loo' by its
    leave-one-out RMS (ties to fewer terms; ranges with as many terms as points or more, then
    the refused ones, last); 'search' by the search: ranges that fit within 1% of the Y range,
    then those that do not, then the refused ones, within each by the RMS difference, then
    fewer terms, then the lower MIN.

    x, y: as for fit(). threads: at most this many searches at a time (None: one per
    processor, no more than the work is worth, as curvfit-scan takes them); the rows are the
    same for every count. powers: (lo, hi) to scan only the
    ranges within lo..hi. rank: 'aicc', 'bic', 'loo' or 'search'. data_file_name: the name a
    refusal gives (default 'data'). sigma, absolute_sigma: each Y's standard deviation, for
    the least-squares fits and their scores, as least_squares() takes them and as
    'curvfit-scan --columns X,Y,SIGMA [--absolute-sigma]' does (the search weighs every point
    alike).

    Each row is a curvfit.ScanRow, a named tuple of the scan's fields in the order of
    'curvfit-scan --csv': min_index, max_index, terms, outcome (the table's words),
    iterations, deviation_share (the mean deviation / the Y range: below 0.01 it fits),
    rms_difference and largest_difference (of given Y - fitted Y), least_squares_rms (of the
    least-squares fit of the same powers, in Y's units: weighted, the RMS of its differences
    Y - model, beside the search's), then least_squares, that fit's
    curvfit.LeastSquares, then its scores aicc, bic, adjusted_r_squared and loo_rms (the
    CSV's least_squares_aicc .. least_squares_loo_rms); None where a figure does not exist (a
    refused range has neither iterations nor figures nor scores; AICc needs two points more
    than its parameters).

    Raises ValueError for a rank not named above, curvfit.Refused with curvfit's message when
    every range is refused (all Y equal, values too large), and the errors of fit() for the
    points.
    """
    rows = _curvfit._scan(x, y, threads, powers, rank, data_file_name, sigma,
                          bool(absolute_sigma))
    return [ScanRow._make(row) for row in rows]


def plot_svg(report, *, report_name="report", title=None, xlabel=None, ylabel=None,
             data_file=None):
    """Draws a report as curvfit-plot draws it, and returns the SVG document as a str.

    The given points, the fitted values, the model curve from the report's coefficients, the
    least-squares curve for the same powers, a panel of the differences and the figures of both
    fits, as one self-contained SVG document; the same text as
    'curvfit-plot [--title T] [--xlabel X] [--ylabel Y] [--data DATA] REPORT'.

    report: the report's bytes (Fit.report() or a file curvfit wrote); str is taken as UTF-8.
    report_name: the name messages give for it. title, xlabel, ylabel: texts in place of the
    picture's own ('curvfit fit of NAME', 'X', 'Y'), escaped as the file name is. data_file:
    the data file the report was made from (str, bytes or os.PathLike), read with curvfit's
    reader: every figure then comes from its full-precision values instead of the report's 7
    digits, and it must match the report.

    Raises curvfit.Refused with curvfit-plot's message ('NAME:LINE: ...') when the text is not
    a report in curvfit's layout, with curvfit's reader's message when the data file is
    refused, and with curvfit-plot's message when the data do not match the report; ValueError
    'embedded null byte' for a report_name or data_file holding a NUL, as open() raises, and
    ValueError naming the argument for a report, title, xlabel or ylabel str that UTF-8 cannot
    encode (one holding a lone surrogate).
    """
    return _curvfit._plot_svg(report, report_name, title, xlabel, ylabel, data_file)


def _methods_of(record):
    """Makes the functions of the class it decorates methods of the extension's class record,
    under their own names, as help() and tracebacks then show them."""

    def define(methods):
        for name, function in vars(methods).items():
            if callable(function) and not name.startswith("_"):
                function.__qualname__ = f"{record.__name__}.{name}"
                setattr(record, name, function)
        return methods

    return define


@_methods_of(Fit)
class _FitMethods:
    def report(self, data_file_name=None):
        """The report exactly as curvfit writes it for this fit, as bytes.

        MS-DOS text (CR LF, none after the last row), every number with 7 significant digits.
        data_file_name (str, bytes or os.PathLike) stands in its first line as curvfit writes
        the name typed on its command line; None takes the name given to fit(), 'data' if none.
        """
        return self._report(data_file_name)

    def predict(self, x, *, interval=None):
        """The search's model at x: the sum of the coefficients times their powers of x.

        Computed as curvfit computes its fitted values, each power exactly rounded and the
        terms added from the highest power down: predict(fit.x) is fit.fitted_values, bit for
        bit.

        x: a number, a sequence (nested or not) or a numpy array of real numbers, read as
        float64. Returns a float64 array of x's shape, or a numpy.float64 for a single number,
        as numpy's functions do. Every X has a value: a NaN gives a NaN, and X = 0 with a
        negative power an infinity or a NaN, as the arithmetic gives them. TypeError for values
        that are no real numbers.

        interval: None only. The search minimises no sum of squares, so its coefficients have
        no covariance and its curve no interval: TypeError says so, and least_squares() of the
        same powers gives them.
        """
        if interval is not None:
            raise TypeError(
                "a search's fit has no intervals: its coefficients have no covariance; "
                "least_squares() of the same powers gives them, as "
                "curvfit.least_squares(x, y, min_index, max_index).predict(x, interval=...)")
        return self._predict(x)

    def plot(self, ax=None):
        """Draws the fit on matplotlib axes: the points, the search's curve and, in axes of
        their own beneath sharing X, the residuals y - fitted_values.

        The curve is drawn through every data X as well as 512 samples between the lowest and
        the highest, so every fitted value lies on it; with a negative power it breaks at
        X = 0. ax: the matplotlib Axes to draw on, the residual axes then split off its
        bottom; None for a new figure. Returns (data axes, residual axes). matplotlib is
        imported only here: ImportError says so where it is missing.
        """
        return _plot.plot_search(self, ax)


@_methods_of(LeastSquares)
class _LeastSquaresMethods:
    def predict(self, x, *, interval=None, level=0.95, sigma=None):
        """The least-squares model at x: the sum of the coefficients times their powers of x,
        and with interval, the bounds of a confidence or prediction interval about it.

        Computed as Fit.predict() computes the search's model, each power exactly rounded and
        the terms added from the highest power down, so that the two compare bit for bit.

        x: a number, a sequence (nested or not) or a numpy array of real numbers, read as
        float64. Returns a float64 array of x's shape, or a numpy.float64 for a single number,
        as numpy's functions do. Every X has a value: a NaN gives a NaN, and X = 0 with a
        negative power an infinity or a NaN, as the arithmetic gives them. TypeError for values
        that are no real numbers.

        interval: None for the values alone; 'confidence' for where the true curve lies,
        value -/+ t sqrt(r C r^T), or 'prediction' for where a new measurement at X lies,
        value -/+ t sqrt(s^2 + r C r^T); r is the row of powers of X, C the covariance and t
        Student's t quantile at (1 + level) / 2 with n - rank degrees of freedom (Boost.Math's).
        Returns then a curvfit.Interval (value, lower, upper), each of x's shape. The bounds
        are NaN where s is undefined (no more points than the rank). A power left out as
        dependent has its coefficient held at 0 and adds no uncertainty. level: the share of
        the interval, strictly between 0 and 1 (0.95 for 95%), given only with interval.

        A weighted fit's s^2 is its reduced chi-square: its prediction interval needs sigma,
        the standard deviation of a new measurement at each X (a number, or an array of x's
        shape), and a new measurement then scatters by s^2 sigma^2; with absolute sigmas by
        sigma^2, and t is the normal distribution's quantile, the scale being known. A fit of
        absolute_sigma=True without sigmas took every sigma as 1, and so does its prediction
        unless sigma is given.

        ValueError for another interval word, a level outside (0, 1), a weighted fit's
        prediction interval without sigma, or a sigma of another shape or not a finite number
        above 0; TypeError for a level that is no real number, a level or sigma given without
        interval, and a sigma where it has no use (an unweighted fit, a confidence interval).
        """
        if interval is None:
            if level != 0.95:
                raise TypeError("level is given without interval: the values alone have none")
            if sigma is not None:
                raise TypeError("sigma is given without interval: the values alone need none")
            return self._predict(x)
        return Interval._make(self._interval(x, interval, level, sigma))

    def plot(self, ax=None, *, interval="confidence", level=0.95):
        """Draws the fit on matplotlib axes: the points, the least-squares curve with its band
        and, in axes of their own beneath sharing X, the residuals; a weighted fit's sigmas as
        error bars on both.

        The curve is drawn through every data X as well as 512 samples between the lowest and
        the highest, so every fitted value lies on it; with a negative power it breaks at
        X = 0. The band is predict(interval=interval, level=level) at the same X: the 95%
        confidence band unless asked otherwise, none for interval None. ax: the matplotlib
        Axes to draw on, the residual axes then split off its bottom; None for a new figure.
        Returns (data axes, residual axes). matplotlib is imported only here: ImportError says
        so where it is missing; the errors of predict() for interval and level, before
        anything is drawn.
        """
        return _plot.plot_least_squares(self, ax, interval, level)


# The extension's records belong to the package, as help() and tracebacks show them.
for _record in (Fit, LeastSquares, Refused):
    _record.__module__ = "curvfit"
del _record
