#!/usr/bin/env python3
"""Two builds of velderan-bench, run in turn on one processor: rates and paired ratios.

  bench/compare.py BASE NEW [--runs N] [--cpu C] [--none] [-- BENCH-ARGUMENTS ...]

BASE and NEW are velderan-bench programs (an older build and the one under
test). Each run plays BASE and NEW once with the same arguments (by default
--no-set-duels), alternating which goes first, pinned to processor C with
taskset when it is installed (by default the last processor it may
use); --none also plays NEW with --statistics none.

For every total row of the bench's output (duels, multi battles of 4 and of
10 warriors, everything) it prints the median rate of each program and the
median of the per-run ratios NEW/BASE with their smallest and largest. The
machine's speed drifts over a sitting, by a fifth and more on a shared one:
a ratio taken within a run, of two plays a second apart, holds through it
where a ratio of medians taken minutes apart need not. The instruction
counts of BASE and NEW must agree row by row (both engines play the same
battles); the script says so and fails when they do not.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys

# A total row: its label, instructions, seconds and million instructions per second.
TOTAL_ROW = re.compile(r"^(?P<label>(?:\S.*\s)?total)\s+(?P<instructions>\d+)\s+[\d.]+\s+(?P<rate>[\d.]+)\s*$")


def totals(output):
    """The total rows of a bench's output: label -> (instructions, rate)."""
    rows = {}
    for line in output.splitlines():
        match = TOTAL_ROW.match(line)
        if match:
            rows[match["label"]] = (int(match["instructions"]), float(match["rate"]))
    return rows


def play(program, arguments, cpu):
    command = [program] + arguments
    if cpu is not None:
        command = ["taskset", "-c", cpu] + command
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"compare: {' '.join(command)} failed with status {done.returncode}:\n{done.stderr}")
    rows = totals(done.stdout)
    if not rows:
        sys.exit(f"compare: no total rows in the output of {' '.join(command)}:\n{done.stdout}{done.stderr}")
    return rows


def spread(values):
    return f"{statistics.median(values):.2f}x ({min(values):.2f}-{max(values):.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("base", help="the velderan-bench to compare with")
    parser.add_argument("new", help="the velderan-bench under test")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--cpu", help="the processor to pin to (default: the last this process may use)")
    parser.add_argument("--none", action="store_true", help="also play NEW with --statistics none")
    parser.epilog = "The bench's arguments follow --; without them it plays with --no-set-duels."
    # Everything after the first -- is the bench's.
    own = sys.argv[1:]
    arguments = ["--no-set-duels"]
    if "--" in own:
        cut = own.index("--")
        own, arguments = own[:cut], own[cut + 1:]
    options = parser.parse_args(own)
    if options.runs < 1:
        parser.error("--runs must be at least 1")
    cpu = options.cpu if options.cpu is not None else str(max(os.sched_getaffinity(0)))
    if shutil.which("taskset") is None:
        print("compare: taskset not found (util-linux): the runs are not pinned", file=sys.stderr)
        cpu = None

    plays = {"base": [], "new": [], "none": []}
    for run in range(options.runs):
        order = ["base", "new"] if run % 2 == 0 else ["new", "base"]
        for which in order:
            plays[which].append(play(getattr(options, which), arguments, cpu))
        if options.none:
            plays["none"].append(play(options.new, arguments + ["--statistics", "none"], cpu))
        print(f"run {run + 1} of {options.runs}", file=sys.stderr, flush=True)

    failed = False
    header = f"{'row':20s} {'base M/s':>9s} {'new M/s':>9s}  {'new/base, paired':22s}"
    if options.none:
        header += f" {'none M/s':>9s}  none/base, paired"
    print(header)
    for label in plays["base"][0]:
        if any(label not in rows for kind in plays.values() for rows in kind):
            print(f"{label:20s} missing from a run's output")
            failed = True
            continue
        counts = {rows[label][0] for kind in plays.values() for rows in kind}
        if len(counts) != 1:
            print(f"{label:20s} instruction counts differ between the plays: {sorted(counts)}")
            failed = True
            continue
        base = [rows[label][1] for rows in plays["base"]]
        new = [rows[label][1] for rows in plays["new"]]
        line = (f"{label:20s} {statistics.median(base):9.1f} {statistics.median(new):9.1f}  "
                f"{spread([n / b for n, b in zip(new, base)]):22s}")
        if options.none:
            none = [rows[label][1] for rows in plays["none"]]
            line += f" {statistics.median(none):9.1f}  {spread([n / b for n, b in zip(none, base)])}"
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
