# SPDX-License-Identifier: MIT
# Shared fixtures of the module's tests: the real programs to compare with, run on files in
# each test's own scratch folder.
import os
import subprocess
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

import pytest


@dataclass
class Run:
    status: int
    console: bytes  # standard output (curvfit) or standard output and error (companions)
    report: Optional[bytes]  # the report file's bytes, None when none was written


def _program(variable: str) -> Path:
    value = os.environ.get(variable)
    if not value:
        pytest.fail(f"{variable} is not set: run these tests through CTest")
    return Path(value)


@pytest.fixture(scope="session")
def curvfit_binary() -> Path:
    return _program("CURVFIT_BINARY")


@pytest.fixture(scope="session")
def scan_binary() -> Path:
    return _program("CURVFIT_SCAN_BINARY")


@pytest.fixture(scope="session")
def plot_binary() -> Path:
    return _program("CURVFIT_PLOT_BINARY")


@pytest.fixture(scope="session")
def examples() -> Path:
    return _program("CURVFIT_EXAMPLES")


@pytest.fixture(scope="session")
def test_data() -> Path:
    return _program("CURVFIT_TEST_DATA")


def run_curvfit(binary: Path, folder: Path, data_name: str, *indices: int) -> Run:
    """Runs curvfit [min max] DATA REPORT in folder, DATA named as given."""
    report = folder / "out.report"
    if report.exists():
        report.unlink()
    arguments = [str(binary), *[str(i) for i in indices], data_name, str(report)]
    done = subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE, timeout=60)
    return Run(done.returncode, done.stdout, report.read_bytes() if report.exists() else None)


def console_message(console: bytes) -> str:
    """A refusal's message as the module gives it: without the CR LF curvfit ends it with."""
    assert console.endswith(b"\r\n"), console
    return os.fsdecode(console[:-2])
