#!/usr/bin/env python3
"""bench/compare.py against stand-in benches: paired ratios, the order of plays, disagreeing counts.

  compare_test.py SOURCE_DIR
"""
import os
import stat
import subprocess
import sys
import tempfile

SOURCE_DIR = sys.argv[1]
COMPARE = os.path.join(SOURCE_DIR, "bench", "compare.py")

# A stand-in for velderan-bench: prints the total rows of a real one. Its
# rates are `rate` (times `none` under --statistics none), and rise by
# `drift` per play (a machine speeding up): a play counter in a file
# beside it counts the plays of all stand-ins.
STAND_IN = """#!{python}
import os, sys
counter = os.path.join(os.path.dirname(__file__), "plays")
plays = int(open(counter).read()) if os.path.exists(counter) else 0
open(counter, "w").write(str(plays + 1))
with open(os.path.join(os.path.dirname(__file__), "log"), "a") as log:
    log.write("{name} " + " ".join(sys.argv[1:]) + "\\n")
rate = {rate} * ({none} if "none" in sys.argv else 1) * (1 + {drift} * plays)
print("velderan-bench: 20 duels")
print("set                                  instructions   seconds  M instr/s")
print("duels total                              {duels}     0.085      %.1f" % rate)
print("4 warriors total                         1991658     0.016      %.1f" % (rate / 2))
print("total                                    5164594     0.040      %.1f" % rate)
"""


def stand_in(folder, name, rate, none=1.0, drift=0.0, duels=13457534):
    path = os.path.join(folder, name)
    with open(path, "w") as out:
        out.write(STAND_IN.format(python=sys.executable, name=name, rate=rate, none=none, drift=drift, duels=duels))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def compare(*arguments):
    # Pinned to the default processor: the last one this process may use.
    return subprocess.run([sys.executable, COMPARE, *arguments], capture_output=True, text=True)


def row(output, label):
    return next(line for line in output.splitlines() if line.startswith(label))


failures = []


def check(condition, what, output):
    if not condition:
        failures.append(f"{what}\n--- output:\n{output}")


with tempfile.TemporaryDirectory() as folder:
    # A steady machine: NEW at 1.25 times BASE, 1.75 times with --statistics none.
    base = stand_in(folder, "base", 100.0)
    new = stand_in(folder, "new", 125.0, none=1.4)
    done = compare(base, new, "--runs", "3", "--none", "--", "--no-multi")
    out = done.stdout + done.stderr
    check(done.returncode == 0, "steady: status 0", out)
    check(row(done.stdout, "duels total").split()[2:6] == ["100.0", "125.0", "1.25x", "(1.25-1.25)"],
          "steady: duels row", out)
    check("175.0" in row(done.stdout, "duels total") and "1.75x" in row(done.stdout, "duels total"),
          "steady: the scores-only column", out)
    check(row(done.stdout, "4 warriors total").split()[3:6] == ["50.0", "62.5", "1.25x"], "steady: multi row", out)
    log = open(os.path.join(folder, "log")).read().splitlines()
    # Alternating order, the bench's arguments passed through, none after each pair.
    check(log == ["base --no-multi", "new --no-multi", "new --no-multi --statistics none",
                  "new --no-multi", "base --no-multi", "new --no-multi --statistics none",
                  "base --no-multi", "new --no-multi", "new --no-multi --statistics none"],
          "steady: order of plays", "\n".join(log))

with tempfile.TemporaryDirectory() as folder:
    # A machine that speeds up by 1 % a play: with the order alternating,
    # the paired ratios of two equal builds centre on 1.
    base = stand_in(folder, "base", 100.0, drift=0.01)
    new = stand_in(folder, "new", 100.0, drift=0.01)
    done = compare(base, new, "--runs", "4")
    paired = row(done.stdout, "duels total").split()[4]
    check(done.returncode == 0 and paired == "1.00x", "drift: the paired median is 1.00x", done.stdout + done.stderr)

with tempfile.TemporaryDirectory() as folder:
    # Builds that play different battles.
    base = stand_in(folder, "base", 100.0)
    new = stand_in(folder, "new", 100.0, duels=13457535)
    done = compare(base, new, "--runs", "1")
    check(done.returncode == 1 and "instruction counts differ" in row(done.stdout, "duels total"),
          "different battles: status 1 and the row says why", done.stdout + done.stderr)

with tempfile.TemporaryDirectory() as folder:
    # A bench that fails, and one that prints no totals.
    failing = os.path.join(folder, "failing")
    with open(failing, "w") as out:
        out.write("#!/bin/sh\necho 'no warriors here' >&2\nexit 3\n")
    os.chmod(failing, 0o755)
    silent = os.path.join(folder, "silent")
    with open(silent, "w") as out:
        out.write("#!/bin/sh\necho 'velderan-bench: ../shared/warriors/hill94 not found'\n")
    os.chmod(silent, 0o755)
    base = stand_in(folder, "base", 100.0)
    for program, said in ((failing, "failed with status 3"), (silent, "no total rows")):
        done = compare(base, program, "--runs", "1")
        check(done.returncode != 0 and said in done.stderr, f"{os.path.basename(program)}: {said}",
              done.stdout + done.stderr)

for failure in failures:
    print("FAILED:", failure)
print(f"{len(failures)} failures" if failures else "all cases passed")
sys.exit(1 if failures else 0)
