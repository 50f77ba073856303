"""Checks python/velderan.pyi against the built module with mypy's stubtest:
every name, signature and property of the stubs must be the module's, and
the module may have nothing the stubs leave out. What pybind11 alone makes
differ is in python/stubtest_allowlist.txt.

    stubtest_check.py MODULE_DIR     MODULE_DIR: the folder of the built module

Exits 77 (skipped) with the reason when mypy is not installed.
"""

import os
import subprocess
import sys
import tempfile

PYTHON = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

try:
    import mypy.stubtest  # noqa: F401
except ImportError:
    print("skipped: mypy's stubtest is not installed (apt-get install mypy)")
    sys.exit(77)


def main():
    module_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as cache:
        environment = dict(os.environ, PYTHONPATH=module_dir, MYPYPATH=PYTHON, MYPY_CACHE_DIR=cache,
                           PYTHONDONTWRITEBYTECODE="1")
        command = [sys.executable, "-m", "mypy.stubtest", "velderan",
                   "--allowlist", os.path.join(PYTHON, "stubtest_allowlist.txt")]
        return subprocess.run(command, env=environment, cwd=cache).returncode


if __name__ == "__main__":
    sys.exit(main())
