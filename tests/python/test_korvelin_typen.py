"""The stubs against the module (mypy's stubtest), and mypy over the notebook example."""
import os
import pathlib
import subprocess
import sys

import pytest

import korvelin

QUELLE = pathlib.Path(os.environ["KORVELIN_SOURCE_DIR"])
PAKET = pathlib.Path(korvelin.__file__).parent

pytest.importorskip("mypy")


def mypy(*args):
    umgebung = dict(os.environ, MYPYPATH=str(PAKET.parent))
    return subprocess.run([sys.executable, "-m", *args], capture_output=True, text=True, env=umgebung,
                          cwd=PAKET.parent)


def test_stubs_match_the_module():
    aus = mypy("mypy.stubtest", "korvelin._korvelin", "--allowlist",
               str(QUELLE / "tests" / "python" / "stubtest_erlaubt.txt"))
    assert aus.returncode == 0, aus.stdout + aus.stderr


def test_mypy_finds_the_types():
    assert (PAKET / "py.typed").exists()
    aus = mypy("mypy", "--no-incremental", "--cache-dir", os.devnull, str(QUELLE / "examples" / "notebook.py"))
    assert aus.returncode == 0, aus.stdout + aus.stderr
