#!/usr/bin/env python3
"""Runs the commands of README.md and docs/*.md as they are written.

Every fenced block of sh or python is run, in the order of its file, from a
fresh folder that holds what a checkout after `make` holds for them: a copy
of examples/, and build/ and python/ of this tree (PATH starts with build/,
as the README asks; python blocks run with PYTHON and build/python on
PYTHONPATH). A block is taken as is unless the comment on the line before
its fence says otherwise:

    <!-- not run: REASON -->    never run here (REASON names what covers it)
    <!-- needs WHAT -->         run only when WHAT is there: ../shared (beside
                                this tree), a program on PATH or a Python
                                module; otherwise reported as skipped

Every relative link of those files must name a file that exists, and the
table of counters in docs/battles.md must give the code's names, order and
weights. Prints one line per block; the exit status is 1 when a block fails,
a link is broken or the table differs.

    docs_commands_test.py ROOT BUILD PYTHON
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\w*)\s*$")
MARK = re.compile(r"^<!--\s*(not run|needs)\s*:?\s*(.*?)\s*-->$")
LINK = re.compile(r"\]\(([^)#:\s]+)(#[^)]*)?\)")


def blocks(text):
    """(line, language, mark, code) of each fenced block of `text`."""
    lines = text.split("\n")
    found, i = [], 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        start, language = i, match.group(1)
        j = i + 1
        while j < len(lines) and not lines[j].startswith("```"):
            j += 1
        before = next((lines[k].strip() for k in range(start - 1, -1, -1) if lines[k].strip()), "")
        mark = MARK.match(before)
        found.append((start + 1, language, mark.groups() if mark else None, "\n".join(lines[start + 1:j]) + "\n"))
        i = j + 1
    return found


def present(what, root, python):
    if what.startswith("../"):
        return (root / what).exists()
    if shutil.which(what):
        return True
    return subprocess.run([python, "-c", f"import {what}"], capture_output=True).returncode == 0


def run_file(doc, root, build, python):
    """Runs the blocks of `doc`; returns (failures, lines to print)."""
    failures, report = 0, []
    with tempfile.TemporaryDirectory() as work:
        repo = pathlib.Path(work) / "repo"
        repo.mkdir()
        shutil.copytree(root / "examples", repo / "examples")
        (repo / "build").symlink_to(build)
        (repo / "python").symlink_to(root / "python")
        shared = root.parent / "shared"
        if shared.exists():
            (pathlib.Path(work) / "shared").symlink_to(shared)
        environment = dict(os.environ, PATH=f"{repo / 'build'}:{os.environ.get('PATH', '')}",
                           PYTHONPATH=str(repo / "build" / "python"), PYTHONDONTWRITEBYTECODE="1")
        for line, language, mark, code in blocks(doc.read_text()):
            if language not in ("sh", "python"):
                continue
            place = f"{doc.relative_to(root)}:{line}"
            if mark and mark[0] == "not run":
                report.append(f"{place}: not run ({mark[1]})")
                continue
            if mark and mark[0] == "needs" and not present(mark[1], root, python):
                report.append(f"{place}: skipped: needs {mark[1]}")
                continue
            command = ["bash", "-e", "-o", "pipefail", "-c", code] if language == "sh" else [python, "-c", code]
            try:
                result = subprocess.run(command, cwd=repo, env=environment, capture_output=True, text=True,
                                        timeout=600, stdin=subprocess.DEVNULL)
                status = result.returncode
                output = result.stdout + result.stderr
            except subprocess.TimeoutExpired:
                status, output = "timeout", ""
            if status == 0:
                report.append(f"{place}: ok")
            else:
                failures += 1
                report.append(f"{place}: FAILED (status {status})\n{code}{output}")
    return failures, report


def broken_links(doc, root):
    problems = []
    for number, line in enumerate(doc.read_text().split("\n"), start=1):
        for target, _ in LINK.findall(line):
            if not (doc.parent / target).exists():
                problems.append(f"{doc.relative_to(root)}:{number}: link to {target}: no such file")
    return problems


def counter_table_problems(root):
    """The differences between docs/battles.md's counters and the code's."""
    code = (root / "src" / "core" / "unit_TsimulatorWarriorStatistics_version_001.cpp").read_text()
    labels = re.search(r"StatisticsCounterLabels\[[^]]*\] = \{(.*?)\};", code, re.S).group(1)
    names = [label.rstrip("->: ") for label in re.findall(r'"([^"]*)"', labels)]
    weights = re.search(r"StatisticsCounterWeights\[[^]]*\] = \{(.*?)\};", code, re.S).group(1)
    expected = list(zip(names, (int(w) for w in re.findall(r"-?\d+", weights))))
    rows = re.findall(r"^\| (\d+) \| `(\w+)` \| (\d+) \|", (root / "docs" / "battles.md").read_text(), re.M)
    documented = [(name, int(weight)) for _, name, weight in rows]
    if documented != expected:
        return [f"docs/battles.md: the counters table {documented} is not the code's {expected}"]
    return []


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    python = sys.argv[3]
    docs = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    failures = 0
    for doc in docs:
        count, report = run_file(doc, root, build, python)
        failures += count
        print("\n".join(report))
        for problem in broken_links(doc, root):
            print(problem)
            failures += 1
    for problem in counter_table_problems(root):
        print(problem)
        failures += 1
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
