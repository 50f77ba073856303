#!/usr/bin/env python3
"""Prints why each test of the last CTest run was skipped.

CTest closes its run with "The following tests did not run:" and a line
"N - NAME (Skipped)" per test, without the reason the test printed. This
reads the run's log in BUILD/Testing/Temporary and prints those lines again,
each with its reason: the message of a GoogleTest GTEST_SKIP(), or for a
script skipped by its exit status the line it printed ("skipped: ..."), or
else its last line of output. Prints nothing when no test was skipped;
always exits 0.

    skip_reasons.py BUILD
"""
import pathlib
import re
import sys

BLOCK = re.compile(r"^\d+/\d+ Testing: (?P<name>.+?)\n(?P<body>.*?)^<end of output>$", re.MULTILINE | re.DOTALL)
GTEST_SKIP = re.compile(r"^[^\n]*: Skipped\n(?P<reason>.*?)^\[  SKIPPED \]", re.MULTILINE | re.DOTALL)


def reason_of(output):
    """The reason a skipped test gave in its output, on one line."""
    match = GTEST_SKIP.search(output)
    if match and match.group("reason").strip():
        return " ".join(match.group("reason").split())
    lines = [line.strip() for line in output.splitlines() if line.strip() and not line.startswith("---")]
    for line in lines:
        if line.lower().startswith("skipped") or line.lower().startswith("skip:"):
            return line
    return lines[-1] if lines else "no reason printed"


def main():
    temporary = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build") / "Testing" / "Temporary"
    try:
        skipped = (temporary / "LastTestsDisabled.log").read_text().splitlines()
        log = (temporary / "LastTest.log").read_text(errors="replace")
    except OSError:
        return 0
    outputs = {match.group("name"): match.group("body").split("Output:\n", 1)[-1] for match in BLOCK.finditer(log)}
    lines = []
    for entry in skipped:
        number, _, name = entry.partition(":")
        if name in outputs:
            reason = re.sub(r"^(skipped|skip)\s*:\s*", "", reason_of(outputs[name]), flags=re.IGNORECASE)
            lines.append(f"\t{number} - {name} (Skipped: {reason})")
    if lines:
        print("Why they were skipped:")
        print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
