"""A round robin (or a benchmark) spread over a Dask cluster, one task per pairing.

    python3 dask_tournament.py [--scheduler ADDRESS] [--workers N] [--seed S]
                               [--rounds R] [--against W ...] WARRIOR...

Each pairing of velderan.plan() is one task that plays it with
velderan.fight(..., seed=S, pairing=k) on whichever worker takes it; the
results are gathered into velderan.Tournament.from_pairings(), whose
standings are those of velderan.tournament() for the same warriors, settings
and seed. Warriors are pickled by their cells (their hash is checked on the
worker), so the workers need the velderan module but not the warrior files.
Without --scheduler a LocalCluster of N worker processes is started here.
"""

import argparse
import sys

import velderan


def play_pairing(warriors, settings, seed, index):
    """One pairing, on a worker: `warriors` in the pairing's battle order."""
    return velderan.fight(warriors, settings, seed=seed, pairing=index)


def dask_tournament(client, warriors, settings, seed, against=None):
    """Plays the tournament of `warriors` (a benchmark against `against`)
    seeded `seed` on the workers of the Dask `client`; returns the
    velderan.Tournament gathered from its pairings."""
    everyone = list(warriors) + list(against or [])
    # Each warrior is sent to every worker once, not once per task.
    shared = client.scatter(everyone, broadcast=True)
    tasks = [
        client.submit(play_pairing, [shared[i] for i in members], settings, seed, index,
                      key=f"velderan-pairing-{seed}-{index}")
        for index, members in velderan.plan(warriors, settings, against=against)
    ]
    pairings = client.gather(tasks)
    return velderan.Tournament.from_pairings(warriors, pairings, settings, seed=seed, against=against)


def print_standings(tournament, out=sys.stdout):
    print(f"{'rank':>4}  {'name':20} {'points':>7} {'wins':>6} {'losses':>6} {'ties':>6} {'detailed':>10}",
          file=out)
    for row in tournament.standings:
        print(f"{row['rank']:>4}  {row['name']:20} {row['points']:>7} {row['wins']:>6} {row['losses']:>6} "
              f"{row['ties']:>6} {row['detailed_score']:>10}", file=out)
    print(f"seed {tournament.seed}, {len(tournament.pairings)} pairings", file=out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("warriors", nargs="+", help="Redcode sources (.red) or load files")
    parser.add_argument("--against", nargs="+", default=None, help="opponents: a benchmark instead")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler, e.g. tcp://host:8786")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=100)
    args = parser.parse_args(argv)

    from distributed import Client, LocalCluster

    settings = velderan.Settings(max_rounds=args.rounds)
    warriors = [velderan.Warrior.from_file(path, settings) for path in args.warriors]
    against = [velderan.Warrior.from_file(path, settings) for path in args.against] if args.against else None
    if args.scheduler:
        with Client(args.scheduler) as client:
            result = dask_tournament(client, warriors, settings, args.seed, against)
    else:
        with LocalCluster(n_workers=args.workers, processes=True, threads_per_worker=1) as cluster, \
                Client(cluster) as client:
            result = dask_tournament(client, warriors, settings, args.seed, against)
    print_standings(result)


if __name__ == "__main__":
    main()
