"""Builds the extension module with the repository's CMake project (the
folder above this one): target velderan_python, for the interpreter that
runs this build, then puts the module and its stubs into the wheel."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def refuse_an_interpreter_that_cannot_build():
    """Stops at once, in one line, when pip could not make a wheel with this
    interpreter without downloading (setuptools before 70.1 needs the wheel
    package for bdist_wheel): a python3 of pyenv or the like, not Debian's."""
    try:
        import wheel  # noqa: F401
        return
    except ImportError:
        pass
    import setuptools

    version = tuple(int(part) for part in setuptools.__version__.split(".")[:2] if part.isdigit())
    if version >= (70, 1):
        return
    sys.exit("velderan: " + sys.executable + " cannot build the module offline (no wheel package, setuptools "
             + setuptools.__version__ + " < 70.1): use /usr/bin/python3, the distribution's, which has "
             "python3-wheel and python3-pybind11, or install wheel into this interpreter")


refuse_an_interpreter_that_cannot_build()


def say(line):
    """A line of the build's progress. pip shows the build's output, this and
    CMake's, as it comes with -v (pip install -v), and hides it otherwise."""
    print("velderan: " + line, flush=True)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("VELDERAN_JOBS", "2")
        say("configuring the CMake project in " + str(ROOT) + " for " + sys.executable)
        subprocess.run(
            [
                "cmake", "-S", str(ROOT), "-B", str(build),
                "-DCMAKE_BUILD_TYPE=Release",
                "-DVELDERAN_BUILD_TESTS=OFF",
                "-DVELDERAN_BUILD_BENCHMARKS=OFF",
                "-DVELDERAN_PYTHON=" + sys.executable,
            ],
            check=True,
        )
        say("building the module with " + jobs + " jobs (VELDERAN_JOBS sets them); a few minutes on one core")
        subprocess.run(["cmake", "--build", str(build), "--target", "velderan_python", "-j", jobs], check=True)
        built = build / "python" / target.name
        if not built.exists():
            raise RuntimeError("CMake did not build " + str(built) + " (is python3-pybind11 installed?)")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        shutil.copyfile(HERE / "velderan.pyi", target.parent / "velderan.pyi")
        say("built " + target.name)


setup(ext_modules=[Extension("velderan", sources=[])], cmdclass={"build_ext": CMakeBuild})
