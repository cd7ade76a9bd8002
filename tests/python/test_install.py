# SPDX-License-Identifier: MIT
# cmake --install puts the package where Debian's Python finds modules under the prefix,
# lib/python3/dist-packages, and the installed package imports and fits on its own.
import os
import subprocess
import sys
from pathlib import Path

import pytest


def test_installed_package_imports_and_fits(examples, tmp_path):
    build = os.environ.get("CURVFIT_BUILD_DIR")
    cmake = os.environ.get("CMAKE_COMMAND")
    if not build or not cmake:
        pytest.fail("CURVFIT_BUILD_DIR and CMAKE_COMMAND are set by CTest")
    prefix = tmp_path / "prefix"
    subprocess.run([cmake, "--install", build, "--prefix", str(prefix), "--component", "python"],
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    package = prefix / "lib" / "python3" / "dist-packages" / "curvfit"
    names = sorted(p.name for p in package.iterdir())
    assert names[:3] == ["__init__.py", "__init__.pyi", "_curvfit" + names[2][len("_curvfit"):]]
    assert names[2].endswith(".so") and names[3:] == ["_plot.py", "py.typed"]
    script = ("import curvfit, sys\n"
              "x, y, _ = curvfit.read_data(sys.argv[1])\n"
              "sys.stdout.buffer.write(curvfit.fit(x, y, 0, 1).report('line.xy'))\n")
    done = subprocess.run([sys.executable, "-c", script, str(examples / "line.xy")],
                          env={**os.environ, "PYTHONPATH": str(package.parent)}, cwd=tmp_path,
                          stdout=subprocess.PIPE, timeout=60, check=True)
    assert done.stdout == (examples / "line.report").read_bytes()
    # Nothing of the programs' components comes with the module's, only its package's
    # copyright and changelog.
    assert sorted(p.name for p in prefix.iterdir()) == ["lib", "share"]
    assert [p.name for p in (prefix / "share").iterdir()] == ["doc"]
    assert [p.name for p in (prefix / "share" / "doc").iterdir()] == ["python3-curvfit"]
