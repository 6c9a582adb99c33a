"""The extension korvelin._korvelin, built by the project's CMake (the
metadata are in pyproject.toml). KORVELIN_CMAKE_ARGS adds arguments to the
configure step."""
import os
import pathlib
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

QUELLE = pathlib.Path(__file__).resolve().parent


class CMakeBau(build_ext):
    def build_extension(self, ext):
        ziel = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        bau = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(QUELLE), "-B", str(bau), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DKORVELIN_GUI=OFF",
                        "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON", "-DKORVELIN_PYTHON=ON",
                        f"-DPython_EXECUTABLE={sys.executable}",
                        *shlex.split(os.environ.get("KORVELIN_CMAKE_ARGS", ""))], check=True)
        subprocess.run(["cmake", "--build", str(bau), "--target", "korvelin_python",
                        "-j", os.environ.get("KORVELIN_JOBS", str(os.cpu_count() or 1))], check=True)
        paket = bau / "python" / "modul" / "korvelin"
        ziel.mkdir(parents=True, exist_ok=True)
        for datei in [*paket.glob("_korvelin*.so"), paket / "_version.py"]:
            shutil.copy2(datei, ziel / datei.name)


setup(ext_modules=[Extension("korvelin._korvelin", sources=[])], cmdclass={"build_ext": CMakeBau})
