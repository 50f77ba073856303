"""Headless Chromium for the page tests: found on the PATH and run once per
page with a new empty profile, the page given a budget of virtual time for
its scripts."""
import shutil
import subprocess
import tempfile
import time

# The exit status of a skipped test (the tests' SKIP_RETURN_CODE).
SKIP = 77
NOT_INSTALLED = 'headless Chromium is not installed (Debian package chromium; .ci/setup test installs it)'
FLAGS = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--hide-scrollbars',
]


def find():
    """The path of Chromium, or None."""
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    return None


def run(chromium, work, extra, url, budget_ms, timeout):
    """Runs Chromium once on `url` with the flags `extra` and a new profile in
    `work`; returns its standard output, its exit status and the seconds it took."""
    profile = tempfile.mkdtemp(prefix='profile-', dir=work)
    try:
        started = time.monotonic()
        result = subprocess.run([chromium] + FLAGS + ['--virtual-time-budget=%d' % budget_ms,
                                                      '--user-data-dir=' + profile] + extra + [url],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return result.stdout.decode('utf-8', 'replace'), result.returncode, time.monotonic() - started
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def verdict(failures, passed):
    """Prints each of `failures`, or `passed` when there are none; returns the exit status."""
    for failure in failures:
        print('FAILED: ' + failure)
    if not failures:
        print(passed)
    return 1 if failures else 0
