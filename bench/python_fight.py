"""Costs of the Python module's fight(), printed, never asserted.

    make bench-python        (or: PYTHONPATH=build/python python3 bench/python_fight.py)

1. The cost per fight() call beyond the battle: 10 000 fights of two short
   warriors with max_rounds=0 (no round is played, so all of it is the
   call: arguments, the warriors' cells into the battle, the GIL released
   and taken back, the result objects), and the same with one round.
2. Two threads: the wall time of the same fights played by one thread and
   split over two threads; the battles run without the GIL, so two threads
   take about half the time on two free cores.
"""

import threading
import time

import velderan

CALLS = 10_000


def per_call(warriors, settings):
    velderan.fight(warriors, settings, seed=0)  # this thread's simulator made once
    start = time.perf_counter()
    for seed in range(CALLS):
        velderan.fight(warriors, settings, seed=seed)
    return (time.perf_counter() - start) / CALLS


def play(pairs, settings, threads):
    def run(part):
        for seed, pair in part:
            velderan.fight(pair, settings, seed=seed)

    parts = [list(enumerate(pairs))[i::threads] for i in range(threads)]
    workers = [threading.Thread(target=run, args=(part,)) for part in parts]
    start, cpu = time.perf_counter(), time.process_time()
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    return time.perf_counter() - start, time.process_time() - cpu


def main():
    source = ";name Short {n}\nadd.ab #4, 3\nmov.i 2, @2\njmp.a -2\ndat.f #0, #0\n"
    none = velderan.Settings(max_rounds=0)
    one = velderan.Settings(max_rounds=1)
    for label, settings in (("0 rounds (the call alone)", none), ("1 round", one)):
        warriors = [velderan.Warrior.from_source(source.format(n=n), settings) for n in (1, 2)]
        print(f"fight() of two short warriors, {label}: {per_call(warriors, settings) * 1e6:8.2f} us per call")

    settings = velderan.Settings(max_rounds=10)
    imp = velderan.Warrior.from_source(";name Imp\nmov.i 0, 1\n", settings)
    dwarf = velderan.Warrior.from_source(source.format(n=3), settings)
    pairs = [[imp, dwarf]] * 100
    play(pairs[:4], settings, 2)  # both threads' simulators made once
    alone, alone_cpu = play(pairs, settings, 1)
    two, two_cpu = play(pairs, settings, 2)
    # CPU seconds per wall second: near 2 with two threads when both play at
    # once (a busy machine lowers both figures alike).
    print(f"{len(pairs)} fights of 10 rounds: one thread {alone:.2f} s wall ({alone_cpu / alone:.2f} CPU s per s), "
          f"two threads {two:.2f} s wall ({two_cpu / two:.2f} CPU s per s): {alone / two:.2f} times as fast")


if __name__ == "__main__":
    main()
