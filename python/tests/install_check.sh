#!/usr/bin/env bash
# Installs the module as a user would, from a copy of this repository's
# files, into a fresh virtual environment that sees Debian's packages
# (--system-site-packages), offline, with the build's progress shown (-v),
# then imports it and plays a fight.
#
#   install_check.sh SOURCE_DIR PYTHON
#
# Exit status 77 (a skip) when the interpreter cannot make a virtual
# environment (python3-venv missing).
set -euo pipefail
source_dir=$1
python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$python" -m venv --system-site-packages "$work/venv" >/dev/null 2>&1; then
  echo "skipped: $python cannot make a virtual environment (apt-get install python3-venv)"
  exit 77
fi
# The repository's files as a clone would have them (tracked and new, not
# ignored): no build folder comes along.
mkdir "$work/clone"
if git -C "$source_dir" rev-parse >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar --ignore-failed-read -cf - 2>/dev/null) |
    tar -xf - -C "$work/clone"
else
  cp -r "$source_dir/." "$work/clone"
  rm -rf "$work/clone"/build*
fi

cd "$work/clone"
# The documented command, -v included: pip then shows the build's progress,
# setup.py's lines and CMake's, as they come.
if ! PIP_NO_INDEX=1 "$work/venv/bin/python" -m pip install -v --no-build-isolation --no-deps ./python >"$work/pip.log" 2>&1; then
  tail -n 60 "$work/pip.log"
  exit 1
fi
for progress in "velderan: configuring the CMake project" "velderan: building the module with" \
                "Built target velderan_python" "velderan: built velderan"; do
  grep -q -F "$progress" "$work/pip.log" || { echo "pip -v did not show: $progress"; tail -n 60 "$work/pip.log"; exit 1; }
done
cd "$work"
"$work/venv/bin/python" - <<'PYTHON'
import pathlib
import velderan

assert pathlib.Path(velderan.__file__).parent.joinpath("velderan.pyi").exists(), "stubs not installed"
settings = velderan.Settings(max_rounds=3, max_cycles=2000)
imp = velderan.Warrior.from_source("mov.i 0, 1\n", settings, name="Imp")
sitter = velderan.Warrior.from_source("jmp.a 0\n", settings, name="Sitter")
pairing = velderan.fight([imp, sitter], seed=1)
assert [side.name for side in pairing.sides] == ["Imp", "Sitter"]
print("installed", velderan.__version__, "at", velderan.__file__)
PYTHON
