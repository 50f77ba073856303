#!/usr/bin/env python3
"""skip_reasons.py on a stand-in CTest log: a GoogleTest skip, a script's
skip by exit status, and a passed test that is not listed."""
import pathlib
import subprocess
import sys
import tempfile

LOG = """\
1/3 Testing: Suite.SkippedByGoogleTest
1/3 Test: Suite.SkippedByGoogleTest
Output:
----------------------------------------------------------
[ RUN      ] Suite.SkippedByGoogleTest
/src/a_test.cpp:12: Skipped
../shared/warriors not found
[  SKIPPED ] Suite.SkippedByGoogleTest (0 ms)
<end of output>
Test time =   0.01 sec
2/3 Testing: Script.SkippedByStatus
2/3 Test: Script.SkippedByStatus
Output:
----------------------------------------------------------
skipped: Chromium is not installed
<end of output>
3/3 Testing: Suite.Passes
3/3 Test: Suite.Passes
Output:
----------------------------------------------------------
[       OK ] Suite.Passes (0 ms)
<end of output>
"""
EXPECTED = """\
Why they were skipped:
\t1 - Suite.SkippedByGoogleTest (Skipped: ../shared/warriors not found)
\t2 - Script.SkippedByStatus (Skipped: Chromium is not installed)
"""


def run(build):
    script = pathlib.Path(__file__).with_name("skip_reasons.py")
    return subprocess.run([sys.executable, str(script), str(build)], capture_output=True, text=True, check=True).stdout


def main():
    with tempfile.TemporaryDirectory() as folder:
        build = pathlib.Path(folder)
        if run(build) != "":
            print("a build without a test log should print nothing")
            return 1
        temporary = build / "Testing" / "Temporary"
        temporary.mkdir(parents=True)
        (temporary / "LastTest.log").write_text(LOG)
        (temporary / "LastTestsDisabled.log").write_text("1:Suite.SkippedByGoogleTest\n2:Script.SkippedByStatus\n")
        output = run(build)
    if output != EXPECTED:
        print("expected:\n" + EXPECTED + "got:\n" + output)
        return 1
    print("the skipped tests are listed with their reasons")
    return 0


if __name__ == "__main__":
    sys.exit(main())
