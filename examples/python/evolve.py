"""A small optimiser: mutates the two constants of a bomber of our own (its
step and the first cell it bombs), scores every candidate of a generation
against a benchmark set with one tournament(against=...), breaks ties in
points with the engine's counters (cells bombed, then enemy processes
killed), and prints one line per generation.

    python3 evolve.py [GENERATIONS]

Everything is seeded, so two runs print the same lines.
"""

import random
import sys
import time

import velderan

SETTINGS = velderan.Settings(max_rounds=24, max_cycles=80000)

BOMBER = """;redcode
;name Bomber {step}/{first}
step    equ     {step}
        org     loop
loop    add.ab  #step, ptr
        mov.i   bomb, @ptr
        jmp.a   loop
ptr     dat.f   #0, #{first}
bomb    dat.f   #0, #0
"""

# The benchmark: four simple warriors of our own.
BENCHMARK = [
    velderan.Warrior.from_source(text, SETTINGS)
    for text in (
        ";name Imp\nmov.i 0, 1\n",
        ";name Dwarf\nadd.ab #4, 3\nmov.i 2, @2\njmp.a -2\ndat.f #0, #0\n",
        ";name Paper\nsrc spl.a 1\nmov.i -1, 0\nmov.i {src, <dst\njmn.b -1, src\nspl.a @dst\ndst dat.f #0, #400\n",
        ";name Sitter\njmp.a 0\n",
    )
]


def bomber(genes):
    step, first = genes
    return velderan.Warrior.from_source(BOMBER.format(step=step, first=first), SETTINGS)


def mutate(genes, rng):
    step, first = genes
    if rng.random() < 0.5:
        step = rng.randrange(2, SETTINGS.core_size // 2) if rng.random() < 0.3 else max(2, step + rng.randint(-50, 50))
    else:
        first = rng.randrange(1, SETTINGS.core_size)
    return step, first


def score(population, seed):
    """(points, cells bombed, enemies killed) of each candidate, from one benchmark tournament."""
    result = velderan.tournament([bomber(genes) for genes in population], against=BENCHMARK, seed=seed)
    points = {row["warrior"]: row["points"] for row in result.standings}
    bombed = [0] * len(population)
    killed = [0] * len(population)
    for pairing in result.pairings:
        for side in pairing.sides:
            if side.warrior < len(population):
                bombed[side.warrior] += side.counters["UniqueCorePositionsBombed"]
                killed[side.warrior] += side.counters["EnemyProcessesKilled"]
    return [(points[i], bombed[i], killed[i]) for i in range(len(population))]


def main():
    generations = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    rng = random.Random(2024)
    population = [(rng.randrange(2, SETTINGS.core_size // 2), rng.randrange(1, SETTINGS.core_size)) for _ in range(8)]
    started = time.monotonic()
    for generation in range(1, generations + 1):
        scores = score(population, seed=generation)
        ranked = sorted(zip(scores, population), reverse=True)
        (points, bombed, killed), (step, first) = ranked[0]
        print(f"generation {generation:2}: best step {step:4} first {first:4}  {points:4} points"
              f"  bombed {bombed:6}  killed {killed:4}  ({time.monotonic() - started:4.1f} s)", flush=True)
        parents = [genes for _, genes in ranked[:3]]
        population = parents + [mutate(rng.choice(parents), rng) for _ in range(len(population) - len(parents))]


if __name__ == "__main__":
    main()
