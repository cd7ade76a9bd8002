# SPDX-License-Identifier: MIT
# The type stub: mypy --strict accepts a script using every function, refuses a wrong use, and
# the stub names exactly the package's public names and attributes.
import ast
import os
import subprocess
import sys
from pathlib import Path

import pytest

import curvfit

HERE = Path(__file__).parent
PACKAGE = Path(curvfit.__file__).parent


def mypy(tmp_path, script):
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                           "--cache-dir", str(tmp_path / "cache"), str(script)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240,
                          env={**os.environ, "MYPYPATH": str(PACKAGE.parent)})
    return done.returncode, done.stdout.decode()


@pytest.fixture(scope="module")
def have_mypy():
    if subprocess.run([sys.executable, "-m", "mypy", "--version"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        pytest.skip("mypy is not installed for this Python")


def test_strict_mypy_accepts_a_users_script(have_mypy, tmp_path, examples):
    status, output = mypy(tmp_path, HERE / "typed_use.py")
    assert status == 0, output
    done = subprocess.run([sys.executable, str(HERE / "typed_use.py"), str(examples / "decay.xy")],
                          stdout=subprocess.PIPE, timeout=60)
    assert done.returncode == 2 and b"All Y values in data file data are equal" in done.stdout


# (line of a script, what mypy --strict says of it): uses the stub refuses, one index alone
# among them.
WRONG_USES = [
    ("text: str = curvfit.fit([1.0], [2.0]).report()",
     'expression has type "bytes", variable has type "str"'),
    ("curvfit.fit('12', [1.0], 0.5, 1)",
     'No overload variant of "fit" matches argument types "str", '),
    ("curvfit.fit([1.0], [2.0], 2)", 'No overload variant of "fit" matches argument types'),
    ("curvfit.least_squares([1.0], [2.0], max_index=3)",
     'No overload variant of "least_squares" matches argument types'),
    ("value: float = curvfit.least_squares([1.0], [2.0]).predict([1.0, 2.0])",
     'expression has type "ndarray[Any, dtype[floating[_64Bit]]]", variable has type "float"'),
    ("curvfit.fit([1.0], [2.0]).predict('1')",
     'Argument 1 to "predict" of "Fit" has incompatible type "str"'),
    ("curvfit.fit([1.0], [2.0]).predict([1.0], interval='confidence')",
     'No overload variant of "predict" of "Fit" matches argument types'),
    ("curvfit.least_squares([1.0], [2.0]).predict([1.0], interval='band')",
     'No overload variant of "predict" of "LeastSquares" matches argument types'),
]


def test_strict_mypy_refuses_a_wrong_use(have_mypy, tmp_path):
    script = tmp_path / "wrong.py"
    script.write_text("import curvfit\n" + "".join(f"{line}\n" for line, _ in WRONG_USES))
    status, output = mypy(tmp_path, script)
    assert status == 1
    errors = {}
    for line in output.splitlines():
        place, _, message = line.partition(" error: ")
        errors.setdefault(place.rpartition("wrong.py:")[2], []).append(message)
    for number, (_, said) in enumerate(WRONG_USES, start=2):
        assert any(said in message for message in errors.get(f"{number}:", [])), output


def public_names(tree):
    names = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef) and not node.name.startswith("_"):
            names[node.name] = {item.name if isinstance(item, ast.FunctionDef) else item.target.id
                                for item in node.body
                                if isinstance(item, (ast.FunctionDef, ast.AnnAssign))}
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = set()
    return names


def test_stub_names_what_the_package_holds():
    stub = public_names(ast.parse((PACKAGE / "__init__.pyi").read_text()))
    assert sorted(stub) == sorted(curvfit.__all__)
    for name, attributes in stub.items():
        runtime = getattr(curvfit, name)
        for attribute in attributes:
            assert hasattr(runtime, attribute), f"{name}.{attribute}"
        if isinstance(runtime, type) and not issubclass(runtime, BaseException):
            documented = {a for a in dir(runtime) if not a.startswith("_")}
            if hasattr(runtime, "_fields"):
                documented = set(runtime._fields)
            assert documented == attributes, name
    assert (PACKAGE / "py.typed").exists()


def test_version_is_the_projects():
    assert curvfit.__version__ == os.environ["CURVFIT_VERSION"]


def test_everything_has_a_docstring():
    for name in curvfit.__all__:
        item = getattr(curvfit, name)
        assert item.__doc__ and len(item.__doc__) > 40, name
        if isinstance(item, type) and not issubclass(item, BaseException):
            for attribute in dir(item):
                if not attribute.startswith("_"):
                    assert getattr(item, attribute).__doc__, f"{name}.{attribute}"
    assert "exactly as 'curvfit min_index max_index DATA REPORT' does" in curvfit.fit.__doc__
