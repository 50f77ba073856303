#!/usr/bin/env python3
"""Tries readings of the fixed series' seed (-f) against every recorded -f case.

The seed of -f is the generator's next state after a checksum of the
warriors' cells. This script computes the checksum under many readings of
what it covers and how (the fields of a cell and their order, the opcode
and mode codes, the counter XORed into each field, signed or unsigned
numbers, the warriors' order, SEQ's code, padding to the warrior length,
how the seed follows from the sum), then plays each distinct seed through
PROGRAM with -F (seed + distance, which starts the generator at that seed)
in place of -f, and reports the readings that give the recorded output of
every -f case at once, and how many give each case's.

    fixed_series_readings.py PROGRAM SHARED [-j N]

PROGRAM is velderan-mars; SHARED the folder that holds mars-cases/ and the
cases' warriors. A diagnostic, not a test: it prints what it finds.
"""
# What else was tried for the Twister-Triac series (recorded "Results: 67 19
# 14"; ours 49 44 7), with a slow interpreter of the same rules that gives
# our results for every two-warrior case, one rule changed at a time. W L T
# for that case; "breaks N" when the change also loses other recorded cases.
#
# Why it is hard: Triac switches by p-space (paper, Carbonite, HSA by the
# stored number mod 3); Twister's pit makes Triac's captured processes run
# STP.B #0, @-3, which fills Triac's p-space with 7997 (the B number, as the
# PGP and Forlore cases require for .I and .BA), and 7997 mod 3 picks HSA.
# Triac fixed on one strategy: paper 70 13 17, Carbonite 46 41 13, HSA 54 41
# 5. Ours plays HSA in 82 rounds; the recorded figures need paper in most.
# Over 211 other seeds (-F) our rules give 62.9 28.3 8.8 on average and
# never 67 19 14; 49 44 7 is itself about 3 deviations from that mean.
#
# Seed and placement: SEQ coded as CMP 63 26 11; MUL/DIV codes swapped 73 21
# 6; CMP/SLT swapped 66 28 6; both 57 37 6; Twister (97 cells) padded to 100
# with zero cells 62 30 8, DAT.F $0,$0 or #0,#0 67 27 6, DAT.B 65 23 12, DAT.I
# 61 31 8; length or ORG in the sum breaks 99; placement from Twister's
# length (offset 97 and/or range 7804) 61 31 8, 60 28 12, 49 36 15; warriors
# swapped 55 38 7 (Twister's view); first mover reversed 53 40 7, fixed or
# every two rounds breaks 99.
# P-space: the pit's stored number as any constant 0..7999: never 67 19 14
# (multiples of 3: 65-68 wins, 15-18 losses, 14-19 ties; 0 gives 61 20 19,
# 7998 68 16 16); the A number for STP.B with an immediate A (keeps every
# other case) 61 20 19, also for .I or .BA breaks 99/115; the B operand's B
# 60 27 13 (breaks 99), its A 61 20 19; every LDP and STP modifier mapping
# (4096): none; index from the B pointer cell 54 27 19, from IR.B or the
# offset 70 13 17, the absolute address 61 22 17 (breaks 30...); indexes
# past the size ignored 54 27 19 (breaks 78); p-space sizes 400-8000: only
# 1991, 3982, 7867, 7909, 7964 (no divisor of 8000: chance); first cell 0
# value 0..7999 and a few first values of the other cells: none; a dead warrior keeping
# a cell 0 written during the round 56 36 8 (breaks 82); results 1/0 only
# 53 40 7 (breaks 72); another warrior's p-space read or written 70 13 17 or
# 57 36 7; a dead warrior's changes of the round discarded 66 19 15 (breaks
# 72-79...); the round played on after a death 49 44 7 (breaks 74); STP to
# cell 0 ignored 49 44 7 (breaks 86).
# Execution: A's increment after B's evaluation 58 22 20 (breaks 20...); all
# increments after the instruction 57 20 23 (breaks 20...); MOV.I copying
# the cell after the operands 54 40 6 (breaks 25...); immediate A read after
# B 49 44 7; B read at execution 49 44 7 (breaks 18, 80); SPL queue order
# 63 31 6 (breaks 4...), limit one off 50 42 8 (breaks 72...); DAT without
# operands 57 38 5 (breaks 24...); MUL.AB variants and 16-bit products 51-60
# wins, none; SEQ.I/SNE.I comparing fewer codes, other empty-core cells,
# Twister's pit 1290-1310 cells away: 49-51 wins, 41-44 losses.
import concurrent.futures
import itertools
import json
import pathlib
import re
import subprocess
import sys

# The field's numbering (README of the cases) and the design's enumeration.
FIELD_OPCODES = "MOV ADD SUB MUL DIV MOD JMZ JMN DJN CMP SLT SPL DAT JMP SEQ SNE NOP LDP STP".split()
DESIGN_OPCODES = "DAT MOV ADD SUB MUL DIV MOD JMP JMZ JMN DJN SPL SLT SEQ SNE NOP LDP STP".split()
MODIFIERS = "A B AB BA F X I".split()
FIELD_MODES = {"#": 0, "$": 1, "@": 2, "<": 3, ">": 4, "*": 0x82, "{": 0x83, "}": 0x84}
PLAIN_MODES = {symbol: i for i, symbol in enumerate("#$@<>*{}")}
CELL = re.compile(r"^\s+(\w+)\.(\w+)\s+(\S)\s*(-?\d+),\s*(\S)\s*(-?\d+)")
MODULUS = 2147483647


def next_seed(s):
    t = 16807 * (s % 127773) - 2836 * (s // 127773)
    return t + MODULUS if t < 0 else t


def signed32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x >= 1 << 31 else x


def option(args, name, default):
    return int(args[args.index(name) + 1]) if name in args else default


def assembled(program, shared, path, core_size):
    """The cells of `path` as (opcode, modifier, A mode, A number, B mode, B number)."""
    out = subprocess.run([program, "-A", "-s", str(core_size), path], cwd=shared, capture_output=True, text=True,
                         check=True).stdout
    return [(m[1], m[2], m[3], int(m[4]), m[5], int(m[6])) for m in map(CELL.match, out.splitlines()) if m]


def checksum(warriors, reading, core_size, length):
    fields_order, opcodes, modes, reset, start, signed, reverse, seq, pad = reading
    opcodes = FIELD_OPCODES if opcodes == "field" else DESIGN_OPCODES
    modes = FIELD_MODES if modes == "field" else PLAIN_MODES
    total, counter = 0, start
    for cells in (reversed(warriors) if reverse else warriors):
        if reset == "warrior":
            counter = start
        if pad:
            cells = cells + [("DAT", "F", "$", 0, "$", 0)] * max(0, length - len(cells))
        for opcode, modifier, a_mode, a, b_mode, b in cells:
            if reset == "cell":
                counter = start
            if opcode == "SEQ" and seq == "cmp" or opcode == "CMP" and "CMP" not in opcodes:
                opcode = "CMP" if "CMP" in opcodes else "SEQ"
            values = {
                "code": opcodes.index(opcode) * 8 + MODIFIERS.index(modifier),
                "amode": modes[a_mode],
                "bmode": modes[b_mode],
                "a": a if signed else a % core_size,
                "b": b if signed else b % core_size,
            }
            for field in fields_order:
                total = signed32(total + (values[field] ^ counter))
                counter += 1
    return total


def readings():
    return itertools.product(
        [("code", "amode", "bmode", "a", "b"), ("code", "a", "amode", "b", "bmode"), ("code", "amode", "a", "bmode", "b")],
        ["field", "design"], ["field", "plain"], ["none", "warrior", "cell"], [0, 1],
        [False, True], [False, True], ["own", "cmp"], [False, True])


def describe(reading, seed_rule):
    fields_order, opcodes, modes, reset, start, signed, reverse, seq, pad = reading
    return (f"fields {'/'.join(fields_order)}, opcodes {opcodes}, modes {modes}, counter from {start} reset per {reset}, "
            f"numbers {'signed' if signed else 'unsigned'}, warriors {'reversed' if reverse else 'in order'}, "
            f"SEQ {seq}, {'padded' if pad else 'unpadded'}, seed {seed_rule}")


def main():
    program = str(pathlib.Path(sys.argv[1]).resolve())
    shared = pathlib.Path(sys.argv[2]).resolve()
    jobs = option(sys.argv, "-j", 4)
    cases = json.loads((shared / "mars-cases" / "cases.json").read_text())["cases"]
    fixed = [(i, c) for i, c in enumerate(cases) if "-f" in c["args"] and c["status"] == 0]
    plays = {}
    for i, case in fixed:
        args = case["args"]
        core_size, length = option(args, "-s", 8000), option(args, "-l", 100)
        paths = [a for a in args if a.endswith(".red")]
        warriors = [assembled(program, shared, p, core_size) for p in paths]
        plays[i] = (args, option(args, "-d", length), core_size, length, warriors)
    seeds = {}  # (case, seed) -> readings
    for reading in readings():
        for rule, follow in (("next(sum)", next_seed), ("sum", lambda s: s), ("next(next(sum))", lambda s: next_seed(next_seed(s)))):
            for i, (_, _, core_size, length, warriors) in plays.items():
                seeds.setdefault((i, follow(checksum(warriors, reading, core_size, length))), []).append((reading, rule))

    def play(key):
        i, seed = key
        args, distance = plays[i][0], plays[i][1]
        if seed <= 0:
            return key, False
        options = [a for a in args if a != "-f" and not a.endswith(".red")]
        run_args = options + ["-F", str(seed + distance)] + [a for a in args if a.endswith(".red")]
        out = subprocess.run([program, "-j", "1"] + run_args, cwd=shared, capture_output=True, text=True).stdout
        return key, out == cases[i]["stdout"]

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        matched = {key for key, ok in pool.map(play, seeds) if ok}
    print(f"{len(set(r for rs in seeds.values() for r in rs))} readings, {len(seeds)} distinct seeds over cases "
          f"{[i for i, _ in fixed]}")
    per_reading = {}
    for key, rs in seeds.items():
        for r in rs:
            per_reading.setdefault(r, set())
            if key in matched:
                per_reading[r].add(key[0])
    for i, _ in fixed:
        giving = [r for r, cs in per_reading.items() if i in cs]
        print(f"case {i}: {len(giving)} readings give its output")
        for reading, rule in giving[:20]:
            print("  ", describe(reading, rule))
    every = [r for r, cs in per_reading.items() if len(cs) == len(fixed)]
    for reading, rule in every:
        print("every -f case:", describe(reading, rule))
    if not every:
        print("no reading gives every -f case")
    return 0


if __name__ == "__main__":
    sys.exit(main())
