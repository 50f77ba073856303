"""Plays a round robin and a benchmark of our own warriors with
examples/python/dask_tournament.py on a LocalCluster of two worker processes
and checks that each gives the standings and pairings of velderan.tournament()
for the same warriors, settings and seed.

Exits 77 (skipped) with the reason when Dask's `distributed` is missing.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "examples", "python"))

try:
    from distributed import Client, LocalCluster
except ImportError:
    print("skipped: Dask's distributed is not installed (apt-get install python3-distributed)")
    sys.exit(77)

import velderan
from conftest import SOURCES
from dask_tournament import dask_tournament


def without_core_maps(document):
    return {key: value for key, value in document.items() if key != "core_maps"}


def check(client, warriors, settings, seed, against=None):
    spread = dask_tournament(client, warriors, settings, seed, against)
    local = velderan.tournament(warriors, settings, seed=seed, jobs=1, against=against)
    failures = []
    if spread.standings != local.standings:
        failures.append(f"standings differ:\n  dask  {spread.standings}\n  local {local.standings}")
    if without_core_maps(spread.to_dict()) != without_core_maps(local.to_dict()):
        failures.append("the documents differ beside their core maps")
    kind = "benchmark" if against else "round robin"
    print(f"{kind} of {len(warriors)} warriors, seed {seed}: {len(spread.pairings)} pairings on the cluster,"
          f" {'same' if not failures else 'NOT the same'} standings as velderan.tournament()")
    return failures


def main():
    settings = velderan.Settings(max_rounds=10, max_cycles=8000)
    warriors = [velderan.Warrior.from_source(text, settings) for text in SOURCES.values()]
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        failures = check(client, warriors, settings, 2026)
        failures += check(client, warriors[:2], settings, 7, against=warriors[2:])
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
