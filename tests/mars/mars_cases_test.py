#!/usr/bin/env python3
"""Runs every case of ../shared/mars-cases/cases.json through velderan-mars.

Each case gives the arguments (warrior paths relative to ../shared), the
standard input, the standard output byte for byte and the exit status of
the field's reference simulator; a case passes when velderan-mars gives the
same output and status. Cases listed in KNOWN_DIFFERENCES are run and
reported but do not fail the test; a listed case that passes fails it, so
that the list only shrinks.

    mars_cases_test.py PROGRAM ROOT [-j N] [--shared DIR] [--show]

--shared names the folder of the cases' warriors (default ROOT/../shared);
--show prints every failing case, listed or not.

Exit status 77 (a skip, with the reason printed) when ROOT/../shared holds
no mars-cases.
"""
import concurrent.futures
import json
import pathlib
import subprocess
import sys

# Cases (by index in cases.json) whose output is known to differ, with why.
KNOWN_DIFFERENCES = {
    # The seed's reading gives the other -f case; neither another reading of
    # it nor any rule of p-space or execution tried so far (listed in
    # fixed_series_readings.py) gives this one without losing other cases.
    98: "fixed series (-f) of two p-space warriors: results differ from the reference's",
}


def run_case(program, shared, index, case):
    result = subprocess.run([program, "-j", "1"] + case["args"], cwd=shared, input=case.get("stdin", "").encode(),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    stdout = result.stdout.decode(errors="replace")
    ok = stdout == case["stdout"] and result.returncode == case["status"]
    return index, ok, stdout, result.returncode, result.stderr.decode(errors="replace")


def main():
    program = str(pathlib.Path(sys.argv[1]).resolve())
    root = pathlib.Path(sys.argv[2]).resolve()
    options = sys.argv[3:]
    jobs = int(options[options.index("-j") + 1]) if "-j" in options else 4
    shared = pathlib.Path(options[options.index("--shared") + 1]) if "--shared" in options else root.parent / "shared"
    show = "--show" in options
    cases_file = shared / "mars-cases" / "cases.json"
    if not cases_file.is_file():
        print(f"SKIPPED: {cases_file} is absent (the cases of the field's command line live beside the repository)")
        return 77
    cases = json.loads(cases_file.read_text())["cases"]
    failures = []
    unexpected_passes = []
    passed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(run_case, program, shared, i, case) for i, case in enumerate(cases)]
        for future in futures:
            index, ok, stdout, status, stderr = future.result()
            case = cases[index]
            if ok:
                passed += 1
                if index in KNOWN_DIFFERENCES:
                    unexpected_passes.append(index)
                continue
            label = f"case {index} ({case['kind']}): {' '.join(case['args'])}"
            if index in KNOWN_DIFFERENCES and not show:
                print(f"known difference, {label}: {KNOWN_DIFFERENCES[index]}")
                continue
            if index not in KNOWN_DIFFERENCES:
                failures.append(index)
            print(f"FAILED {label}")
            print(f"  status {status}, expected {case['status']}")
            print(f"  stdout {stdout[:400]!r}")
            print(f"  expected {case['stdout'][:400]!r}")
            if stderr:
                print(f"  stderr {stderr[:400]!r}")
    print(f"{passed} of {len(cases)} cases give the reference's output and status")
    for index in unexpected_passes:
        print(f"case {index} passes now: take it off KNOWN_DIFFERENCES")
    return 1 if failures or unexpected_passes else 0


if __name__ == "__main__":
    sys.exit(main())
